// The whole house played headless by tests/scenarios/house_rooms.json, from the start scene through
// the hall way's doors: the fire and the clock, the play room's machines, the kitchen's oven hint, a
// bake, a juice glass and a slush cup, the kids' wardrobe paged and a garment worn, a seed pot grown,
// the printer, and the kitchen again, with the apple where it was left and no second hint.
#include "ShippedScenario.h"

using namespace shipped;

namespace {

class HouseRoomsScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_house_rooms"; }

    static float achieved(const json& d, const std::string& key) {
        return d["prefs"].contains(key) ? d["prefs"][key]["value"].get<float>() : 0.0f;
    }
};

}  // namespace

TEST_F(HouseRoomsScenario, EveryRoomFromTheHallWayAndBackIntoTheKitchen) {
    const json dumps = play(scenario("house_rooms.json"), "96", "32.5,38,44.9,51.5,55,67.5,78.5,86.5,93.9,95.5");
    expectQuietRun(dumps);
    const char* rooms[] = {"hall way", "play room", "kitchen", "kitchen", "kitchen", "kids bedroom", "living room",
                           "study room", "kitchen", "kitchen"};
    for (size_t i = 0; i < dumps.size(); ++i) EXPECT_EQ(dumps[i]["scene"]["name"], rooms[i]) << dumps[i]["at"];

    // The hall way: the fire burns and counts, the clock runs with its tick.
    const json& hall = at(dumps, 32.5);
    EXPECT_TRUE(shown(hall, "ChimneyFire"));
    EXPECT_FLOAT_EQ(achieved(hall, "Chimni"), 50.0f);
    EXPECT_TRUE(enabledOn(hall, "clock_s", "LoopTween"));
    EXPECT_TRUE(field(object(hall, "clock_s"), "AudioSource", "isPlaying"));

    // The play room: both machines run, the candies bounce, the claw counts.
    const json& play = at(dumps, 38);
    EXPECT_EQ(field(object(play, "PlayRoom"), "playroom", "count"), 1);
    EXPECT_EQ(field(object(play, "PlayRoom"), "playroom", "count_toy"), 1);
    EXPECT_GT(field(object(play, "Candy1"), "BoxCollider2D", "sharedMaterial")["bounciness"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(achieved(play, "Claw"), 50.0f);

    // The kitchen: the first opening shows the food hint once; the chicken bakes and comes out to eat.
    EXPECT_FALSE(shown(at(dumps, 44.9), "OvenitemIndicator"));
    const json& baked = at(dumps, 51.5);
    EXPECT_EQ(pref(baked, "IsFirstTimeClicked"), 1);
    EXPECT_EQ(object(baked, "Chicken")["tag"], "CanEat");
    EXPECT_FLOAT_EQ(object(baked, "Chicken")["localPosition"][0].get<float>(), 437.0f);
    EXPECT_EQ(sprite(baked, "Chicken"), "kitchen_chicken_baked");
    EXPECT_FLOAT_EQ(achieved(baked, "Chicken"), 50.0f);
    const json& drinks = at(dumps, 55);
    EXPECT_EQ(sprite(drinks, "JuiceGlass1"), "kitchen_glass_full");
    const json* yellow = dumpq::findObject(object(drinks, "cup1")["children"], "Yellow");
    ASSERT_TRUE(yellow);
    EXPECT_TRUE((*yellow)["activeSelf"]) << "yellow slush in the first cup";
    const json apple = object(drinks, "Apple")["position"];
    EXPECT_NE(object(drinks, "Apple")["path"].get<std::string>().find("/Items/"), std::string::npos);

    // The kids' bedroom: paged twice, and the trousers of that page are on the boy.
    const json& dressed = at(dumps, 67.5);
    EXPECT_EQ(field(object(dressed, "WardrobeList"), "ScrollSnapRect", "_currentPage"), 2);
    EXPECT_EQ(sprite(dressed, "boy_pant"), "green_boy_pant");

    // The living room's second pot has grown a flower; the study room printed a sheet.
    EXPECT_EQ(sprite(at(dumps, 78.5), "plant2"), "seed_pot_flower_yellow");
    int copies = 0;
    for (const json& c : object(at(dumps, 86.5), "ItemParent")["children"]) copies += c["name"] == "Sheet(Clone)";
    EXPECT_EQ(copies, 1);

    // Back in the kitchen: the apple lies where it was put, and the oven opens without its hint.
    const json& again = at(dumps, 93.9);
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(object(again, "Apple")["position"][k].get<float>(), apple[k].get<float>(), 1e-3);
    EXPECT_TRUE(enabledOn(at(dumps, 95.5), "oven_door_open", "Image"));
    EXPECT_FALSE(shown(at(dumps, 95.5), "OvenitemIndicator"));
    EXPECT_EQ(pref(at(dumps, 95.5), "IsFirstTimeClicked"), 1);
}
