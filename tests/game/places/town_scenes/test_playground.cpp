// The shipped playground played headless by tests/scenarios/playground_place.json: the hoop dunks the
// basketball and hands a copy back on its crate, the big slide sends the bunny down and hands it
// back at its foot, the net holds the bee for 5 s, the butterfly flies its route once per tap, and
// the snowman is built from the item bar's parts (the scarf only after the upper body) and dances.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class PlaygroundScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_playground_place"; }

    static const json* findPath(const json& objects, const std::string& path) {
        for (const json& o : objects) {
            if (o["path"] == path) return &o;
            if (o.contains("children"))
                if (const json* f = findPath(o["children"], path)) return f;
        }
        return nullptr;
    }
    // The snowman's parts and the loose parts share names, so these go by path.
    static const json& byPath(const json& d, const std::string& path) {
        const json* o = findPath(d["objects"], path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    static bool shownAt(const json& d, const std::string& path) { return byPath(d, path)["activeInHierarchy"]; }
    static std::string parentPath(const json& d, const std::string& name) {
        const std::string p = object(d, name)["path"];
        return p.substr(0, p.rfind('/'));
    }
    static float local(const json& d, const std::string& name, int axis) {
        return object(d, name)["localPosition"][axis].get<float>();
    }
};

}  // namespace

TEST_F(PlaygroundScenario, HoopSlideNetButterflyAndTheSnowmansBuildAndDance) {
    const json dumps = play(scenario("playground_place.json"), "20",
                            "1.9,3.4,4.4,5.9,6.6,7.5,9.4,11.7,14.2,16.5,18.5,19.5", {"--scene", "playground"});
    expectQuietRoom(dumps);
    const json& start = at(dumps, 1.9);
    EXPECT_EQ(field(object(start, "HomeBtn"), "UiController", "SceneName"), "Main Menu");
    EXPECT_EQ(field(object(start, "ToTown"), "LoadNewScene", "SceneName"), "town");

    // The hoop holds the ball between its board and its net, then hands a copy back on the crate,
    // where nothing moves it, and drops the one it took.
    const json& hoop = byPath(start, "Canvas/Playground/Hoop");
    ASSERT_GE(hoop["children"].size(), 3u);
    EXPECT_EQ(hoop["children"][1]["name"], "BasketBall");
    EXPECT_EQ(field(hoop, "BasketBallColliderController", "Name"), "Ball");
    EXPECT_FALSE(enabledOn(start, "BasketBall", "BoxCollider2D"));
    for (double t : {3.4, 19.5}) {
        const json& d = at(dumps, t);
        EXPECT_EQ(parentPath(d, "Ball(Clone)"), "Canvas/Playground/Items") << t;
        EXPECT_NEAR(local(d, "Ball(Clone)", 0), -247.0988f, 0.01f) << t;
        EXPECT_NEAR(local(d, "Ball(Clone)", 1), 40.54549f, 0.01f) << t;
        EXPECT_TRUE(enabledOn(d, "Ball(Clone)", "Image")) << t;
        EXPECT_TRUE(enabledOn(d, "Ball(Clone)", "BoxCollider2D")) << t;
        EXPECT_EQ(findPath(d["objects"], "Canvas/Playground/Hoop/BasketBall"), nullptr) << t;
    }

    // The bunny goes down the big slide as its child and comes back under the item parent at the foot.
    const json& sliding = at(dumps, 4.4);
    EXPECT_EQ(parentPath(sliding, "Bunny"), "Canvas/Playground/Slide");
    EXPECT_FALSE(enabledOn(sliding, "Bunny", "BoxCollider2D"));
    const json& back = at(dumps, 5.9);
    EXPECT_EQ(parentPath(back, "Bunny"), "Canvas/Playground/Items");
    EXPECT_NEAR(local(back, "Bunny", 0), -768.9f, 0.01f);
    EXPECT_NEAR(local(back, "Bunny", 1), -6.5f, 0.01f);
    EXPECT_TRUE(enabledOn(back, "Bunny", "BoxCollider2D"));

    // Carried through the net the bee is caught; 5 s later it is free where the finger left it.
    EXPECT_FALSE(shown(at(dumps, 6.6), "Bee"));
    EXPECT_TRUE(shown(at(dumps, 6.6), "NetBee"));
    const json& freed = at(dumps, 11.7);
    EXPECT_TRUE(shown(freed, "Bee"));
    EXPECT_FALSE(shown(freed, "NetBee"));
    EXPECT_NEAR(local(freed, "Bee", 0), -190.0f, 1.0f);
    EXPECT_NEAR(local(freed, "Bee", 1), 243.0f, 1.0f);

    // The butterfly flies while its animator runs, its two buttons off, and settles on its blossom.
    struct Flight {
        double t;
        bool flying;
    } const flights[] = {{6.6, false}, {7.5, true}, {11.7, true}, {14.2, false}};
    for (const Flight& f : flights) {
        const json& d = at(dumps, f.t);
        EXPECT_EQ(enabledOn(d, "Butterfly", "Animator"), f.flying) << f.t;
        EXPECT_EQ(enabledOn(d, "Butterfly", "Button"), !f.flying) << f.t;
        EXPECT_EQ(enabledOn(d, "Blossom", "Button"), !f.flying) << f.t;
    }
    EXPECT_NE(local(at(dumps, 7.5), "Butterfly", 0), 390.0f);
    EXPECT_FLOAT_EQ(local(at(dumps, 14.2), "Butterfly", 0), 390.0f);
    EXPECT_FLOAT_EQ(local(at(dumps, 14.2), "Butterfly", 1), 150.0f);

    // The scarf dropped first stays loose; five parts later both buttons work and each tap toggles
    // the dance.
    const std::string snow = "Canvas/Playground/SnowMan";
    struct Build {
        double t;
        int count, counts;
        bool buttons;
    } const builds[] = {{9.4, 0, 0, false}, {11.7, 2, 0, false}, {14.2, 5, 0, true},
                        {16.5, 5, 1, true}, {18.5, 5, 0, true},  {19.5, 5, 1, true}};
    for (const Build& b : builds) {
        const json& d = at(dumps, b.t);
        const json& base = byPath(d, snow);
        EXPECT_EQ(field(base, "SnowManColliderController", "count"), b.count) << b.t;
        EXPECT_EQ(field(base, "SnowManColliderController", "counts"), b.counts) << b.t;
        EXPECT_EQ(enabledOn(d, "SnowMan", "Button"), b.buttons) << b.t;
    }
    const json& loose = at(dumps, 9.4);
    EXPECT_TRUE(shownAt(loose, "Canvas/Playground/Items/roomal"));
    EXPECT_FALSE(shownAt(loose, snow + "/uperBody"));
    const json& built = at(dumps, 14.2);
    for (const char* part : {"uperBody", "uperBody/roomal", "uperBody/nose", "uperBody/arm1", "uperBody/arm2"})
        EXPECT_TRUE(shownAt(built, snow + "/" + part)) << part;
    for (const char* part : {"uperBody", "roomal", "nose", "arm1", "arm2"})
        EXPECT_FALSE(shownAt(built, std::string("Canvas/Playground/Items/") + part)) << part;
    EXPECT_TRUE(enabledOn(built, "uperBody", "Button"));
    EXPECT_GT(byPath(at(dumps, 16.5), snow + "/uperBody/arm1")["rotation"].get<float>(), 1.0f) << "the dance is on";
}
