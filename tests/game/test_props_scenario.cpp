// The house's props played headless by tests/scenarios/house_props.json: plucking and pulling from
// the window sill, the front door, the lamp's lights, the splash wiped away and back, the tipping
// bucket; plates that break on the kitchen tiles and mend at a tap, the fridge that keeps food and
// the kettle that fills a cup. Then the wide house zoomed with two fingers and panned by carrying a
// toy to the edges of the screen (tests/scenarios/wide_house_zoom.json).
#include "ShippedScenario.h"

using namespace shipped;

namespace {

class PropsScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_props"; }

    static std::string sprite(const json& o) { return field(o, "Image", "sprite"); }
    static float alpha(const json& o) { return field(o, "Image", "color")[3]; }
    static std::string parentOf(const json& o) {
        const std::string p = o["path"];
        const std::string up = p.substr(0, p.rfind('/'));
        return up.substr(up.rfind('/') + 1);
    }
    static float gravity(const json& o) { return field(o, "Rigidbody2D", "gravityScale"); }
    // Every object of that name, depth first.
    static std::vector<const json*> all(const json& objects, const std::string& name) {
        std::vector<const json*> out;
        for (const json& o : objects) {
            if (o["name"] == name) out.push_back(&o);
            if (o.contains("children"))
                for (const json* f : all(o["children"], name)) out.push_back(f);
        }
        return out;
    }
    static bool colliderOn(const json& o) {
        for (const json& c : o["components"])
            if (c["type"] == "BoxCollider2D") return c["enabled"];
        throw std::runtime_error("no collider on " + o["name"].get<std::string>());
    }
};

}  // namespace

TEST_F(PropsScenario, PluckWipeAndOpenInTheHallWayBreakMendAndStoreInThePlayRoom) {
    const json dumps = play(scenario("house_props.json"), "58",
                            "29.9,30.5,31.9,32.5,33.4,34.6,37.4,44.9,45.6,47.5,51.5,53.9,57.5");
    expectQuietRun(dumps);

    // A picked flower is a plain copy carried off to the floor; the pot stays as it was.
    const json& picked = at(dumps, 30.5);
    const auto flowers = all(picked["objects"], "flower");
    ASSERT_EQ(flowers.size(), 2u);
    const json& pot = *flowers[0];
    const json& flower = *flowers[1];
    EXPECT_EQ(parentOf(pot), "HallWay");
    EXPECT_EQ(sprite(pot), "flower_pot");
    EXPECT_EQ(pot["tag"], "special");
    EXPECT_EQ(parentOf(flower), "Items");
    EXPECT_EQ(sprite(flower), "flower");
    EXPECT_EQ(flower["tag"], "cone");
    EXPECT_LT(flower["position"][1].get<float>(), -1.5f) << "carried down to the floor";
    for (const json& c : flower["components"]) EXPECT_NE(c["type"], "pluck_flower");

    // The pulled tissue is a tissue of its own, the box keeps one for the next pull.
    const auto tissues = all(at(dumps, 31.9)["objects"], "tissue");
    ASSERT_EQ(tissues.size(), 2u);
    EXPECT_EQ(parentOf(*tissues[1]), "Items");
    EXPECT_EQ(sprite(*tissues[1]), "tissue");
    EXPECT_EQ((*tissues[1])["tag"], "Untagged");

    // The door opens onto the garden and shuts again.
    EXPECT_FALSE(shown(at(dumps, 32.5), "DoorClosed"));
    for (const char* part : {"DoorLeft", "DoorRight", "DoorInside"}) EXPECT_TRUE(shown(at(dumps, 32.5), part)) << part;
    EXPECT_TRUE(shown(at(dumps, 33.4), "DoorClosed"));
    for (const char* part : {"DoorLeft", "DoorRight", "DoorInside"}) EXPECT_FALSE(shown(at(dumps, 33.4), part)) << part;
    // Five taps on the lamp: yellow, pink, blue, off and yellow again.
    EXPECT_EQ(sprite(object(at(dumps, 33.4), "Lamp")), "lamp_off");
    EXPECT_EQ(sprite(object(at(dumps, 34.6), "Lamp")), "lamp_yellow");
    EXPECT_EQ(field(object(at(dumps, 34.6), "Lamp"), "ChangeSpritesOnClick", "tempIndex"), 1);

    // Ten wipes leave nothing to see; the eleventh switches the splash off, and 8 s later it is back.
    const json& wiped = object(at(dumps, 37.4), "Splash");
    EXPECT_LE(alpha(wiped), 0.0f);
    EXPECT_GT(alpha(wiped), -1e-6f);
    EXPECT_FALSE(colliderOn(wiped));
    EXPECT_FALSE(colliderOn(object(at(dumps, 44.9), "Splash"))) << "still resting";
    const json& back = object(at(dumps, 45.6), "Splash");
    EXPECT_FLOAT_EQ(alpha(back), 1.0f);
    EXPECT_TRUE(colliderOn(back));
    // Each dump lists the sounds played since the start.
    int wipes = 0;
    for (const json& e : at(dumps, 44.9)["audio"]["events"]) wipes += e["event"] == "play" && e["object"] == "clean_s";
    EXPECT_EQ(wipes, 10) << "one wipe sound for each of the ten wipes that took mud off";

    // The bucket tips from side to side every 3 s.
    const float facing = scaleX(at(dumps, 29.9), "Bucket");
    EXPECT_EQ(std::abs(facing), 1.0f);
    EXPECT_EQ(scaleX(at(dumps, 32.5), "Bucket"), -facing);
    EXPECT_EQ(scaleX(at(dumps, 34.6), "Bucket"), facing);

    // In the play room: the plate that fell on the kitchen tiles broke, scored, and goes to the bin.
    const json& fell = at(dumps, 51.5);
    EXPECT_EQ(fell["scene"]["name"], "play room");
    EXPECT_EQ(sprite(object(fell, "plate1")), "plate1_broken");
    EXPECT_EQ(object(fell, "plate1")["tag"], "BinItem");
    int cracks = 0;
    for (const json& e : at(dumps, 57.5)["audio"]["events"]) cracks += e["event"] == "play" && e["clip"] == "crack";
    EXPECT_EQ(cracks, 1) << "only the plate on the tiles broke";
    // Tapped, it is whole again; the other plate fell on the wooden floor and stayed whole.
    const json& later = at(dumps, 53.9);
    EXPECT_EQ(sprite(object(later, "plate1")), "plate1");
    EXPECT_EQ(sprite(object(later, "plate2")), "plate2");
    EXPECT_EQ(object(later, "plate2")["tag"], "plates");
    EXPECT_LT(object(later, "plate2")["position"][1].get<float>(), -2.5f) << "it is down on the floor";

    // The apple put into the fridge stays there, weightless; the cup held to the kettle is full.
    const json& end = at(dumps, 57.5);
    const json& apple = object(end, "Apple");
    EXPECT_TRUE(parentOf(apple) == "FridgeTop" || parentOf(apple) == "FridgeMiddle") << apple["path"];
    EXPECT_EQ(gravity(apple), 0.0f);
    EXPECT_EQ(field(apple, "Rigidbody2D", "velocity"), json::array({0.0, 0.0}));
    EXPECT_EQ(sprite(object(end, "cup1")), "cup_full");
    EXPECT_EQ(sprite(object(end, "cup2")), "cup_empty");
}

TEST_F(PropsScenario, TwoFingersZoomToBothLimitsAndACarriedToySlidesTheWideHouseToItsBounds) {
    const json dumps = play(scenario("wide_house_zoom.json"), "31", "1.05,1.15,1.25,1.65,1.75,6,10.9,20,29.5,30.5",
                            {"--scene", (fs::path(PW_TEST_FIXTURES) / "props/wide/wide house.json").string()});
    auto size = [&](double t) { return field(object(at(dumps, t), "Main Camera"), "Camera", "orthographicSize").get<float>(); };
    auto slide = [&](double t) { return object(at(dumps, t), "Container")["localPosition"][0].get<float>(); };
    // Spreading by 100 pixels zooms in by one; further spreading stops at the closest view, a wide
    // pinch at the farthest, and a spread of 300 pixels comes back to the start.
    EXPECT_FLOAT_EQ(size(1.05), 5.0f);
    EXPECT_FLOAT_EQ(size(1.15), 4.0f);
    EXPECT_FLOAT_EQ(size(1.25), 1.0f);
    EXPECT_FLOAT_EQ(size(1.65), 8.0f);
    EXPECT_FLOAT_EQ(size(1.75), 5.0f);
    // Held at the right edge the house slides left at 30 a second and stops at its bound; at the
    // left edge it slides back to the other bound and stays there when the toy is let go.
    EXPECT_NEAR(slide(6), -30.0f * (6.0f - 2.25f), 3.0f);
    EXPECT_FLOAT_EQ(slide(10.9), -250.0f);
    EXPECT_GT(slide(20), -250.0f);
    EXPECT_LT(slide(20), 250.0f);
    EXPECT_FLOAT_EQ(slide(29.5), 250.0f);
    EXPECT_FLOAT_EQ(slide(30.5), 250.0f);
    for (const json& d : dumps) EXPECT_EQ(d["faults"], 0) << d["at"];
}
