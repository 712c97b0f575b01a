// The science lab's room entry, start-up and small toys: skeleton, water tap, robot, frames, fog
// machine, unicorn, volcano and growth chart, and the toys that hiding the room must not kill.
#include <vector>

#include "LabRun.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "shell/MVQ_GameData.h"

namespace schoollab {
namespace {

// Drives the lab scene the way a player would, by taps, holds and time run forward, and then reads
// back sprites, fills, button states, sounds and the lab's own counters. SetUp loads the scene
// afresh for each test, and tests that go through several cases load it again so that no case
// inherits another's counters. Delays are measured from now() read right after a tap, with samples
// placed shortly before or after the moment something should change.
class LabToys : public LabRun {
protected:
    void SetUp() override { load("lab"); }
    // A missing body reads as -1, which matches neither the resting 0 nor the released 1.5, so a
    // wrong object name fails the comparison instead of crashing.
    static float gravity(const std::string& n) {
        Rigidbody2D* rb = part<Rigidbody2D>(n);
        return rb ? rb->gravityScale() : -1.0f;
    }
    // A missing tween reads the same as a paused one, so only a true result proves that the
    // component is there.
    static bool tweenOn(const std::string& n) {
        LoopTween* t = part<LoopTween>(n);
        return t && t->enabled();
    }
    static void hold(const std::string& n, double seconds) {
        press(at(n));
        runFor(seconds);
        release();
    }
};

TEST_F(LabToys, RoomEntryPutsTheItemBarPastTheLabsUnlockedItemsEachTimeTheRoomShows) {
    struct Case {
        int volcano, skeleton;
        float x;
    };
    // Either key alone moves the bar to -654 and both together move it no further, so the shift is
    // one fixed offset and not a sum per item.
    for (const Case& c : {Case{0, 0, 0.0f}, Case{0, 1, -654.0f}, Case{1, 0, -654.0f}, Case{1, 1, -654.0f}}) {
        SCOPED_TRACE(testing::Message() << c.volcano << " " << c.skeleton);
        load("lab", [&] {
            // A zero leaves the key unset, so those cases cover a store without the key and not
            // one that holds 0.
            if (c.volcano) PlayerPrefs::SetInt("volcano_save", c.volcano);
            if (c.skeleton) PlayerPrefs::SetInt("skeleton_save", c.skeleton);
        });
        EXPECT_FLOAT_EQ(localPos("Bar").x, c.x);
    }
    // The entry runs again on every showing and reads the keys as they are then.
    PlayerPrefs::DeleteAll();
    // All three coordinates start away from zero, so the check below proves that the entry
    // rewrites the whole position and not just x.
    obj("Bar")->transform()->setLocalPosition({123, 4, 5});
    obj("Lab")->SetActive(false);
    obj("Lab")->SetActive(true);
    EXPECT_EQ(localPos("Bar"), (Vec3{0, 0, 0}));
    // The room switch runs the same step directly, through the room-entry interface.
    PlayerPrefs::SetInt("skeleton_save", 1);
    // The cast gives null if the lab's component does not implement the interface, and the
    // assertion then stops the test before the call.
    RoomEntry* entry = dynamic_cast<RoomEntry*>(lab());
    ASSERT_TRUE(entry);
    entry->EnterRoom();
    // The bar was at 0 a moment ago and the room was not shown again, so -654 can only come from
    // this direct call.
    EXPECT_FLOAT_EQ(localPos("Bar").x, -654.0f);
}

TEST_F(LabToys, StartUpPausesBothFramesAndEachFrameButtonTogglesItsOwnTween) {
    // Anything above plain information logged by now fails the test and prints its text.
    for (const LogEntry& e : Log::entries()) EXPECT_EQ(e.level, LogLevel::Info) << e.text;
    EXPECT_FALSE(tweenOn("Frame1"));
    EXPECT_FALSE(tweenOn("Frame2"));
    // The angle is compared exactly after ten frames: a paused tween writes nothing, while a
    // running one must have moved it, as the check after the tap shows.
    const float held = obj("Frame1")->transform()->localRotationZ();
    frame(10);
    EXPECT_FLOAT_EQ(obj("Frame1")->transform()->localRotationZ(), held);
    tap("Frame1");
    EXPECT_TRUE(tweenOn("Frame1"));
    EXPECT_FALSE(tweenOn("Frame2"));
    frame(10);
    EXPECT_NE(obj("Frame1")->transform()->localRotationZ(), held);
    tap("Frame1");
    EXPECT_FALSE(tweenOn("Frame1"));
}

TEST_F(LabToys, TheSkeletonDropsItsPartsOneByOneWithItsButtonOffThenTheNextTapReassemblesIt) {
    tap("Body");
    const double t0 = now();
    const std::vector<std::string> order = {"Arm1", "Arm2", "Leg1", "Leg2", "Body"};
    // Part i gets gravity 1.5 at 0.1 i s; the button is off until 0.6 s.
    for (int step = 0; step < 5; ++step) {
        // Samples lie 0.04 s after each release. At step 2, 0.24 s after the tap, Arm1, Arm2 and
        // Leg1 have gravity 1.5 while Leg2 and Body still have 0.
        runUntil(t0 + 0.1 * step + 0.04);
        for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(gravity(order[i]), i <= step ? 1.5f : 0.0f) << step << order[i];
        EXPECT_FALSE(buttonOn("Body")) << step;
    }
    // A fresh scene gives a whole skeleton again; in the old one the next tap would reassemble it
    // instead of breaking it.
    load("lab");
    tap("Body");
    const double t1 = now();
    runFor(0.1);
    tap("Body");  // the button is off: no second tap while the parts are released
    // Had the second tap been accepted, the count would have gone back to 0, as it does on the
    // reassembling tap further down.
    EXPECT_EQ(lab()->count_skeleton, 1);
    // 0.58 s and 0.62 s lie on either side of the 0.6 s at which the button comes back.
    runUntil(t1 + 0.58);
    EXPECT_FALSE(buttonOn("Body"));
    runFor(0.04);
    EXPECT_TRUE(buttonOn("Body"));
    runFor(1.0);  // the parts have fallen onto the floor
    EXPECT_LT(localPos("Arm1").y, -300.0f);
    tap("Body");
    EXPECT_EQ(lab()->count_skeleton, 0);
    // Expected positions in the same order as the names in `order`, so index 4 is Body at (-400,
    // -300).
    const std::vector<Vec2> poses = {{-460, -300}, {-340, -300}, {-440, -360}, {-360, -360}, {-400, -300}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(localPos(order[i]).x, poses[i].x, 1e-3f) << order[i];
        EXPECT_NEAR(localPos(order[i]).y, poses[i].y, 1e-3f) << order[i];
        // Gravity has to return to 0 along with the position, or the reassembled parts would drop
        // again.
        EXPECT_FLOAT_EQ(gravity(order[i]), 0.0f) << order[i];
    }
}

TEST_F(LabToys, TheWaterTapTogglesTheWaterAndItsSound) {
    tap("Tap");
    EXPECT_TRUE(playing("Water"));
    // This is an absolute count, so it also requires that the sound was not played before the
    // first tap.
    EXPECT_EQ(audio("play", "Water"), 1);
    tap("Tap");
    EXPECT_FALSE(playing("Water"));
}

TEST_F(LabToys, TheRobotGoesThroughFourStepsOfPicturesSoundsEyesAndArmsThenStartsAgain) {
    struct Step {
        const char* sprite;
        float width;
        const char* sound;
        bool eyes, arms1, arms2;
    };
    // Steps one and four share a picture and differ only in sound and eyes, so the picture alone
    // does not tell the step. The fifth row repeats the first to show the wrap.
    const std::vector<Step> steps = {
        {"robot_s1", 80, "robot1_s", true, false, true},  {"robot_s2", 90, "robot2_s", true, true, false},
        {"robot_s3", 100, "robot3_s", true, true, false}, {"robot_s1", 80, "robot4_s", false, false, true},
        {"robot_s1", 80, "robot1_s", true, false, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const Step& s = steps[i];
        // robot1_s plays on the first and the fifth tap, so the count is compared with its value
        // just before each tap.
        const int before = audio("play", s.sound);
        tap("Robot");
        EXPECT_EQ(spriteOf("RobotText"), s.sprite);
        auto* rect = dynamic_cast<RectTransform*>(obj("RobotText")->transform());
        ASSERT_TRUE(rect);
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, s.width) << "native size";
        EXPECT_EQ(audio("play", s.sound), before + 1);
        EXPECT_EQ(playing("Eyes"), s.eyes);
        EXPECT_EQ(imageOn("Arms1"), s.arms1);
        EXPECT_EQ(imageOn("Arms2"), s.arms2);
    }
    // Five taps leave the same value as one tap does, so the counter wraps together with the
    // steps.
    EXPECT_EQ(lab()->counter, 1);
}

TEST_F(LabToys, HoldingTheFogMachineThreeSecondsGivesFiftyOncePerHold) {
    struct Case {
        std::vector<double> holds;
        float points;
    };
    // Two holds of 2.0 s give nothing although they add up to 4 s, so time is not carried from one
    // hold to the next. A hold of 10 s still pays only 50, while two holds of 3.1 s pay twice.
    const std::vector<Case> cases = {{{2.9}, 0}, {{3.1}, 50}, {{10.0}, 50}, {{3.1, 3.1}, 100}, {{2.0, 2.0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holds.size() << " x " << c.holds[0]);
        load("lab");
        for (double h : c.holds) {
            hold("Fog", h);
            frame(5);
        }
        // Waiting longer than the 3 s threshold after the last release would expose a timer that
        // release failed to cancel: the 2.9 s case would then score late.
        runFor(4.0);
        EXPECT_FLOAT_EQ(points("Make Lab Foggy"), c.points);
        EXPECT_FALSE(lab()->pressed);
    }
}

TEST_F(LabToys, TheUnicornAppearsFourSecondsAfterItsTapWithItsButtonOn) {
    tap("UnicornBtn");
    const double t0 = now();
    // 3.96 s and 4.02 s bracket the four second delay, for the unicorn and for its button alike.
    runUntil(t0 + 3.96);
    EXPECT_FALSE(shown("Unicorn"));
    EXPECT_FALSE(buttonOn("UnicornToy"));
    runUntil(t0 + 4.02);
    EXPECT_TRUE(shown("Unicorn"));
    EXPECT_TRUE(buttonOn("UnicornToy"));
}

// The lava frames l1..l4 after each step of an eruption; taps during it only count.
TEST_F(LabToys, TheVolcanoRunsItsLavaFramesOnceForTwoPointSevenSecondsWhateverTheTapsDuringIt) {
    struct Row {
        double at;
        bool l1, l2, l3, l4;
    };
    // Changes come at 0.1, 0.2, 0.3 and 0.4 s, then at 2.4, 2.5, 2.6 and 2.7 s, so the top is held
    // for 2 s. Lava1 stays on beneath the others on the way up, but on the way down each frame
    // shows alone.
    const std::vector<Row> rows = {
        {0.05, false, false, false, false}, {0.14, true, false, false, false}, {0.24, true, true, false, false},
        {0.34, true, false, true, false},   {0.44, true, false, false, true},  {2.38, true, false, false, true},
        {2.44, false, false, true, false},  {2.54, false, true, false, false},  {2.64, true, false, false, false},
        {2.74, false, false, false, false},
    };
    // The second round shows that an eruption leaves everything as it found it, so the same
    // timetable holds again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tap("Volcano");
        const double t0 = now();
        for (const Row& r : rows) {
            runUntil(t0 + r.at);
            // Both the 0.34 and the 0.44 row tap. A second eruption started here would disturb the
            // later rows or leave a routine running at the end.
            if (r.at > 0.3 && r.at < 0.5) tap("Volcano");  // ignored: the eruption is under way
            EXPECT_EQ(shown("Lava1"), r.l1) << r.at;
            EXPECT_EQ(shown("Lava2"), r.l2) << r.at;
            EXPECT_EQ(shown("Lava3"), r.l3) << r.at;
            EXPECT_EQ(shown("Lava4"), r.l4) << r.at;
        }
        // The counter must be 0 again despite the extra taps, because the next eruption starts
        // only from there.
        EXPECT_EQ(lab()->counterchange, 0);
        EXPECT_EQ(lab()->runningRoutineCount(), 0);
    }
}

TEST_F(LabToys, HidingTheLabMidEruptionOrMidBreakLeavesVolcanoAndSkeletonReadyForTheNextTap) {
    tap("Volcano");
    tap("Body");
    // 0.3 s falls inside both the 2.7 s eruption and the 0.6 s break; the two assertions make sure
    // that both really are cut short.
    runFor(0.3);
    ASSERT_TRUE(shown("Lava1"));
    ASSERT_FALSE(buttonOn("Body"));
    obj("Lab")->SetActive(false);
    frame(2);
    EXPECT_EQ(lab()->counterchange, 0);
    for (const char* l : {"Lava1", "Lava2", "Lava3", "Lava4"}) EXPECT_FALSE(shown(l)) << l;
    EXPECT_TRUE(buttonOn("Body"));
    obj("Lab")->SetActive(true);
    frame();
    // This tap would merely be counted if hiding had left the eruption marked as under way.
    tap("Volcano");
    runFor(0.15);
    EXPECT_TRUE(shown("Lava1")) << "a new eruption";
    tap("Body");
    // The count stayed at 1 through the hiding, so the skeleton still counts as broken and this
    // tap takes the reassembling branch.
    EXPECT_EQ(lab()->count_skeleton, 0) << "the tap after the cut break reassembles";
    EXPECT_FLOAT_EQ(gravity("Arm1"), 0.0f);
}

TEST_F(LabToys, HidingTheLabKeepsTheOtherToysAsTheyWere) {
    tap("ChartBtn");
    tap("Robot");
    runFor(0.5);
    const float level = fill("Chart");
    obj("Lab")->SetActive(false);
    runFor(1.0);
    obj("Lab")->SetActive(true);
    // A filling that was merely paused would add about 0.30 in this second, so an unchanged level
    // means that it ended.
    runFor(1.0);
    EXPECT_FLOAT_EQ(fill("Chart"), level) << "the filling ended where it was";
    EXPECT_EQ(lab()->chart_counter, 1);
    EXPECT_EQ(lab()->counter, 1);
}

TEST_F(LabToys, TheChartFillsByThreeHundredthsUntilFullAndASecondTapEmptiesItWithoutStoppingIt) {
    tap("ChartBtn");
    const double t0 = now();
    runUntil(t0 + 0.04);
    EXPECT_FLOAT_EQ(fill("Chart"), 0.0f);
    runUntil(t0 + 0.14);
    EXPECT_NEAR(fill("Chart"), 0.03f, 1e-5f);
    runUntil(t0 + 3.34);
    EXPECT_NEAR(fill("Chart"), 0.99f, 1e-4f) << "33 steps";
    runUntil(t0 + 3.44);
    // 33 steps of 0.03 make 0.99; one more would make 1.02, yet the fill must read exactly 1.
    EXPECT_FLOAT_EQ(fill("Chart"), 1.0f) << "the 34th step fills it";
    runUntil(t0 + 3.6);
    EXPECT_EQ(lab()->runningRoutineCount(), 0);

    load("lab");
    tap("ChartBtn");
    runFor(0.5);
    tap("ChartBtn");
    EXPECT_FLOAT_EQ(fill("Chart"), 0.0f);
    // The second tap resets the level and the counter but leaves the routine alive, which is why
    // the level rises again without another tap.
    EXPECT_EQ(lab()->chart_counter, 0);
    runFor(0.3);
    EXPECT_GT(fill("Chart"), 0.0f) << "the filling goes on from empty";
    // A third tap starts a second filling beside the first: 0.06 every 0.1 s.
    tap("ChartBtn");
    const float a = fill("Chart");
    runFor(0.5);
    // Five intervals at 0.06 make 0.30, and the tolerance allows one 0.03 step to fall on either
    // side of the window. A single filling would give only 0.15.
    EXPECT_NEAR(fill("Chart") - a, 0.30f, 0.031f);
}

}  // namespace
}  // namespace schoollab
