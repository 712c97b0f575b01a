// The room entries of the office, music room, classroom and bathroom, and their toys.
#include <string>

#include "SchoolToysRun.h"
#include "ads/AdBanner.h"
#include "places/school_castle/bathroom.h"
#include "places/school_castle/classroom.h"
#include "places/school_castle/music_room.h"
#include "platform/services/ServiceLog.h"
#include "platform/storage/PlayerPrefs.h"

using namespace schooltoys;

namespace {

// These tests run the room toys against a live scene: open() loads it, show() enters a room, and
// the toys are then worked by tapping or by calling a component's method by name. The results are
// read from what the player would notice, such as shown objects, running tweens, sounds, vibration
// and achievement points. Sounds and points add up from one open() to the next, so the expected
// figures are running totals rather than the effect of the last call. Seeded preferences must go
// in through open()'s callback, ahead of the scene load.
class SchoolToys : public SchoolToysRun {};

}  // namespace

TEST_F(SchoolToys, EachEntryPlacesTheItemBarHidesAnUnlockedRoomsPopupAndShowsTheBanner) {
    struct Case {
        const char* area;
        const char* key;  // set to 1 before the scene loads; null: nothing set
        float bar;        // the item bar's x after entry (the bathroom has no bar)
        const char* popup;
        bool popupShown;
        bool banner;
    };
    // The bar's place depends on the saved key as well as the room: the classroom keeps it at x 0
    // with nothing set, but either of its two save keys moves it to 500. In the office
    // dispencer_save moves the bar to -260 and leaves the popup up, while RoomUnlock hides the
    // popup and leaves the bar at 0.
    const Case cases[] = {
        {"PrincipalOffice", nullptr, 0, "LockPopup", true, false},
        {"PrincipalOffice", "dispencer_save", -260, "LockPopup", true, false},
        {"PrincipalOffice", "RoomUnlock", 0, "LockPopup", false, false},
        {"MusicRoom", "piano_save", 0, nullptr, false, true},
        {"Classroom", nullptr, 0, nullptr, false, true},
        {"Classroom", "pc_save", 500, nullptr, false, true},
        {"Classroom", "balls_save", 500, nullptr, false, true},
        {"SchoolBathroom", nullptr, 0, "BathLockPopup", true, true},
        {"SchoolBathroom", "RoomUnlock", 0, "BathLockPopup", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << " with " << (c.key ? c.key : "nothing"));
        open([&] {
            if (c.key) PlayerPrefs::SetInt(c.key, 1);
        });
        // Another room has to be showing first, so that show(c.area) is a real entry. The music
        // room is the usual stop, and its own case goes through the classroom instead.
        show(std::string(c.area) == "MusicRoom" ? "Classroom" : "MusicRoom");  // away, then into the room
        // No case expects this position, so a match below proves that the entry moved the bar,
        // including the cases whose answer is 0.
        obj("ItemBar")->transform()->setLocalPosition({123, 45, 0});
        AdBanner::Create();
        // Hidden on purpose, so a visible banner later can only come from the entry. For the
        // office the same start shows that the entry leaves it hidden.
        AdBanner::Hide();
        show(c.area);
        if (std::string(c.area) != "SchoolBathroom") {
            EXPECT_EQ(localPos("ItemBar"), (Vec3{c.bar, 0, 0}));
        }
        if (c.popup) {
            EXPECT_EQ(shown(c.popup), c.popupShown);
        }
        EXPECT_EQ(AdBanner::visible(), c.banner);

        // The switch runs the same step again on the shown room.
        obj("ItemBar")->transform()->setLocalPosition({7, 7, 0});
        // Forced on so that the unlocked cases must hide the popup a second time. For a locked
        // room this changes nothing, since it is expected to show anyway.
        if (c.popup) obj(c.popup)->SetActive(true);
        AdBanner::Hide();
        enterBySwitch(c.area);
        if (std::string(c.area) != "SchoolBathroom") {
            EXPECT_EQ(localPos("ItemBar"), (Vec3{c.bar, 0, 0}));
        }
        if (c.popup) {
            EXPECT_EQ(shown(c.popup), c.popupShown);
        }
        EXPECT_EQ(AdBanner::visible(), c.banner);
        EXPECT_EQ(errors(), 0);
    }
}

TEST_F(SchoolToys, ClassroomClockStandsUntilTappedAndReportsNothing) {
    open();
    show("Classroom");
    EXPECT_FALSE(tweenOn("Needle1"));
    EXPECT_FALSE(tweenOn("Needle2"));
    // turning() is checked besides tweenOn() because it looks at the needle's motion and not just
    // at the presence of a tween.
    EXPECT_FALSE(turning("Needle1"));
    call("ClassroomCtl", "classroom", "clock_action");
    EXPECT_TRUE(tweenOn("Needle1"));
    EXPECT_TRUE(tweenOn("Needle2"));
    EXPECT_TRUE(turning("Needle1"));
    EXPECT_EQ(audio("play", "clock_s"), 1);
    call("ClassroomCtl", "classroom", "clock_action");
    EXPECT_FALSE(tweenOn("Needle1"));
    EXPECT_FALSE(tweenOn("Needle2"));
    EXPECT_EQ(audio("stop", "clock_s"), 1);
    // Read after both the start and the stop, so a report from either one would show up here.
    EXPECT_FLOAT_EQ(points("Animate Clock"), 0.0f);
}

TEST_F(SchoolToys, ComputerStartsForOneAndAHalfSecondsRunsAndGoesOff) {
    open();
    show("Classroom");
    auto* room = part<classroom>("ClassroomCtl");
    tap("Computer");
    // The checks at 1.45 s and 1.55 s from this moment bracket the 1.5 s start with 0.05 s on
    // either side, which leaves room for the frame step.
    const double started = now();
    EXPECT_TRUE(shown("StartScreen"));
    EXPECT_FALSE(shown("RunScreen"));
    EXPECT_FALSE(buttonOn("Computer"));
    EXPECT_FLOAT_EQ(points("Animate PC"), 50.0f);
    tap("Computer");  // the button is off while it starts
    // counter1 is 1 while the computer is on and 0 when it is off. Had the second tap been
    // accepted, it would have switched the computer off and left 0 here.
    EXPECT_EQ(room->counter1, 1);
    runUntil(started + 1.45);
    EXPECT_TRUE(shown("StartScreen"));
    runUntil(started + 1.55);
    EXPECT_FALSE(shown("StartScreen"));
    EXPECT_TRUE(shown("RunScreen"));
    EXPECT_TRUE(buttonOn("Computer"));

    tap("Computer");
    EXPECT_FALSE(shown("StartScreen"));
    EXPECT_FALSE(shown("RunScreen"));
    EXPECT_EQ(room->counter1, 0);
    EXPECT_FLOAT_EQ(points("Animate PC"), 50.0f) << "going off reports nothing";

    tap("Computer");  // every start reports again
    EXPECT_TRUE(shown("StartScreen"));
    // The total goes 50, 50, 100 over start, stop and start: the second start adds its own 50.
    EXPECT_FLOAT_EQ(points("Animate PC"), 100.0f);
}

TEST_F(SchoolToys, ComputerWhoseStartUpScreenAlreadyShowsStillGoesOffAndStartsAgain) {
    open();
    show("Classroom");
    auto* room = part<classroom>("ClassroomCtl");
    // With the start screen already up, the next tap still counts as switching on and scores 50
    // points, but no timed start begins. That is why the button stays enabled and the run screen
    // does not follow.
    obj("StartScreen")->SetActive(true);
    tap("Computer");
    EXPECT_EQ(room->counter1, 1);
    EXPECT_TRUE(buttonOn("Computer")) << "no start runs";
    EXPECT_FLOAT_EQ(points("Animate PC"), 50.0f);
    // Longer than the 1.5 s start, so a start that had been running unnoticed would have brought
    // up the run screen by now.
    runFor(2.0);
    EXPECT_FALSE(shown("RunScreen"));

    tap("Computer");  // off, whichever screen shows
    // Going off follows counter1 and not the screens: it was 1 although the run screen had not
    // appeared.
    EXPECT_EQ(room->counter1, 0);
    EXPECT_FALSE(shown("StartScreen"));
    EXPECT_FALSE(shown("RunScreen"));

    tap("Computer");
    EXPECT_TRUE(shown("StartScreen"));
    runFor(1.6);
    EXPECT_TRUE(shown("RunScreen"));
    EXPECT_EQ(room->counter1, 1);
}

TEST_F(SchoolToys, ClassroomDoorAndAirConditioner) {
    open();
    show("Classroom");
    call("ClassroomCtl", "classroom", "door", arg("Door"));
    EXPECT_FALSE(shown("Door"));
    EXPECT_TRUE(shown("DoorGap"));
    // The argument is the same Door, hidden by now. The call must work on an inactive object and
    // swap it back with DoorGap.
    call("ClassroomCtl", "classroom", "door", arg("Door"));
    EXPECT_TRUE(shown("Door"));
    EXPECT_FALSE(shown("DoorGap"));

    // Two rounds show that the counts grow by one start at a time: after round 1 there is one
    // play, one stop and 50 points, after round 2 two of each and 100 points. The last check in a
    // round proves that stopping adds no points.
    for (int start = 1; start <= 2; ++start) {
        call("ClassroomCtl", "classroom", "ac_action", arg("AirCon"));
        EXPECT_TRUE(playing("AirCon"));
        EXPECT_EQ(audio("play", "AirCon"), start);
        EXPECT_FLOAT_EQ(points("Animate AC"), 50.0f * start);
        call("ClassroomCtl", "classroom", "ac_action", arg("AirCon"));
        EXPECT_FALSE(playing("AirCon"));
        EXPECT_EQ(audio("stop", "AirCon"), start);
        EXPECT_FLOAT_EQ(points("Animate AC"), 50.0f * start);
    }
}

TEST_F(SchoolToys, MusicRoomDiscsSwingAndPauseAndInstrumentsPlay) {
    open();
    show("MusicRoom");
    auto* room = part<music_room>("MusicRoomCtl");
    call("MusicRoomCtl", "music_room", "disc");
    EXPECT_EQ(room->count, 1);
    for (const char* d : {"Disc1", "Disc2", "Disc3"}) EXPECT_TRUE(turning(d)) << d;
    call("MusicRoomCtl", "music_room", "disc");
    EXPECT_EQ(room->count, 0);
    for (const char* d : {"Disc1", "Disc2", "Disc3"}) EXPECT_FALSE(turning(d)) << d;
    // Each swings again from where it stands (one that stopped at 10 would have nowhere to go).
    for (const char* d : {"Disc1", "Disc2", "Disc3"}) obj(d)->transform()->setLocalRotationZ(0.0f);
    // Counted while the discs are paused, with their tweens still in the total. Starting again may
    // resume or replace them, but a new swing added beside a paused one would raise the count and
    // the two would pull on the same disc.
    const int tweens = Tweens::Count();
    call("MusicRoomCtl", "music_room", "disc");
    for (const char* d : {"Disc1", "Disc2", "Disc3"}) EXPECT_TRUE(turning(d)) << d;
    EXPECT_EQ(Tweens::Count(), tweens) << "one swing per disc";

    call("MusicRoomCtl", "music_room", "tools", arg("Guitar"));
    EXPECT_TRUE(playing("Guitar"));
    EXPECT_EQ(audio("play", "Guitar"), 1);
    // An ASSERT, because the next line reads entry 0 of the call list and must not run when that
    // list is empty.
    ASSERT_EQ(ServiceLog::count("Handheld", "Vibrate"), 1);
    EXPECT_EQ(ServiceLog::calls("Handheld", "Vibrate")[0].args["ms"], 50);
    call("MusicRoomCtl", "music_room", "tools", arg("Guitar"));
    EXPECT_FALSE(playing("Guitar"));
    EXPECT_EQ(audio("stop", "Guitar"), 1);
    EXPECT_EQ(ServiceLog::count("Handheld", "Vibrate"), 1) << "stopping does not buzz";

    // This light starts on, so the first call hides it. The bathroom's light below starts off and
    // goes the other way round with the same method name.
    call("MusicRoomCtl", "music_room", "light1", arg("MusicLight"));
    EXPECT_FALSE(shown("MusicLight"));
    call("MusicRoomCtl", "music_room", "light1", arg("MusicLight"));
    EXPECT_TRUE(shown("MusicLight"));

    call("MusicRoomCtl", "music_room", "ach1");
    call("MusicRoomCtl", "music_room", "ach2");
    EXPECT_FLOAT_EQ(points("Animate Piano"), 50.0f);
    EXPECT_FLOAT_EQ(points("Animate Guitar"), 50.0f);
}

TEST_F(SchoolToys, BathroomCabinetAlternatesAndTheFanTurnsAndStops) {
    open();
    show("SchoolBathroom");
    // Odd taps shrink both cabinet doors to 0.1 and even taps bring them back to 1. Four taps
    // cover two full rounds, so a toggle that works just once is caught.
    const float scales[] = {0.1f, 1.0f, 0.1f, 1.0f};
    for (int tapNo = 0; tapNo < 4; ++tapNo) {
        SCOPED_TRACE(tapNo + 1);
        call("BathroomCtl", "bathroom", "sink_door");
        for (const char* d : {"CabinetDoor1", "CabinetDoor2"})
            EXPECT_EQ(obj(d)->transform()->localScale(), (Vec3{scales[tapNo], scales[tapNo], 0})) << d;
    }

    call("BathroomCtl", "bathroom", "rotate_fan", arg("Fan"));
    EXPECT_TRUE(turning("Fan"));
    EXPECT_EQ(audio("play", "fan_s"), 1);
    call("BathroomCtl", "bathroom", "rotate_fan", arg("Fan"));
    EXPECT_FALSE(turning("Fan"));
    EXPECT_EQ(audio("stop", "fan_s"), 1);
    EXPECT_EQ(part<bathroom>("BathroomCtl")->fancounter, 0);
    // The paused turn is still in this total, as with the discs in the music room, so starting the
    // fan again must not raise it.
    const int tweens = Tweens::Count();
    call("BathroomCtl", "bathroom", "rotate_fan", arg("Fan"));
    EXPECT_TRUE(turning("Fan"));
    EXPECT_EQ(Tweens::Count(), tweens) << "one turn, not the paused one beside it";

    call("BathroomCtl", "bathroom", "null1", arg("TapWater"));
    EXPECT_TRUE(playing("TapWater"));
    EXPECT_EQ(audio("play", "TapWater"), 1);
    call("BathroomCtl", "bathroom", "null1", arg("TapWater"));
    EXPECT_FALSE(playing("TapWater"));
    EXPECT_EQ(audio("stop", "TapWater"), 1);

    call("BathroomCtl", "bathroom", "light1", arg("BathLight"));
    EXPECT_TRUE(shown("BathLight"));
    call("BathroomCtl", "bathroom", "light1", arg("BathLight"));
    EXPECT_FALSE(shown("BathLight"));
}

TEST_F(SchoolToys, ToysWithMissingSceneDataWarnAndTheGameGoesOn) {
    open();
    show("Classroom");
    auto* room = part<classroom>("ClassroomCtl");
    room->screen1 = {};
    room->needl2 = {};
    // Taken after the fields are cleared and before the first call, so warnings from loading the
    // scene stay out of the sum.
    const int warned = warnings();
    call("ClassroomCtl", "classroom", "screen11");
    call("ClassroomCtl", "classroom", "clock_action");
    call("ClassroomCtl", "classroom", "ac_action", noObject());
    show("SchoolBathroom");
    part<bathroom>("BathroomCtl")->door2 = {};
    call("BathroomCtl", "bathroom", "sink_door");
    call("BathroomCtl", "bathroom", "rotate_fan", noObject());
    // One warning for each of the five calls: three in the classroom (screen, clock, air
    // conditioner) and two in the bathroom (cabinet, fan). Entering the bathroom in between must
    // add none.
    EXPECT_EQ(warnings(), warned + 5);
    EXPECT_EQ(errors(), 0);
    // One more engine step, so that whatever the incomplete calls left running has to get through
    // an update too.
    frame();
}
