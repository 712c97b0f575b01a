// The shipped home props room played headless by tests/scenarios/home_props.json: the train that
// runs from the start until its button stops it, the wall clock and its bells, the magic box's
// jokers in turn, the fridges whose food can be taken only while they stand open, the cupboard
// doors, a baby woken in its cot, the mats laid on their own spots only and rolled up again, and
// engine and wagon pieces of the train puzzle shown in their holes and lined up on the shelf.
#include <string>
#include <vector>

#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class HomePropsScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_home_props"; }

    static float alpha(const json& d, const std::string& name) { return field(object(d, name), "Image", "color")[3]; }
    static float localX(const json& d, const std::string& name) { return object(d, name)["localPosition"][0]; }
    static float localY(const json& d, const std::string& name) { return object(d, name)["localPosition"][1]; }
    static json world(const json& d, const std::string& name) { return object(d, name)["position"]; }
    static bool running(const json& d, const std::string& type, const std::string& name) {
        return field(object(d, name), type, type == "Train" ? "IsStart" : "isStart");
    }
};

}  // namespace

TEST_F(HomePropsScenario, EveryPropOfTheRoomAnswersTheChild) {
    const json dumps = play(scenario("home_props.json"), "16",
                            "0.5,0.9,1.2,1.7,2.2,3.9,4.2,4.8,5.8,6.8,7.2,8.3,8.75,9.3,10.3,11.3,12.3,12.8,13.8,14.3,14.8,15.5,"
                            "15.9",
                            {"--scene", "home props"});
    expectQuietRoom(dumps);
    const json& start = at(dumps, 0.5);
    EXPECT_EQ(field(object(start, "HomeBtn"), "UiController", "SceneName"), "Main Menu");
    EXPECT_EQ(field(object(start, "ToTown"), "LoadNewScene", "SceneName"), "town");

    // The train runs leftwards with turning wheels from the start and starts over, until its button stops it.
    EXPECT_TRUE(running(start, "Train", "Train"));
    EXPECT_LT(localX(at(dumps, 1.2), "Train"), localX(start, "Train"));
    EXPECT_NE(turn(at(dumps, 1.2), "Wheel1"), turn(start, "Wheel1"));
    EXPECT_LT(localX(at(dumps, 11.3), "Train"), -600.0f);
    EXPECT_GT(localX(at(dumps, 12.3), "Train"), 600.0f) << "past its end it starts over at the right";
    EXPECT_FALSE(running(at(dumps, 14.3), "Train", "Train"));
    EXPECT_FLOAT_EQ(localX(at(dumps, 14.8), "Train"), localX(at(dumps, 14.3), "Train"));

    // The clock stands still until tapped; then its hands turn and its bells shake until the next tap.
    EXPECT_FALSE(running(start, "WallClock", "WallClock"));
    EXPECT_TRUE(running(at(dumps, 1.2), "WallClock", "WallClock"));
    for (const char* part : {"Mint", "Hour", "ClockBells"}) {
        SCOPED_TRACE(part);
        EXPECT_FLOAT_EQ(turn(start, part), turn(at(dumps, 0.9), part));
        EXPECT_NE(turn(at(dumps, 1.2), part), turn(at(dumps, 1.7), part));
    }
    EXPECT_FALSE(running(at(dumps, 15.5), "WallClock", "WallClock"));
    EXPECT_FLOAT_EQ(turn(at(dumps, 15.5), "Mint"), turn(at(dumps, 15.9), "Mint"));

    // The box lets Joker1 out, ignores its lid while the joker shows, closes, then lets Joker2 out.
    struct Box {
        double t;
        bool joker1, joker2, lid;
    };
    for (const Box& b : {Box{0.5, false, false, true}, Box{1.7, true, false, false}, Box{2.2, true, false, false},
                         Box{3.9, false, false, true}, Box{4.2, false, true, false}}) {
        SCOPED_TRACE(b.t);
        EXPECT_EQ(shown(at(dumps, b.t), "Joker1"), b.joker1);
        EXPECT_EQ(shown(at(dumps, b.t), "Joker2"), b.joker2);
        EXPECT_EQ(enabledOn(at(dumps, b.t), "MagicBoxLid", "Image"), b.lid);
    }

    // Each fridge's shelves and the food on them can be touched only while its doors stand open.
    struct Fridge {
        double t;
        const char* open;
        const char* closed;
        std::vector<const char*> colliders;
        bool isOpen;
    };
    const std::vector<Fridge> fridges = {
        {4.2, "FridgeLeftOpen", "FridgeLeftClosed", {"FridgeShelf1", "FridgeMilk", "FridgeShelf2", "FridgeApple"}, false},
        {4.8, "FridgeRightOpen", "FridgeRightClosed", {"FridgeShelf1", "FridgeMilk", "FridgeShelf2", "FridgeApple"}, true},
        {4.8, "FreezerLeftOpen", "FreezerLeftClosed", {"FreezerShelf", "IceLollyRed"}, false},
        {5.8, "FreezerRightOpen", "FreezerRightClosed", {"FreezerShelf", "IceLollyRed", "IceLollyGreen"}, true},
        {4.8, "MiniFridgeOpen", "MiniFridgeClosed", {"MiniShelf1", "MiniMug"}, false},
        {5.8, "MiniFridgeOpen", "MiniFridgeClosed", {"MiniShelf1", "MiniMug", "MiniShelf2", "MiniCup"}, true},
        {14.8, "FridgeLeftOpen", "FridgeLeftClosed", {"FridgeShelf1", "FridgeMilk"}, false},
    };
    for (const Fridge& f : fridges) {
        SCOPED_TRACE(testing::Message() << f.open << " at " << f.t);
        const json& d = at(dumps, f.t);
        EXPECT_EQ(shown(d, f.open), f.isOpen);
        EXPECT_EQ(shown(d, f.closed), !f.isOpen);
        for (const char* c : f.colliders) EXPECT_EQ(enabledOn(d, c, "BoxCollider2D"), f.isOpen) << c;
    }
    EXPECT_EQ(parent(at(dumps, 13.8), "FridgeApple"), "Items") << "taken out of the open fridge";

    // The cupboard's doors open one by one.
    EXPECT_FALSE(shown(at(dumps, 5.8), "CupboardLeftOpen"));
    EXPECT_TRUE(shown(at(dumps, 5.8), "CupboardRightClosed"));
    EXPECT_TRUE(shown(at(dumps, 6.8), "CupboardLeftOpen"));
    EXPECT_TRUE(shown(at(dumps, 6.8), "CupboardRightOpen"));
    EXPECT_FALSE(shown(at(dumps, 6.8), "CupboardRightClosed"));

    // The woken baby leaves its cot free; the other sleeps on.
    EXPECT_FALSE(enabledOn(at(dumps, 6.8), "Bed1", "BoxCollider2D"));
    EXPECT_FALSE(shown(at(dumps, 7.2), "SleepingHead1"));
    EXPECT_TRUE(enabledOn(at(dumps, 7.2), "Bed1", "BoxCollider2D"));
    EXPECT_TRUE(shown(at(dumps, 7.2), "SleepingHead2"));
    EXPECT_FALSE(enabledOn(at(dumps, 7.2), "Bed2", "BoxCollider2D"));

    // A rolled mat unrolls only on its own spot and lies there hidden; the green one passes over the
    // red spot untouched. A tap rolls the red one up: the spot is gone, the roll back where it lay.
    EXPECT_LT(alpha(start, "Vosti2"), 1.0f);
    EXPECT_FLOAT_EQ(alpha(at(dumps, 8.3), "Vosti2"), 1.0f);
    EXPECT_FALSE(shown(at(dumps, 8.3), "Red"));
    EXPECT_EQ(world(at(dumps, 8.3), "Red"), world(at(dumps, 8.3), "Vosti2"));
    EXPECT_TRUE(shown(at(dumps, 8.75), "Green"));
    EXPECT_LT(alpha(at(dumps, 8.75), "Vosti1"), 1.0f);
    EXPECT_FALSE(shown(at(dumps, 9.3), "Green"));
    EXPECT_FLOAT_EQ(alpha(at(dumps, 9.3), "Vosti1"), 1.0f);
    EXPECT_TRUE(shown(at(dumps, 8.75), "MatHint")) << "the first spot's arrow while it waits";
    EXPECT_FALSE(shown(at(dumps, 9.3), "MatHint")) << "gone once its mat is laid";
    EXPECT_FALSE(shown(at(dumps, 12.8), "Vosti2"));
    EXPECT_TRUE(shown(at(dumps, 12.8), "Red"));
    EXPECT_FLOAT_EQ(localX(at(dumps, 12.8), "Red"), localX(at(dumps, 8.3), "Vosti2"));

    // Puzzle pieces: the hole shows the piece's picture, the piece lines up on the shelf in its own
    // place; an engine on a wagon hole is left alone.
    struct Piece {
        double t;
        const char* piece;
        const char* hole;
        const char* sprite;
        float x;
    };
    for (const Piece& p : {Piece{10.3, "ToyTrain", "Enginr", "homeprops_engine_red", -300.0f},
                           Piece{11.3, "CenterRed", "Boggi2", "homeprops_wagon_red", -75.0f}}) {
        SCOPED_TRACE(p.piece);
        const json& d = at(dumps, p.t);
        EXPECT_EQ(sprite(d, p.hole), p.sprite);
        EXPECT_EQ(parent(d, p.piece), "Items");
        EXPECT_FLOAT_EQ(localX(d, p.piece), p.x);
        EXPECT_NEAR(localY(d, p.piece), 309.0f, 1.5f) << "resting on the shelf";
    }
    EXPECT_EQ(sprite(at(dumps, 12.3), "Boggi3"), "homeprops_slot_wagon");
    EXPECT_EQ(sprite(at(dumps, 12.3), "Boggi1"), "homeprops_slot_wagon");
}
