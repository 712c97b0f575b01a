// The shipped school entered as a child does, by tests/scenarios/school_main.json: the menu's school
// button and the loading screen lead into the main corridor; the item buttons jump between the rooms;
// the bell, the balloon and the bicycle play; a door and the football button lead on.
#include "game/places/school_scene/SchoolScene.h"

using namespace shipped;

namespace {

class SchoolMainScenario : public SchoolScene {
protected:
    const char* folderName() const override { return "pw_school_main"; }

    static float local(const json& d, const std::string& name, int axis) {
        return object(d, name)["localPosition"][axis].get<float>();
    }
};

}  // namespace

TEST_F(SchoolMainScenario, FromTheMenuIntoTheCorridorThenItemJumpsToysTheBicycleADoorAndTheCourt) {
    const json dumps = play(scenario("school_main.json"), "46",
                            "27,30,31.5,32.5,33.5,34.5,35.5,36.5,37.6,39.6,41.5,43.5,44.5,45.5");
    for (const json& d : dumps) EXPECT_EQ(d["faults"], 0) << d["at"];

    EXPECT_EQ(at(dumps, 27)["scene"]["name"], "school loading");
    const json& in = at(dumps, 30);
    ASSERT_EQ(in["scene"]["name"], "school");
    EXPECT_EQ(shownArea(in), "MainCorridor");
    EXPECT_TRUE(shown(in, "ItemBar"));
    EXPECT_TRUE(shown(in, "CharacterBar"));
    // The corridor shows its first wall of nine; the menu's achievement button kept from the start is shrunk.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(shown(in, "CorridorWall" + std::to_string(i)), i == 0) << i;
    EXPECT_FLOAT_EQ(scaleX(in, "AB"), 0.8f);

    // Each item button shows its item's room and only that one.
    const std::pair<double, const char*> jumps[] = {{31.5, "Classroom"},  {32.5, "MusicRoom"},
                                                    {33.5, "PrincipalOffice"}, {34.5, "ScienceLab"},
                                                    {35.5, "SecondCorridor"},  {36.5, "MainCorridor"}};
    for (const auto& [t, room] : jumps) EXPECT_EQ(shownArea(at(dumps, t)), room) << t;

    // The bell rings on the first tap and stops on the second.
    const json& ringing = object(at(dumps, 37.6), "MainCorridorRoom");
    EXPECT_EQ(field(ringing, "main_corridor", "count"), 1);
    EXPECT_TRUE(field(object(at(dumps, 37.6), "Bell"), "SpriteAnimation", "isPlaying"));
    EXPECT_EQ(field(object(at(dumps, 39.6), "MainCorridorRoom"), "main_corridor", "count"), 0);
    EXPECT_FALSE(field(object(at(dumps, 39.6), "Bell"), "SpriteAnimation", "isPlaying"));

    // The balloon is up out of sight a second after its tap and back in its place 5 s after it.
    EXPECT_NEAR(object(at(dumps, 39.6), "Balloon")["position"][1].get<float>(), 10.0f, 1e-3f);
    EXPECT_NEAR(local(at(dumps, 43.5), "Balloon", 0), 0.0f, 1e-3f);
    EXPECT_NEAR(local(at(dumps, 43.5), "Balloon", 1), 0.0f, 1e-3f);

    // The boy let go over the bicycle drops onto it and stays there, held still.
    for (double t : {41.5, 43.5}) {
        const json& d = at(dumps, t);
        EXPECT_EQ(parent(d, "Boy"), "Bicycle") << t;
        EXPECT_FLOAT_EQ(field(object(d, "Boy"), "Rigidbody2D", "gravityScale").get<float>(), 0.0f) << t;
    }
    EXPECT_NEAR(local(at(dumps, 41.5), "Boy", 1), local(at(dumps, 43.5), "Boy", 1), 1e-3f);

    // The office door opens the office; the football button there hides it with the item bar and the
    // character bar, shows the court and keeps the office to come back to.
    EXPECT_EQ(shownArea(at(dumps, 44.5)), "PrincipalOffice");
    const json& court = at(dumps, 45.5);
    EXPECT_EQ(shownArea(court), "FootballCourt");
    EXPECT_FALSE(shown(court, "ItemBar"));
    EXPECT_FALSE(shown(court, "CharacterBar"));
    EXPECT_EQ(field(object(court, "FootballBtn"), "soccer_match", "savescene")["name"], "'PrincipalOffice'");
}
