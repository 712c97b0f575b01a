// Cups and glasses full or drunk, and the coffee machine that fills the cup it saw last.
#include <cmath>
#include <vector>

#include "KitchenRoom.h"
#include "places/home_town/CoffeeCups_WaterGlass.h"
#include "platform/ui/RectTransform.h"

namespace kitchenroom {
namespace {

class Cups : public KitchenRoom {
protected:
    static void change(const std::string& cup, int index) {
        call(cup, "CoffeeCups_WaterGlass", "ChangeSprite", index);
    }
    static float leverTurn() { return obj("Lever")->transform()->localRotationZ(); }
};

TEST_F(Cups, ChangeSpriteShowsLayersOrPicturesAndAlwaysTakesTheNativeSize) {
    struct Case {
        const char* cup;
        std::vector<int> calls;
        const char* sprite;
        std::vector<bool> layers;  // coffeeLayer1..n shown afterwards
    };
    const std::vector<Case> cases = {
        {"Cup", {1}, "cup_full", {}},
        {"Cup", {1, 2}, "cup_empty", {}},
        {"Cup", {0}, "cup_empty", {}},
        {"Cup", {1, 3}, "cup_full", {}},
        {"LayeredCup", {1}, "cup_empty", {true, true, true}},
        // Drunk: only layers wider than 0.5 go; the 0.4 layer stays.
        {"LayeredCup", {1, 2}, "cup_empty", {true, false, false}},
        {"LayeredCup", {1, 0}, "cup_empty", {true, true, true}},
        // No third layer: the full picture shows under the two layers, and drinking keeps it.
        {"TwoLayerCup", {1}, "cup_full", {true, true}},
        {"TwoLayerCup", {1, 2}, "cup_full", {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cup << " after " << c.calls.size() << " calls, last " << c.calls.back());
        fresh();
        for (int index : c.calls) {
            obj(c.cup)->GetComponent<RectTransform>()->setSizeDelta({7, 7});
            change(c.cup, index);
            EXPECT_EQ(obj(c.cup)->GetComponent<RectTransform>()->sizeDelta(), image(c.cup)->sprite->size);
        }
        EXPECT_EQ(spriteOf(c.cup), c.sprite);
        for (size_t i = 0; i < c.layers.size(); ++i)
            EXPECT_EQ(imageOn(std::string(c.cup) + "Layer" + std::to_string(i + 1)), c.layers[i]) << "layer " << i + 1;
    }
}

TEST_F(Cups, APourShowsTheStreamForASecondWithTheLeverTurnedAndFillsNothingWithoutACup) {
    tap("CoffeeMachine");
    const double pressed = now();
    EXPECT_TRUE(imageOn("Stream"));
    EXPECT_FALSE(buttonOn("CoffeeMachine"));
    EXPECT_FLOAT_EQ(leverTurn(), 30.0f);
    tap("CoffeeMachine");  // the button is off during the pour
    EXPECT_FLOAT_EQ(leverTurn(), 30.0f);

    runUntil(pressed + 0.9);
    EXPECT_TRUE(imageOn("Stream"));
    runUntil(pressed + 1.05);
    EXPECT_FALSE(imageOn("Stream"));
    EXPECT_TRUE(buttonOn("CoffeeMachine"));
    EXPECT_FLOAT_EQ(leverTurn(), 0.0f);
    for (const char* cup : {"Cup", "LayeredCup", "TwoLayerCup"}) EXPECT_EQ(spriteOf(cup), "cup_empty") << cup;
}

TEST_F(Cups, TheMachineFillsTheLastCupThatTouchedItWhereverItLiesNow) {
    // Carried through the trigger, then taken away again: remembered, not re-parented.
    const Vec2 lane{-1.0f, 0.0f};  // clear of both machines and the oven
    EXPECT_TRUE(std::isnan(carry("Cup", "CoffeeMachine"))) << "the machine does not take a cup out of the hand";
    moveTo(lane);
    release();
    runFor(1);
    EXPECT_EQ(parentOf("Cup"), "Items");
    tap("CoffeeMachine");
    runFor(1.1);
    EXPECT_EQ(spriteOf("Cup"), "cup_full");

    // Another cup at the machine takes its place; the first is no longer filled.
    change("Cup", 2);
    carry("LayeredCup", "CoffeeMachine");
    moveTo({3.0f, 0.0f});
    release();
    tap("CoffeeMachine");
    runFor(1.1);
    EXPECT_EQ(spriteOf("Cup"), "cup_empty");
    EXPECT_TRUE(imageOn("LayeredCupLayer3"));

    // A cup thrown away meanwhile is simply not filled.
    Destroy(obj("LayeredCup"));
    frame();
    const int errors = Log::count(LogLevel::Error);
    tap("CoffeeMachine");
    runFor(1.1);
    EXPECT_EQ(Log::count(LogLevel::Error), errors);
    EXPECT_TRUE(buttonOn("CoffeeMachine"));
    EXPECT_EQ(spriteOf("Cup"), "cup_empty");
}

TEST_F(Cups, ACupBumpingASolidMachineIsTakenUnderItBehindItsOtherParts) {
    // Lying solid (not carried), moved against the solid machine: a collision, not a trigger.
    obj("Bread")->transform()->setPosition(obj("SolidMachine")->transform()->position());
    frame(2);
    EXPECT_EQ(parentOf("Bread"), "Kitchen") << "only cups are taken";

    // Picked up and let go, so that it lies solid under the item parent.
    press(at("Cup"));
    moveTo({at("Cup").x + 0.2f, at("Cup").y});
    release();
    ASSERT_EQ(parentOf("Cup"), "Items");
    const Vec3 machine = obj("SolidMachine")->transform()->position();
    obj("Cup")->transform()->setPosition({machine.x + 0.5f, machine.y, 0});
    frame(2);
    EXPECT_EQ(parentOf("Cup"), "SolidMachine");
    EXPECT_EQ(obj("Cup")->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(obj("SolidStream")->transform()->GetSiblingIndex(), 1);

    tap("SolidMachine");
    runFor(1.1);
    EXPECT_EQ(spriteOf("Cup"), "cup_full");
}

}  // namespace
}  // namespace kitchenroom
