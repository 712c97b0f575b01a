// The café: the oven's food hint against the stored key, the door and coffee buttons that rest
// during their pause, fruit dropped into the jug and taken at the juicer's stop, and the juices
// shown in turn.
#include <vector>

#include "TownRoom.h"
#include "places/home_town/Cafeteria.h"
#include "platform/anim/Animator.h"

using namespace townroom;

namespace {

// Works the café with finger taps and carries, and checks pictures, buttons, stored preferences
// and the juicer's results. Each test opens the scene itself, because the oven test must store its
// key between preparing the platform and loading the scene. The juicer tests build on runJuicer,
// which starts, spins and stops the machine and then waits for the end step that hides the fruit
// and changes the juice. Order matters there, since each finished run moves the juice on by one
// and later expectations count from it.
class Cafe : public TownRoom {
protected:
    static int click() {
        Animator* a = part<Animator>("Juicer");
        // A missing juicer gives -1, which matches neither of the click counts the tests expect.
        return a ? a->GetInteger("Click") : -1;
    }
    static float juiceFlip() {
        GameObject* g = obj("Juice");
        // The juice is mirrored by the sign of its x scale, 1 or -1, so 0 for a missing object can
        // match neither.
        return g ? g->transform()->localScale().x : 0.0f;
    }
    // One run of the juicer: started, left to spin, stopped and given time for its end step.
    static void runJuicer(double spin = 0.5) {
        tap("Juicer");
        runFor(spin);
        tap("Juicer");
        // The end step follows the stop with a delay; another test finds it done 0.22 s after the
        // stop, so 0.25 s is enough.
        runFor(0.25);
    }
};

}  // namespace

TEST_F(Cafe, TheFoodHintShowsAtEveryOpeningWhileTheStoredKeyReadsZero) {
    struct Case {
        const char* what;
        int stored;  // -1: a fresh install, no key
        int afterStart;
        bool hint;
    };
    const Case cases[] = {
        {"fresh install: 0 is stored and the hint shows each time", -1, 0, true},
        {"0 stored", 0, 0, true},
        {"an oven recorded the hint", 1, 1, false},
        {"any count above 0", 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        // Has to come before load, because the start of the scene looks at the key and stores 0 if
        // there is none.
        if (c.stored >= 0) PlayerPrefs::SetInt("IsFirstTimeClicked", c.stored);
        load("cafe");
        // Reading a key that does not exist could also give 0, so this proves that the value was
        // really stored.
        ASSERT_TRUE(PlayerPrefs::HasKey("IsFirstTimeClicked"));
        EXPECT_EQ(PlayerPrefs::GetInt("IsFirstTimeClicked"), c.afterStart);
        EXPECT_TRUE(imageOn("OvenLight"));
        // Three rounds tell a hint that shows at each opening from one that shows only at the
        // first.
        for (int i = 0; i < 3; ++i) {
            tap("OvenBtn");
            EXPECT_TRUE(imageOn("OvenDooropen")) << "opening " << i;
            EXPECT_FALSE(imageOn("OvenDoorClose")) << "opening " << i;
            EXPECT_FALSE(imageOn("OvenLight")) << "opening " << i;
            EXPECT_EQ(shown("OvenitemIndicator"), c.hint) << "opening " << i;
            tap("OvenBtn");
            EXPECT_TRUE(imageOn("OvenDoorClose")) << "closing " << i;
            EXPECT_FALSE(imageOn("OvenDooropen")) << "closing " << i;
            EXPECT_FALSE(shown("OvenitemIndicator")) << "closing " << i;
        }
        EXPECT_EQ(PlayerPrefs::GetInt("IsFirstTimeClicked"), c.afterStart) << "the café never writes the key";
        EXPECT_FALSE(shown("OvenIndicator"));
    }
}

TEST_F(Cafe, DoorAndCoffeeButtonsRestOffForTheirPause) {
    struct Case {
        const char* button;
        double pause;
        const char* stream;  // shown during the pause, "" for none
    };
    const Case cases[] = {{"DoorKnob", 2.0, ""}, {"CoffeeMachine", 1.0, "CoffeeLayer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        open("cafe");
        tap(c.button);
        const double t0 = now();
        EXPECT_FALSE(buttonOn(c.button));
        if (*c.stream) {
            EXPECT_TRUE(imageOn(c.stream));
        } else {
            EXPECT_TRUE(clipPlaying("MainDoor"));
        }
        // A press during the pause must not start a second pause.
        runUntil(t0 + c.pause / 2);
        tap(c.button);
        // Three frames before the end of the pause, and the later check two frames after it, leave
        // room for frame rounding but still pin the length.
        runUntil(t0 + c.pause - 0.06);
        EXPECT_FALSE(buttonOn(c.button));
        if (*c.stream) {
            EXPECT_TRUE(imageOn(c.stream));
        }
        runUntil(t0 + c.pause + 0.04);
        EXPECT_TRUE(buttonOn(c.button));
        if (*c.stream) {
            EXPECT_FALSE(imageOn(c.stream));
        }
        // Waits a whole further pause, past the time when one begun by the middle press would have
        // ended, and the button must still be on.
        runFor(c.pause);
        EXPECT_TRUE(buttonOn(c.button));
        EXPECT_EQ(Log::count(LogLevel::Error), 0);
    }
}

TEST_F(Cafe, FruitInTheJugIsTakenAtTheJuicersNextStopAndTheJugStays) {
    open("cafe");
    for (const char* fruit : {"Apple", "Pear", "Plum"}) {
        SCOPED_TRACE(fruit);
        carry(fruit, "Jug");
        EXPECT_EQ(parentOf(fruit), "Jug");
        EXPECT_EQ(inHand(), nullptr);
        const Vec3 p = localPos(fruit);
        // Each fruit lands on the same local spot in the jug. With its collider and body switched
        // off, physics can neither push the pieces apart nor make them fall.
        EXPECT_NEAR(p.x, -7.0f, 1e-3f);
        EXPECT_NEAR(p.y, -14.0f, 1e-3f);
        EXPECT_FALSE(part<BoxCollider2D>(fruit)->enabled());
        EXPECT_FALSE(part<Rigidbody2D>(fruit)->simulated());
        EXPECT_TRUE(shown(fruit));
    }
    carry("Spoon", "Jug");
    EXPECT_NE(parentOf("Spoon"), "Jug") << "only fruit goes in";

    tap("Juicer");
    EXPECT_EQ(click(), 1);
    EXPECT_EQ(audio("play", "Juicer"), 1);
    // Looks at 0.05 and 0.15 s after the start, on either side of a flip, so the picture must be
    // seen mirrored and then straight again.
    runFor(0.05);
    EXPECT_EQ(juiceFlip(), -1.0f);
    runFor(0.1);
    EXPECT_EQ(juiceFlip(), 1.0f);
    EXPECT_TRUE(shown("Apple")) << "the fruit waits for the stop";

    tap("Juicer");
    const double stop = now();
    EXPECT_EQ(click(), 2);
    EXPECT_EQ(audio("stop", "Juicer"), 1);
    runUntil(stop + 0.22);
    EXPECT_EQ(juiceFlip(), 1.0f);
    EXPECT_EQ(spriteOf("Juice"), "juice_0");
    for (const char* fruit : {"Apple", "Pear", "Plum"}) EXPECT_FALSE(shown(fruit)) << fruit;
    EXPECT_TRUE(shown("Jug")) << "the jug's own body is not fruit";
    EXPECT_TRUE(shown("Juice"));
    EXPECT_TRUE(shown("Spoon"));

    // Fruit dropped after the stop waits for the stop after that.
    carry("Peach", "Jug");
    // Well beyond the 0.22 s in which the earlier stop did its work, so only the next stop can
    // take the peach.
    runFor(0.5);
    EXPECT_TRUE(shown("Peach"));
    runJuicer();
    EXPECT_FALSE(shown("Peach"));
    EXPECT_EQ(spriteOf("Juice"), "juice_1");
}

TEST_F(Cafe, StopsShowTheJuicesInTurnAndARestartBeforeTheCheckAdvancesTwice) {
    open("cafe");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        runJuicer();
        seen.push_back(spriteOf("Juice"));
    }
    // The fourth run shows that the list of three starts over.
    EXPECT_EQ(seen, (std::vector<std::string>{"juice_0", "juice_1", "juice_2", "juice_0"}));

    // Stopped and started again before the spinning run looks at the flag: both runs end at the
    // next stop, so it skips a juice.
    tap("Juicer");
    // Leaves the spinning run between two looks at its flag, so the stop and the restart both pass
    // unnoticed by it.
    runFor(0.45);
    tap("Juicer");
    tap("Juicer");
    runFor(0.5);
    EXPECT_EQ(spriteOf("Juice"), "juice_0") << "still running";
    tap("Juicer");
    runFor(0.25);
    // Two runs ended at this one stop, each moving the juice on: juice_0 to juice_1 to juice_2.
    // The single run after it moves on by one again and wraps to juice_0.
    EXPECT_EQ(spriteOf("Juice"), "juice_2");
    runJuicer();
    EXPECT_EQ(spriteOf("Juice"), "juice_0");
}

TEST_F(Cafe, AnEmptyJuiceListWarnsAndLeavesTheJugAsItIs) {
    open("cafe");
    auto* cafe = part<Cafeteria>("Cafe");
    ASSERT_TRUE(cafe);
    cafe->DiffertJuice.clear();
    carry("Apple", "Jug");
    runJuicer();
    EXPECT_TRUE(Log::contains("DiffertJuice"));
    EXPECT_EQ(spriteOf("Juice"), "juice_none");
    EXPECT_EQ(juiceFlip(), 1.0f);
    // With no juice to show, the stop also leaves the fruit untaken.
    EXPECT_TRUE(shown("Apple"));
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
    // The café goes on.
    tap("OvenBtn");
    EXPECT_TRUE(imageOn("OvenDooropen"));
}
