// The science lab's two timed experiments: the colour reaction (three levels and a burner) and the
// flask experiment (round flask, small burner, tall flask, pot). Levels are image fill amounts.
#include <vector>

#include "LabRun.h"
#include "platform/ui/Image.h"

namespace schoollab {
namespace {

// Runs the lab's two experiments through taps on bottles, burners and flasks, then steps time and
// reads fill amounts, buttons, particles and log lines. Each tap may start a chain of timed steps
// on the lab controller, and a chain's end enables the next control. Tests note the time right
// after a tap and look a frame or two before and after a step is due. Where an earlier stage is
// not under test, they set its levels, buttons or counters directly.
class LabExperiments : public LabRun {
protected:
    void SetUp() override { load("lab"); }
    // Runs until `cond` holds, at most `limit` seconds; returns the time it took, or -1.
    static double until(const std::function<bool()>& cond, double limit) {
        const double t0 = now();
        while (now() - t0 < limit) {
            // A frame runs before the first look, so a condition that already holds reports 0.02
            // s, not 0.
            frame();
            if (cond()) return now() - t0;
        }
        // No expected duration is negative, so a timeout fails the comparison in the chain test.
        return -1.0;
    }
    static bool bottlesOn() {
        return buttonOn("yellow1") && buttonOn("green1") && buttonOn("pink1") && buttonOn("blue1");
    }
    // Not the opposite of bottlesOn: with some bottles on and some off, both return false.
    static bool bottlesOff() {
        return !buttonOn("yellow1") && !buttonOn("green1") && !buttonOn("pink1") && !buttonOn("blue1");
    }
};

TEST_F(LabExperiments, EachBottleTintsTheThreeLevelsTheGasAndTheDropsAndEmptiesTheLevels) {
    struct Case {
        const char* bottle;
        Color level, gas, drops;
    };
    const std::vector<Case> cases = {
        {"yellow1", rgba(255, 229, 0, 255), rgba(229, 224, 122, 118), rgba(179, 175, 79, 255)},
        {"green1", rgba(62, 244, 105, 255), rgba(178, 236, 110, 118), rgba(81, 178, 78, 255)},
        {"pink1", rgba(251, 72, 184, 255), rgba(229, 122, 211, 118), rgba(178, 78, 150, 255)},
        {"blue1", rgba(69, 236, 248, 255), rgba(122, 223, 229, 118), rgba(78, 158, 178, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottle);
        load("lab");
        // The levels are raised and the burner is switched on first, so that the zeros and the
        // disabled button afterwards must be the bottle's doing.
        for (const char* f : {"Fill1", "Fill2", "Fill3"}) setFill(f, 0.5f);
        part<Button>("Burner")->setEnabled(true);
        // A tap takes two frames, 0.04 s, well before the first step at 0.5 s, so the levels are
        // read while still empty.
        tap(c.bottle);
        for (const char* f : {"Fill1", "Fill2", "Fill3"}) {
            expectColour(colour(f), c.level, f);
            EXPECT_FLOAT_EQ(fill(f), 0.0f) << f;
        }
        expectColour(startColour("Gas"), c.gas, "gas");
        expectColour(startColour("Drops"), c.drops, "drops");
        EXPECT_FALSE(buttonOn("Burner"));
    }
    // Any other bottle starts the levels without recolouring or emptying anything.
    load("lab");
    setFill("Fill2", 0.5f);
    part<Button>("Burner")->setEnabled(true);
    const Color before = colour("Fill1");
    tap("purple1");
    EXPECT_EQ(colour("Fill1"), before);
    EXPECT_FLOAT_EQ(fill("Fill2"), 0.5f);
    EXPECT_TRUE(buttonOn("Burner"));
    // Just past the first step: level 1 started at 0 and gains 0.1 even though this bottle resets
    // nothing.
    runFor(0.52);
    EXPECT_NEAR(fill("Fill1"), 0.1f, 1e-5f);
}

TEST_F(LabExperiments, TheLevelsFillInElevenStepsOfHalfASecondEachThenTheBurnerComesOn) {
    tap("pink1");
    const double t0 = now();
    EXPECT_FALSE(playing("Fire"));
    // Level 1: ten additions of 0.1 and the finishing step.
    runUntil(t0 + 0.54);
    EXPECT_NEAR(fill("Fill1"), 0.1f, 1e-5f);
    // Additions fall at 0.5, 1.0 and so on to 5.0 s; the finishing step at 5.5 s adds nothing and
    // hands over to level 2, whose first addition is at 6.0 s.
    runUntil(t0 + 5.04);
    EXPECT_FLOAT_EQ(fill("Fill1"), 1.0f) << "the tenth addition, clamped";
    EXPECT_FLOAT_EQ(fill("Fill2"), 0.0f);
    runUntil(t0 + 5.54);
    EXPECT_FLOAT_EQ(fill("Fill2"), 0.0f) << "the finishing step starts level 2";
    runUntil(t0 + 6.04);
    EXPECT_NEAR(fill("Fill2"), 0.1f, 1e-5f);
    // Level 1 gives up 0.03 for an addition to level 2, which over ten additions leaves the 0.7
    // checked at the end.
    EXPECT_NEAR(fill("Fill1"), 0.97f, 1e-5f);
    EXPECT_TRUE(playing("Drops"));
    runUntil(t0 + 10.96);
    EXPECT_FALSE(buttonOn("Burner"));
    // Two chains of 11 steps at 0.5 s make 11.0 s; the look at 10.96 s shows that the burner does
    // not come on early.
    runUntil(t0 + 11.04);
    EXPECT_TRUE(buttonOn("Burner")) << "11 s after the bottle";
    EXPECT_NEAR(fill("Fill1"), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(fill("Fill2"), 1.0f);
    EXPECT_FALSE(playing("Drops"));
    EXPECT_NEAR(obj("Needle")->transform()->localRotationZ(), -60.0f, 1e-3f) << "turned over 7 s";

    // The burner boils level 3 with the bottles off; when done they come back and bubbles rise.
    tap("Burner");
    const double t1 = now();
    EXPECT_TRUE(playing("Fire"));
    EXPECT_TRUE(playing("Bubbles2"));
    EXPECT_TRUE(playing("Gas"));
    EXPECT_TRUE(bottlesOff());
    // Level 3 is full at the tenth addition, 5.0 s, but the bottles and the bubbles wait for the
    // finishing step at 5.5 s.
    runUntil(t1 + 5.04);
    EXPECT_FLOAT_EQ(fill("Fill3"), 1.0f);
    EXPECT_FALSE(playing("Bubbles1"));
    EXPECT_TRUE(bottlesOff());
    runUntil(t1 + 5.54);
    EXPECT_TRUE(playing("Bubbles1"));
    EXPECT_TRUE(bottlesOn());
    EXPECT_NEAR(fill("Fill2"), 0.8f, 1e-4f);
    EXPECT_EQ(lab()->burncount, 1) << "left at 1 as the game has it";

    // The next burner tap puts fire, gas and bubbles out.
    tap("Burner");
    for (const char* p : {"Fire", "Bubbles1", "Bubbles2", "Gas"}) EXPECT_FALSE(playing(p)) << p;
    EXPECT_TRUE(bottlesOn());
    EXPECT_TRUE(buttonOn("Burner"));
    EXPECT_EQ(lab()->burncount, 0);
}

TEST_F(LabExperiments, AfterACompletedBoilTheFirstBurnerTapOfTheNextReactionOnlyResetsTheCounter) {
    // Set directly to save running a whole boil first.
    lab()->burncount = 1;  // as a completed boil leaves it
    tap("blue1");
    runFor(11.1);
    ASSERT_TRUE(buttonOn("Burner"));
    tap("Burner");
    EXPECT_EQ(lab()->burncount, 0);
    EXPECT_FALSE(playing("Fire"));
    // Two half-second steps would fit in this second, so a level still at 0 shows that the first
    // tap started no chain.
    runFor(1.0);
    EXPECT_FLOAT_EQ(fill("Fill3"), 0.0f);
    tap("Burner");
    EXPECT_TRUE(playing("Fire"));
    runFor(0.52);
    EXPECT_NEAR(fill("Fill3"), 0.1f, 1e-5f);
}

TEST_F(LabExperiments, TheRoundFlaskTakesFourColoursAndTheFifthTapEmptiesIt) {
    struct Step {
        const char *round, *tall, *pot;
        float alpha;
        Color particles;
    };
    // Step 5 is the emptying one: alpha 0 and an empty pot, with the sprites of round_1 and
    // tall_1. Step 6 equals step 1, so the cycle starts over.
    const std::vector<Step> steps = {
        {"round_1", "tall_1", "pot_1", 1, rgba(0, 251, 255, 255)},
        {"round_2", "tall_2", "pot_2", 1, rgba(217, 255, 0, 255)},
        {"round_3", "tall_3", "pot_3", 1, rgba(105, 64, 243, 255)},
        {"round_4", "tall_4", "pot_4", 1, rgba(239, 69, 191, 255)},
        {"round_1", "tall_1", "pot_empty", 0, rgba(229, 94, 64, 0)},
        {"round_1", "tall_1", "pot_1", 1, rgba(0, 251, 255, 255)},
    };
    EXPECT_FALSE(buttonOn("SmallBurner")) << "the round flask is empty";
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const Step& s = steps[i];
        // These are set against what the tap should leave, so that the emptied levels and the
        // disabled button show its work on each step.
        setFill("Pot", 0.5f);
        setFill("TallFlask", 0.5f);
        part<Button>("TallFlask")->setEnabled(true);
        tap("RoundFlask");
        EXPECT_EQ(spriteOf("RoundFlask"), s.round);
        EXPECT_EQ(spriteOf("TallFlask"), s.tall);
        EXPECT_EQ(spriteOf("Pot"), s.pot);
        EXPECT_FLOAT_EQ(colour("RoundFlask").a, s.alpha);
        EXPECT_FLOAT_EQ(colour("TallFlask").a, s.alpha);
        for (const char* p : {"Boil1", "Boil2", "Pour"}) expectColour(startColour(p), s.particles, p);
        EXPECT_FLOAT_EQ(fill("RoundFlask"), 1.0f);
        EXPECT_FLOAT_EQ(fill("TallFlask"), 0.0f);
        EXPECT_FLOAT_EQ(fill("Pot"), 0.0f);
        EXPECT_FALSE(buttonOn("TallFlask"));
        // The small burner's button follows the round flask's fill amount, not its colour, so
        // after one more frame it is on even at step 5, where the flask is full but transparent.
        frame();
        EXPECT_TRUE(buttonOn("SmallBurner")) << "the round flask is full";
    }
}

TEST_F(LabExperiments, TheHeatingStartsAfterThreePointThreeSecondsAndTakesEightStepsOfPointThree) {
    tap("RoundFlask");
    // Gives the small burner's button a frame to come on now that the flask is full; otherwise the
    // next tap could meet a disabled button.
    frame();
    tap("SmallBurner");
    const double t0 = now();
    EXPECT_TRUE(playing("BurnerFlame"));
    EXPECT_TRUE(playing("Boil1"));
    EXPECT_TRUE(playing("Boil2"));
    runUntil(t0 + 3.56);
    EXPECT_FLOAT_EQ(fill("TallFlask"), 0.0f);
    // The first step is due at 3.3 + 0.3 = 3.6 s, and the eighth at 3.3 + 8 x 0.3 = 5.7 s.
    runUntil(t0 + 3.64);
    EXPECT_NEAR(fill("TallFlask"), 0.1f, 1e-5f);
    EXPECT_NEAR(fill("RoundFlask"), 0.97f, 1e-5f);
    EXPECT_FALSE(buttonOn("SmallBurner")) << "the round flask is no longer full";
    runUntil(t0 + 5.66);
    EXPECT_FALSE(logged("tallll stop"));
    EXPECT_FALSE(buttonOn("TallFlask"));
    runUntil(t0 + 5.74);
    EXPECT_TRUE(logged("tallll stop")) << "3.3 s and eight steps";
    // Eight additions of 0.1 would give just 0.8, so the end of the chain must bring the tall
    // flask to full.
    EXPECT_FLOAT_EQ(fill("TallFlask"), 1.0f);
    // 1 less seven drops of 0.03 is 0.79, so the last of the eight steps takes nothing more from
    // the round flask.
    EXPECT_NEAR(fill("RoundFlask"), 0.79f, 1e-4f);
    EXPECT_FLOAT_EQ(colour("RoundFlask").a, 0.0f);
    EXPECT_TRUE(buttonOn("TallFlask"));
    for (const char* p : {"BurnerFlame", "Boil1", "Boil2"}) EXPECT_FALSE(playing(p)) << p;
    EXPECT_EQ(lab()->burnercount, 1) << "left at 1 as the game has it";
    EXPECT_FALSE(buttonOn("SmallBurner"));

    // After the next colour the first burner tap only resets the counter; the following one lights it.
    tap("RoundFlask");
    frame();
    tap("SmallBurner");
    EXPECT_EQ(lab()->burnercount, 0);
    EXPECT_FALSE(playing("BurnerFlame"));
    tap("SmallBurner");
    EXPECT_TRUE(playing("BurnerFlame"));
}

TEST_F(LabExperiments, PuttingTheSmallBurnerOutWithinThreePointThreeSecondsDoesNotStopTheHeating) {
    tap("RoundFlask");
    frame();
    tap("SmallBurner");
    const double t0 = now();
    runFor(1.0);
    tap("SmallBurner");
    EXPECT_FALSE(playing("BurnerFlame"));
    EXPECT_EQ(lab()->burnercount, 0);
    // Same moment as the first step of an undisturbed heating, counted from the first burner tap
    // and not from the second.
    runUntil(t0 + 3.64);
    EXPECT_NEAR(fill("TallFlask"), 0.1f, 1e-5f) << "the pending start was not cancelled";
    // A round-flask tap during the heating stops neither the heating nor the flame.
    tap("RoundFlask");
    // The round-flask tap sets the tall flask back to 0. This runs to about 3.98 s, past the step
    // due at 3.9 s, so a level above 0 can come from the heating alone.
    runFor(0.3);
    EXPECT_GT(fill("TallFlask"), 0.0f);
}

TEST_F(LabExperiments, ThePourFillsThePotInEightStepsWhileTheTallFlaskEmpties) {
    tap("RoundFlask");
    frame();
    tap("SmallBurner");
    // Just past the 5.7 s of heating, which ends by enabling the tall flask.
    runFor(5.8);
    ASSERT_TRUE(buttonOn("TallFlask"));
    tap("TallFlask");
    const double t0 = now();
    EXPECT_TRUE(playing("Pour"));
    EXPECT_TRUE(lab()->clickfalsk);
    runUntil(t0 + 0.34);
    EXPECT_NEAR(fill("Pot"), 0.1f, 1e-5f);
    // The tall flask loses 0.11 while the pot gains 0.1.
    EXPECT_NEAR(fill("TallFlask"), 0.89f, 1e-4f);
    runUntil(t0 + 2.36);
    EXPECT_FALSE(logged("drops stop"));
    // Eight steps of 0.3 s end at 2.4 s. As in the heating, the pot ends at 1.0, more than eight
    // additions of 0.1 would give.
    runUntil(t0 + 2.44);
    EXPECT_TRUE(logged("drops stop")) << "eight steps";
    EXPECT_FLOAT_EQ(fill("Pot"), 1.0f);
    EXPECT_FLOAT_EQ(fill("TallFlask"), 0.0f);
    EXPECT_FALSE(playing("Pour"));
    EXPECT_TRUE(buttonOn("RoundFlask"));
    EXPECT_FALSE(buttonOn("TallFlask"));
}

TEST_F(LabExperiments, ASecondTallFlaskTapStopsThePourAndAThirdGoesOnFromTheCurrentLevels) {
    // A full, enabled tall flask is all the pour needs, so the heating is skipped.
    setFill("TallFlask", 1.0f);
    part<Button>("TallFlask")->setEnabled(true);
    tap("TallFlask");
    // Two steps, at 0.3 and 0.6 s, put 0.2 in the pot; the stopping tap ends before the third
    // would be due at 0.9 s.
    runFor(0.62);
    tap("TallFlask");
    EXPECT_FALSE(playing("Pour"));
    EXPECT_FALSE(lab()->clickfalsk);
    const float pot = fill("Pot"), tall = fill("TallFlask");
    EXPECT_NEAR(pot, 0.2f, 1e-5f);
    // Long enough for three more steps, so unchanged levels prove that the chain has stopped.
    runFor(1.0);
    EXPECT_FLOAT_EQ(fill("Pot"), pot);
    EXPECT_FLOAT_EQ(fill("TallFlask"), tall);
    tap("TallFlask");
    EXPECT_TRUE(playing("Pour"));
    // The restarted pour waits a full 0.3 s again, then adds to the level it finds.
    runFor(0.32);
    EXPECT_NEAR(fill("Pot"), pot + 0.1f, 1e-5f);
}

// How long each timed chain of the lab runs, with float levels clamped to 0..1.
TEST_F(LabExperiments, EachTimedChainEndsAfterItsNumberOfSteps) {
    struct Case {
        const char* chain;
        std::function<void()> setUp;
        const char* trigger;
        std::function<bool()> ended;
        double seconds;
    };
    const std::vector<Case> cases = {
        {"levels 1 and 2: 2 x 11 steps of 0.5 s", [] {}, "yellow1", [] { return buttonOn("Burner"); }, 11.0},
        {"level 3: 11 steps of 0.5 s", [] { part<Button>("Burner")->setEnabled(true); }, "Burner",
         [] { return playing("Bubbles1"); }, 5.5},
        {"heating: 3.3 s and 8 steps of 0.3 s", [] { tap("RoundFlask"); }, "SmallBurner",
         [] { return logged("tallll stop"); }, 5.7},
        {"pour: 8 steps of 0.3 s", [] { setFill("TallFlask", 1.0f); part<Button>("TallFlask")->setEnabled(true); },
         "TallFlask", [] { return logged("drops stop"); }, 2.4},
        {"chart: 34 steps of 0.1 s", [] {}, "ChartBtn", [] { return fill("Chart") >= 1.0f; }, 3.4},
        {"volcano: 2.7 s", [] {}, "Volcano", [] { return lab()->counterchange == 0; }, 2.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        // A new scene for each case: several end conditions read log lines or levels that an
        // earlier case could already have satisfied.
        load("lab");
        c.setUp();
        // Needed by the heating case, where the small burner comes on a frame after the round
        // flask is filled.
        frame();
        tap(c.trigger);
        // The tolerance is far below one 0.02 s frame, so each chain must end on exactly the
        // expected frame. A condition already true after the tap would return 0.02 and fail, which
        // also proves that the volcano's counter left 0.
        EXPECT_NEAR(until(c.ended, 15.0), c.seconds, 1e-3);
    }
}

}  // namespace
}  // namespace schoollab
