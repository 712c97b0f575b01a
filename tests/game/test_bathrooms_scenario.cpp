// The two shipped bathrooms played headless by tests/scenarios/bathroom1.json and bathroom2.json:
// the lock panel, the washing machine's drum and dial, the lamp, the laundry and towels that unfold
// while carried and fold when put down, the wall lights and the shower. Started straight in each
// room, so the achievement service of the start scene is not there to count the buttons.
#include <fstream>

#include "ShippedScenario.h"

using namespace shipped;

namespace {

class BathroomsScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_bathrooms"; }

    static float height(const json& d, const std::string& name) { return object(d, name)["position"][1]; }
};

}  // namespace

TEST_F(BathroomsScenario, FirstBathroomLockMachineLampAndLaundry) {
    const json dumps = play(scenario("bathroom1.json"), "14", "1,3.9,4.5,5,6,6.5,7.5,8.3,9.5,10.3,11.5,12.2,13.9",
                            {"--scene", "bathroom1"});
    expectQuietRoom(dumps);

    // Locked on the first visit until the cross is tapped; the machine stands still until tapped.
    EXPECT_TRUE(shown(at(dumps, 1), "LockPopup"));
    EXPECT_FALSE(shown(at(dumps, 3.9), "LockPopup"));
    for (const char* part : {"Drum", "Dial"}) {
        SCOPED_TRACE(part);
        EXPECT_FLOAT_EQ(turn(at(dumps, 1), part), turn(at(dumps, 3.9), part)) << "still before the first tap";
        EXPECT_NE(turn(at(dumps, 4.5), part), turn(at(dumps, 5), part)) << "turning after one tap";
        EXPECT_FLOAT_EQ(turn(at(dumps, 6), part), turn(at(dumps, 6.5), part)) << "still after the second";
    }

    EXPECT_EQ(sprite(at(dumps, 7.5), "Lamp"), "lamp_yellow");

    // Unfolded in the hand, folded again where it is put down; the others stay on the shelf.
    EXPECT_EQ(sprite(at(dumps, 8.3), "kapra2"), "laundry_shorts_open");
    const json& dropped = at(dumps, 9.5);
    EXPECT_EQ(sprite(dropped, "kapra2"), "laundry_shorts_folded");
    EXPECT_LT(height(dropped, "kapra2"), -2.5f) << "fell to the floor";
    EXPECT_EQ(sprite(dropped, "kapra1"), "laundry_shirt_folded");
    EXPECT_FLOAT_EQ(height(dropped, "kapra1"), height(at(dumps, 1), "kapra1"));

    EXPECT_EQ(sprite(at(dumps, 1), "towel"), "towel_blue_open") << "hangs on its rail";
    EXPECT_EQ(sprite(at(dumps, 10.3), "towel"), "towel_blue_open");
    EXPECT_EQ(sprite(at(dumps, 11.5), "towel"), "towel_blue_folded");
    EXPECT_LT(height(at(dumps, 11.5), "towel"), -2.5f);

    // Unlocked and left for the hall way, the room opens again without its panel, the towel still
    // folded where it was put down.
    EXPECT_EQ(pref(at(dumps, 12.2), "RoomUnlock"), 1);
    EXPECT_EQ(at(dumps, 13.9)["scene"]["name"], "hall way");
    const fs::path again = dir / "bathroom1_again.json";
    std::ofstream(again) << json{{"events", json::array()}}.dump();
    const json next = at(play(again, "1.2", "1", {"--scene", "bathroom1"}), 1);
    EXPECT_FALSE(shown(next, "LockPopup"));
    EXPECT_EQ(sprite(next, "towel"), "towel_blue_folded");
    EXPECT_LT(height(next, "towel"), -2.5f);
}

TEST_F(BathroomsScenario, SecondBathroomLightsShowerAndLaundry) {
    const json dumps = play(scenario("bathroom2.json"), "8", "0.9,1.2,1.7,2.2,2.8,4.3,5.5,6.3,7.5", {"--scene", "bathroom2"});
    expectQuietRoom(dumps);

    EXPECT_TRUE(shown(at(dumps, 0.9), "Light1"));
    EXPECT_TRUE(shown(at(dumps, 0.9), "Light2"));
    EXPECT_FALSE(shown(at(dumps, 1.2), "Light1"));
    EXPECT_TRUE(shown(at(dumps, 1.7), "Light1"));
    EXPECT_FALSE(shown(at(dumps, 2.2), "Light2"));
    EXPECT_TRUE(shown(at(dumps, 2.2), "Light1"));

    EXPECT_TRUE(field(object(at(dumps, 2.8), "ShowerWater"), "ParticleSystem", "isPlaying"));

    // This room's own dress and towel pictures.
    EXPECT_EQ(sprite(at(dumps, 0.9), "kapra1"), "laundry_dress_folded");
    EXPECT_EQ(sprite(at(dumps, 4.3), "kapra1"), "laundry_dress_open");
    EXPECT_EQ(sprite(at(dumps, 5.5), "kapra1"), "laundry_dress_folded");
    EXPECT_LT(height(at(dumps, 5.5), "kapra1"), -2.5f);
    EXPECT_EQ(sprite(at(dumps, 6.3), "towel"), "towel_orange_open");
    EXPECT_EQ(sprite(at(dumps, 7.5), "towel"), "towel_orange_folded");
    EXPECT_LT(height(at(dumps, 7.5), "towel"), -2.5f);
}
