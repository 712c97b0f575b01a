// The washroom: basins filling and draining under quick presses, the bath tap and the curtain
// deciding the shower's particles, the paper roll and the tissue box running out, the toys and the
// flush coming back, and the towel taken off its rail and hung back by the finger.
#include <string>
#include <vector>

#include "BeachKit.h"
#include "places/home_town/WashRoom.h"

using namespace townbeach;

namespace {

// Drives the washroom scene by calling its controller's methods by name and reads the outcome back
// from private fields, pictures, object visibility and sound counts. SetUp opens the scene for
// each test, and the table-driven tests open it again for each case so that routines, toggles and
// counts start afresh. Timed behaviour is checked against a start time taken just before or after
// a press, with samples placed between the moments when something changes. The towel test also
// uses the finger, and the last test adds further controllers to see which one the shared instance
// keeps.
class Washroom : public BeachKit {
protected:
    void SetUp() override { open("washroom"); }
    static void press(const std::string& method, const Value& arg = {}) { call("Washroom", "WashRoom", method, arg); }
    // Reads the controller's own number rather than the picture, because the two differ by a step
    // while the water moves. A field that is missing or not a number gives -99, which no expected
    // level comes near, so the check fails instead of passing by chance.
    static float level(int basin) {
        const json v = state("Washroom", "WashRoom", basin == 1 ? "_waterColor" : "_waterColor2");
        return v.is_number() ? v.get<float>() : -99.0f;
    }
    static int soundPlays(const std::string& clip) { return plays("SoundManager", clip); }
};

}  // namespace

TEST_F(Washroom, BasinLevelsFollowEveryPressAndOverlappingPressesDoubleUp) {
    struct Sample {
        double at;  // seconds after the first press
        float level, alpha;
    };
    struct Case {
        const char* what;
        int basin;
        std::vector<double> presses;
        std::vector<Sample> samples;
    };
    // The remainder of float steps that do not cancel exactly. The 1e-6 tolerance cannot tell it
    // from 0, but it is still above 0, and the later sample of -0.1 shows that the draining went
    // on past it.
    const float justAbove0 = 1.4901161e-08f;
    // The filling samples fit one step at the press and one every 0.2 s after it: steps at 0, 0.2
    // and 0.4 s give a level of 0.3 at 0.5 s, while the picture still shows 0.2. Once the routines
    // have ended, level and picture agree.
    const Case cases[] = {
        {"one press fills in 0.1 steps, the picture a step behind, and stops just over the brim",
         1,
         {0.0},
         {{0.1, 0.1f, 0.0f}, {0.5, 0.3f, 0.2f}, {3.0, 1.0000001f, 1.0000001f}}},
        {"a full basin drains at one step per 0.2 s and overshoots below empty",
         2,
         {0.0, 3.0},
         {{3.5, 0.7f, 0.8f}, {4.0, 0.4f, 0.5f}, {6.0, -0.1f, -0.1f}}},
        {"closing while it fills sets two routines draining together",
         1,
         {0.0, 0.5},
         {{0.54, 0.2f, 0.2f}, {0.74, justAbove0, 0.1f}, {3.0, -0.1f, -0.1f}}},
        {"open, close, open: three routines, and the level still ends just over the brim",
         2,
         {0.0, 0.5, 0.6},
         {{3.0, 1.0000001f, 1.0000001f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Routines from the previous case could still be running and would go on changing the
        // level, so each case needs a new scene.
        open("washroom");
        const double t0 = now();
        size_t p = 0;
        for (const Sample& s : c.samples) {
            // Plays the presses due up to and including the sample's time, each at its own moment.
            // The index p carries over between samples, so no press is played twice: with presses
            // at 0 and 3.0, both are done before the sample at 3.5.
            while (p < c.presses.size() && c.presses[p] <= s.at) {
                runUntil(t0 + c.presses[p]);
                press("BasinTapClicked", Value(c.basin));
                ++p;
            }
            runUntil(t0 + s.at);
            EXPECT_NEAR(level(c.basin), s.level, 1e-6f) << "level at " << s.at;
            EXPECT_NEAR(alpha(c.basin == 1 ? "BasinWater" : "BasinWater2"), s.alpha, 1e-6f) << "picture at " << s.at;
        }
        // The other basin is left as it was.
        EXPECT_EQ(level(3 - c.basin), 0.0f);
        // Each press toggles the tap, so an odd number of presses leaves it running: three presses
        // end open, two end closed.
        EXPECT_EQ(imageOn(c.basin == 1 ? "BasinTapWater" : "BasinTapWater2"), c.presses.size() % 2 == 1);
    }
}

TEST_F(Washroom, BasinTapsRunTheirWaterSoundAndOtherNumbersDoNothing) {
    press("BasinTapClicked", Value(1));
    EXPECT_TRUE(imageOn("BasinTapWater"));
    EXPECT_EQ(played("BasinTapWater").size(), 1u);
    press("BasinTapClicked", Value(1));
    EXPECT_FALSE(imageOn("BasinTapWater"));
    EXPECT_EQ(audio("stop", "BasinTapWater"), 1);

    for (int n : {0, 3, -1}) {
        press("BasinTapClicked", Value(n));
        // Half a second is long enough for a wrongly started filling routine to show, since a
        // basin takes its steps 0.2 s apart.
        runFor(0.5);
        EXPECT_FALSE(imageOn("BasinTapWater2")) << n;
        EXPECT_EQ(level(2), 0.0f) << n;
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(Washroom, BathTapAndCurtainDecideTheShowerParticles) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;  // "tap" or "curtain"
        bool particles;
    };
    // The rows fit one rule: a tap press sets the particles to the tap's new state whatever the
    // curtain does, and a curtain press shows them only if the curtain is now open and the tap
    // runs. The order therefore matters: tap then curtain gives none, curtain then tap gives
    // particles.
    const Case cases[] = {
        {"the tap opened behind an open curtain", {"tap"}, true},
        {"the curtain drawn over the running tap", {"tap", "curtain"}, false},
        {"the curtain opened again over the running tap", {"tap", "curtain", "curtain"}, true},
        {"the curtain opened over a closed tap", {"curtain", "curtain"}, false},
        {"the tap opened behind a drawn curtain", {"curtain", "tap"}, true},
        {"the tap closed again", {"tap", "tap"}, false},
        {"the tap closed while drawn, the curtain opened", {"tap", "curtain", "tap", "curtain"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening the scene also restarts the sound counts. Without that, the check after the loop
        // would see the eight curtain presses of the whole table instead of two.
        open("washroom");
        for (const std::string& s : c.steps) press(s == "tap" ? "TubTapClicked" : "CurtainClicked");
        EXPECT_EQ(shown("Partical"), c.particles);
    }
    EXPECT_EQ(soundPlays("Curtain"), 2);  // the last case's two draws
}

TEST_F(Washroom, RunningBathWaterTakesTurnsAndClosingHidesBothForGood) {
    press("TubTapClicked");
    EXPECT_TRUE(imageOn("TapWater"));
    EXPECT_TRUE(imageOn("TapWater2"));
    EXPECT_EQ(played("TapWater2").size(), 1u);
    const double t0 = now();
    std::string looks;
    // The two pictures change over every 0.2 s, so these times fall midway between changes and a
    // frame more or less does not matter. Both show until the first change, then 2, 1 and 2 alone.
    for (double t : {0.1, 0.3, 0.5, 0.7}) {
        runUntil(t0 + t);
        looks += std::string(imageOn("TapWater") ? "1" : "-") + (imageOn("TapWater2") ? "2" : "-") + " ";
    }
    EXPECT_EQ(looks, "12 -2 1- -2 ");

    press("TubTapClicked");
    // Looks at 0, 0.15, 0.3 and 0.45 s after closing. That spans two changeovers, so a blinking
    // routine that survived the press would bring a picture back within the loop.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(imageOn("TapWater"));
        EXPECT_FALSE(imageOn("TapWater2"));
        runFor(0.15);
    }
    EXPECT_EQ(audio("stop", "TapWater2"), 1);
}

TEST_F(Washroom, PaperRollAndTissueBoxGiveFiveEach) {
    for (int i = 0; i < 6; ++i) press("ToiletRollerClicked");
    Transform* spot = obj("PaperSpot")->transform();
    // Must stop the test when the count is wrong, because the loop below asks for children 0 to 4
    // by index.
    ASSERT_EQ(spot->childCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(spot->GetChild(i)->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(soundPlays("TissueOut"), 6);  // the sixth pull still sounds
    // The sixth press leaves the counter at 5 too, so it does not run on past the number of sheets
    // handed out.
    EXPECT_TRUE(state("Washroom", "WashRoom", "Count") == 5);

    // The box has its own component on its own object, so it is called directly and not through
    // press, which reaches only the room's controller.
    for (int i = 0; i < 6; ++i) call("TissueBox", "TissueController", "TissueBoxClicked");
    Transform* mask = obj("TissueMask")->transform();
    ASSERT_EQ(mask->childCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mask->GetChild(i)->localPosition(), Vec3(0, -30, 0));
    EXPECT_EQ(plays("TissueBox", ""), 5);  // the sixth tap is silent
    EXPECT_EQ(errors(), 0);
}

TEST_F(Washroom, ToysAndFlushComeBackOneSecondAfterTheFirstPress) {
    struct Case {
        const char* method;
        int arg;  // < 0: none
        const char* rest;
        const char* squeezed;
        const char* clip;
    };
    const Case cases[] = {
        {"ToysClicked", 1, "Frog", "Frog1", "ToyFrog"},
        {"ToysClicked", 2, "Duck", "Duck1", "Toy"},
        {"ToysClicked", 3, "Glimmet", "Glimmet1", "Toy"},
        {"Flush", -1, "FlushLeverOff", "FlushLeverOn", "flush"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.squeezed);
        open("washroom");
        const Value arg = c.arg < 0 ? Value() : Value(c.arg);
        const double t0 = now();
        press(c.method, arg);
        EXPECT_FALSE(imageOn(c.rest));
        EXPECT_TRUE(imageOn(c.squeezed));
        runUntil(t0 + 0.5);
        // The second press comes while the first is still being shown. If it restarted the wait,
        // the picture would return at 1.5 s and the checks at 1.1 s would fail. It still plays its
        // sound, hence the two plays expected below.
        press(c.method, arg);
        runUntil(t0 + 1.1);
        EXPECT_TRUE(imageOn(c.rest)) << "back 1 s after the first press";
        EXPECT_FALSE(imageOn(c.squeezed));
        if (c.arg < 0) {
            EXPECT_FALSE(imageOn("ToiletWater"));
        }
        EXPECT_EQ(soundPlays(c.clip), 2);
    }
    // Numbers on both sides of the valid 1 to 3. The scene is still the one opened for the flush
    // case, where no toy was pressed, so the toy sounds must count 0.
    for (int n : {0, 4}) press("ToysClicked", Value(n));
    EXPECT_TRUE(imageOn("Frog") && imageOn("Duck") && imageOn("Glimmet"));
    EXPECT_EQ(soundPlays("Toy") + soundPlays("ToyFrog"), 0);
}

TEST_F(Washroom, DoorsVacuumAndLotion) {
    press("MainDoorClicked");
    EXPECT_TRUE(shown("OpenDoor"));
    EXPECT_FALSE(shown("ClosedDoor"));
    press("MainDoorClicked");
    EXPECT_FALSE(shown("OpenDoor"));
    EXPECT_TRUE(shown("ClosedDoor"));

    press("ToiletDoorClicked");
    // Both halves must be gone: the "or" inside EXPECT_FALSE fails if either one still shows, just
    // as the "and" below needs both open halves.
    EXPECT_FALSE(imageOn("DoorL") || imageOn("DoorR"));
    EXPECT_TRUE(imageOn("OpenDoorL") && imageOn("OpenDoorR"));
    EXPECT_TRUE(shown("ToiletSeat"));
    press("ToiletDoorClicked");
    EXPECT_TRUE(imageOn("DoorL") && imageOn("DoorR"));
    EXPECT_FALSE(imageOn("OpenDoorL") || imageOn("OpenDoorR"));
    EXPECT_FALSE(shown("ToiletSeat"));
    // Two presses of the main door and two of the toilet door share the one clip.
    EXPECT_EQ(soundPlays("Door"), 4);

    const double t0 = now();
    press("VacuumClicked");
    EXPECT_FALSE(part<Button>("Vacuum")->enabled());
    // The checks at 1.9 and 2.1 s enclose the two-second run from both sides, so a run that is too
    // short fails as well as one that is too long.
    runUntil(t0 + 1.9);
    EXPECT_FALSE(part<Button>("Vacuum")->enabled());
    EXPECT_TRUE(part<AudioSource>("SoundManager")->clip());
    runUntil(t0 + 2.1);
    EXPECT_TRUE(part<Button>("Vacuum")->enabled());
    EXPECT_FALSE(part<AudioSource>("SoundManager")->clip());  // the sound manager is stopped with it

    press("LotionClicked");
    EXPECT_EQ(soundPlays("WaterDropSound"), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(Washroom, TowelTakenDownAndHungBackByTheFinger) {
    press("TowelClicked");
    EXPECT_TRUE(shown("Towel"));
    EXPECT_TRUE(imageOn("TowelStandEmpty"));
    EXPECT_FALSE(imageOn("TowelStand"));

    // Only the towel hangs there: another cloth carried onto the rail stays in the hand.
    carry("Flannel", "TowelRail");
    // The finger is still down after carry in this fixture, so the test can look at the hand and
    // has to let go itself before it carries the next thing.
    EXPECT_EQ(inHand(), obj("Flannel"));
    EXPECT_TRUE(shown("Flannel"));
    testkit::Finger::release();
    frame(2);

    carry("Towel", "TowelRail");
    EXPECT_FALSE(shown("Towel"));
    EXPECT_TRUE(imageOn("TowelStand"));
    EXPECT_FALSE(imageOn("TowelStandEmpty"));
    // The rail leaves the hidden towel in the hand; letting go must be harmless and keep it hidden.
    testkit::Finger::release();
    frame(3);
    EXPECT_FALSE(shown("Towel"));
    EXPECT_EQ(inHand(), nullptr);
    EXPECT_EQ(errors(), 0) << errorText();

    // Hanging the towel up only hides it, so the same object must come out again on the next
    // press.
    press("TowelClicked");
    EXPECT_TRUE(shown("Towel"));
    EXPECT_TRUE(imageOn("TowelStandEmpty"));
}

TEST_F(Washroom, AButtonWithAMissingPictureLogsAndTheRoomGoesOn) {
    auto* room = part<WashRoom>("Washroom");
    room->Partical = nullptr;
    press("CurtainClicked");
    EXPECT_TRUE(logged("CurtainClicked"));
    // The missing picture is reported by a message that names the method but is not counted as an
    // error.
    EXPECT_EQ(errors(), 0);
    press("Flush");
    EXPECT_TRUE(imageOn("FlushLeverOn"));
}

TEST_F(Washroom, TheFirstControllerStaysTheOneTheRailReads) {
    WashRoom* first = WashRoom::_instance.get();
    EXPECT_EQ(first, part<WashRoom>("Washroom"));
    GameObject* other = GameObject::Create("OtherWashroom");
    other->AddComponent<WashRoom>();
    frame();
    // A controller added while the first one lives must not take over the shared instance.
    EXPECT_EQ(WashRoom::_instance.get(), first);
    // The frame after this lets the destruction go through before the third controller is added.
    // The instance is then free, and the newcomer claims it.
    Destroy(obj("Washroom"));
    frame();
    GameObject* third = GameObject::Create("ThirdWashroom");
    auto* w3 = third->AddComponent<WashRoom>();
    frame();
    EXPECT_EQ(WashRoom::_instance.get(), w3);
}
