// The shipped drawing place played headless by tests/scenarios/drawing_place.json: a line painted
// with the brush at the easel, the tabs between the easel and the pen board, the pen dotting the
// board's cells while it is held, and the toy gun pushing away the balls that land on it, those
// on it at the start and one taken from the item bar.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class DrawingScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_drawing_place"; }

    static float x(const json& d, const std::string& name) { return object(d, name)["position"][0]; }
    static float y(const json& d, const std::string& name) { return object(d, name)["position"][1]; }
    static const json& children(const json& d, const std::string& name) {
        static const json none = json::array();
        const json& o = object(d, name);
        return o.contains("children") ? o["children"] : none;
    }
    static int stamps(const json& d) {
        int n = 0;
        for (const json& c : children(d, "PenBoard"))
            if (c["name"].get<std::string>().rfind("PenDot", 0) == 0) ++n;
        return n;
    }
};

}  // namespace

TEST_F(DrawingScenario, BrushPaintsPenDotsAndGunPushesBalls) {
    const json dumps = play(scenario("drawing_place.json"), "10.5", "1.9,2.6,3.4,3.9,4.4,5.0,5.9,9.4,10.0",
                            {"--scene", "drawing"});
    expectQuietRoom(dumps);
    const json& start = at(dumps, 1.9);
    EXPECT_EQ(field(object(start, "HomeBtn"), "UiController", "SceneName"), "Main Menu");
    EXPECT_EQ(field(object(start, "ToTown"), "LoadNewScene", "SceneName"), "town");

    // The easel is on show and nothing is painted yet.
    EXPECT_TRUE(shown(start, "EaselPlace"));
    EXPECT_FALSE(shown(start, "BoardPlace"));
    EXPECT_TRUE(children(start, "Lines").empty());
    const float brushX = x(start, "Brush"), brushY = y(start, "Brush");
    const float tipX = x(start, "BrushPoint"), tipY = y(start, "BrushPoint");

    // The brush follows the finger, paints one pink line from its tip and goes back when it lifts;
    // the tap after it paints nothing.
    EXPECT_GT(std::hypot(x(at(dumps, 2.6), "Brush") - brushX, y(at(dumps, 2.6), "Brush") - brushY), 1.0f);
    for (double t : {3.4, 3.9}) {
        const json& d = at(dumps, t);
        EXPECT_NEAR(x(d, "Brush"), brushX, 1e-3) << t;
        EXPECT_NEAR(y(d, "Brush"), brushY, 1e-3) << t;
        ASSERT_EQ(children(d, "Lines").size(), 1u) << t;
    }
    const json line = field(children(at(dumps, 3.4), "Lines")[0], "LineRenderer", "positions");
    ASSERT_GT(line.size(), 10u);
    EXPECT_NEAR(line.front()[0].get<float>(), tipX, 0.1);
    EXPECT_NEAR(line.front()[1].get<float>(), tipY, 0.1);
    // The drag went (-2.75, 1.52) world units from the brush.
    EXPECT_NEAR(line.back()[0].get<float>(), tipX - 2.75f, 0.15);
    EXPECT_NEAR(line.back()[1].get<float>(), tipY + 1.52f, 0.15);
    const json pink = field(children(at(dumps, 3.4), "Lines")[0], "LineRenderer", "material")["color"];
    EXPECT_NEAR(pink[0].get<float>(), 1.0, 1e-3);
    EXPECT_NEAR(pink[1].get<float>(), 0.561, 1e-3);
    EXPECT_NEAR(pink[2].get<float>(), 0.694, 1e-3);

    // The board's tab hides the easel and its lines.
    const json& board = at(dumps, 4.4);
    EXPECT_FALSE(shown(board, "EaselPlace"));
    EXPECT_FALSE(shown(board, "Lines"));
    EXPECT_TRUE(shown(board, "BoardPlace"));
    EXPECT_EQ(stamps(board), 0);

    // The held pen dots the cells it is dragged over and locks the item bar; let go, it stops.
    const json& held = at(dumps, 5.0);
    EXPECT_TRUE(field(object(held, "Pen"), "Drag2", "chking").get<bool>());
    EXPECT_FALSE(field(object(held, "ItemBar"), "ScrollRect", "horizontal").get<bool>());
    EXPECT_GT(stamps(held), 0);
    for (const json& c : children(held, "PenBoard"))
        if (c["name"].get<std::string>().rfind("PenDot", 0) == 0) {
            EXPECT_FLOAT_EQ(c["localScale"][0].get<float>(), 0.02f);
        }
    const json& dropped = at(dumps, 5.9);
    EXPECT_FALSE(field(object(dropped, "Pen"), "Drag2", "chking").get<bool>());
    EXPECT_TRUE(field(object(dropped, "ItemBar"), "ScrollRect", "horizontal").get<bool>());
    EXPECT_GT(stamps(dropped), stamps(held));
    EXPECT_EQ(stamps(at(dumps, 9.4)), stamps(dropped));

    // Every ball that landed on the gun, the bar's one too, was pushed off it to the left.
    const float gunLeft = x(start, "Gun") - 120.0f / 72.0f;
    for (const char* ball : {"Ball1", "Ball2", "Ball3"}) {
        EXPECT_GT(x(start, ball), gunLeft + 1.0f) << ball;
        EXPECT_LT(x(at(dumps, 9.4), ball), gunLeft) << ball;
    }
    EXPECT_LT(x(at(dumps, 9.4), "Ball5"), gunLeft) << "let go at x 6, above the gun";
    EXPECT_NE(object(at(dumps, 9.4), "Ball5")["path"].get<std::string>().find("/Items/"), std::string::npos);

    // Back at the easel the line is still there.
    const json& back = at(dumps, 10.0);
    EXPECT_TRUE(shown(back, "EaselPlace"));
    EXPECT_FALSE(shown(back, "BoardPlace"));
    EXPECT_TRUE(shown(back, "Lines"));
    EXPECT_EQ(children(back, "Lines").size(), 1u);
}
