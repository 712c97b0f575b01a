// The town played headless by tests/scenarios/town.json, from the start scene through the menu's
// town button and the town's signs: the café's oven hint and a juiced orange, a dunk at the hoop and
// the snowman's dance, sand in the beach bucket and the boy in a boat, the washroom's mud swept, a
// mat in the nursery and the wall clock, a fish in its bucket, a brush stroke, and a ball left on the
// playground that is still there after a trip to the beach.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class TownScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_town"; }

    static float achieved(const json& d, const std::string& key) {
        return d["prefs"].contains(key) ? d["prefs"][key]["value"].get<float>() : 0.0f;
    }
    static float local(const json& d, const std::string& name, int axis) {
        return object(d, name)["localPosition"][axis].get<float>();
    }
};

}  // namespace

TEST_F(TownScenario, FromTheMenuThroughEveryPlaceAndBackToTheBallOnThePlayground) {
    const json dumps = play(scenario("town.json"), "121",
                            "25,28.5,33,40.8,42.4,48.5,56.7,57.9,68.14,76.44,76.94,89.84,97.59,106.09,113.09,120.09");
    // The games without an item bar say so once; nothing else is reported.
    for (const json& d : dumps) {
        EXPECT_EQ(d["faults"], 0) << d["at"];
        for (const json& l : d["log"])
            if (l["level"] != "info") {
                EXPECT_EQ(l["text"], "DragAndDropTarvo on 'DragController' has no CurrentScroll; the item bar is never locked")
                    << d["at"];
            }
    }
    const std::pair<double, const char*> places[] = {
        {25, "town"},       {28.5, "cafe"},     {40.8, "playground"}, {56.7, "beach"},   {68.14, "washroom"},
        {76.44, "home props"}, {89.84, "fishing"}, {97.59, "drawing"}, {106.09, "playground"}, {113.09, "beach"},
        {120.09, "playground"}};
    for (const auto& [t, scene] : places) EXPECT_EQ(at(dumps, t)["scene"]["name"], scene) << t;

    // The café: the oven's food hint at the door's opening; the orange dropped in the jug is juiced
    // and hidden when the juicer stops.
    EXPECT_TRUE(shown(at(dumps, 28.5), "OvenitemIndicator"));
    const json& juiced = at(dumps, 33);
    EXPECT_EQ(sprite(juiced, "Juice"), "cafe_juice_orange");
    EXPECT_EQ(parent(juiced, "Orange"), "Jug");
    EXPECT_FALSE(object(juiced, "Orange")["activeSelf"]);

    // The playground: the ball goes into the hoop and a copy comes back below it.
    EXPECT_EQ(parent(at(dumps, 40.8), "BasketBall"), "Hoop");
    const json& back = at(dumps, 42.4);
    EXPECT_EQ(parent(back, "Ball(Clone)"), "Items");
    EXPECT_NEAR(local(back, "Ball(Clone)", 0), -247.1f, 0.01f);
    EXPECT_NEAR(local(back, "Ball(Clone)", 1), 40.5f, 0.1f);
    // Five parts build the snowman; a tap on it starts the dance, worth 50 points once.
    const json& dancing = at(dumps, 48.5);
    EXPECT_EQ(field(object(dancing, "SnowMan"), "SnowManColliderController", "count"), 5);
    EXPECT_EQ(field(object(dancing, "SnowMan"), "SnowManColliderController", "counts"), 1);
    EXPECT_FLOAT_EQ(achieved(dancing, "Snow Man"), 50.0f);

    // The beach: one spoonful raises the bucket's sand a step; the boy sits in the red boat.
    EXPECT_FLOAT_EQ(local(at(dumps, 56.7), "BucketSand", 1), -55.5f);
    EXPECT_EQ(parent(at(dumps, 57.9), "Boy"), "Boat1");

    // The washroom: swept to and fro, the mud is gone and can no longer be hit.
    const json& swept = object(at(dumps, 68.14), "Mud");
    EXPECT_LT(field(swept, "Image", "color")[3].get<float>(), 0.01f);
    bool solid = true;
    for (const json& c : swept["components"])
        if (c["type"] == "BoxCollider2D") solid = c["enabled"];
    EXPECT_FALSE(solid);

    // The toy house: the green roll laid on its spot shows the mat; the clock starts and counts.
    EXPECT_FALSE(object(at(dumps, 76.44), "Green")["activeSelf"]);
    EXPECT_FLOAT_EQ(field(object(at(dumps, 76.44), "Vosti1"), "Image", "color")[3].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(achieved(at(dumps, 76.94), "clock"), 50.0f);

    // The fishing pond: the caught fish lies in the bucket.
    bool inBucket = false;
    for (const json& c : object(at(dumps, 89.84), "Bucket")["children"]) inBucket |= c["name"] == "HookFish";
    EXPECT_TRUE(inBucket);

    // The drawing corner: the brush's stroke is one line of many points.
    const json& lines = object(at(dumps, 97.59), "Lines")["children"];
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(field(lines[0], "LineRenderer", "positions").size(), 5u);

    // The beach ball left on the grass is there again after the beach.
    const json& left = at(dumps, 106.09);
    const json& again = at(dumps, 120.09);
    EXPECT_EQ(parent(left, "BeachBall"), "Items");
    EXPECT_EQ(parent(again, "BeachBall"), "Items");
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(local(again, "BeachBall", k), local(left, "BeachBall", k), 1e-3) << k;
}
