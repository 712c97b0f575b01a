// The shipped town kitchen played headless by tests/scenarios/town_kitchen.json: the cupboard
// doors, the changing carpets, pots and picture, the toys and the car, the sink filling and
// draining, the milk machine, one slice at a time from the bread, and food from the counter and
// the fridge eaten and drunk by the family.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class TownKitchenScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_town_kitchen"; }

    static float alpha(const json& d, const std::string& name) { return field(object(d, name), "Image", "color")[3]; }
    static float x(const json& d, const std::string& name) { return object(d, name)["localPosition"][0]; }
    static float y(const json& d, const std::string& name) { return object(d, name)["localPosition"][1]; }
    static size_t children(const json& d, const std::string& name) {
        const json& o = object(d, name);
        return o.contains("children") ? o["children"].size() : 0;
    }
    static bool present(const json& d, const std::string& name) { return dumpq::findObject(d["objects"], name); }
    static bool logged(const json& d, const std::string& text) {
        for (const json& l : d["log"])
            if (l["text"] == text) return true;
        return false;
    }
};

}  // namespace

TEST_F(TownKitchenScenario, PropsChangeAndTheFamilyEatsWhatTheKitchenMakes) {
    const json dumps = play(scenario("town_kitchen.json"), "12.5", "0.5,4.0,6.0,8.5,9.0,9.2,10.2,12.0",
                            {"--scene", "town kitchen"});
    expectQuietRoom(dumps);
    const json& start = at(dumps, 0.5);
    EXPECT_EQ(field(object(start, "HomeBtn"), "UiController", "SceneName"), "Main Menu");
    EXPECT_EQ(field(object(start, "ToTown"), "LoadNewScene", "SceneName"), "town");
    // Shut fridge: its food can't be picked up.
    EXPECT_TRUE(shown(start, "DoorClose"));
    EXPECT_FALSE(shown(start, "DoorOpen"));
    EXPECT_FALSE(enabledOn(start, "FridgeApple", "BoxCollider2D"));
    const float carX = x(start, "Car");

    // Every tapped prop shows its next look; the first tap on each shows the first one, so each
    // starts on another look and changes at once. A carpet takes the size of its look.
    const json& busy = at(dumps, 4.0);
    struct Look {
        const char* prop;
        const char* before;
        const char* after;
    };
    const Look looks[] = {
        {"Carpet", "town_kitchen_carpet_c", "town_kitchen_carpet_b"},  // tapped twice
        {"Carpet2", "town_kitchen_carpet_b", "town_kitchen_carpet_a"},
        {"Flower", "town_kitchen_plant_c", "town_kitchen_plant_a"},
        {"Flower2", "town_kitchen_plant_b", "town_kitchen_plant_a"},
        {"Pic", "town_kitchen_pic_c", "town_kitchen_pic_a"},
    };
    for (const Look& l : looks) {
        EXPECT_EQ(sprite(start, l.prop), l.before) << l.prop;
        EXPECT_EQ(sprite(busy, l.prop), l.after) << l.prop;
    }
    EXPECT_EQ(field(object(busy, "Carpet"), "RectTransform", "sizeDelta"), json::array({200.0, 66.0}));
    for (const char* door : {"Left", "Right"}) {
        EXPECT_FALSE(shown(start, std::string(door) + "Open")) << door;
        EXPECT_TRUE(shown(busy, std::string(door) + "Open")) << door;
        EXPECT_FALSE(shown(busy, std::string(door) + "Close")) << door;
    }

    // The horse rocks and the chick hops; the car drives with its wheels turning and can't be
    // tapped again until it stops, back where it started.
    EXPECT_NE(turn(busy, "Horse"), turn(at(dumps, 6.0), "Horse"));
    EXPECT_NE(y(busy, "Toy"), y(at(dumps, 6.0), "Toy"));
    EXPECT_GT(x(busy, "Car"), carX + 50);
    EXPECT_FALSE(enabledOn(busy, "Car", "Button"));
    EXPECT_NE(turn(busy, "Tyre1"), turn(start, "Tyre1"));
    const json& later = at(dumps, 8.5);
    EXPECT_NEAR(x(later, "Car"), carX, 1.0);
    EXPECT_TRUE(enabledOn(later, "Car", "Button"));
    EXPECT_EQ(turn(later, "Tyre1"), turn(at(dumps, 9.0), "Tyre1"));

    // The open tap runs with its sound and fills the sink; closed, the sink drains empty.
    EXPECT_TRUE(enabledOn(busy, "WaterFromTap", "Image"));
    EXPECT_EQ(busy["audio"]["playing"][0]["clip"], "tap_water");
    EXPECT_GT(alpha(busy, "SinkWater"), 0.4f);
    EXPECT_LT(alpha(busy, "SinkWater"), 1.0f);
    EXPECT_GE(alpha(at(dumps, 6.0), "SinkWater"), 1.0f);
    EXPECT_FALSE(enabledOn(later, "WaterFromTap", "Image"));
    EXPECT_LE(alpha(later, "SinkWater"), 0.0f);
    EXPECT_LE(alpha(later, "Bubbles"), 0.0f);

    // The milk runs for 2.5 s with the machine's button off; the cup is full at once and stays so.
    EXPECT_TRUE(enabledOn(busy, "Falling", "Image"));
    EXPECT_TRUE(enabledOn(busy, "Falling_Colliding", "Image"));
    EXPECT_FALSE(enabledOn(busy, "MilkMachine", "Button"));
    EXPECT_EQ(sprite(busy, "Cup"), "town_kitchen_milk_cup_full");
    const json& poured = at(dumps, 6.0);
    EXPECT_FALSE(enabledOn(poured, "Falling", "Image"));
    EXPECT_TRUE(enabledOn(poured, "MilkMachine", "Button"));
    EXPECT_EQ(sprite(poured, "Cup"), "town_kitchen_milk_cup_full");

    // Two taps on the bread make one slice; the boy eats it, and the spot makes a new one. The
    // girl drinks the milk.
    EXPECT_EQ(children(busy, "BreadPosition"), 1u);
    EXPECT_TRUE(logged(busy, "Finish First Slice Than Make Other "));
    EXPECT_EQ(children(poured, "BreadPosition"), 0u);
    EXPECT_FALSE(present(poured, "BreadSlice(Clone)"));
    EXPECT_EQ(children(later, "BreadPosition"), 1u);
    EXPECT_EQ(sprite(later, "Cup"), "town_kitchen_milk_cup_empty");

    // Opened, the fridge's food can be taken: the man eats the apple. Shut again, the food left
    // inside can't be touched and has no gravity.
    const json& open = at(dumps, 9.2);
    EXPECT_TRUE(shown(open, "DoorOpen"));
    EXPECT_TRUE(enabledOn(open, "FridgeCupcake", "BoxCollider2D"));
    const json& shut = at(dumps, 10.2);
    EXPECT_TRUE(shown(shut, "DoorClose"));
    EXPECT_FALSE(enabledOn(shut, "FridgeCupcake", "BoxCollider2D"));
    EXPECT_EQ(field(object(shut, "FridgeCupcake"), "Rigidbody2D", "gravityScale"), 0.0);
    EXPECT_FALSE(present(at(dumps, 12.0), "FridgeApple"));
}
