// The principal's office: its clock and frame, lamp and telephone, and the water dispenser.
#include <string>

#include "SchoolToysRun.h"
#include "places/school_castle/dispencer_col.h"
#include "places/school_castle/principal_ofc.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"

using namespace schooltoys;

namespace {

// These tests work the office's toys through taps and direct calls, then read back tweens, lamps,
// streams, sounds and reported points. The cup is moved by reparenting it to a tap spot, and
// physics contact then tells its component that it stands there, which switches the dispenser's
// button on. A tap starts a fill of about one second that ends with the water shown and the red
// lamp lit. Each test, or each case in a loop, opens its own scene, so no toy keeps its state from
// the one before.
class PrincipalOffice : public SchoolToysRun {
protected:
    static principal_ofc* office() { return part<principal_ofc>("OfficeRoom"); }
    static dispencer_col* cup() { return part<dispencer_col>("Cup"); }
    static bool clockRuns() { return tweenOn("HourHand") && tweenOn("MinuteHand") && tweenOn("Pendulum"); }
    static bool clockStands() { return !tweenOn("HourHand") && !tweenOn("MinuteHand") && !tweenOn("Pendulum"); }
    // Stands the cup on a tap spot, as a spot takes a dropped cup, and lets physics see it.
    static void standCupOn(const std::string& spot) {
        // The parent is set before the local position, so that zero means the spot's own centre.
        // The two frames then let the contact register.
        Transform* c = obj("Cup")->transform();
        c->SetParent(obj(spot)->transform());
        c->setLocalPosition({0, 0, 0});
        frame(2);
    }
    static void takeCupAway() {
        Transform* c = obj("Cup")->transform();
        c->SetParent(obj("OfficeRoom")->transform());
        c->setLocalPosition({0, -300, 0});
        frame(2);
    }
};

}  // namespace

TEST_F(PrincipalOffice, ClockAndFrameChangeOnceByThemselvesHalfASecondAfterTheFirstStart) {
    open();
    // Left switched off in the scene data, the controller switches itself on.
    ASSERT_TRUE(office()->enabled());
    EXPECT_TRUE(clockStands());
    EXPECT_TRUE(tweenOn("Frame"));
    // The two checks bracket the change at 0.5 s, one just before it and one just after.
    runUntil(0.47);
    EXPECT_TRUE(clockStands()) << "not before 0.5 s";
    runUntil(0.54);
    EXPECT_TRUE(clockRuns());
    EXPECT_FALSE(tweenOn("Frame"));
    EXPECT_FLOAT_EQ(points("Animate Clock"), 50.0f);
    EXPECT_EQ(audio("play", "clock_s"), 1);

    // Later visits re-run only the room entry.
    show("MusicRoom");
    // A second run of the timed step would toggle the clock off and the frame on again, so a full
    // second is waited after the entry to rule it out.
    show("PrincipalOffice");
    enterBySwitch("PrincipalOffice");
    runFor(1.0);
    EXPECT_TRUE(clockRuns());
    EXPECT_FALSE(tweenOn("Frame"));
    EXPECT_FLOAT_EQ(points("Animate Clock"), 50.0f);
    EXPECT_EQ(errors(), 0);
}

TEST_F(PrincipalOffice, ClockReportsAtEveryStartAndFrameAndLampToggle) {
    open();
    runFor(0.6);  // the clock started itself
    // The clock is already running by itself, so this first call stops it and the next one starts
    // it. With 50 points for each start, the total is 100.
    call("OfficeRoom", "principal_ofc", "clock_action");
    EXPECT_TRUE(clockStands());
    EXPECT_EQ(audio("stop", "clock_s"), 1);
    EXPECT_FALSE(turning("MinuteHand"));
    call("OfficeRoom", "principal_ofc", "clock_action");
    EXPECT_TRUE(clockRuns());
    EXPECT_TRUE(turning("MinuteHand"));
    EXPECT_FLOAT_EQ(points("Animate Clock"), 100.0f) << "stopping reports nothing, each start reports";
    EXPECT_EQ(audio("play", "clock_s"), 2);

    // The frame was stopped by the same step that started the clock, so the first tap sets it
    // swinging and the second stops it.
    tap("Frame");
    EXPECT_TRUE(tweenOn("Frame"));
    tap("Frame");
    EXPECT_FALSE(tweenOn("Frame"));

    tap("Lamp");
    EXPECT_TRUE(shown("Ray"));
    tap("Lamp");
    EXPECT_FALSE(shown("Ray"));
}

TEST_F(PrincipalOffice, TelephoneRingsOnTheFirstTapAndStopsOnTheSecond) {
    open();
    tap("Telephone");
    EXPECT_EQ(office()->counter, 1);
    EXPECT_EQ(audio("play", "telephone_s"), 1);
    EXPECT_TRUE(turning("Telephone"));

    tap("Telephone");
    EXPECT_EQ(office()->counter, 0);
    EXPECT_EQ(audio("stop", "telephone_s"), 1);
    EXPECT_FALSE(turning("Telephone")) << "paused where it was";
    // The shake is paused and not removed, so the tween still exists while the telephone stands
    // still.
    EXPECT_TRUE(Tweens::IsTweening(obj("Telephone"), true));

    // Ringing again leaves one shake, not the paused one beside it.
    const int before = Tweens::Count();
    // The paused shake is part of the count taken before, so a new one added beside it would raise
    // the number by one.
    tap("Telephone");
    EXPECT_TRUE(turning("Telephone"));
    EXPECT_EQ(Tweens::Count(), before);
    EXPECT_EQ(audio("play", "telephone_s"), 2);
}

TEST_F(PrincipalOffice, TappingTheDispenserWithNoCupReadyOnlyLightsTheGreenLamp) {
    struct Case {
        const char* what;
        bool atSpot;
        bool full;
    };
    // The tap does nothing either because no cup stands at a spot or because the cup there is
    // already full.
    const Case cases[] = {{"no cup at a spot", false, false}, {"a full cup at a spot", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        if (c.atSpot) standCupOn("dispencer_col");
        if (c.full) part<Image>("Water")->setEnabled(true);
        // Only entries logged after this point are searched, so an earlier message cannot satisfy
        // the check.
        const int logged = static_cast<int>(Log::entries().size());
        // The method is called directly because the button is off while no cup stands at a spot,
        // and a tap would not reach it.
        call("Cup", "dispencer_col", "tab");
        EXPECT_TRUE(shown("GreenLamp"));
        EXPECT_FALSE(shown("RedLamp"));
        bool said = false;
        for (size_t i = logged; i < Log::entries().size(); ++i) said |= Log::entries()[i].text == "tab is not on";
        EXPECT_TRUE(said);
        // The wait is longer than the one-second fill, so a fill started by mistake would show in
        // the water or the lamps.
        runFor(1.2);
        EXPECT_FALSE(playing("Stream1"));
        EXPECT_FALSE(playing("Stream2"));
        EXPECT_EQ(imageOn("Water"), c.full);
        EXPECT_TRUE(shown("GreenLamp")) << "the lamp stays green";
    }
}

TEST_F(PrincipalOffice, CupAtATapSpotFillsFromThatSpotsStream) {
    struct Case {
        const char* spot;
        const char* stream;
        const char* other;
    };
    // Each spot has its own stream, and the other must stay dry, so a mix-up of the two fails in
    // both cases.
    const Case cases[] = {{"dispencer_col", "Stream1", "Stream2"}, {"dispencer_col1", "Stream2", "Stream1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spot);
        open();
        EXPECT_FALSE(buttonOn("DispenserTap"));
        standCupOn(c.spot);
        EXPECT_TRUE(cup()->chk);
        EXPECT_TRUE(buttonOn("DispenserTap"));

        tap("DispenserTap");
        const double tapped = now();
        EXPECT_TRUE(playing(c.stream));
        EXPECT_FALSE(playing(c.other));
        EXPECT_EQ(audio("play", c.stream), 1);
        EXPECT_TRUE(shown("GreenLamp"));
        EXPECT_FALSE(imageOn("Water"));

        // Taken away during the fill, the cup still comes out full.
        takeCupAway();
        // Losing the contact switches the button off at once, but the fill already under way runs
        // to its end.
        EXPECT_FALSE(cup()->chk);
        EXPECT_FALSE(buttonOn("DispenserTap"));
        // The water appears between 0.95 and 1.05 s after the tap, and by then the stream, its
        // sound and the green lamp have all been turned off.
        runUntil(tapped + 0.95);
        EXPECT_FALSE(imageOn("Water"));
        runUntil(tapped + 1.05);
        EXPECT_TRUE(imageOn("Water"));
        EXPECT_FALSE(playing(c.stream));
        EXPECT_EQ(audio("stop", c.stream), 1);
        EXPECT_TRUE(shown("RedLamp"));
        EXPECT_FALSE(shown("GreenLamp"));
        EXPECT_EQ(errors(), 0);
    }
}
