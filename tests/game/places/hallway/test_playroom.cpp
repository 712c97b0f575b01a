// The play room's machines: the candy machine with its bouncing candies, the claw machine's random
// swings and its achievement, the air conditioner, and the cat's pictures in both rooms.
#include <cmath>
#include <string>
#include <vector>

#include "HouseRooms.h"
#include "places/home_town/playroom.h"
#include "platform/anim/Tween.h"
#include "platform/core/Dump.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace houserooms;

namespace {

// Starts and stops the play room's machines through the playroom component and checks both halves
// of each toggle: what the first call sets going and what the second puts back. Results come from
// the component's counters, the candies' bodies and colliders, the running tweens, the pictures,
// the sounds and the points. Candies are numbered from 1 to 7, while the arrays that describe them
// start at 0. The last test uses the base fixture directly, because it opens two different scenes
// itself.
class PlayRoom : public HouseRooms {
protected:
    void SetUp() override { open("play room"); }
    static playroom* room() { return find("PlayRoom")->GetComponent<playroom>(); }
    static std::string candy(int i) { return "Candy" + std::to_string(i); }
    static BoxCollider2D* box(int i) { return find(candy(i))->GetComponent<BoxCollider2D>(); }
    // The fastest a candy moves up or down now.
    static float fastestCandy() {
        // A single candy is nearly still at the top of its bounce, so the largest speed of the
        // seven is what tells bouncing from rest.
        float v = 0;
        for (int i = 1; i <= 7; ++i)
            v = std::max(v, std::fabs(find(candy(i))->GetComponent<Rigidbody2D>()->velocity().y));
        return v;
    }
    // The durations of the running tweens on an object, from the state dump.
    static std::vector<float> tweenTimes(const std::string& objectName) {
        std::vector<float> out;
        const auto world = dumpWorld();
        for (const auto& t : world["tweens"]) {
            // A target that is not a string becomes empty text, which is too short to match any
            // name.
            const std::string target = t["target"].is_string() ? t["target"].get<std::string>() : "";
            // The target's text must end in the quoted name. For Arm the last five characters have
            // to be 'Arm' with its quotes, so a longer name that merely ends in Arm does not
            // match. The length test comes first because the unsigned subtraction would wrap round
            // on a shorter text.
            if (target.size() >= objectName.size() + 2 &&
                target.compare(target.size() - objectName.size() - 2, std::string::npos, "'" + objectName + "'") == 0)
                out.push_back(t["duration"].get<float>());
        }
        return out;
    }
};

}  // namespace

TEST_F(PlayRoom, CandyMachineShakesAndBouncesItsCandiesThenStopsUpright) {
    const float xs[] = {5, 27, 7, -29, 15, 21, -10};
    // After this wait the candies have had time to leave their start, and the exact positions
    // checked below come from the call itself, as no frame runs in between.
    runFor(0.5);  // the candies wait on the machine's lid
    call("PlayRoom", "playroom", "candy_machine");
    EXPECT_EQ(room()->count, 1);
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(candy(i));
        EXPECT_EQ(find(candy(i))->transform()->localPosition(), Vec3(xs[i - 1], 26, 0));
        // An assert, since the next two lines read through the material and would crash without
        // one.
        ASSERT_TRUE(box(i)->sharedMaterial());
        EXPECT_FLOAT_EQ(box(i)->sharedMaterial()->bounciness, 1.0f);
        EXPECT_FLOAT_EQ(box(i)->sharedMaterial()->friction, 0.2f);
    }
    runFor(1.5);
    EXPECT_NE(find("CandyMachine")->transform()->localRotationZ(), 0.0f);
    EXPECT_GT(fastestCandy(), 0.5f) << "still bouncing after 1.5 s";
    // This makes 3 s since the start, so a shake that ended after one 2 s run would be gone by
    // now.
    runFor(1.5);  // the shake loops on past its 2 s
    EXPECT_TRUE(Tweens::IsTweening(find("CandyMachine")));

    std::vector<Vec3> before;
    for (int i = 1; i <= 7; ++i) before.push_back(find(candy(i))->transform()->localPosition());
    call("PlayRoom", "playroom", "candy_machine");
    EXPECT_EQ(room()->count, 0);
    // Checked with no frame after the call: the second tap sets the machine upright at once and
    // does not ease it back.
    EXPECT_EQ(find("CandyMachine")->transform()->localEulerAngles(), Vec3(0, 0, 0));
    EXPECT_FALSE(Tweens::IsTweening(find("CandyMachine"), true));
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(candy(i));
        EXPECT_FALSE(box(i)->sharedMaterial());
        EXPECT_EQ(find(candy(i))->transform()->localPosition(), before[i - 1]) << "left where they are";
    }
    runFor(2.0);
    EXPECT_LT(fastestCandy(), 0.05f) << "without the material they come to rest";
    // Still zero 2 s later, so nothing left over from the shake turns the machine again.
    EXPECT_EQ(find("CandyMachine")->transform()->localRotationZ(), 0.0f);

    // And once more from the start.
    call("PlayRoom", "playroom", "candy_machine");
    // Candy4 takes xs[3], which is -29: a new start puts the candies back in their row, though the
    // stop had left them lying where they were.
    EXPECT_EQ(find(candy(4))->transform()->localPosition(), Vec3(-29, 26, 0));
    EXPECT_TRUE(box(4)->sharedMaterial());
}

TEST_F(PlayRoom, ClawMachineDrawsNewTimesOnEveryFirstTapAndScoresOnlyThen) {
    const char* parts[] = {"Arm", "Claw", "Rope"};
    // The ranges pair up with parts by index: Arm 0.3 to 0.5 s, Claw 0.5 to 0.8 s, Rope 0.3 to 0.5
    // s.
    const float lo[] = {0.3f, 0.5f, 0.3f}, hi[] = {0.5f, 0.8f, 0.5f};
    std::vector<float> first;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        call("PlayRoom", "playroom", "toy_machine");
        EXPECT_EQ(room()->count_toy, 1);
        // Round 0 expects 50 and round 1 expects 100, and the same totals must hold after the
        // second tap of each round.
        EXPECT_FLOAT_EQ(points("Claw"), 50.0f * float(round + 1));
        std::vector<float> times;
        for (int k = 0; k < 3; ++k) {
            std::vector<float> t = tweenTimes(parts[k]);
            ASSERT_EQ(t.size(), 1u) << parts[k];
            EXPECT_GE(t[0], lo[k]);
            EXPECT_LE(t[0], hi[k]);
            times.push_back(t[0]);
        }
        // Shorter than the smallest time that can be drawn, 0.3 s, so the first swing is still
        // under way whatever the draw.
        runFor(0.2);
        EXPECT_GT(find("Arm")->transform()->localRotationZ(), 0.0f);
        EXPECT_GT(find("Claw")->transform()->localScale().x, 1.0f);
        // The three times are compared as a whole, so one part drawing a different time is enough.
        if (round == 0) first = times;
        else EXPECT_NE(times, first) << "fresh random times";

        call("PlayRoom", "playroom", "toy_machine");
        EXPECT_EQ(room()->count_toy, 0);
        EXPECT_FLOAT_EQ(points("Claw"), 50.0f * float(round + 1)) << "nothing for the second tap";
        EXPECT_EQ(find("Arm")->transform()->localEulerAngles(), Vec3(0, 0, 0));
        EXPECT_EQ(find("Rope")->transform()->localEulerAngles(), Vec3(0, 0, 0));
        // The scale is put back with a z of 0, not 1, and the comparison covers all three axes.
        EXPECT_EQ(find("Claw")->transform()->localScale(), Vec3(1, 1, 0));
        for (const char* p : parts) EXPECT_FALSE(Tweens::IsTweening(find(p), true)) << p;
    }
}

TEST_F(PlayRoom, AirConditionerTogglesPictureColdAirAndSound) {
    auto* air = find("ColdAir")->GetComponent<ParticleSystem>();
    struct Step {
        const char* sprite;
        bool blowing;
        int plays, stops;
    };
    // The play and stop numbers are running totals: the third call is the second start, so it
    // expects two plays and still one stop.
    const Step steps[] = {{"acon", true, 1, 0}, {"acoff", false, 1, 1}, {"acon", true, 2, 1}};
    for (const Step& s : steps) {
        call("PlayRoom", "playroom", "ac_action");
        EXPECT_EQ(sprite("AC"), s.sprite);
        EXPECT_EQ(air->isPlaying(), s.blowing);
        EXPECT_EQ(audio("play", "ColdAir"), s.plays);
        EXPECT_EQ(audio("stop", "ColdAir"), s.stops);
    }
    call("PlayRoom", "playroom", "bubblebottleach");
    EXPECT_FLOAT_EQ(points("Bubble Bottle"), 50.0f);
}

TEST_F(PlayRoom, AShortItemListWarnsAndChangesNothing) {
    room()->items.resize(5);  // the machine and four candies
    // Candy1 is still within the shortened list, so its position shows that the candies the list
    // does hold are not moved before the shortage is noticed.
    const Vec3 candy1 = find("Candy1")->transform()->localPosition();
    struct Case {
        const char* method;
    };
    for (const Case& c : {Case{"candy_machine"}, Case{"toy_machine"}, Case{"ac_action"}}) {
        SCOPED_TRACE(c.method);
        const int warned = count(LogLevel::Warning);
        call("PlayRoom", "playroom", c.method);
        EXPECT_EQ(count(LogLevel::Warning), warned + 1);
    }
    // The counters stay at 0, so a refused call does not use up the first tap of the toggle.
    EXPECT_EQ(room()->count, 0);
    EXPECT_EQ(room()->count_toy, 0);
    EXPECT_EQ(find("Candy1")->transform()->localPosition(), candy1);
    EXPECT_FALSE(box(1)->sharedMaterial());
    EXPECT_FALSE(Tweens::IsTweening(find("CandyMachine")));
    EXPECT_EQ(sprite("AC"), "acoff");
    EXPECT_FLOAT_EQ(points("Claw"), 0.0f);
    EXPECT_EQ(count(LogLevel::Error), 0);
}

TEST_F(HouseRooms, TheCatStandsWhileCarriedAndSitsWhenPutDownInEachRoom) {
    struct Case {
        const char* scene;
        const char* standing;
        const char* sitting;
    };
    const Case cases[] = {{"hall way", "cat_stand", "cat_sit"}, {"play room", "cat_stand_play", "cat_sit_play"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        runFor(0.3);  // the cat lands on the floor
        // Neither later picture is cat_lying, so starting from it proves that both the lift and
        // the release change the picture.
        ASSERT_EQ(sprite("cat"), "cat_lying");
        // The cat is still held after this call, which is why the standing picture can be checked
        // before the separate release.
        carry("cat");
        EXPECT_EQ(sprite("cat"), c.standing);
        gamekit::release();
        EXPECT_EQ(sprite("cat"), c.sitting);
    }
}
