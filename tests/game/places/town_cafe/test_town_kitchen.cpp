// The town kitchen: the sink's water level under sequences of tap presses, the changing looks and
// doors, the toys, the car, the fridge, the milk machine and the bread spot.
#include <algorithm>
#include <cmath>
#include <vector>

#include "TownRoom.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

using namespace townroom;

namespace {

// Checks the kitchen's props by calling the controller's methods directly where the argument or
// the sequence matters, and by finger taps where a button must be off for a while. SetUp opens the
// scene, and tests that loop over whole cases open it again so that toggles, routines and sound
// counts start from nothing. The step tables for carpets and cupboard doors do the opposite: they
// run on one scene, and each row depends on the rows before it. Timed props are checked a few
// frames before and after the moment they should change.
class TownKitchen : public TownRoom {
protected:
    void SetUp() override { open("town_kitchen"); }
    static void kitchen(const std::string& method, const Value& arg = {}) { call("Kitchen", "Kitchen", method, arg); }
    static int sound(const std::string& clip) { return audio("play", "Sounds", clip); }
    static float turn(const std::string& n) {
        GameObject* g = obj(n);
        return g ? g->transform()->localEulerAngles().z : 0.0f;
    }
    // The change of angle in one frame, in degrees from -180 to 180.
    static float turnPerFrame(const std::string& n) {
        const float a = turn(n);
        frame();
        // Adding 540 keeps the value positive for fmod and shifts it by half a turn, which the 180
        // then takes off again. A wheel going from 2 to 357 degrees gives 355 + 540 = 895, which
        // leaves 175, and so -5 and not 355.
        float d = std::fmod(turn(n) - a + 540.0f, 360.0f) - 180.0f;
        return d;
    }
};

}  // namespace

TEST_F(TownKitchen, SinkLevelFollowsTheTapPresses) {
    struct Press {
        double at;
        int arg;
    };
    struct Check {
        double at;
        float level;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        bool tapRuns;  // after the last press
        std::vector<Check> checks;
    };
    // Ten steps of 0.1 in single precision end just above 1.
    const float full = 1.0000001f;
    // In the second case both runs take a step between 0.52 and 0.62 s, so the level falls from
    // 0.1 straight to -0.1 and stays there. In the third, two filling runs make the level rise
    // twice as fast, yet it stops at the same full value.
    const Case cases[] = {
        {"opened: 0.1 every 0.1 s, then it stays full", {{0, 1}}, true, {{0.36, 0.3f}, {1.06, full}, {2.0, full}}},
        {"closed 0.34 s after opening: the filling run drains too, so both take 0.1 each and end below 0",
         {{0, 1}, {0.34, 2}},
         false,
         {{0.36, 0.3f}, {0.42, 0.3f}, {0.46, 0.2f}, {0.52, 0.1f}, {0.62, -0.1f}, {1.0, -0.1f}}},
        {"opened twice: two runs fill 0.2 every 0.1 s up to full",
         {{0, 1}, {0.04, 1}},
         true,
         {{0.12, 0.2f}, {0.22, 0.4f}, {0.32, 0.6f}, {1.5, full}}},
        {"closed while empty: nothing to drain", {{0, 2}}, false, {{0.5, 0.0f}}},
        {"other arguments do nothing", {{0, 0}, {0.1, 3}}, false, {{0.5, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("town_kitchen");
        const double t0 = now();
        size_t p = 0;
        for (const Check& k : c.checks) {
            // Presses due by the time of the check are played first, each at its own time, and p
            // keeps its place so that none is repeated.
            while (p < c.presses.size() && c.presses[p].at <= k.at) {
                runUntil(t0 + c.presses[p].at);
                kitchen("SinkController", Value(c.presses[p].arg));
                ++p;
            }
            runUntil(t0 + k.at);
            // The level is read from the opacity of the water's picture, and the bubbles must
            // match it at each check.
            EXPECT_NEAR(alpha("SinkWater"), k.level, 1e-5f) << "at " << k.at;
            EXPECT_NEAR(alpha("Bubbles"), k.level, 1e-5f) << "at " << k.at;
        }
        EXPECT_EQ(imageOn("WaterFromTap"), c.tapRuns);
        // Only presses with argument 1 start the water sound, so the expected plays are counted
        // from the table: two for the case opened twice, none for the one closed while empty.
        const int opens = int(std::count_if(c.presses.begin(), c.presses.end(), [](const Press& q) { return q.arg == 1; }));
        EXPECT_EQ(audio("play", "WaterFromTap"), opens);
        EXPECT_EQ(Log::count(LogLevel::Error), 0);
    }
}

TEST_F(TownKitchen, CarpetsPotsAndPictureChangeLookAtEachTapEachOnItsOwnCount) {
    struct Step {
        const char* method;
        int arg;  // -1: none
        const char* image;
        const char* look;
    };
    // The rows run in order on one scene. The first carpet goes a, b, c and back to a, while a tap
    // on the second in between starts at a and does not disturb it. Pots and picture have two
    // looks each.
    const Step steps[] = {
        {"CarpetClicked", 1, "Carpet", "carpet_a"},  {"CarpetClicked", 1, "Carpet", "carpet_b"},
        {"CarpetClicked", 2, "Carpet2", "carpet_a"}, {"CarpetClicked", 1, "Carpet", "carpet_c"},
        {"CarpetClicked", 1, "Carpet", "carpet_a"},  {"CarpetClicked", 3, "Carpet2", "carpet_a"},
        {"PlantClicked", 1, "Flower", "plant_a"},    {"PlantClicked", 2, "Flower2", "plant_a"},
        {"PlantClicked", 1, "Flower", "plant_b"},    {"PlantClicked", 1, "Flower", "plant_a"},
        {"PicClicked", -1, "Pic", "pic_a"},          {"PicClicked", -1, "Pic", "pic_b"},
        {"PicClicked", -1, "Pic", "pic_a"},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.method) + " " + std::to_string(s.arg) + " #" + std::to_string(n));
        kitchen(s.method, s.arg < 0 ? Value{} : Value(s.arg));
        ++n;
        EXPECT_EQ(spriteOf(s.image), s.look);
        // Each row adds a click, the one for carpet 3 included, although that changes no picture.
        EXPECT_EQ(sound("click"), n);
        RectTransform* r = part<RectTransform>(s.image);
        const Sprite* look = SpriteLibrary::get(s.look);
        // Both pointers are read below, so the test must end here if either is missing.
        ASSERT_TRUE(r && look);
        // Carpets take the look's own size; pots and picture keep theirs.
        const bool carpet = std::string(s.method) == "CarpetClicked";
        EXPECT_EQ(r->sizeDelta().x, carpet ? look->size.x : 50.0f);
        EXPECT_EQ(r->sizeDelta().y, carpet ? look->size.y : 50.0f);
    }
    EXPECT_EQ(spriteOf("Carpet2"), "carpet_a") << "carpet 3 is no carpet";
}

TEST_F(TownKitchen, CupboardDoorsToggleAndEveryPressSoundsTheDoor) {
    struct Step {
        int arg;
        bool leftOpen, rightOpen;
    };
    // The flags give the state after the row, carried over from the rows before. Row four uses a
    // door number that does not exist: the doors stay as they are but the sound still plays.
    const Step steps[] = {{1, true, false}, {2, true, true}, {1, false, true}, {3, false, true}, {2, false, false}};
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("DoorClicked " + std::to_string(s.arg));
        kitchen("DoorClicked", Value(s.arg));
        EXPECT_EQ(sound("door"), ++n);
        EXPECT_EQ(shown("LeftOpen"), s.leftOpen);
        // The open and closed pictures are separate objects, so both are checked to rule out a
        // door that shows twice or not at all.
        EXPECT_EQ(shown("LeftClose"), !s.leftOpen);
        EXPECT_EQ(shown("RightOpen"), s.rightOpen);
        EXPECT_EQ(shown("RightClose"), !s.rightOpen);
    }
}

TEST_F(TownKitchen, HorseAndToyToggleTheirClipsWithTheirSounds) {
    struct Case {
        const char* method;
        const char* prop;
        const char* startSound;
    };
    const Case cases[] = {{"HorseClicked", "Horse", "horse"}, {"ToyClicked", "Toy", "click"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The toy's case expects its first click to count 1, which would fail if the click from
        // stopping the horse were still counted.
        open("town_kitchen");
        kitchen(c.method);
        EXPECT_TRUE(clipPlaying(c.prop));
        EXPECT_EQ(sound(c.startSound), 1);
        runFor(1.0);
        EXPECT_TRUE(clipPlaying(c.prop)) << "the clip loops";
        kitchen(c.method);
        EXPECT_FALSE(clipPlaying(c.prop));
        // Stopping always plays the click. The toy also starts with it, which makes two, while the
        // horse starts with its own sound and so has one.
        EXPECT_EQ(sound("click"), std::string(c.startSound) == "click" ? 2 : 1);
        kitchen(c.method);
        EXPECT_TRUE(clipPlaying(c.prop));
    }
}

TEST_F(TownKitchen, TheCarDrivesFiveSecondsWithItsButtonOffAndItsWheelsTurning) {
    EXPECT_EQ(turnPerFrame("Tyre1"), 0.0f);
    tap("Car");
    const double t0 = now();
    EXPECT_TRUE(clipPlaying("Car"));
    EXPECT_FALSE(buttonOn("Car"));
    // Each call runs a frame of its own, so the two wheels are measured in consecutive frames. At
    // 0.02 s a frame, -5 degrees is 250 degrees a second.
    EXPECT_NEAR(turnPerFrame("Tyre1"), -5.0f, 1e-3f);
    EXPECT_NEAR(turnPerFrame("Tyre2"), -5.0f, 1e-3f);
    runUntil(t0 + 3.0);
    tap("Car");  // the button is off
    // The tap at 3 s must neither stop the drive nor prolong it: the car still runs at 4.94 s and
    // stands at 5.04 s, where a restarted drive would last until 8 s.
    runUntil(t0 + 4.94);
    EXPECT_TRUE(clipPlaying("Car"));
    EXPECT_FALSE(buttonOn("Car"));
    runUntil(t0 + 5.04);
    EXPECT_FALSE(clipPlaying("Car"));
    EXPECT_TRUE(buttonOn("Car"));
    EXPECT_EQ(turnPerFrame("Tyre1"), 0.0f);
    EXPECT_EQ(turnPerFrame("Tyre2"), 0.0f);
    // Driving again works: only the first drive's stop was due.
    tap("Car");
    EXPECT_TRUE(clipPlaying("Car"));
    EXPECT_FALSE(buttonOn("Car"));
}

TEST_F(TownKitchen, AClosedFridgeHoldsItsItemsStillAndReopeningLeavesThemWeightless) {
    runFor(0.6);  // the items settle on the shelf
    const Vec2 milk = at("Milk");
    kitchen("FrigDoorClicked");
    EXPECT_EQ(sound("door"), 1);
    EXPECT_FALSE(shown("DoorOpen"));
    EXPECT_TRUE(shown("DoorClose"));
    // With its collider off an item no longer rests on the shelf, so its gravity must go to 0 as
    // well, and any speed it had must be cleared, or it would drift away behind the door.
    for (const char* item : {"Milk", "Cheese"}) {
        EXPECT_FALSE(part<BoxCollider2D>(item)->enabled()) << item;
        EXPECT_EQ(part<Rigidbody2D>(item)->gravityScale(), 0.0f) << item;
        EXPECT_EQ(part<Rigidbody2D>(item)->velocity().y, 0.0f) << item;
    }
    runFor(1.0);
    EXPECT_NEAR(at("Milk").y, milk.y, 1e-4f) << "it does not fall through the shelf";
    // The finger goes to the place where the milk still is, so an empty hand comes from the closed
    // door and not from a missed press.
    testkit::Finger::press(at("Milk"));
    EXPECT_EQ(inHand(), nullptr) << "nothing in a closed fridge can be taken";
    testkit::Finger::release();

    kitchen("FrigDoorClicked");
    EXPECT_EQ(sound("door"), 2);
    EXPECT_TRUE(shown("DoorOpen"));
    EXPECT_FALSE(shown("DoorClose"));
    for (const char* item : {"Milk", "Cheese"}) {
        EXPECT_TRUE(part<BoxCollider2D>(item)->enabled()) << item;
        EXPECT_EQ(part<Rigidbody2D>(item)->gravityScale(), 0.0f) << item;
    }
    // The collider is back on, so the same press at the same item now picks it up, even without
    // gravity.
    testkit::Finger::press(at("Milk"));
    EXPECT_EQ(inHand(), obj("Milk"));
    testkit::Finger::release();
}

TEST_F(TownKitchen, TheMilkMachinePoursForTwoAndAHalfSecondsAndTheCupStaysFull) {
    EXPECT_EQ(spriteOf("Cup"), "cup_empty");
    tap("MilkMachine");
    const double t0 = now();
    EXPECT_EQ(sound("pour"), 1);
    EXPECT_TRUE(imageOn("Falling"));
    EXPECT_TRUE(imageOn("Falling_Colliding"));
    EXPECT_FALSE(buttonOn("MilkMachine"));
    // The cup changes at the press, not when the milk stops, and it must still be full after the
    // pour.
    EXPECT_EQ(spriteOf("Cup"), "cup_full");
    tap("MilkMachine");
    EXPECT_EQ(sound("pour"), 1) << "its button is off";
    // Two frames before and two frames after the 2.5 s, so the end of the pour is pinned from both
    // sides.
    runUntil(t0 + 2.46);
    EXPECT_TRUE(imageOn("Falling"));
    runUntil(t0 + 2.54);
    EXPECT_FALSE(imageOn("Falling"));
    EXPECT_FALSE(imageOn("Falling_Colliding"));
    EXPECT_TRUE(buttonOn("MilkMachine"));
    EXPECT_EQ(spriteOf("Cup"), "cup_full");
}

TEST_F(TownKitchen, TheBreadSpotMakesOneSliceAtATime) {
    tap("BreadButton");
    Transform* spot = obj("BreadPosition")->transform();
    // Ends the test if no slice was made, since the next line takes child 0.
    ASSERT_EQ(spot->childCount(), 1);
    GameObject* first = spot->GetChild(0)->gameObject();
    EXPECT_EQ(first->transform()->localPosition().x, 0.0f);
    EXPECT_EQ(first->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(sound("tissue"), 1);

    // The first slice still lies on the spot, so this tap only logs its message: no second child,
    // no second sound.
    tap("BreadButton");
    EXPECT_TRUE(Log::contains("Finish First Slice Than Make Other "));
    EXPECT_EQ(spot->childCount(), 1);
    EXPECT_EQ(sound("tissue"), 1);

    // Taken off the spot, the slice makes room for the next.
    const Vec2 from = first->transform()->position().xy();
    // The slice was made during the test, so the finger is sent to its world position, taken from
    // the object itself and not looked up by name.
    testkit::Finger::press(from);
    ASSERT_EQ(inHand(), first);
    testkit::Finger::moveTo({from.x + 1.5f, from.y});
    testkit::Finger::release();
    // The spot counts as free by its children, so the slice must have left it as a child, not just
    // have moved away, before the next tap can make another.
    EXPECT_EQ(spot->childCount(), 0);
    tap("BreadButton");
    EXPECT_EQ(spot->childCount(), 1);
    EXPECT_EQ(sound("tissue"), 2);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}
