// The hall way's props: lights, the chimney fire and its achievement, shaking plants, the clock that
// stands still until tapped, the hanging decorations, the train, and bad item lists.
#include <string>
#include <vector>

#include "HouseRooms.h"
#include "places/home_town/hallway.h"
#include "platform/anim/LoopTween.h"
#include "platform/anim/Tween.h"

using namespace houserooms;

namespace {

// Calls the hallway component's methods by name in a freshly opened scene and reads their effect
// off the props, the achievement points, the sounds and the log. The helper poses takes a snapshot
// of a group of props, and moving compares two snapshots taken 0.3 s apart, so asking about
// movement also moves game time on. A test that wants to keep a pose must take it before it asks
// moving. The two name lists fix the order in which results come back.
class HallWay : public HouseRooms {
protected:
    void SetUp() override { open("hall way"); }
    // The local pose of each named prop, to see which of them moved.
    static std::vector<float> poses(const std::vector<std::string>& names) {
        std::vector<float> out;
        for (const auto& n : names) {
            Transform* t = find(n)->transform();
            // Each name adds two floats, the angle at 2 * i and the height at 2 * i + 1, and
            // moving relies on that layout. In kClock the Pendulum is entry 2, so its values sit
            // at 4 and 5.
            out.push_back(t->localRotationZ());
            out.push_back(t->localPosition().y);
        }
        return out;
    }
    // Whether each prop moved over the next 0.3 s.
    static std::vector<bool> moving(const std::vector<std::string>& names) {
        std::vector<float> before = poses(names);
        runFor(0.3);
        std::vector<float> after = poses(names);
        std::vector<bool> out;
        for (size_t i = 0; i < names.size(); ++i)
            out.push_back(before[2 * i] != after[2 * i] || before[2 * i + 1] != after[2 * i + 1]);
        return out;
    }
    static const inline std::vector<std::string> kClock = {"Clock", "Hand", "Pendulum", "Gear", "Bird"};
    static const inline std::vector<std::string> kJinks = {"JinkA", "JinkB"};
};

}  // namespace

TEST_F(HallWay, ChimneyFireScoresOnlyWhenItIsLit) {
    struct Step {
        bool fireShown;
        float chimni;
    };
    const Step steps[] = {{true, 50.0f}, {false, 50.0f}, {true, 100.0f}, {false, 100.0f}};
    // The steps below assume the fire starts out, so the first call has to light it.
    ASSERT_FALSE(shown("Fire"));
    for (const Step& s : steps) {
        call("HallWay", "hallway", "fire_action");
        EXPECT_EQ(shown("Fire"), s.fireShown);
        EXPECT_FLOAT_EQ(points("Chimni"), s.chimni);
    }
}

TEST_F(HallWay, LightsToggleAndTheTrainScores) {
    struct Case {
        const char* method;
        const char* prop;
    };
    // The lights start on: the first call hides each one and the second brings it back.
    for (const Case& c : {Case{"light", "Light"}, Case{"light1", "Light1"}}) {
        SCOPED_TRACE(c.method);
        call("HallWay", "hallway", c.method);
        EXPECT_FALSE(shown(c.prop));
        call("HallWay", "hallway", c.method);
        EXPECT_TRUE(shown(c.prop));
    }
    EXPECT_FALSE(shown("Fire")) << "the lights leave the fire alone";
    call("HallWay", "hallway", "trainach");
    call("HallWay", "hallway", "trainach");
    EXPECT_FLOAT_EQ(points("Train"), 100.0f);
}

TEST_F(HallWay, ClockStandsStillUntilTappedAndTogglesWithItsSound) {
    const std::vector<float> scenePose = poses(kClock);
    const std::vector<bool> none(kClock.size(), false), all(kClock.size(), true);
    EXPECT_EQ(moving(kClock), none);
    EXPECT_EQ(poses(kClock), scenePose) << "still at the pose the scene gives";
    EXPECT_EQ(moving(kJinks), std::vector<bool>(2, true)) << "the decorations swing from the start";

    call("HallWay", "hallway", "clock_action");
    EXPECT_EQ(moving(kClock), all);
    EXPECT_EQ(audio("play", "clock_s"), 1);

    call("HallWay", "hallway", "clock_action");
    // Taken before moving runs its 0.3 s, so it is the pose at the moment of stopping, to compare
    // with after the restart.
    const std::vector<float> held = poses(kClock);
    EXPECT_EQ(moving(kClock), none);
    EXPECT_EQ(audio("stop", "clock_s"), 1);

    // Run again, the clock goes on from where it stood.
    LoopTween* hand = find("Hand")->GetComponent<LoopTween>();
    const float elapsed = hand->elapsed();
    call("HallWay", "hallway", "clock_action");
    frame();
    // One frame adds 0.02 s to the time kept through the pause. A tween restarted from zero would
    // read about 0.02 instead.
    EXPECT_NEAR(hand->elapsed(), elapsed + 0.02f, 1e-4f);
    EXPECT_NE(poses(kClock), held);
    EXPECT_EQ(audio("play", "clock_s"), 2);
}

TEST_F(HallWay, DecorationsPauseAndRunTogether) {
    call("HallWay", "hallway", "jinks_action");
    EXPECT_EQ(moving(kJinks), std::vector<bool>(2, false));
    // The clock has not been tapped yet, so this shows that pausing the decorations does not start
    // it.
    EXPECT_EQ(moving(kClock), std::vector<bool>(kClock.size(), false)) << "the clock is not theirs";
    call("HallWay", "hallway", "jinks_action");
    EXPECT_EQ(moving(kJinks), std::vector<bool>(2, true));
}

TEST_F(HallWay, PlantsShakeTheirOwnPropAndComeBackToRest) {
    struct Case {
        const char* method;
        const char* shaken;
        const char* still;
    };
    // The numbers and letters cross: plant1 shakes PlantB and plant2 shakes PlantA. The second
    // case needs PlantB back at zero from the first.
    for (const Case& c : {Case{"plant1", "PlantB", "PlantA"}, Case{"plant2", "PlantA", "PlantB"}}) {
        SCOPED_TRACE(c.method);
        call("HallWay", "hallway", c.method);
        runFor(0.2);
        EXPECT_NE(find(c.shaken)->transform()->localRotationZ(), 0.0f);
        EXPECT_FLOAT_EQ(find(c.still)->transform()->localRotationZ(), 0.0f);
        // A second tap mid-shake starts over from the resting angle, not from a shaken one.
        call("HallWay", "hallway", c.method);
        // Had the second tap taken the shaken angle as its resting angle, the plant would end
        // there and not at zero.
        runFor(0.6);
        EXPECT_FLOAT_EQ(find(c.shaken)->transform()->localRotationZ(), 0.0f);
        EXPECT_FALSE(Tweens::IsTweening(find(c.shaken)));
    }
}

TEST_F(HallWay, AShortOrBrokenItemListWarnsAndChangesNothing) {
    hallway* h = find("HallWay")->GetComponent<hallway>();
    // Entries 0 to 5 remain, and 1 and 3 are then emptied, so the methods meet both a list that
    // ends early and gaps inside it.
    h->items.resize(6);
    h->items[1] = {};  // the fire's entry lost
    h->items[3] = {};  // a plant's
    struct Case {
        const char* method;
        const char* prop;  // what must stay as it was
    };
    const Case cases[] = {{"fire_action", "Fire"}, {"plant2", "PlantA"}, {"clock_action", "Clock"},
                          {"jinks_action", "JinkA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const bool wasShown = shown(c.prop);
        const int warned = count(LogLevel::Warning);
        LoopTween* lt = any(c.prop)->GetComponent<LoopTween>();
        // A prop without a LoopTween counts as off both before and after, so one comparison serves
        // all four cases.
        const bool wasOn = lt && lt->enabled();
        call("HallWay", "hallway", c.method);
        frame();
        // Counted after a frame, so a warning repeated on the next update would fail too.
        EXPECT_EQ(count(LogLevel::Warning), warned + 1);
        EXPECT_EQ(shown(c.prop), wasShown);
        EXPECT_EQ(lt && lt->enabled(), wasOn);
        EXPECT_FALSE(Tweens::IsTweening(any(c.prop)));
    }
    EXPECT_FLOAT_EQ(points("Chimni"), 0.0f);
    EXPECT_EQ(audio("play", "clock_s"), 0);
    EXPECT_EQ(count(LogLevel::Error), 0);
}
