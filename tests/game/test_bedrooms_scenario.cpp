// The two shipped bedrooms played headless by tests/scenarios/kids_bedroom.json and
// parents_bedroom.json: the props at a tap, and the wardrobe opened, paged with its arrow and a
// quick swipe, the shown garment taken out onto one of the family, and the doors closed again.
#include <string>
#include <vector>

#include "ShippedScenario.h"

using namespace shipped;

namespace {

class BedroomsScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_bedrooms"; }

    static bool playing(const json& d, const std::string& name) {
        return field(object(d, name), "ParticleSystem", "isPlaying");
    }
    static float scaleY(const json& d, const std::string& name) { return object(d, name)["localScale"][1]; }
    static int page(const json& d) { return field(object(d, "WardrobeList"), "ScrollSnapRect", "_currentPage"); }
    // Closed: the doors shown and no garment inside touchable; open: only the shown page's one.
    // The dot of the shown page is lit either way.
    // `taken` has left the wardrobe and is not the door's any more.
    static void expectWardrobe(const json& d, bool open, const std::vector<std::string>& garments, int shownPage,
                               const std::string& taken = "") {
        SCOPED_TRACE(d["at"].dump());
        EXPECT_EQ(shown(d, "WardrobeClosed"), !open);
        EXPECT_EQ(shown(d, "WardrobeOpen"), open);
        EXPECT_EQ(enabledOn(d, "WardrobeNext", "Button"), open);
        EXPECT_EQ(enabledOn(d, "WardrobeBack", "Button"), open);
        if (open) {
            EXPECT_EQ(page(d), shownPage);
        }
        for (size_t i = 0; i < garments.size(); ++i) {
            EXPECT_EQ(sprite(d, "WardrobeDot" + std::to_string(i)), int(i) == shownPage ? "wardrobe_dot_on" : "wardrobe_dot_off")
                << "dot " << i;
            if (garments[i] == taken) continue;
            EXPECT_EQ(enabledOn(d, garments[i], "BoxCollider2D"), open && int(i) == shownPage) << garments[i];
        }
    }
};

}  // namespace

TEST_F(BedroomsScenario, KidsBedroomPropsAndWardrobe) {
    const std::vector<std::string> garments = {"RedBoyPant",     "PinkBlueFrock", "GreenBoyPant",
                                               "BlueWhiteFrock", "BrownBoyPant",  "BlueGirlShorts"};
    const json dumps = play(scenario("kids_bedroom.json"), "11", "0.9,3.9,4.5,5.8,7.2,9.2,10.5", {"--scene", "kids bedroom"});
    expectQuietRoom(dumps, {"Change"});  // a top on a grown-up without a frock logs it

    const json& start = at(dumps, 0.9);
    EXPECT_FLOAT_EQ(scaleY(start, "Blind"), 0.31f) << "rolled up";
    for (const char* p : {"MusicNotes", "GuitarNotes", "ColdAir"}) EXPECT_FALSE(playing(start, p)) << p;
    EXPECT_TRUE(enabledOn(start, "HangingStar", "LoopTween"));
    EXPECT_TRUE(enabledOn(start, "HangingMoon", "LoopTween"));
    expectWardrobe(start, false, garments, 0);

    const json& props = at(dumps, 3.9);
    EXPECT_FLOAT_EQ(scaleY(props, "Blind"), 1.0f) << "down over the window";
    for (const char* p : {"MusicNotes", "GuitarNotes", "ColdAir"}) EXPECT_TRUE(playing(props, p)) << p;
    EXPECT_FALSE(enabledOn(props, "HangingStar", "LoopTween")) << "one tap stops both";
    EXPECT_FALSE(enabledOn(props, "HangingMoon", "LoopTween"));

    expectWardrobe(at(dumps, 4.5), true, garments, 0);
    expectWardrobe(at(dumps, 5.8), true, garments, 1);  // the arrow
    expectWardrobe(at(dumps, 7.2), true, garments, 2);  // the swipe

    const json& dressed = at(dumps, 9.2);
    EXPECT_EQ(sprite(dressed, "boy_pant"), "green_boy_pant");
    EXPECT_FALSE(shown(dressed, "GreenBoyPant")) << "worn, no longer lying about";
    expectWardrobe(at(dumps, 10.5), false, garments, 2, "GreenBoyPant");
}

TEST_F(BedroomsScenario, ParentsBedroomPropsAndWardrobe) {
    const std::vector<std::string> garments = {"WhiteTieShirt",   "PurpleFrock",     "GreenYellowShirt", "RedFrock",
                                               "RedBlueShirt",    "OrangeFrock",     "DoubleShirt",      "PurpleBlueFrock",
                                               "BlackWhiteShirt", "YellowPinkShirt", "GreyManTrousers",  "BlackWomanTrousers"};
    const json dumps =
        play(scenario("parents_bedroom.json"), "11", "0.9,1.7,3.9,4.5,5.8,7.2,9.2,10.5", {"--scene", "parents bedroom"});
    expectQuietRoom(dumps, {"Change"});  // a top on a grown-up without a frock logs it

    const json& start = at(dumps, 0.9);
    EXPECT_FALSE(shown(start, "DrawerOpen"));
    EXPECT_FALSE(shown(start, "LampLight2"));
    EXPECT_TRUE(enabledOn(start, "Teddy", "LoopTween"));
    EXPECT_TRUE(enabledOn(start, "ClockNeedle", "LoopTween"));
    EXPECT_FLOAT_EQ(turn(start, "FloorPlant"), 0.0f);
    expectWardrobe(start, false, garments, 0);

    EXPECT_NE(turn(at(dumps, 1.7), "FloorPlant"), 0.0f) << "shaking";
    const json& props = at(dumps, 3.9);
    EXPECT_FLOAT_EQ(turn(props, "FloorPlant"), 0.0f) << "shaken back upright";
    EXPECT_TRUE(shown(props, "DrawerOpen"));
    EXPECT_TRUE(shown(props, "LampLight2"));
    EXPECT_FALSE(shown(props, "LampLight1"));
    EXPECT_FALSE(enabledOn(props, "Teddy", "LoopTween"));
    EXPECT_FALSE(enabledOn(props, "ClockNeedle", "LoopTween"));
    EXPECT_FLOAT_EQ(turn(props, "ClockNeedle"), turn(at(dumps, 4.5), "ClockNeedle")) << "the clock stands still";

    expectWardrobe(at(dumps, 4.5), true, garments, 0);
    expectWardrobe(at(dumps, 5.8), true, garments, 1);
    expectWardrobe(at(dumps, 7.2), true, garments, 2);

    // A top carries the man's trousers, so both slots show it.
    const json& dressed = at(dumps, 9.2);
    EXPECT_EQ(sprite(dressed, "man_shirt"), "green_yellow_shirt");
    EXPECT_EQ(sprite(dressed, "man_pant"), "green_yellow_shirt");
    expectWardrobe(at(dumps, 10.5), false, garments, 2, "GreenYellowShirt");
}
