// The shipped hall way and play room props played headless by tests/scenarios/hall_way_props.json
// and play_room_props.json: the wall lights, the fire, the mantel plants, the cuckoo clock that
// stands still until tapped, the swaying decorations, the train and the row of doors; the candy
// machine whose candies must stay in its globe, the claw machine, the air conditioner and the
// bubble bottle. Started straight in each room, so the achievement service of the start scene is
// not there to count the buttons.
#include "ShippedScenario.h"

using namespace shipped;

namespace {

class HallPlayScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_hall_play"; }

    static bool playing(const json& d, const std::string& name) { return field(object(d, name), "AudioSource", "isPlaying"); }
    static bool played(const json& d, const std::string& name) {
        for (const json& e : d["audio"]["events"])
            if (e["event"] == "play" && e["object"] == name) return true;
        return false;
    }
};

const char* const kClockParts[] = {"clock_s", "ClockPendulum", "ClockMinuteHand", "ClockHourHand"};

}  // namespace

TEST_F(HallPlayScenario, HallWayLightsFireClockDecorationsAndDoors) {
    const json dumps = play(scenario("hall_way_props.json"), "7", "0.5,0.9,1.3,1.6,2.5,2.8,3.5,3.8,4.5,4.8,5.3,6.9",
                            {"--scene", "hall way"});
    expectQuietRoom(dumps);

    // Dark, cold and still at the start, but for the decorations.
    for (const char* p : {"WallLightGlow", "DoorLightGlow", "ChimneyFire"}) EXPECT_FALSE(shown(at(dumps, 0.9), p)) << p;
    for (const char* p : kClockParts) EXPECT_FLOAT_EQ(turn(at(dumps, 0.5), p), turn(at(dumps, 0.9), p)) << p;
    EXPECT_FALSE(playing(at(dumps, 0.9), "clock_s")) << "the clock ticks only once it runs";
    EXPECT_NE(turn(at(dumps, 0.5), "HangingBell"), turn(at(dumps, 0.9), "HangingBell"));

    for (const char* p : {"WallLightGlow", "DoorLightGlow", "ChimneyFire"}) EXPECT_TRUE(shown(at(dumps, 1.3), p)) << p;
    const json& shaking = at(dumps, 1.6)["tweens"];
    for (const char* plant : {"MantelPlantLeft", "MantelPlantRight"})
        EXPECT_NE(shaking.dump().find(plant), std::string::npos) << plant << " shakes";

    // The clock runs and ticks after a tap; the decorations stop at theirs; the clock stops at the next.
    for (const char* p : kClockParts) EXPECT_NE(turn(at(dumps, 2.5), p), turn(at(dumps, 2.8), p)) << p;
    EXPECT_TRUE(playing(at(dumps, 2.8), "clock_s"));
    for (const char* p : {"HangingBell", "HangingStar"}) EXPECT_FLOAT_EQ(turn(at(dumps, 3.5), p), turn(at(dumps, 3.8), p)) << p;
    for (const char* p : kClockParts) EXPECT_FLOAT_EQ(turn(at(dumps, 4.5), p), turn(at(dumps, 4.8), p)) << p;
    EXPECT_FALSE(playing(at(dumps, 4.8), "clock_s"));
    EXPECT_FALSE(shown(at(dumps, 4.8), "ChimneyFire"));
    EXPECT_TRUE(played(at(dumps, 5.3), "ToyTrain"));

    // One door for every room of the house; the play room's leads there.
    const struct {
        const char* door;
        const char* scene;
    } doors[] = {{"ToPlayRoom", "play room"},      {"ToKitchen", "kitchen"},        {"ToLivingRoom", "living room"},
                 {"ToStudyRoom", "study room"},    {"ToBathroom1", "bathroom1"},    {"ToBathroom2", "bathroom2"},
                 {"ToKidsBedroom", "kids bedroom"}, {"ToParentsBedroom", "parents bedroom"}};
    for (const auto& d : doors) EXPECT_EQ(field(object(at(dumps, 0.9), d.door), "LoadNewScene", "SceneName"), d.scene) << d.door;
    EXPECT_EQ(at(dumps, 6.9)["scene"]["name"], "play room");
}

TEST_F(HallPlayScenario, PlayRoomCandiesStayInTheGlobeWhileTheMachinesRun) {
    const json dumps = play(scenario("play_room_props.json"), "8", "0.9,1.1,1.5,1.8,2.2,2.6,3.0,3.4,3.6,3.9,4.2,7.5",
                            {"--scene", "play room"});
    expectQuietRoom(dumps);

    // Every candy stays inside the glass, before, while and after the machine shakes them, and after
    // a finger tries to drag the globe's bottom away.
    for (const json& d : dumps) {
        for (int i = 1; i <= 7; ++i) {
            const json& p = object(d, "Candy" + std::to_string(i))["localPosition"];
            const float dx = p[0].get<float>(), dy = p[1].get<float>() - 19.0f;  // from the globe's centre
            EXPECT_LT(std::hypot(dx, dy), 36.0f) << "Candy" << i << " at " << d["at"];
        }
    }
    auto bouncy = [&](double t) { return !field(object(at(dumps, t), "Candy1"), "BoxCollider2D", "sharedMaterial").is_null(); };
    EXPECT_FALSE(bouncy(0.9));
    EXPECT_TRUE(bouncy(1.1));
    EXPECT_FALSE(bouncy(3.6));
    EXPECT_NE(turn(at(dumps, 1.5), "CandyMachine"), turn(at(dumps, 1.8), "CandyMachine"));
    EXPECT_FLOAT_EQ(turn(at(dumps, 3.6), "CandyMachine"), 0.0f);

    // The claw's arm and cable swing while the machine runs and come back straight.
    for (const char* p : {"ClawArm", "ClawCable"}) {
        EXPECT_NE(turn(at(dumps, 1.5), p), turn(at(dumps, 1.8), p)) << p;
        EXPECT_FLOAT_EQ(turn(at(dumps, 3.9), p), 0.0f) << p;
    }

    // Cold air blows with its sound while the air conditioner is on.
    EXPECT_EQ(field(object(at(dumps, 2.2), "AirConditioner"), "Image", "sprite"), "playroom_ac_on");
    EXPECT_TRUE(playing(at(dumps, 2.2), "ColdAir"));
    EXPECT_EQ(field(object(at(dumps, 4.2), "AirConditioner"), "Image", "sprite"), "playroom_ac_off");
    EXPECT_FALSE(playing(at(dumps, 4.2), "ColdAir"));
    EXPECT_TRUE(played(at(dumps, 2.2), "Bubbles"));
}
