// The shipped ice games played headless by tests/scenarios/ice_games_play.json: the hammer carried
// onto the mouse, then rubbed over the frozen wall until the first diamond shows and may be taken;
// three taps on the ice (the third blow after the break only grows the crack), the turtle freed;
// the freed diamond and the loose one dropped into the crown's sockets with their previews; the
// ice ball's jump; the girl's walk, her stop to pick ice and a tap that turns her about.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class IceGamesScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_ice_games_place"; }

    static std::string animState(const json& d, const std::string& name) {
        for (const json& a : d["animators"])
            if (a["object"] == name) return a["layers"][0]["state"];
        throw std::runtime_error("no animator on " + name);
    }
    static float alpha(const json& d, const std::string& name) { return field(object(d, name), "Image", "color")[3]; }
};

}  // namespace

TEST_F(IceGamesScenario, HammerMouseIceDiamondsBallAndGirl) {
    const json dumps = play(scenario("ice_games_play.json"), "18",
                            "1.7,7.3,9.5,9.9,11.0,13.2,13.7,14.8,15.9,16.1,17.9", {"--scene", "ice games"});
    expectQuietRoom(dumps, {"DragAndDropTarvo on 'DragController' has no CurrentScroll; the item bar is never locked",
                            "BoxCollider2D on 'Mouse' is too small for a shape (zero scale, or a size of zero or less); "
                            "it touches nothing until it grows"});
    const json& start = at(dumps, 1.7);
    EXPECT_EQ(field(object(start, "HomeBtn"), "UiController", "SceneName"), "Main Menu");
    EXPECT_EQ(field(object(start, "ToTown"), "LoadNewScene", "SceneName"), "town");

    // The hammer on the mouse: stunned, stars up, its collider off; later back to normal.
    const json mouse = object(start, "Mouse");
    EXPECT_TRUE(field(mouse, "HammerMouseController", "hammerHit"));
    EXPECT_EQ(sprite(start, "Mouse"), "icegames_mouse_hit");
    EXPECT_FALSE(enabledOn(start, "Mouse", "BoxCollider2D"));
    EXPECT_TRUE(shown(start, "Stars"));
    EXPECT_FALSE(field(object(at(dumps, 7.3), "Mouse"), "HammerMouseController", "hammerHit"));
    EXPECT_FALSE(shown(at(dumps, 7.3), "Stars"));

    // Rubbed by the hammer's tip only the first diamond shows, and only it may now be carried.
    const json& rubbed = at(dumps, 7.3);
    EXPECT_GE(alpha(rubbed, "Diamond1"), 1.0f);
    EXPECT_EQ(object(rubbed, "Diamond1")["tag"], "Untagged");
    for (const char* other : {"Diamond2", "Diamond3"}) {
        EXPECT_EQ(alpha(rubbed, other), 0.0f) << other;
        EXPECT_EQ(object(rubbed, other)["tag"], "special") << other;
    }

    // The ice: two blows break it; a third before the turtle shows grows the crack only.
    struct Blow {
        double t;
        int count;
        float crack;
        bool iceShown;
    } const blows[] = {{7.3, 0, 0.3f, true}, {9.5, 2, 1.3f, true}, {9.9, 3, 1.8f, true}, {11.0, 3, 1.8f, false}};
    for (const Blow& b : blows) {
        const json& d = at(dumps, b.t);
        EXPECT_EQ(field(object(d, "IceGame"), "HammerIceHit", "count"), b.count) << b.t;
        EXPECT_NEAR(scaleX(d, "Crack"), b.crack, 1e-5) << b.t;
        EXPECT_EQ(shown(d, "IceGame"), b.iceShown) << b.t;
        EXPECT_EQ(alpha(d, "Turtle"), b.iceShown ? 0.0f : 1.0f) << b.t;
        EXPECT_EQ(field(object(d, "Turtle"), "Button", "interactable"), !b.iceShown) << b.t;
    }

    // The crown: each socket either empty, a half-shown preview of the held piece, or filled.
    struct Sockets {
        double t;
        float a[4];
        const char* filledWith[4];
    } const sockets[] = {
        {11.0, {0, 0, 0, 0}, {nullptr, nullptr, nullptr, nullptr}},
        {13.2, {1, 0, 0, 0}, {"icegames_gem_red", nullptr, nullptr, nullptr}},
        {13.7, {1, 0.5f, 0.5f, 0.5f}, {"icegames_gem_red", "icegames_gem_yellow", "icegames_gem_yellow", "icegames_gem_yellow"}},
        {14.8, {1, 0, 1, 0}, {"icegames_gem_red", nullptr, "icegames_gem_yellow", nullptr}},
    };
    for (const Sockets& s : sockets) {
        const json& d = at(dumps, s.t);
        for (int i = 0; i < 4; ++i) {
            const std::string slot = "Slot" + std::to_string(i + 1);
            EXPECT_FLOAT_EQ(alpha(d, slot), s.a[i]) << s.t << " " << slot;
            if (s.filledWith[i]) {
                EXPECT_EQ(sprite(d, slot), s.filledWith[i]) << s.t << " " << slot;
            }
            EXPECT_EQ(enabledOn(d, slot, "BoxCollider2D"), s.a[i] != 1.0f) << s.t << " " << slot;
        }
    }
    EXPECT_FALSE(shown(at(dumps, 13.2), "Diamond1"));
    EXPECT_TRUE(shown(at(dumps, 13.7), "DiamondPiece"));
    EXPECT_FALSE(shown(at(dumps, 14.8), "DiamondPiece"));

    // The ball's force, drawn once at the tap.
    const json& tapped = at(dumps, 15.9);
    for (const char* axis : {"x", "y"}) {
        const float v = field(object(tapped, "IceBall"), "IceBallForce", axis);
        EXPECT_LE(std::abs(v), 100.0f) << axis;
    }
    EXPECT_NE(field(object(tapped, "IceBall"), "IceBallForce", "x"), 0.0f);
    EXPECT_NE(object(tapped, "IceBall")["localPosition"], object(at(dumps, 14.8), "IceBall")["localPosition"]);

    // The girl: stopped at her right bound to pick ice, facing left; walking with the ice on her
    // tool; turned about by the tap at 16 s.
    struct Girl {
        double t;
        const char* state;
        bool walking, left, iceOnTool;
        float scale;
    } const girl[] = {{9.5, "Pick", false, true, false, 1.2f}, {11.0, "Walk", true, true, true, 1.2f},
                      {15.9, "Walk", true, true, true, 1.2f}, {16.1, "Walk", true, false, true, -1.2f},
                      {17.9, "Pick", false, true, true, 1.2f}};
    for (const Girl& g : girl) {
        const json& d = at(dumps, g.t);
        const json she = object(d, "IceGirl");
        EXPECT_EQ(animState(d, "IceGirl"), g.state) << g.t;
        EXPECT_EQ(field(she, "GirlCharMove", "isStart"), g.walking) << g.t;
        EXPECT_EQ(field(she, "GirlCharMove", "left"), g.left) << g.t;
        EXPECT_EQ(field(she, "GirlCharMove", "right"), !g.left) << g.t;
        EXPECT_EQ(enabledOn(d, "ToolIce", "Image"), g.iceOnTool) << g.t;
        EXPECT_NEAR(scaleX(d, "IceGirl"), g.scale, 1e-5) << g.t;
    }
    EXPECT_NEAR(object(at(dumps, 9.5), "IceGirl")["localPosition"][0].get<float>(), -300.0f, 6.0f) << "her right bound";
}
