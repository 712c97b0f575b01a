// The shipped cafe played headless by tests/scenarios/cafe_place.json: the family seated at the
// tables, the oven's hint at every opening while the key reads 0 and never once it is raised, two
// fruits juiced in the jug and the juices following each other, the coffee machine's pour filling
// the cup under it, and the front door swinging with its button off.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class CafeScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_cafe_place"; }

    static std::string parentPath(const json& d, const std::string& name) {
        const std::string p = object(d, name)["path"];
        return p.substr(0, p.rfind('/'));
    }
    static std::string animState(const json& d, const std::string& name) {
        for (const json& a : d["animators"])
            if (a["object"] == name) return a["layers"][0]["state"];
        throw std::runtime_error("no animator on " + name);
    }
};

}  // namespace

TEST_F(CafeScenario, OvenHintJuicerCoffeeAndDoor) {
    const json dumps =
        play(scenario("cafe_place.json"), "13.5", "0.5,1.2,2.2,3.2,4.9,6.0,7.0,8.5,9.5,10.2,11.3,13.2", {"--scene", "cafe"});
    expectQuietRoom(dumps);
    const json& start = at(dumps, 0.5);
    EXPECT_EQ(field(object(start, "HomeBtn"), "UiController", "SceneName"), "Main Menu");
    EXPECT_EQ(field(object(start, "ToTown"), "LoadNewScene", "SceneName"), "town");
    EXPECT_EQ(pref(start, "IsFirstTimeClicked"), 0);
    EXPECT_TRUE(start["prefs"].contains("IsFirstTimeClicked")) << "the cafe stores the key when it is missing";

    // Each of the family sits on its own chair.
    const std::pair<const char*, const char*> seats[] = {{"Man", "Chair1"}, {"Woman", "Chair2"}, {"Boy", "Chair3"}, {"Girl", "Chair4"}};
    for (const auto& [who, chair] : seats) {
        const json character = object(at(dumps, 3.2), who);
        EXPECT_TRUE(field(character, "QuillbyCharacters", "isSitting")) << who;
        EXPECT_EQ(field(character, "QuillbyCharacters", "TempChair")["name"], std::string("'") + chair + "'") << who;
    }

    // The oven: open (light off, hint), shut (hint gone), open again (hint again, nothing stored);
    // with the key raised, an opening shows no hint.
    struct Oven {
        double t;
        bool open, hint;
        int key;
    } const oven[] = {{0.5, false, false, 0}, {1.2, true, true, 0}, {2.2, false, false, 0}, {3.2, true, true, 0}, {13.2, true, false, 1}};
    for (const Oven& o : oven) {
        const json& d = at(dumps, o.t);
        EXPECT_EQ(enabledOn(d, "OvenDooropen", "Image"), o.open) << o.t;
        EXPECT_EQ(enabledOn(d, "OvenDoorClose", "Image"), !o.open) << o.t;
        EXPECT_EQ(shown(d, "OvenitemIndicator"), o.hint) << o.t;
        EXPECT_EQ(enabledOn(d, "OvenLight", "Image"), o.t < 1) << o.t;
        EXPECT_EQ(pref(d, "IsFirstTimeClicked"), o.key) << o.t;
    }

    // Both fruits sit in the jug until the juicer's first stop hides them; the stops show the
    // juices in turn.
    for (const char* fruit : {"Orange", "Strawberry"}) {
        const json& in = at(dumps, 4.9);
        EXPECT_EQ(parentPath(in, fruit), "Canvas/Cafe/Jug") << fruit;
        EXPECT_FLOAT_EQ(object(in, fruit)["localPosition"][0].get<float>(), -7.0f) << fruit;
        EXPECT_FLOAT_EQ(object(in, fruit)["localPosition"][1].get<float>(), -14.0f) << fruit;
        EXPECT_TRUE(shown(at(dumps, 6.0), fruit)) << fruit;
        EXPECT_FALSE(shown(at(dumps, 7.0), fruit)) << fruit;
    }
    EXPECT_EQ(animState(at(dumps, 6.0), "Juicer"), "Running");
    EXPECT_TRUE(field(object(at(dumps, 6.0), "Juicer"), "AudioSource", "isPlaying"));
    EXPECT_EQ(animState(at(dumps, 7.0), "Juicer"), "Stopped");
    EXPECT_FALSE(field(object(at(dumps, 7.0), "Juicer"), "AudioSource", "isPlaying"));
    EXPECT_EQ(sprite(at(dumps, 4.9), "Juice"), "cafe_juice_empty");
    EXPECT_EQ(sprite(at(dumps, 7.0), "Juice"), "cafe_juice_orange");
    EXPECT_EQ(sprite(at(dumps, 8.5), "Juice"), "cafe_juice_red");
    EXPECT_TRUE(shown(at(dumps, 8.5), "Jug")) << "the jug has no body, so the stop leaves it";

    // The pour: stream on, lever turned and the button off (the second press is lost); a second
    // later the cup under the machine is full.
    const json& pour = at(dumps, 9.5);
    EXPECT_TRUE(enabledOn(pour, "CoffeeLayer", "Image"));
    EXPECT_FALSE(enabledOn(pour, "CoffeeMachine", "Button"));
    EXPECT_NEAR(turn(pour, "CoffeeLever"), 30.0f, 1e-3);
    EXPECT_EQ(sprite(pour, "CoffeeCup"), "kitchen_mug_empty");
    const json& poured = at(dumps, 10.2);
    EXPECT_FALSE(enabledOn(poured, "CoffeeLayer", "Image"));
    EXPECT_TRUE(enabledOn(poured, "CoffeeMachine", "Button"));
    EXPECT_NEAR(turn(poured, "CoffeeLever"), 0.0f, 1e-3);
    EXPECT_EQ(sprite(poured, "CoffeeCup"), "kitchen_mug_full");

    // The front door swings open with its button off, and is shut and pressable again later.
    const json& door = at(dumps, 11.3);
    EXPECT_TRUE(shown(door, "DoorLeft"));
    EXPECT_TRUE(shown(door, "DoorRight"));
    EXPECT_FALSE(shown(door, "DoorClosed"));
    EXPECT_FALSE(enabledOn(door, "DoorClosed", "Button"));
    const json& shut = at(dumps, 13.2);
    EXPECT_FALSE(shown(shut, "DoorLeft"));
    EXPECT_TRUE(shown(shut, "DoorClosed"));
    EXPECT_TRUE(enabledOn(shut, "DoorClosed", "Button"));
}
