// The whole school played headless by tests/scenarios/school.json, from the start scene through the
// menu's school button and its loading screen: the item buttons jump between the rooms; the main
// corridor's bell and bicycle; the second corridor, the bathroom and the playground; the office with a
// cup filled at the dispenser, the music room and the classroom; both lab experiments, the volcano and
// the bowl on two columns; a whole head-soccer match to the result, play again and a restart; and rooms
// entered again as they were left. Each area's own scenario under tests/game/places/school_scene/
// checks it in depth; this one checks that they hold together in one visit.
#include "game/places/school_scene/SchoolScene.h"

using namespace shipped;

namespace {

// Where each area's part of the script starts (tests/scenarios/school.json is put together from the
// areas' own scripts, shifted by these).
constexpr double kRoomsB = 15.0, kRoomsC = 68.0, kLab = 94.0, kCourt = 132.0, kAgain = 286.0;
constexpr double kPlay = kCourt + 3.0;  // the invitation's play button

class SchoolScenario : public SchoolScene {
protected:
    const char* folderName() const override { return "pw_school"; }

    static float fill(const json& d, const std::string& name) { return field(object(d, name), "Image", "fillAmount"); }
    static std::vector<float> layers(const json& d) {
        return {fill(d, "Rainbow"), fill(d, "Blue"), fill(d, "Yellow"), fill(d, "Red")};
    }
    static bool lava(const json& d) {
        for (int i = 1; i <= 4; ++i)
            if (object(d, "Lava" + std::to_string(i))["activeSelf"]) return true;
        return false;
    }
    static std::string clock(const json& d) { return text(d, "MatchClock"); }
};

}  // namespace

TEST_F(SchoolScenario, FromTheMenuThroughEveryAreaAMatchAndBackToRoomsAsTheyWereLeft) {
    std::vector<double> times = {27, 30, 31.5, 32.5, 33.5, 34.5, 35.5, 36.5, 37.6, 41.5};
    for (double t : {31.5, 33.5, 34.5, 40.0, 43.0, 44.5, 47.5, 51.5}) times.push_back(kRoomsB + t);
    for (double t : {2.3, 4.6, 6.2, 8.5, 12.0, 15.6, 17.7}) times.push_back(kRoomsC + t);
    for (double t : {1.4, 9.4, 12.7, 13.6, 19.7, 25.5, 27.3, 30.3, 31.7, 33.8}) times.push_back(kLab + t);
    for (double t : {124.4, 124.6}) times.push_back(kPlay + t);
    for (double t : {2.5, 130.5, 131.5, 140.5, 151.0, 153.0}) times.push_back(kCourt + t);
    for (double t : {1.0, 4.0, 7.5}) times.push_back(kAgain + t);
    std::string at_;
    for (double t : times) at_ += (at_.empty() ? "" : ",") + std::to_string(t);
    const json dumps = play(scenario("school.json"), "296", at_);
    expectQuietRun(dumps);

    // In through the menu and the school's loading screen: the main corridor alone.
    EXPECT_EQ(at(dumps, 27)["scene"]["name"], "school loading");
    ASSERT_EQ(at(dumps, 30)["scene"]["name"], "school");
    EXPECT_EQ(shownArea(at(dumps, 30)), "MainCorridor");
    EXPECT_FLOAT_EQ(scaleX(at(dumps, 30), "AB"), 0.8f);
    // The item buttons: each shows its item's room and only that one.
    const std::pair<double, const char*> jumps[] = {{31.5, "Classroom"},  {32.5, "MusicRoom"},
                                                    {33.5, "PrincipalOffice"}, {34.5, "ScienceLab"},
                                                    {35.5, "SecondCorridor"},  {36.5, "MainCorridor"}};
    for (const auto& [t, room] : jumps) EXPECT_EQ(shownArea(at(dumps, t)), room) << t;
    EXPECT_EQ(field(object(at(dumps, 37.6), "MainCorridorRoom"), "main_corridor", "count"), 1) << "the bell rings";
    EXPECT_EQ(parent(at(dumps, 41.5), "Boy"), "Bicycle") << "the boy let go over the bicycle rides it";

    // The second corridor's curtains, the bathroom's fan on and off, the curtains still drawn on the way
    // back, the playground's music.
    EXPECT_EQ(shownArea(at(dumps, kRoomsB + 31.5)), "SecondCorridor");
    EXPECT_TRUE(shown(at(dumps, kRoomsB + 33.5), "SecondCurtains"));
    EXPECT_EQ(shownArea(at(dumps, kRoomsB + 34.5)), "SchoolBathroom");
    EXPECT_EQ(field(object(at(dumps, kRoomsB + 40), "SchoolBathroomRoom"), "bathroom", "fancounter"), 1);
    EXPECT_EQ(field(object(at(dumps, kRoomsB + 43), "SchoolBathroomRoom"), "bathroom", "fancounter"), 0);
    EXPECT_TRUE(shown(at(dumps, kRoomsB + 44.5), "SecondCurtains"));
    EXPECT_EQ(shownArea(at(dumps, kRoomsB + 47.5)), "SchoolPlayground");
    EXPECT_TRUE(field(object(at(dumps, kRoomsB + 47.5), "BgSound"), "AudioSource", "isPlaying"));
    EXPECT_EQ(shownArea(at(dumps, kRoomsB + 51.5)), "MainCorridor");

    // The office: a cup put under the dispenser is filled, and is still there, full, on the next visit;
    // then the music room and the classroom's computer.
    EXPECT_EQ(shownArea(at(dumps, kRoomsC + 2.3)), "PrincipalOffice");
    EXPECT_EQ(parent(at(dumps, kRoomsC + 4.6), "OfficeCup"), "dispencer_col1");
    EXPECT_TRUE(enabledOn(at(dumps, kRoomsC + 6.2), "OfficeCupWater", "Image"));
    const json& revisit = at(dumps, kRoomsC + 8.5);
    EXPECT_EQ(shownArea(revisit), "PrincipalOffice");
    EXPECT_EQ(parent(revisit, "OfficeCup"), "dispencer_col1");
    EXPECT_EQ(shownArea(at(dumps, kRoomsC + 12)), "MusicRoom");
    EXPECT_EQ(shownArea(at(dumps, kRoomsC + 15.6)), "Classroom");
    EXPECT_TRUE(shown(at(dumps, kRoomsC + 17.7), "ClassRunScreen")) << "the computer runs";

    // The lab: the flask experiment fills the pot, the colour reaction lights the burner and boils, the
    // bowl turns blue on the blue column and rainbow on the rainbow one; left mid-eruption, the volcano
    // rests and erupts again when the lab is back.
    EXPECT_EQ(shownArea(at(dumps, kLab + 1.4)), "ScienceLab");
    EXPECT_FLOAT_EQ(fill(at(dumps, kLab + 9.4), "TallFlask"), 1.0f);
    EXPECT_FLOAT_EQ(fill(at(dumps, kLab + 12.7), "Pot"), 1.0f);
    EXPECT_TRUE(enabledOn(at(dumps, kLab + 13.6), "Burner", "Button"));
    EXPECT_FLOAT_EQ(fill(at(dumps, kLab + 19.7), "Level3"), 1.0f);
    EXPECT_NEAR(object(at(dumps, kLab + 25.5), "bowl")["localPosition"][0].get<float>(), -560.0f, 0.01f);
    EXPECT_EQ(layers(at(dumps, kLab + 27.3)), std::vector<float>({0, 1, 0, 0}));
    EXPECT_EQ(layers(at(dumps, kLab + 30.3)), std::vector<float>({1, 0, 0, 0}));
    const json& away = at(dumps, kLab + 31.7);
    EXPECT_EQ(shownArea(away), "MainCorridor");
    EXPECT_EQ(field(object(away, "LabRoom"), "science_lab", "counterchange"), 0);
    EXPECT_TRUE(lava(at(dumps, kLab + 33.8)));

    // The court: the invitation, full time 124.5 s after its play button, the result of the score,
    // play again from it and a restart mid-match with one clock running, and back to the corridor.
    const json& invited = at(dumps, kCourt + 2.5);
    EXPECT_EQ(shownArea(invited), "FootballCourt");
    EXPECT_FALSE(shown(invited, "ItemBar"));
    EXPECT_FALSE(shown(invited, "Items")) << "the family stays off the pitch";
    EXPECT_FLOAT_EQ(scaleX(invited, "CourtInvite"), 0.7f);
    EXPECT_EQ(clock(at(dumps, kPlay + 124.4)), "1");
    const json& fullTime = at(dumps, kPlay + 124.6);
    EXPECT_EQ(clock(fullTime), "0");
    EXPECT_TRUE(shown(fullTime, "FullTime"));
    const int host = field(object(fullTime, "col_goal1"), "goal_script", "leftcounter");
    const int guest = field(object(fullTime, "col_goal4"), "goal_script", "right_counter");
    EXPECT_EQ(text(fullTime, "HostScore"), std::to_string(host));
    EXPECT_EQ(text(fullTime, "GuestScore"), std::to_string(guest));
    const json& result = at(dumps, kCourt + 130.5);
    EXPECT_FLOAT_EQ(scaleX(result, host == guest ? "DrawPopup" : "WinPopup"), 1.0f);
    const json& again = at(dumps, kCourt + 131.5);
    EXPECT_EQ(text(again, "HostScore"), "0");
    EXPECT_EQ(text(again, "GuestScore"), "0");
    EXPECT_EQ(clock(at(dumps, kCourt + 140.5)), "120");
    EXPECT_EQ(clock(at(dumps, kCourt + 151)), "114");
    const json& back = at(dumps, kCourt + 153);
    EXPECT_EQ(shownArea(back), "MainCorridor");
    EXPECT_TRUE(shown(back, "ItemBar"));
    EXPECT_TRUE(shown(back, "Items"));

    // Entered again after the match, the office still has its full cup, the corridor its curtains and
    // the lab its coloured bowl's pot.
    const json& office = at(dumps, kAgain + 1);
    EXPECT_EQ(shownArea(office), "PrincipalOffice");
    EXPECT_EQ(parent(office, "OfficeCup"), "dispencer_col1");
    EXPECT_TRUE(enabledOn(office, "OfficeCupWater", "Image"));
    const json& corridor = at(dumps, kAgain + 4);
    EXPECT_EQ(shownArea(corridor), "SecondCorridor");
    EXPECT_TRUE(shown(corridor, "SecondCurtains"));
    const json& lab = at(dumps, kAgain + 7.5);
    EXPECT_EQ(shownArea(lab), "ScienceLab");
    EXPECT_FLOAT_EQ(fill(lab, "Pot"), 1.0f);
}
