// The science lab of the shipped school, played headless by tests/scenarios/school_lab.json: in by
// the lab's door in the main corridor; the yellow bottle's reaction filled, boiled and put out; the
// round flask heated into the tall flask and poured into the pot; the volcano, the skeleton, the
// bowl on the blue and then the rainbow column; then out mid-eruption and mid-fall, and back in.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class LabScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_school_lab"; }

    static json lab(const json& d, const std::string& f) { return field(object(d, "LabRoom"), "science_lab", f); }
    static float fill(const json& d, const std::string& name) { return field(object(d, name), "Image", "fillAmount"); }
    static bool playing(const json& d, const std::string& name) {
        return field(object(d, name), "ParticleSystem", "isPlaying");
    }
    static bool on(const json& d, const std::string& name) { return enabledOn(d, name, "Button"); }
    static float localY(const json& d, const std::string& name) { return object(d, name)["localPosition"][1]; }
    static std::vector<bool> lava(const json& d) {
        std::vector<bool> v;
        for (int i = 1; i <= 4; ++i) v.push_back(object(d, "Lava" + std::to_string(i))["activeSelf"]);
        return v;
    }
    static std::vector<float> layers(const json& d) {
        return {fill(d, "Rainbow"), fill(d, "Blue"), fill(d, "Yellow"), fill(d, "Red")};
    }
    static std::vector<bool> knobs(const json& d) {
        return {on(d, "Knob_rainbow"), on(d, "Knob_blue"), on(d, "Knob_yellow"), on(d, "Knob_red")};
    }
};

}  // namespace

TEST_F(LabScenario, InByTheDoorThroughBothExperimentsTheToysAndTheBowlAndBackAfterAnEruption) {
    const json dumps = play(scenario("school_lab.json"), "35",
                            "1.4,9.4,12.7,13.6,15.6,17.5,19.7,20.2,22.5,23.3,25.5,27.3,28.8,30.3,31.3,31.7,32.8,33.8,34.3",
                            {"--scene", "school"});
    // The lab's props are wired completely: none of its components complains.
    for (const json& d : dumps) {
        EXPECT_EQ(d["faults"], 0) << d["at"];
        for (const json& l : d["log"]) {
            const std::string text = l["text"];
            if (l["level"] == "info") continue;
            EXPECT_EQ(text.find("science_lab"), std::string::npos) << d["at"] << ": " << text;
            EXPECT_EQ(text.find("chemical_filling"), std::string::npos) << d["at"] << ": " << text;
        }
    }
    // The corridor's lab door shows the lab alone.
    EXPECT_TRUE(shown(at(dumps, 1.4), "ScienceLab"));
    EXPECT_FALSE(shown(at(dumps, 1.4), "MainCorridor"));

    // Colour reaction: the yellow bottle tints the levels; eleven steps per level put the burner on 11 s
    // after the tap with level 1 at 0.7, the needle at -60.
    const json& ready = at(dumps, 13.6);
    const json tint = field(object(ready, "Level1"), "Image", "color");
    const float yellow[] = {1.0f, 229.0f / 255.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(tint[i].get<float>(), yellow[i], 1e-6) << i;
    EXPECT_NEAR(fill(ready, "Level1"), 0.7f, 1e-4);
    EXPECT_FLOAT_EQ(fill(ready, "Level2"), 1.0f);
    EXPECT_FLOAT_EQ(fill(ready, "Level3"), 0.0f);
    EXPECT_TRUE(on(ready, "Burner"));
    EXPECT_FALSE(on(at(dumps, 12.7), "Burner"));
    EXPECT_FLOAT_EQ(turn(ready, "GaugeNeedle"), -60.0f);
    // The burner boils level 3 with the bottles off; at the end they come back, bubbles rise, the
    // counter stays at 1, and the next tap puts everything out.
    const json& boiling = at(dumps, 15.6);
    EXPECT_TRUE(playing(boiling, "Fire"));
    EXPECT_TRUE(playing(boiling, "Gas"));
    EXPECT_FALSE(on(boiling, "yellow1"));
    EXPECT_FALSE(on(boiling, "blue1"));
    const json& boiled = at(dumps, 19.7);
    EXPECT_FLOAT_EQ(fill(boiled, "Level3"), 1.0f);
    EXPECT_NEAR(fill(boiled, "Level2"), 0.8f, 1e-4);
    EXPECT_TRUE(playing(boiled, "Bubbles1"));
    EXPECT_TRUE(on(boiled, "pink1"));
    EXPECT_EQ(lab(boiled, "burncount"), 1);
    const json& out = at(dumps, 20.2);
    EXPECT_EQ(lab(out, "burncount"), 0);
    EXPECT_FALSE(playing(out, "Fire"));
    EXPECT_FALSE(playing(out, "Bubbles1"));

    // Flask experiment: the first colour, 3.3 s and eight steps of heating leave the round flask at
    // about 0.79 and the tall one full and tappable; the pour fills the pot and empties the tall flask.
    const json& heated = at(dumps, 9.4);
    EXPECT_EQ(sprite(heated, "RoundFlask"), "school_lab_round_1");
    EXPECT_EQ(sprite(heated, "TallFlask"), "school_lab_tall_1");
    EXPECT_NEAR(fill(heated, "RoundFlask"), 0.79f, 1e-4);
    EXPECT_FLOAT_EQ(fill(heated, "TallFlask"), 1.0f);
    EXPECT_TRUE(on(heated, "TallFlask"));
    EXPECT_FALSE(on(heated, "SmallBurner"));
    EXPECT_FALSE(playing(heated, "BurnerFlame"));
    const json& poured = at(dumps, 12.7);
    EXPECT_EQ(sprite(poured, "Pot"), "school_lab_pot_1");
    EXPECT_FLOAT_EQ(fill(poured, "Pot"), 1.0f);
    EXPECT_FLOAT_EQ(fill(poured, "TallFlask"), 0.0f);
    EXPECT_FALSE(on(poured, "TallFlask"));
    EXPECT_TRUE(on(poured, "RoundFlask"));
    EXPECT_FALSE(playing(poured, "FlaskPour"));

    // The growth chart fills to the top in steps of 0.03.
    EXPECT_FLOAT_EQ(fill(at(dumps, 9.4), "ChartFill"), 1.0f);

    // Volcano: a tap during the eruption only counts; 2.7 s after the first tap it rests.
    EXPECT_EQ(lava(at(dumps, 15.6)), std::vector<bool>({true, false, false, true}));
    EXPECT_EQ(lab(at(dumps, 15.6), "counterchange"), 2);
    EXPECT_EQ(lava(at(dumps, 17.5)), std::vector<bool>({false, false, false, false}));
    EXPECT_EQ(lab(at(dumps, 17.5), "counterchange"), 0);

    // Skeleton: the parts fall onto the floor; the next tap puts them back, weightless.
    const json& fallen = at(dumps, 22.5);
    EXPECT_LT(localY(fallen, "Skeleton_arm1"), -200.0f);
    EXPECT_FLOAT_EQ(field(object(fallen, "Skeleton_body"), "Rigidbody2D", "gravityScale"), 1.5f);
    const json& standing = at(dumps, 23.3);
    EXPECT_NEAR(localY(standing, "Skeleton_arm1"), -45.0f, 5.0f);
    EXPECT_FLOAT_EQ(field(object(standing, "Skeleton_arm1"), "Rigidbody2D", "gravityScale"), 0.0f);
    EXPECT_EQ(lab(standing, "count_skeleton"), 0);

    // The bowl dropped over the blue column lands there, its knob alone comes on and pours blue; on the
    // rainbow column the rainbow knob takes over and the bowl turns rainbow alone.
    const json& onBlue = at(dumps, 25.5);
    EXPECT_EQ(object(onBlue, "bowl")["path"], "Canvas/Items/bowl");
    EXPECT_NEAR(object(onBlue, "bowl")["localPosition"][0].get<float>(), -560.0f, 0.01f);
    EXPECT_NEAR(localY(onBlue, "bowl"), 60.0f, 2.0f);
    EXPECT_EQ(knobs(onBlue), std::vector<bool>({false, true, false, false}));
    EXPECT_EQ(layers(at(dumps, 27.3)), std::vector<float>({0, 1, 0, 0}));
    const json& onRainbow = at(dumps, 28.8);
    EXPECT_NEAR(object(onRainbow, "bowl")["localPosition"][0].get<float>(), -515.0f, 0.01f);
    EXPECT_EQ(knobs(onRainbow), std::vector<bool>({true, false, false, false}));
    EXPECT_EQ(layers(at(dumps, 30.3)), std::vector<float>({1, 0, 0, 0}));

    // Left mid-eruption and mid-fall: the volcano rests and the skeleton's button is on again, so
    // back in the lab both still play.
    const json& leaving = at(dumps, 31.3);
    EXPECT_EQ(lab(leaving, "counterchange"), 1);
    EXPECT_FALSE(on(leaving, "Skeleton_body"));
    const json& away = at(dumps, 31.7);
    EXPECT_TRUE(shown(away, "MainCorridor"));
    EXPECT_FALSE(shown(away, "ScienceLab"));
    EXPECT_EQ(lab(away, "counterchange"), 0);
    EXPECT_EQ(lava(away), std::vector<bool>({false, false, false, false}));
    EXPECT_TRUE(on(away, "Skeleton_body"));
    EXPECT_TRUE(shown(at(dumps, 32.8), "ScienceLab"));
    EXPECT_EQ(lava(at(dumps, 33.8)), std::vector<bool>({true, false, false, true}));
    const json& mended = at(dumps, 34.3);
    EXPECT_EQ(lab(mended, "count_skeleton"), 0);
    EXPECT_NEAR(localY(mended, "Skeleton_arm1"), -45.0f, 5.0f);
}
