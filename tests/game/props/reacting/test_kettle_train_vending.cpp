// The kettle that fills cups, the train puzzle and the vending machine.
#include <string>

#include "PropsRoom.h"
#include "interaction/patri_col.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/Button.h"

using namespace propsroom;

namespace {

class KettleTrainVending : public PropsRoom {
protected:
    // Time from now until the cup first shows `look`, watched frame by frame for `seconds`; -1 if never.
    static double untilShows(const std::string& cup, const std::string& look, double seconds) {
        const double t0 = now();
        while (now() < t0 + seconds) {
            if (sprite(cup) == look) return now() - t0;
            frame();
        }
        return sprite(cup) == look ? now() - t0 : -1;
    }
};

}  // namespace

TEST_F(KettleTrainVending, KettleFillsACupHalfThenFull) {
    placeOn("cup1", "Kettle");
    frame();  // the step that sees it enter
    const double t0 = now();
    EXPECT_NEAR(untilShows("cup1", "cup_half", 1.0), 0.1, 0.021);
    untilShows("cup1", "cup_full", 1.0);
    EXPECT_NEAR(now() - t0, 0.3, 0.021);
    EXPECT_EQ(logged("in1"), 1);
    EXPECT_EQ(logged("in2"), 1);
    // Anything else under the spout is no cup.
    lift("cup1");
    placeOn("rag", "Kettle");
    runFor(0.5);
    EXPECT_EQ(sprite("rag"), "rag");
}

TEST_F(KettleTrainVending, AFullCupStopsEveryFillOfTheKettle) {
    placeOn("cup1", "Kettle");
    runFor(0.5);
    ASSERT_EQ(sprite("cup1"), "cup_full");
    lift("cup1");
    // The other cup is half filled when the full one comes back under the spout.
    placeOn("cup2", "Kettle");
    runFor(0.2);
    ASSERT_EQ(sprite("cup2"), "cup_half");
    placeOn("cup1", "Kettle");
    runFor(1.0);
    EXPECT_EQ(sprite("cup2"), "cup_half");
    EXPECT_EQ(sprite("cup1"), "cup_full");
    EXPECT_EQ(logged("in1"), 2);
    EXPECT_EQ(logged("in2"), 1);
}

TEST_F(KettleTrainVending, ThreePartsAssembleTheTrain) {
    struct Step {
        const char* part;
        const char* shows;  // the assembled part that appears, or ""
    };
    const Step steps[] = {{"part22", "Carriage"}, {"part11", "Engine"}, {"part33", "Wagon"}};
    GameObject* board = find("TrainBoard");
    auto* train = board->GetComponent<patri_col>();
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.part);
        placeOn(s.part, "TrainBoard");
        frame();
        ++n;
        EXPECT_EQ(train->count, n);
        EXPECT_FALSE(child("Items", s.part)->activeSelf());
        EXPECT_TRUE(child("TrainBoard", s.shows)->activeSelf());
        EXPECT_EQ(logged("train" + std::to_string(n)), 1);
        EXPECT_FLOAT_EQ(points("Train Puzzle"), n == 3 ? 50 : 0);
    }
    EXPECT_TRUE(particlesOn("Smoke"));
    EXPECT_EQ(audio("play", "Smoke"), 1);
    auto* button = find("Engine")->GetComponent<Button>();
    runFor(3.9);
    EXPECT_TRUE(particlesOn("Smoke"));
    EXPECT_FALSE(button->enabled());
    runFor(0.2);
    EXPECT_FALSE(particlesOn("Smoke"));
    EXPECT_EQ(audio("stop", "Smoke"), 1);
    EXPECT_TRUE(button->enabled());

    // A fourth part only counts.
    placeOn("part44", "TrainBoard");
    frame();
    EXPECT_EQ(train->count, 4);
    EXPECT_EQ(logged("train4"), 1);
    EXPECT_FLOAT_EQ(points("Train Puzzle"), 50);
    EXPECT_FALSE(particlesOn("Smoke"));

    // The train's button puffs and stops the smoke in turn.
    call("TrainBoard", "patri_col", "playtrain");
    EXPECT_TRUE(particlesOn("Smoke"));
    EXPECT_EQ(audio("play", "Smoke"), 2);
    call("TrainBoard", "patri_col", "playtrain");
    EXPECT_FALSE(particlesOn("Smoke"));
    EXPECT_EQ(audio("stop", "Smoke"), 2);
}

TEST_F(KettleTrainVending, VendingTwiceWithinTwoSeconds) {
    auto* button = find("JuiceButton")->GetComponent<Button>();
    GameObject* lights = child("Vending", "VendAnim");
    button->onClick.Invoke();
    runFor(1.0);
    button->onClick.Invoke();
    Transform* tray = find("Tray")->transform();
    ASSERT_EQ(tray->childCount(), 2);
    for (Transform* copy : tray->children()) {
        EXPECT_EQ(copy->localPosition(), (Vec3{0, 0, 0}));
        EXPECT_EQ(copy->gameObject()->GetComponent<Image>()->sprite->name, "juice");
    }
    EXPECT_TRUE(lights->activeSelf());
    EXPECT_EQ(ServiceLog::calls("Handheld", "Vibrate").size(), 2u);
    // Hidden 2 s after the first press; the second press's call finds it hidden already.
    runFor(0.9);
    EXPECT_TRUE(lights->activeSelf());
    runFor(0.2);
    EXPECT_FALSE(lights->activeSelf());
    runFor(1.0);
    EXPECT_FALSE(lights->activeSelf());
}
