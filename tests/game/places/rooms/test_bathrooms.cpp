// The bathrooms' buttons and the lock overlays of the rooms that have one.
#include <string>
#include <utility>

#include "RoomsRun.h"
#include "places/home_town/bathroom1.h"
#include "platform/anim/LoopTween.h"
#include "platform/anim/Tween.h"

using namespace rooms;

namespace {

// Drives the two bathrooms and the study's lock overlay mostly by registered method names, then
// reads back rotation, visibility, stored points and the log. The fixture has no SetUp, so each
// test opens its own scene. Opening a second scene in the same test begins a new run with a fresh
// store.
class Bathrooms : public RoomsRun {};

}  // namespace

TEST_F(Bathrooms, WashingMachineStandsStillUntilTappedThenTogglesBothParts) {
    open("bathroom1");
    Transform* drum = find("Drum")->transform();
    Transform* door = find("Door")->transform();
    // Samples both angles, runs ten frames and compares, so each call also moves time on by 0.2 s.
    // The pair is drum first, then door.
    auto turning = [&] {
        const float a = drum->localRotationZ(), b = door->localRotationZ();
        runFor(0.2);
        return std::pair{drum->localRotationZ() != a, door->localRotationZ() != b};
    };
    EXPECT_EQ(turning(), std::pair(false, false));
    call("Bathroom", "bathroom1", "washingmachine");
    EXPECT_EQ(turning(), std::pair(true, true));
    call("Bathroom", "bathroom1", "washingmachine");
    EXPECT_EQ(turning(), std::pair(false, false));

    // Hidden and shown again, the parts still turn on the next tap.
    GameObject* room = find("Bathroom");
    room->SetActive(false);
    frame();
    room->SetActive(true);
    frame();
    call("Bathroom", "bathroom1", "washingmachine");
    EXPECT_EQ(turning(), std::pair(true, true));

    // Their tween components hold the turn while the room is hidden, and run on from there.
    auto* spin = find("Drum")->GetComponent<LoopTween>();
    ASSERT_TRUE(spin);
    // Read just before hiding. Ten hidden frames are 0.2 s, so a tween that went on counting would
    // end near elapsed + 0.22, not + 0.02.
    const float angle = drum->localRotationZ(), elapsed = spin->elapsed();
    room->SetActive(false);
    frame(10);
    room->SetActive(true);
    EXPECT_FLOAT_EQ(drum->localRotationZ(), angle);
    frame();
    EXPECT_NEAR(spin->elapsed(), elapsed + 0.02f, 1e-4f);
}

TEST_F(Bathrooms, WashingMachineWithoutItsPartsOrTweensWarnsAndGoesOn) {
    open("bathroom1");
    auto* b = find("Bathroom")->GetComponent<bathroom1>();
    // Parts with no tween component: nothing to run, nothing breaks.
    for (const char* part : {"Drum", "Door"})
        for (LoopTween* lt : find(part)->GetComponents<LoopTween>()) Destroy(lt);
    frame();
    call("Bathroom", "bathroom1", "washingmachine");
    EXPECT_EQ(find("Drum")->transform()->localRotationZ(), 0.0f);
    b->rotate2 = {};
    // The count is taken after the first tap, so the one extra warning belongs to the call with
    // `rotate2` emptied.
    const int warned = Log::count(LogLevel::Warning);
    call("Bathroom", "bathroom1", "washingmachine");
    EXPECT_EQ(Log::count(LogLevel::Warning), warned + 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(Bathrooms, ButtonsToggleLightsAndScore) {
    open("bathroom1");
    call("Bathroom", "bathroom1", "lights");
    EXPECT_FLOAT_EQ(points("Lights"), 50.0f);

    open("bathroom2");
    call("Bathroom", "bathroom2", "light1_action");
    call("Bathroom", "bathroom2", "light2_action");
    // One call each leaves Light1 hidden and Light2 shown, so the two lights start in opposite
    // states.
    EXPECT_FALSE(shown("Light1"));
    EXPECT_TRUE(shown("Light2"));
    call("Bathroom", "bathroom2", "light1_action");
    EXPECT_TRUE(shown("Light1"));
    call("Bathroom", "bathroom2", "showerach");
    call("Bathroom", "bathroom2", "showerach");
    // Two calls at 50 points each: repeating the action scores again.
    EXPECT_FLOAT_EQ(points("Shower"), 100.0f);
}

TEST_F(Bathrooms, LockOverlayGoesOnlyWhenTheRoomIsUnlocked) {
    struct Case {
        const char* scene;
        int roomUnlock;  // < 0: never stored
        bool overlayShown;
    };
    // The value 2 keeps the overlay, so the test is for exactly 1, not for any non-zero number.
    const Case cases[] = {{"bathroom1", -1, true}, {"bathroom1", 0, true}, {"bathroom1", 1, false},
                          {"bathroom1", 2, true},  {"study", -1, true},    {"study", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " RoomUnlock " + std::to_string(c.roomUnlock));
        // The value is stored in `before` because opening starts a fresh store and the overlay is
        // judged after the scene's first frame.
        open(c.scene, [&] {
            if (c.roomUnlock >= 0) PlayerPrefs::SetInt("RoomUnlock", c.roomUnlock);
        });
        EXPECT_EQ(shown("LockPopup"), c.overlayShown);
    }
}
