// The shipped school's second corridor, bathroom and playground, played by tests/scenarios/school_rooms_b.json
// from the menu: the corridor's curtains and lamps, the bathroom's fan, cabinet, tap and lamp on and off, the
// ways back, and the playground's music, banner, a carried gym mat and its item bar.
#include "game/places/school_scene/SchoolScene.h"

using namespace shipped;

namespace {

class SchoolRoomsB : public SchoolScene {
protected:
    const char* folderName() const override { return "pw_school_rooms_b"; }

    static float barX(const json& d) {
        return field(object(d, "SchoolBarContent"), "RectTransform", "anchoredPosition")[0].get<float>();
    }
    static bool banner(const json& d) { return d["serviceState"]["banner"]["visible"]; }
    // Banner requests made between two times, as the dump's service calls tell them.
    static int bannerShows(const json& d, double from, double to) {
        int n = 0;
        for (const json& c : d["services"]["calls"])
            if (c["op"] == "banner.Show" && c["time"].get<double>() > from && c["time"].get<double>() <= to) ++n;
        return n;
    }
    static bool playing(const json& d, const std::string& name, const std::string& type) {
        return field(object(d, name), type, "isPlaying");
    }
    static int bath(const json& d, const std::string& f) {
        return field(object(d, "SchoolBathroomRoom"), "bathroom", f).get<int>();
    }
};

}  // namespace

TEST_F(SchoolRoomsB, SecondCorridorAndBathroomToysThenThePlaygroundsMusicBannerMatAndBar) {
    const json dumps = play(scenario("school_rooms_b.json"), "52",
                            "31.5,33.5,34.5,40,40.25,43,43.25,44.5,46,47.5,48.3,49,50.5,51.5");
    expectQuietRun(dumps);

    // The main corridor's door leads in; the bar is put past the unlocked plant; the banner shows. The bar's
    // scroll view eases the content back to rest, so half a second after each entry what is left of the
    // offset is in proportion to it: checked against the playground's -707 below.
    const json& in = at(dumps, 31.5);
    EXPECT_EQ(shownArea(in), "SecondCorridor");
    EXPECT_LT(barX(in), 0.0f);
    EXPECT_TRUE(banner(in));
    // The window draws its curtains; the dark lamp lights, a lit one goes out, the third is left alone.
    const struct { const char* what; bool before, after; } corridor[] = {
        {"SecondCurtains", false, true}, {"SecondLamp1Light", true, false},
        {"SecondLamp2Light", false, true}, {"SecondLamp3Light", true, true}};
    for (const auto& c : corridor) {
        EXPECT_EQ(shown(in, c.what), c.before) << c.what;
        EXPECT_EQ(shown(at(dumps, 33.5), c.what), c.after) << c.what;
    }

    // The bathroom door; once the room-change interstitial is gone, every toy is switched on, then off.
    EXPECT_EQ(shownArea(at(dumps, 34.5)), "SchoolBathroom");
    EXPECT_TRUE(banner(at(dumps, 34.5)));
    const json& on = at(dumps, 40);
    EXPECT_EQ(bath(on, "fancounter"), 1);
    EXPECT_EQ(bath(on, "count"), 1);
    EXPECT_NE(turn(on, "BathFanBlades"), turn(at(dumps, 40.25), "BathFanBlades")) << "the fan turns";
    EXPECT_TRUE(playing(on, "fan_s", "AudioSource"));
    EXPECT_TRUE(playing(on, "BathTap1Water", "ParticleSystem"));
    EXPECT_TRUE(playing(on, "BathTap1Water", "AudioSource"));
    EXPECT_FALSE(shown(on, "BathLampLight"));
    const json& off = at(dumps, 43);
    EXPECT_EQ(bath(off, "fancounter"), 0);
    EXPECT_EQ(bath(off, "count"), 0);
    EXPECT_EQ(turn(off, "BathFanBlades"), turn(at(dumps, 43.25), "BathFanBlades")) << "the fan stands still";
    EXPECT_FALSE(playing(off, "fan_s", "AudioSource"));
    EXPECT_FALSE(playing(off, "BathTap1Water", "ParticleSystem"));
    EXPECT_TRUE(shown(off, "BathLampLight"));
    for (const char* door : {"BathCabinetDoor1", "BathCabinetDoor2"}) {
        EXPECT_FLOAT_EQ(scaleX(on, door), 0.1f) << door;
        EXPECT_FLOAT_EQ(object(on, door)["localScale"][1].get<float>(), 0.1f) << door;
        EXPECT_FLOAT_EQ(scaleX(off, door), 1.0f) << door;
    }

    // Back in the second corridor its curtains and lamps are as they were left, the bar shifted again.
    const json& again = at(dumps, 44.5);
    EXPECT_EQ(shownArea(again), "SecondCorridor");
    EXPECT_NEAR(barX(again), barX(in), 1e-4f) << "the same offset at every entry";
    for (const auto& c : corridor) EXPECT_EQ(shown(again, c.what), c.after) << c.what;

    // The main corridor hides the banner; with the music stopped there, the playground door starts it again
    // and shows the banner; its bar stays at the start while the ball is locked.
    const json& main = at(dumps, 46);
    EXPECT_EQ(shownArea(main), "MainCorridor");
    EXPECT_FALSE(banner(main));
    EXPECT_FALSE(playing(main, "BgSound", "AudioSource"));
    const json& yard = at(dumps, 47.5);
    EXPECT_EQ(shownArea(yard), "SchoolPlayground");
    EXPECT_TRUE(playing(yard, "BgSound", "AudioSource"));
    EXPECT_TRUE(banner(yard));
    EXPECT_FLOAT_EQ(barX(yard), 0.0f);
    EXPECT_NE(field(object(yard, "SchoolPlaygroundRoom"), "playground", "instance")["name"].get<std::string>().find(
                  "SchoolPlaygroundRoom"),
              std::string::npos);

    // A mat opens out while carried and rolls up when put down.
    EXPECT_EQ(sprite(at(dumps, 48.3), "pink"), "school_playground_mat_pink_open");
    EXPECT_EQ(sprite(at(dumps, 49), "pink"), "school_playground_mat_pink_roll");

    // With the ball unlocked, its item button re-enters the playground with the bar past the ball.
    EXPECT_EQ(shownArea(at(dumps, 50.5)), "SchoolPlayground");
    EXPECT_NEAR(barX(at(dumps, 50.5)) / barX(in), 707.0f / 469.0f, 0.01f);
    EXPECT_EQ(shownArea(at(dumps, 51.5)), "MainCorridor");

    // The banner asked for: three times a corridor entry, once at the bathroom's and the playground's first
    // start besides their entries (the bathroom's once, the playground's twice), and twice when the ball's
    // button re-enters the playground already shown.
    const json& last = at(dumps, 51.5);
    EXPECT_EQ(bannerShows(last, 31, 31.5), 3);
    EXPECT_EQ(bannerShows(last, 34, 34.5), 2);
    EXPECT_EQ(bannerShows(last, 44, 44.5), 3);
    EXPECT_EQ(bannerShows(last, 46.5, 47.5), 3);
    EXPECT_EQ(bannerShows(last, 50, 50.5), 2);
}
