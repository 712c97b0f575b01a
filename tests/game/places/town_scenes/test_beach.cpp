// The shipped beach played headless by tests/scenarios/beach_place.json: the spoon, moved by its own
// drag and never by the drag controller, fills the bucket a step per spoonful up to its rim and
// loses the spoonful after; the family seated in the boats and on the deck chairs at each seat's
// layout, and the boy taken out of his boat again; the fish's leap with its splashes, and the
// bucket's shake with its two sounds.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class BeachScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_beach_place"; }

    static std::string parentPath(const json& d, const std::string& name) {
        const std::string p = object(d, name)["path"];
        return p.substr(0, p.rfind('/'));
    }
    static float local(const json& d, const std::string& name, int axis) {
        return object(d, name)["localPosition"][axis].get<float>();
    }
    static int plays(const json& d, const std::string& objectName, const std::string& clip) {
        int n = 0;
        for (const json& e : d["audio"]["events"])
            n += e["event"] == "play" && e["object"] == objectName && e["clip"] == clip;
        return n;
    }
};

}  // namespace

TEST_F(BeachScenario, SandIntoTheBucketFamilyOnTheSeatsFishAndBucket) {
    const json dumps = play(scenario("beach_place.json"), "17.5",
                            "1.9,2.45,3.2,8.55,9.6,10.7,11.6,12.6,13.7,14.58,14.95,16.2,16.65,17.4", {"--scene", "beach"});
    expectQuietRoom(dumps);
    const json& start = at(dumps, 1.9);
    EXPECT_EQ(field(object(start, "HomeBtn"), "UiController", "SceneName"), "Main Menu");
    EXPECT_EQ(field(object(start, "ToTown"), "LoadNewScene", "SceneName"), "town");

    // Scooped at the heap, poured into the bucket: four spoonfuls raise the sand to the rim, the
    // fifth comes out of the bucket empty with no pouring sound.
    struct Fill {
        double t;
        float sandY;
        bool spoonFull;
    } const fills[] = {{1.9, -60.5f, false}, {2.45, -60.5f, true}, {3.2, -55.5f, false}, {8.55, -40.5f, false}};
    for (const Fill& f : fills) {
        const json& d = at(dumps, f.t);
        EXPECT_FLOAT_EQ(local(d, "BucketSand", 1), f.sandY) << f.t;
        EXPECT_EQ(enabledOn(d, "SpoonSand", "Image"), f.spoonFull) << f.t;
    }
    const json& scooping = at(dumps, 2.45);
    EXPECT_NEAR(local(scooping, "Spoon", 0), -500.0f, 1.0f) << "the spoon follows the finger to the heap";
    EXPECT_TRUE(field(object(scooping, "DragController"), "DragAndDropTarvo", "draggedObject").is_null());
    EXPECT_EQ(plays(at(dumps, 8.55), "Spoon", "beach_sand_scoop"), 5);
    EXPECT_EQ(plays(at(dumps, 8.55), "Spoon", "beach_sand_pour"), 4);

    // Each seat places its sailor or sunbather by its own layout; a boat is taken while it holds one.
    struct Seat {
        double t;
        const char* who;
        const char* parent;
        float x, y, scale;
    } const seats[] = {
        {9.6, "Boy", "Canvas/Beach/Boat1", 40, 28, 0.75f},
        {10.7, "Girl", "Canvas/Beach/Items/Beach_Chair1", 0, -6, 0.75f},
        {11.6, "Man", "Canvas/Beach/Boat2", -40, 40, 0.62f},
        {13.7, "Woman", "Canvas/Beach/Items/Beach_Chair2", 0, -4, 0.6f},
    };
    for (const Seat& s : seats) {
        const json& d = at(dumps, s.t);
        EXPECT_EQ(parentPath(d, s.who), s.parent) << s.who;
        EXPECT_NEAR(local(d, s.who, 0), s.x, 1.5f) << s.who;
        EXPECT_NEAR(local(d, s.who, 1), s.y, 1.5f) << s.who;
        EXPECT_FLOAT_EQ(scaleX(d, s.who), s.scale) << s.who;
    }
    EXPECT_FALSE(enabledOn(at(dumps, 9.6), "Boat1", "BoxCollider2D"));
    // Lifted out of the stern the boy is not taken back on board: he stands on the sand, the boat free.
    const json& ashore = at(dumps, 12.6);
    EXPECT_EQ(parentPath(ashore, "Boy"), "Canvas/Beach/Items");
    EXPECT_FLOAT_EQ(scaleX(ashore, "Boy"), 1.0f);
    EXPECT_TRUE(enabledOn(ashore, "Boat1", "BoxCollider2D"));
    EXPECT_EQ(parentPath(at(dumps, 17.4), "Man"), "Canvas/Beach/Boat2") << "the man stays in his boat";

    // The ripples tapped: the fish leaves the water with a splash, flies and falls back in.
    const json& leaving = at(dumps, 14.58);
    EXPECT_FALSE(enabledOn(leaving, "SeaFish", "Image"));
    EXPECT_TRUE(enabledOn(leaving, "JumpingFish", "Image"));
    EXPECT_TRUE(enabledOn(leaving, "SplashOut", "Image"));
    EXPECT_EQ(sprite(leaving, "SplashOut"), "beach_splash_0");
    const json& flying = at(dumps, 14.95);
    EXPECT_GT(local(flying, "JumpingFish", 1), 100.0f);
    EXPECT_FALSE(enabledOn(flying, "SplashOut", "Image"));
    const json& back = at(dumps, 16.2);
    EXPECT_TRUE(enabledOn(back, "SeaFish", "Image"));
    EXPECT_FALSE(enabledOn(back, "JumpingFish", "Image"));
    EXPECT_FALSE(enabledOn(back, "SplashIn", "Image"));
    EXPECT_EQ(sprite(back, "SplashIn"), "beach_splash_2") << "the last splash frame stays";
    EXPECT_EQ(plays(back, "JumpingFish", "beach_splash"), 4) << "two splashes on arrival, two for the tap";

    // The bucket tapped: it shakes with its two sand sounds and comes to rest.
    EXPECT_NE(turn(at(dumps, 16.65), "Bucket"), 0.0f);
    const json& end = at(dumps, 17.4);
    EXPECT_FLOAT_EQ(turn(end, "Bucket"), 0.0f);
    EXPECT_EQ(plays(end, "Bucket", "beach_sand_scoop"), 1);
    EXPECT_EQ(plays(end, "Bucket", "beach_sand_pour"), 1);
}
