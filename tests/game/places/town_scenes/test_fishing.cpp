// The shipped fishing pond played headless by tests/scenarios/fishing_catch.json: a cast, a tap
// while the line goes out (ignored), the bite 3 s after the cast's event, the pull-out, the fish
// carried from the hook into the bucket, and a second cast whose catch is the copy left on the line.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class FishingScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_fishing_place"; }

    static std::string animState(const json& d, const std::string& name) {
        for (const json& a : d["animators"])
            if (a["object"] == name) return a["layers"][0]["state"];
        throw std::runtime_error("no animator on " + name);
    }
    // Every object of that name with its parent's name: the fish and its copy share one.
    static void collect(const json& objs, const std::string& name, const std::string& parent,
                        std::vector<std::pair<std::string, const json*>>& out) {
        for (const json& o : objs) {
            if (o["name"] == name) out.push_back({parent, &o});
            if (o.contains("children")) collect(o["children"], name, o["name"], out);
        }
    }
    static const json& fishUnder(const json& d, const std::string& parent) {
        std::vector<std::pair<std::string, const json*>> all;
        collect(d["objects"], "HookFish", "", all);
        for (auto& [p, o] : all)
            if (p == parent) return *o;
        throw std::runtime_error("no fish under " + parent + " at " + d["at"].dump());
    }
    static size_t fishCount(const json& d) {
        std::vector<std::pair<std::string, const json*>> all;
        collect(d["objects"], "HookFish", "", all);
        return all.size();
    }
    static bool on(const json& obj, const std::string& type) {
        for (const json& c : obj["components"])
            if (c["type"] == type) return c["enabled"];
        throw std::runtime_error("no " + type);
    }
};

}  // namespace

TEST_F(FishingScenario, CastBitePullAndTheFishStaysInTheBucket) {
    const json dumps = play(scenario("fishing_catch.json"), "16", "1.4,2.5,5.5,7.0,7.6,8.6,13.5,15.9", {"--scene", "fishing"});
    expectQuietRoom(dumps, {"DragAndDropTarvo on 'DragController' has no CurrentScroll; the item bar is never locked"});
    const json& start = at(dumps, 1.4);
    EXPECT_EQ(field(object(start, "HomeBtn"), "UiController", "SceneName"), "Main Menu");
    EXPECT_EQ(field(object(start, "ToTown"), "LoadNewScene", "SceneName"), "town");

    // The rod's state and drawing order through one catch: in front at rest, behind the water
    // front while the line is out; the fish on the hook shows only from the bite on.
    struct Step {
        double t;
        const char* state;
        int order;
        bool fishShown;
    } const steps[] = {{1.4, "Rest", 1, false}, {2.5, "Wait", -5, false}, {5.5, "Bite", -5, true}, {7.0, "Rest", 1, true}};
    for (const Step& s : steps) {
        const json& d = at(dumps, s.t);
        EXPECT_EQ(animState(d, "FishingRod"), s.state) << s.t;
        EXPECT_EQ(field(object(d, "FishingRod"), "Canvas", "sortingOrder"), s.order) << s.t;
        const json& fish = fishUnder(d, "Line");
        EXPECT_EQ(on(fish, "Image"), s.fishShown) << s.t;
        EXPECT_EQ(on(fish, "BoxCollider2D"), s.fishShown) << s.t;
    }
    const json& bite = at(dumps, 5.5);
    const json rod = object(bite, "FishingRod");
    const int drawn = field(rod, "FishingRodController", "tempfish");
    const json fishes = field(rod, "FishingRodController", "fishes");
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, int(fishes.size()));
    EXPECT_EQ(field(fishUnder(bite, "Line"), "Image", "sprite"), fishes[drawn]);
    const json box = field(fishUnder(bite, "Line"), "BoxCollider2D", "size");
    EXPECT_FLOAT_EQ(box[0].get<float>(), 80.0f) << "the collider takes the picture's native size";
    EXPECT_FLOAT_EQ(box[1].get<float>(), 130.0f);

    // Taken off the hook: carried under the item parent, a hidden copy waits on the line.
    const json& taken = at(dumps, 7.6);
    EXPECT_EQ(fishCount(taken), 2u);
    EXPECT_FALSE(on(fishUnder(taken, "Line"), "Image"));
    EXPECT_FALSE(on(fishUnder(taken, "Line"), "BoxCollider2D"));
    EXPECT_TRUE(on(fishUnder(taken, "Items"), "Image"));

    // In the bucket: out of the hand, collider off, lying a quarter turn clockwise at y 78.
    for (double t : {8.6, 15.9}) {
        const json& d = at(dumps, t);
        const json& fish = fishUnder(d, "Bucket");
        EXPECT_TRUE(field(object(d, "DragController"), "DragAndDropTarvo", "draggedObject").is_null()) << t;
        EXPECT_FALSE(on(fish, "BoxCollider2D")) << t;
        const float x = fish["localPosition"][0], y = fish["localPosition"][1];
        EXPECT_GE(x, -31.0f) << t;
        EXPECT_LE(x, -2.7f) << t;
        EXPECT_FLOAT_EQ(y, 78.0f) << t;
        EXPECT_FLOAT_EQ(fish["rotation"].get<float>(), -90.0f) << t;
    }

    // The second cast: the copy on the line is the new catch.
    const json& again = at(dumps, 13.5);
    EXPECT_EQ(animState(again, "FishingRod"), "Bite");
    EXPECT_TRUE(on(fishUnder(again, "Line"), "Image"));
    EXPECT_EQ(field(object(again, "FishingRod"), "FishingRodController", "fish")["name"], "Image on 'HookFish'");
    EXPECT_EQ(animState(at(dumps, 15.9), "FishingRod"), "Rest");
}
