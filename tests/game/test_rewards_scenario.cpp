// The shipped game's stars, gift box and achievements, played headless from build index 0 by
// tests/scenarios/house_rewards.json: six stars over two rooms and a room visited twice fill the
// kept star bar, the gift box hands out one of the hall way's three wrapped toys, the plant's tap
// reaches the achievements panel; then the app starts again on the same data folder and the toy
// is simply there.
#include <functional>

#include "ShippedScenario.h"

using namespace shipped;

namespace {

struct Toy {
    const char* key;   // lock key prefix in the store
    const char* name;  // the toy in the hall way's item bar; "<name>Present" wraps it
};
const Toy kToys[] = {{"balloon", "Balloon"}, {"pinwheel", "Pinwheel"}, {"butterfly", "Butterfly"}};

class RewardsScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_rewards"; }
    static int filledSlots(const json& dump) {
        int n = 0;
        for (int i = 1; i <= 6; ++i) n += scaleX(dump, "StarSlot" + std::to_string(i)) > 0.99f ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(RewardsScenario, SixStarsOpenTheGiftTheToyStaysUnlockedAndThePanelShowsThePlantsProgress) {
    const json dumps = play(scenario("house_rewards.json"), "64",
                            "21,29,31.6,45.6,47.5,50.3,51.2,53,58.8,62.5,63.5");
    expectQuietRun(dumps);

    // The overlay is kept from the start scene: hidden on the menu, shown small in the rooms;
    // the panel has parked itself after registering the definitions.
    for (const char* part : {"star_bar", "HeartBg", "AB"}) EXPECT_EQ(scaleX(at(dumps, 21), part), 0.0f) << part;
    const json& hall = at(dumps, 29);
    EXPECT_EQ(hall["scene"]["name"], "hall way");
    EXPECT_FLOAT_EQ(scaleX(hall, "star_bar"), 0.6f);
    EXPECT_FLOAT_EQ(scaleX(hall, "HeartBg"), 0.6f);
    EXPECT_FLOAT_EQ(scaleX(hall, "AB"), 0.8f);
    EXPECT_EQ(scaleX(hall, "GiftBox"), 0.0f);
    EXPECT_FALSE(shown(hall, "AchievementPanel"));
    EXPECT_EQ(field(object(hall, "AchievementPanel"), "AchievementManager", "achivementKeys"),
              json::array({"Animate the Plant", "Animate Fish", "BronzeFree", "Chimni", "Train", "Claw", "Bubble Bottle",
                           "Chicken", "AC", "Music", "Television", "Car", "Skeleton", "Lights", "Shower", "Guitar",
                           "Piggy Bank", "Plants Shaking", "Snow Man", "clock"}));

    // Two hall way stars, two play room stars and the flying star on its flight; back in the hall
    // way its stars are out again.
    EXPECT_EQ(filledSlots(at(dumps, 31.6)), 1) << "the second is still popping up";
    EXPECT_EQ(at(dumps, 45.6)["scene"]["name"], "play room");
    EXPECT_EQ(filledSlots(at(dumps, 45.6)), 4) << "the flying star's slot is popping up";
    const json& back = at(dumps, 47.5);
    EXPECT_EQ(back["scene"]["name"], "hall way");
    EXPECT_EQ(filledSlots(back), 5);
    for (const char* star : {"StarA", "StarB"}) EXPECT_FLOAT_EQ(scaleX(back, star), 1.3f) << star;

    // The sixth star fills the bar and brings the gift box out.
    const json& full = at(dumps, 50.3);
    EXPECT_EQ(filledSlots(full), 6);
    EXPECT_FLOAT_EQ(scaleX(full, "GiftBox"), 0.8f);
    EXPECT_EQ(field(object(full, "StarA"), "star_gotopos", "counter"), -1);

    // Opened: the bar empties at once, one toy's lock is stored, the cycle goes on.
    const json& opened = at(dumps, 51.2);
    EXPECT_EQ(filledSlots(opened), 0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(scaleX(opened, "StarSlot" + std::to_string(i)), 0.0f);
    EXPECT_EQ(pref(opened, "CycleComplete"), 0);
    const Toy* won = nullptr;
    for (const Toy& t : kToys)
        if (pref(opened, std::string(t.key) + "_save") == 1) {
            EXPECT_EQ(won, nullptr) << "only one toy per opening";
            won = &t;
        }
    ASSERT_NE(won, nullptr);
    const std::string toy = won->name;

    // The prize rises out of the box and shows once its little present has opened.
    const json& prize = at(dumps, 53);
    for (const Toy& t : kToys) EXPECT_EQ(shown(prize, std::string(t.name) + "PrizeToy"), &t == won) << t.name;
    EXPECT_FLOAT_EQ(object(prize, toy + "Prize")["localPosition"][1].get<float>(), 250.0f);

    // When the box has gone the hall way's items are checked again: the won toy's present opens in
    // the item bar, the other two stay wrapped. The plant's tap meanwhile shows a progress notice.
    const json& after = at(dumps, 58.8);
    EXPECT_EQ(scaleX(after, "GiftBox"), 0.0f);
    for (const Toy& t : kToys) {
        EXPECT_EQ(shown(after, t.name), &t == won) << t.name;
        EXPECT_EQ(shown(after, std::string(t.name) + "Present"), &t != won) << t.name;
    }
    EXPECT_EQ(pref(after, std::string(won->key) + "_gift"), 1);
    EXPECT_TRUE(shown(after, "ProgressNotice"));
    EXPECT_EQ(text(after, "ProgressName"), "Animate the Plant");
    EXPECT_EQ(text(after, "ProgressAlready"), "0");
    EXPECT_EQ(text(after, "ProgressAdding"), "+50");

    // The panel slides in, built afresh: every definition in order with its progress.
    const json& panel = at(dumps, 62.5);
    const json& p = object(panel, "AchievementPanel");
    EXPECT_TRUE(p["activeSelf"]);
    EXPECT_FLOAT_EQ(p["localPosition"][1].get<float>(), 0.0f);
    struct Row {
        const char *name, *progress, *target;
        float fill;
    } rows[] = {{"Green Friend", "50", "150", 1.0f / 3.0f}, {"Fish Friend", "0", "150", 0.0f}, {"Windy Day", "0", "21", 0.0f}};
    // The rows scroll inside the list: one row per definition.
    const json& list = object(panel, "AchievementContent")["children"];
    ASSERT_EQ(list.size(), 20u);
    for (size_t i = 0; i < 3; ++i) {
        const json& r = list[i]["children"];
        auto part = [&](const char* n) -> const json& { return *dumpq::findObject(r, n); };
        EXPECT_TRUE(list[i]["activeSelf"]);
        EXPECT_EQ(field(part("RowName"), "Text", "text"), rows[i].name);
        EXPECT_EQ(field(part("RowProgress"), "Text", "text"), rows[i].progress) << rows[i].name;
        EXPECT_EQ(field(part("RowTarget"), "Text", "text"), rows[i].target) << rows[i].name;
        EXPECT_NEAR(field(part("RowBarFill"), "Image", "fillAmount").get<float>(), rows[i].fill, 1e-5) << rows[i].name;
        EXPECT_EQ(field(part("RowIcon"), "Image", "sprite"), "trophy_todo") << rows[i].name;
    }
    // Closed again: parked off screen and hidden.
    const json& closed = object(at(dumps, 63.5), "AchievementPanel");
    EXPECT_FALSE(closed["activeSelf"]);
    EXPECT_FLOAT_EQ(closed["localPosition"][1].get<float>(), 3600.0f);

    // The app starts again on the same data folder and goes into the hall way: the won toy is in
    // the item bar without any present to open, the others are still wrapped, and the bar is empty.
    const fs::path again = dir / "again.json";
    std::ofstream(again) << R"({"events": [{"t": 22.0, "tap": {"object": "HouseBtn"}},
                                          {"t": 28.0, "tap": {"object": "Loading"}}]})";
    const json restart = play(again, "30", "29,29.9");
    expectQuietRun(restart);
    const json& room = at(restart, 29.9);
    EXPECT_EQ(room["scene"]["name"], "hall way");
    EXPECT_EQ(filledSlots(room), 0);
    for (const Toy& t : kToys) {
        EXPECT_EQ(shown(room, t.name), &t == won) << t.name;
        EXPECT_EQ(shown(room, std::string(t.name) + "Present"), &t != won) << t.name;
    }
    for (const json& d : restart)
        for (const json& e : d["audio"]["events"])
            EXPECT_NE(e["object"], toy + "PresentSparkle") << "the present was opened in the first run";
}

// The character bar in the shipped hall way, played by tests/scenarios/hall_way_bar.json.
TEST_F(RewardsScenario, ACopyFromTheBarIsDressedAndMakesAFaceWhileItsIconStaysAsItWas) {
    const json dumps = play(scenario("hall_way_bar.json"), "9", "4.5,8.9",
                            {"--scene", "hall way"});
    auto byPath = [](const json& dump, const std::string& path) -> const json* {
        std::function<const json*(const json&)> walk = [&](const json& objects) -> const json* {
            for (const json& o : objects) {
                if (o["path"] == path) return &o;
                if (o.contains("children"))
                    if (const json* f = walk(o["children"])) return f;
            }
            return nullptr;
        };
        return walk(dump["objects"]);
    };
    const std::string copy = "Canvas/HallWay/Items/girl1", icon = "Canvas/CharacterBar/GirlsPanel/GirlsIcons/girl1";
    auto sprite = [&](const json& dump, const std::string& path) {
        const json* o = byPath(dump, path);
        if (!o) throw std::runtime_error("no " + path + " at " + dump["at"].dump());
        return field(*o, "Image", "sprite");
    };
    const json& placed = at(dumps, 4.5);
    ASSERT_TRUE(byPath(placed, copy)) << "the copy was carried into the room";
    ASSERT_TRUE(byPath(placed, icon)) << "the icon stays in its panel";
    EXPECT_EQ(sprite(placed, copy + "/girl_frock"), sprite(placed, icon + "/girl_frock"));

    const json& end = at(dumps, 8.9);
    EXPECT_EQ(end["faults"], 0);
    EXPECT_EQ(sprite(end, copy + "/girl_frock"), "pink_blue_frog") << "the frock from the item bar went on the copy";
    EXPECT_EQ(sprite(end, icon + "/girl_frock"), "blue_white_frog") << "the icon keeps its own frock";
    EXPECT_EQ(sprite(end, copy + "/girl_face/girl_expression"), "face_happy");
    EXPECT_TRUE((*byPath(end, copy + "/girl_face/girl_expression"))["activeInHierarchy"]);
    EXPECT_EQ(sprite(end, icon + "/girl_face/girl_expression"), "face_poker") << "the icon's face is left alone";
    int happy = 0;
    for (const json& e : end["audio"]["events"]) happy += e["event"] == "play" && e["object"] == "happy_s" && e["clip"] == "happy";
    EXPECT_EQ(happy, 1);
    EXPECT_EQ(byPath(end, copy + "/girl_exp_bar") ? (*byPath(end, copy + "/girl_exp_bar"))["localScale"][0].get<float>() : -1.0f, 0.0f)
        << "choosing the face closed the copy's expression bar";
}
