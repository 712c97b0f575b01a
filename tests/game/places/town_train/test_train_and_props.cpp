// The toy train, the train puzzle, the magic box, the doors, the fridges and the wall clock.
#include <cmath>
#include <vector>

#include "TownTrainRun.h"
#include "places/home_town/Train.h"
#include "places/home_town/TrainColliderController.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider2D.h"

namespace towntrain {
namespace {

// Each test starts from a newly loaded town scene. Loading is split out of SetUp so that table
// tests can call fresh() once per row: sounds, positions and slot pictures left by one row then
// can't affect the next.
class TownTrain : public TownRun {
protected:
    void SetUp() override { fresh(); }
    void fresh() { load("town"); }
    static Train* train() { return part<Train>("Train"); }
    static float trainX() { return localPos("Train").x; }
    // Where a placed piece must lie, in its parent's coordinates: a row of spots 100 units apart,
    // so index 0 is x = -400, index 4 is x = 0 and index 8 is x = 400.
    static Vec3 place(int index) { return {-400.0f + 100.0f * static_cast<float>(index), -420.0f, 0.0f}; }
};

TEST_F(TownTrain, TheTrainStartsItselfWithTheHornAndEachTapTogglesItWithAnotherHorn) {
    // Sound counts add up from the scene load, so the 2 and 3 expected further down include this
    // first horn.
    EXPECT_EQ(objectSounds("horn"), 1) << "the horn at the start of the scene";
    EXPECT_TRUE(train()->IsStart);
    EXPECT_EQ(audio("play", "Train"), 1);

    // Running: wheels +5 degrees a frame whatever the frame time, x down by Speed x time.
    const float x0 = trainX(), wheel0 = turn("TyreA");
    frame(10);
    // Ten frames of 0.02 s make 0.2 s, which at 100 units a second is 20 units to the left.
    EXPECT_NEAR(trainX(), x0 - 100.0f * 0.2f, 1e-3f);
    EXPECT_NEAR(turn("TyreA") - wheel0, 50.0f, 1e-3f);
    // TyreB is measured against TyreA's starting angle, so this also relies on both wheels
    // starting at the same angle.
    EXPECT_NEAR(turn("TyreB") - wheel0, 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(localPos("Train").y, 450.0f);

    tap("TrainBtn");
    EXPECT_EQ(objectSounds("horn"), 2) << "stopping sounds the horn too";
    EXPECT_FALSE(train()->IsStart);
    EXPECT_EQ(audio("stop", "Train"), 1);
    // Read again after the tap, since these are the resting values the train must keep exactly for
    // the next ten frames.
    const float x1 = trainX(), wheel1 = turn("TyreA");
    frame(10);
    EXPECT_FLOAT_EQ(trainX(), x1);
    EXPECT_FLOAT_EQ(turn("TyreA"), wheel1);

    tap("TrainBtn");
    EXPECT_EQ(objectSounds("horn"), 3);
    EXPECT_TRUE(train()->IsStart);
    EXPECT_EQ(audio("play", "Train"), 2);
    frame(1);
    EXPECT_LT(trainX(), x1);
}

TEST_F(TownTrain, ATrainAtOrPastItsEndJumpsToItsStartOnTheNextRunningFrame) {
    struct Case {
        float x;
        float expected;
    };
    // The end is at x = -300. Exactly on it or past it, the train lands on 300 with no overshoot
    // carried over and no move added in that frame. From -299 it still takes its normal step of
    // 100 x 0.02 = 2 units to -301, so the end is tested before the step and the jump waits for
    // the following frame.
    for (const Case& c : {Case{-300.0f, 300.0f}, Case{-350.0f, 300.0f}, Case{-299.0f, -301.0f}}) {
        SCOPED_TRACE(c.x);
        fresh();
        // The odd z of 7 is there to be lost: both the jump and the ordinary step must write z
        // back to 0.
        obj("Train")->transform()->setLocalPosition({c.x, 450.0f, 7.0f});
        frame(1);
        EXPECT_NEAR(trainX(), c.expected, 1e-3f);
        EXPECT_FLOAT_EQ(localPos("Train").y, 450.0f);
        EXPECT_FLOAT_EQ(localPos("Train").z, 0.0f);
    }
}

TEST_F(TownTrain, EachPuzzlePieceShowsItsPictureInTheSlotAndGoesToItsOwnPlace) {
    struct Case {
        const char* piece;
        const char* slot;
        const char* sprite;
        int place;
    };
    // Engine sprites are listed engine_c, engine_b, engine_a: the engines take them in reverse.
    const std::vector<Case> cases = {
        {"ToyTrain", "Enginr", "engine_a", 0},   {"ToyTrain2", "Enginr", "engine_b", 1},
        {"ToyTrain3", "Enginr", "engine_c", 2},  {"CenterRed", "Boggi1", "wagon_5", 3},
        {"CenterYellow", "Boggi2", "wagon_3", 4}, {"Center3", "Boggi3", "wagon_0", 5},
        {"End3", "Boggi1", "wagon_0", 5},        {"Center1", "Boggi2", "wagon_6", 6},
        {"End1", "Boggi3", "wagon_6", 7},        {"End2", "Boggi1", "wagon_4", 8},
    };
    // Two rows share place 5 and others reuse a slot, which works only because every row reloads
    // the scene.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece << " onto " << c.slot);
        fresh();
        // carry() returns NaN when the piece is still held after its last move, so any real time
        // means the slot took it.
        EXPECT_FALSE(std::isnan(carry(c.piece, c.slot))) << "the slot takes the piece out of the hand";
        EXPECT_EQ(inHand(), nullptr);
        EXPECT_EQ(spriteOf(c.slot), c.sprite);
        for (const char* other : {"Enginr", "Boggi1", "Boggi2", "Boggi3"}) {
            if (std::string(other) != c.slot) {
                EXPECT_EQ(spriteOf(other), "slot_empty") << other;
            }
        }
        // The finger is still down here: the piece must have left the hand and reached its place
        // under Items without waiting for the release.
        EXPECT_EQ(parentOf(c.piece), "Items");
        EXPECT_EQ(localPos(c.piece), place(c.place));
        EXPECT_FALSE(part<BoxCollider2D>(c.piece)->isTrigger()) << "placed pieces are solid";
        release();
    }
}

TEST_F(TownTrain, PiecesOnTheWrongKindOfSlotOrWithNamesOutsideThePuzzleAreLeftAlone) {
    struct Case {
        const char* piece;
        const char* slot;
    };
    // One row for each way to be refused: an engine on a wagon slot, a wagon on the engine slot,
    // and a name that the puzzle doesn't know.
    for (const Case& c : {Case{"ToyTrain", "Boggi1"}, Case{"CenterRed", "Enginr"}, Case{"Caboose", "Boggi2"}}) {
        SCOPED_TRACE(testing::Message() << c.piece << " onto " << c.slot);
        fresh();
        // NaN comes back only after the piece has spent its last four frames at the slot's
        // position, so the slot had time to react and did not.
        EXPECT_TRUE(std::isnan(carry(c.piece, c.slot))) << "still in the hand";
        EXPECT_EQ(spriteOf(c.slot), "slot_empty");
        EXPECT_TRUE(part<BoxCollider2D>(c.piece)->isTrigger()) << "still carried as a trigger";
        release();
    }
}

TEST_F(TownTrain, PuzzleListsTooShortForAPieceWarnAndChangeNothing) {
    struct Case {
        const char* piece;
        const char* slot;
        void (*cut)(TrainColliderController&);
    };
    // Each cut leaves a list one entry short of the index its piece needs. ToyTrain uses the last
    // of three engine sprites, index 2, and resize(2) keeps only 0 and 1; End2 goes to place 8,
    // and resize(8) keeps 0 to 7.
    const std::vector<Case> cases = {
        {"ToyTrain", "Enginr", [](TrainColliderController& s) { s.Engine.resize(2); }},
        {"End2", "Boggi1", [](TrainColliderController& s) { s.positions.resize(8); }},
        {"Center1", "Boggi2", [](TrainColliderController& s) { s.Boxes.resize(6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece << " onto " << c.slot);
        fresh();
        // The lists belong to the slot's own component, so the cut has to follow fresh(), which
        // replaces that component, and must be made on the slot the piece is carried to.
        c.cut(*part<TrainColliderController>(c.slot));
        const int before = warnings(), errs = errors();
        EXPECT_TRUE(std::isnan(carry(c.piece, c.slot))) << "the slot does not take it";
        EXPECT_GT(warnings(), before);
        EXPECT_EQ(errors(), errs);
        // For End2 only the positions are short and its sprite is still available, so an empty
        // slot shows that nothing is changed before both lookups are known to succeed.
        EXPECT_EQ(spriteOf(c.slot), "slot_empty");
        release();
    }
}

// Three rounds are needed: the second brings the other joker, the third shows that the turn comes
// back to the first.
TEST_F(TownTrain, TheMagicBoxLetsTheJokersOutInTurnAndIgnoresTapsUntilItClosesAgain) {
    const char* jokers[] = {"Joker1", "Joker2", "Joker1"};
    const char* buttons[] = {"BoxBtn", "BoxBtn2", "BoxBtn"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        tap(buttons[i]);
        const double opened = now();
        EXPECT_TRUE(shown(jokers[i]));
        EXPECT_FALSE(shown(std::string(jokers[i]) == "Joker1" ? "Joker2" : "Joker1"));
        EXPECT_EQ(objectSounds("sparkle"), i + 1);
        EXPECT_FALSE(imageOn("Lid"));
        EXPECT_FALSE(buttonOn("BoxBtn"));
        EXPECT_FALSE(buttonOn("BoxBtn2"));

        tap("BoxBtn2");  // while the joker shows
        EXPECT_EQ(objectSounds("sparkle"), i + 1);
        EXPECT_FALSE(shown(std::string(jokers[i]) == "Joker1" ? "Joker2" : "Joker1"));

        // Both times count from the opening, not from the ignored tap, so that tap must not
        // prolong the show. Checking at 1.9 s and 2.05 s brackets a closing time of about 2 s.
        Engine::get().runUntil(opened + 1.9, 0.02);
        EXPECT_TRUE(shown(jokers[i]));
        Engine::get().runUntil(opened + 2.05, 0.02);
        EXPECT_FALSE(shown("Joker1"));
        EXPECT_FALSE(shown("Joker2"));
        EXPECT_TRUE(imageOn("Lid"));
        EXPECT_TRUE(buttonOn("BoxBtn"));
        EXPECT_TRUE(buttonOn("BoxBtn2"));
    }
}

TEST_F(TownTrain, ADoorButtonTogglesItsOwnDoorAndANumberWithoutADoorChangesNothing) {
    // The flags read door 0 open, door 0 closed, door 1 open, door 1 closed. Exactly one of each
    // pair should be true.
    auto doors = [] {
        return std::vector<bool>{shown("Door0Open"), shown("Door0Close"), shown("Door1Open"), shown("Door1Close")};
    };
    tap("DoorBtn0");
    EXPECT_EQ(doors(), (std::vector<bool>{true, false, true, false})) << "door 0 opens, door 1 stays open";
    tap("DoorBtn1");
    EXPECT_EQ(doors(), (std::vector<bool>{true, false, false, true}));
    tap("DoorBtn0");
    EXPECT_EQ(doors(), (std::vector<bool>{false, true, false, true}));

    // One number above the range and one below it. Each must give exactly one warning, hence
    // before + 2, and leave both doors as they were.
    const int before = warnings(), errs = errors();
    tap("DoorBtn5");
    call("Doors", "Door", "DoorClicked", -1);
    EXPECT_EQ(warnings(), before + 2);
    EXPECT_EQ(errors(), errs);
    EXPECT_EQ(doors(), (std::vector<bool>{false, true, false, true}));
}

TEST_F(TownTrain, FridgesSwitchTheirShelvesAndWhatLiesOnThemWithTheDoors) {
    struct Case {
        const char* fridge;
        const char* type;
        std::vector<const char*> open, close;
        std::vector<const char*> colliders;  // shelves and their children with a box collider
        bool sound;
    };
    const std::vector<Case> cases = {
        {"Fridge1", "DoorScript1", {"F1Open"}, {"F1Close"}, {"Shelf1", "Milk", "Egg"}, false},
        {"Fridge2", "DoorScript2", {"F2LeftOpen", "F2RightOpen"}, {"F2LeftClose", "F2RightClose"},
         {"Shelf2a", "Jam", "Cheese", "Shelf2b", "Juice"}, true},
        {"Fridge3", "DoorScript3", {"F3LeftOpen", "F3RightOpen"}, {"F3LeftClose", "F3RightClose"},
         {"Shelf3", "Butter"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fridge);
        fresh();
        const int errs = errors();
        for (int tapNo = 1; tapNo <= 3; ++tapNo) {
            SCOPED_TRACE(tapNo);
            // The fridges start closed, so odd calls open them and even calls close them; the
            // third shows that a closed fridge opens again.
            const bool open = tapNo % 2 == 1;
            call(c.fridge, c.type, "DoorClicked");
            for (const char* n : c.open) EXPECT_EQ(shown(n), open) << n;
            for (const char* n : c.close) EXPECT_EQ(shown(n), !open) << n;
            for (const char* n : c.colliders) EXPECT_EQ(boxOn(n), open) << n;
            // The cabin sound plays once per call, for closing as well as opening, and not at all
            // for Fridge1.
            EXPECT_EQ(objectSounds("cabin"), c.sound ? tapNo : 0);
        }
        EXPECT_EQ(errors(), errs) << "children without a collider are passed over";
    }
}

TEST_F(TownTrain, ATwoDoorFridgeWithOnlyOneDoorOpenOpensFullyOnTheNextTap) {
    struct Case {
        const char* fridge;
        const char* type;
        const char* openDoor;
        const char* itsClosedPicture;
        std::vector<const char*> open, close;
        const char* shelf;
    };
    const std::vector<Case> cases = {
        {"Fridge2", "DoorScript2", "F2LeftOpen", "F2LeftClose", {"F2LeftOpen", "F2RightOpen"},
         {"F2LeftClose", "F2RightClose"}, "Shelf2b"},
        {"Fridge3", "DoorScript3", "F3RightOpen", "F3RightClose", {"F3LeftOpen", "F3RightOpen"},
         {"F3LeftClose", "F3RightClose"}, "Shelf3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fridge);
        fresh();
        // Sets up by hand a state the clicks in the test above don't produce: one door open, the
        // other closed. Flipping each door separately would merely swap them, whereas the click
        // must end with both open.
        obj(c.openDoor)->SetActive(true);
        obj(c.itsClosedPicture)->SetActive(false);
        // Forced off so that the later check passes only if the click itself switches the shelf's
        // collider on.
        part<BoxCollider2D>(c.shelf)->setEnabled(false);
        call(c.fridge, c.type, "DoorClicked");
        for (const char* n : c.open) EXPECT_TRUE(shown(n)) << n;
        for (const char* n : c.close) EXPECT_FALSE(shown(n)) << n;
        EXPECT_TRUE(boxOn(c.shelf));
        EXPECT_EQ(objectSounds("cabin"), 1);
    }
}

TEST_F(TownTrain, EachStartOfTheWallClockRingsTurnsTheHandsAndCountsFiftyPoints) {
    // The pointer stays valid for both rounds because this test doesn't reload the scene.
    auto* bell = part<Animation>("Bell");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // The same call starts and stops the clock, so each round makes two calls and adds 50
        // points once.
        call("Clock", "WallClock", "StartClock");
        EXPECT_TRUE(bell->isPlaying());
        EXPECT_EQ(audio("play", "Clock"), round);
        EXPECT_FLOAT_EQ(points("clock"), 50.0f * static_cast<float>(round));
        const float mint = turn("Mint"), hour = turn("Hour");
        // Four frames turn the hands by 4 x -5 = -20 and 4 x -2 = -8 degrees.
        frame(4);
        EXPECT_NEAR(turn("Mint") - mint, -20.0f, 1e-3f) << "-5 degrees a frame";
        EXPECT_NEAR(turn("Hour") - hour, -8.0f, 1e-3f) << "-2 degrees a frame";

        call("Clock", "WallClock", "StartClock");
        EXPECT_FALSE(bell->isPlaying());
        EXPECT_EQ(audio("stop", "Clock"), round);
        EXPECT_FLOAT_EQ(points("clock"), 50.0f * static_cast<float>(round)) << "stopping counts nothing";
        const float stopped = turn("Mint");
        frame(4);
        EXPECT_FLOAT_EQ(turn("Mint"), stopped);
    }

    // A clock with nothing wired still runs and counts, with a warning for its missing sound.
    const int errs = errors(), before = warnings();
    call("BareClock", "WallClock", "StartClock");
    frame(2);
    EXPECT_EQ(errors(), errs);
    EXPECT_GT(warnings(), before);
    // This clock adds to the same "clock" points: 100 from the two rounds above plus 50 for its
    // own start.
    EXPECT_FLOAT_EQ(points("clock"), 150.0f);
}

}  // namespace
}  // namespace towntrain
