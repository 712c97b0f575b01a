// The shipped washroom played headless: tests/scenarios/washroom.json presses its buttons (front
// door, bath tap and curtain, a basin, a toy, the cubicle, flush, paper roll, tissue box, towel,
// vacuum); tests/scenarios/washroom_cleaning.json sweeps the mud with the broom, puts a tissue in
// the bin, drops the apple into the wall cabinet and paints the picture in with the brush.
#include "game/ShippedScenario.h"

using namespace shipped;

namespace {

class WashroomScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_washroom"; }

    json run(const char* script, const char* seconds, const char* dumpAt) {
        return play(scenario(script), seconds, dumpAt, {"--scene", "washroom"});
    }
    static bool imageOn(const json& d, const std::string& name) { return enabledOn(d, name, "Image"); }
    static float alpha(const json& d, const std::string& name) { return field(object(d, name), "Image", "color")[3]; }
    static json room(const json& d, const std::string& f) { return field(object(d, "Washroom"), "WashRoom", f); }
    static std::string parentOf(const json& d, const std::string& name) {
        const std::string path = object(d, name)["path"];
        const std::string up = path.substr(0, path.rfind('/'));
        return up.substr(up.rfind('/') + 1);
    }
    static size_t childrenNamed(const json& d, const std::string& parent, const std::string& name) {
        const json& p = object(d, parent);
        size_t n = 0;
        if (p.contains("children"))
            for (const json& c : p["children"]) n += c["name"] == name;
        return n;
    }
    // The object carrying a component of that type (the brush tip is renamed after its paint).
    static const json* carrying(const json& objects, const std::string& type) {
        for (const json& o : objects) {
            for (const json& c : o["components"])
                if (c["type"] == type) return &o;
            if (o.contains("children"))
                if (const json* f = carrying(o["children"], type)) return f;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(WashroomScenario, ButtonsWorkTheBathBasinCubicleTowelAndVacuum) {
    const json dumps = run("washroom.json", "10", "0.5,2.3,2.8,3.5,4.5,5.3,6.8,7.3,8.4,9.6");
    expectQuietRoom(dumps);
    const json& start = at(dumps, 0.5);
    EXPECT_EQ(field(object(start, "HomeBtn"), "UiController", "SceneName"), "Main Menu");
    EXPECT_EQ(field(object(start, "ToTown"), "LoadNewScene", "SceneName"), "town");
    EXPECT_TRUE(shown(start, "ClosedDoor"));
    EXPECT_FALSE(shown(start, "OpenDoor"));
    EXPECT_FALSE(shown(start, "ToiletSeat"));
    EXPECT_FALSE(shown(start, "Towel"));

    // Front door open, bath tap running; behind the drawn curtain the shower is off, and it comes
    // back on with the curtain opened while the tap runs.
    const json& closed = at(dumps, 2.3);
    EXPECT_TRUE(shown(closed, "OpenDoor"));
    EXPECT_FALSE(shown(closed, "ClosedDoor"));
    EXPECT_TRUE(room(closed, "WaterFlow"));
    EXPECT_TRUE(imageOn(closed, "CurtainClose"));
    EXPECT_FALSE(shown(closed, "ShowerWater"));
    EXPECT_TRUE(field(object(closed, "TapWater2"), "AudioSource", "isPlaying"));
    EXPECT_TRUE(shown(at(dumps, 2.8), "ShowerWater"));
    EXPECT_TRUE(imageOn(at(dumps, 2.8), "CurtainOpen"));

    // The frog squeaks for a second; the cubicle opens on the toilet and its seat; the flush shows
    // its water for a second.
    EXPECT_TRUE(imageOn(at(dumps, 3.5), "Frog1"));
    EXPECT_FALSE(imageOn(at(dumps, 3.5), "Frog"));
    const json& open = at(dumps, 4.5);
    EXPECT_TRUE(imageOn(open, "Frog"));
    EXPECT_FALSE(imageOn(open, "Frog1"));
    EXPECT_TRUE(imageOn(open, "OpenDoorL"));
    EXPECT_FALSE(imageOn(open, "DoorR"));
    EXPECT_TRUE(shown(open, "ToiletSeat"));
    EXPECT_TRUE(imageOn(open, "ToiletWater"));
    EXPECT_TRUE(imageOn(open, "FlushLeverOn"));
    EXPECT_FALSE(imageOn(at(dumps, 5.3), "ToiletWater"));
    EXPECT_TRUE(imageOn(at(dumps, 5.3), "FlushLeverOff"));

    // Six pulls and six taps give five pieces of paper and five tissues; basin 1 is full.
    const json& pulled = at(dumps, 6.8);
    EXPECT_EQ(room(pulled, "Count"), 5);
    EXPECT_EQ(childrenNamed(pulled, "PaperSpot", "ToiletPaper(Clone)"), 5u);
    EXPECT_EQ(field(object(pulled, "TissueBox"), "TissueController", "count"), 5);
    EXPECT_EQ(childrenNamed(pulled, "TissueMask", "Tissue(Clone)"), 5u);
    EXPECT_NEAR(room(pulled, "_waterColor").get<float>(), 1.0f, 1e-3f);
    EXPECT_NEAR(alpha(pulled, "BasinWater"), 1.0f, 1e-3f);
    EXPECT_EQ(room(pulled, "_waterColor2"), 0.0);

    // The towel taken down, then carried onto its stand where it hangs again.
    EXPECT_TRUE(shown(at(dumps, 7.3), "Towel"));
    EXPECT_TRUE(imageOn(at(dumps, 7.3), "TowelStandEmpty"));
    EXPECT_FALSE(shown(at(dumps, 8.4), "Towel"));
    EXPECT_TRUE(imageOn(at(dumps, 8.4), "TowelStand"));
    EXPECT_FALSE(imageOn(at(dumps, 8.4), "TowelStandEmpty"));

    // The vacuum hoovers about and can't be pressed again meanwhile.
    EXPECT_FALSE(enabledOn(at(dumps, 9.6), "Vacuum", "Button"));
    EXPECT_NE(object(at(dumps, 9.6), "Vacuum")["localPosition"][0], object(start, "Vacuum")["localPosition"][0]);
}

TEST_F(WashroomScenario, BroomSweepsTheMudBinCabinetAndBrushTakeWhatTheyShould) {
    const json dumps = run("washroom_cleaning.json", "10.5", "0.5,3.8,8.0,9.0,6.3,10.2");
    expectQuietRoom(dumps);
    const json& start = at(dumps, 0.5);
    const json home = object(start, "Broom")["localPosition"];

    // Eleven strokes: the mud is gone and its collider off, the broom back where it stood; it
    // stays away for 5 s, then it is back in full.
    const json& swept = at(dumps, 3.8);
    EXPECT_LE(alpha(swept, "Mud"), 0.0f);
    EXPECT_FALSE(enabledOn(swept, "Mud", "BoxCollider2D"));
    EXPECT_NEAR(object(swept, "Broom")["localPosition"][0].get<float>(), home[0].get<float>(), 0.5f);
    EXPECT_NEAR(object(swept, "Broom")["localPosition"][1].get<float>(), home[1].get<float>(), 2.0f);
    EXPECT_EQ(field(object(swept, "Broom"), "Rigidbody2D", "gravityScale"), 0.0);
    EXPECT_FALSE(enabledOn(at(dumps, 8.0), "Mud", "BoxCollider2D"));
    EXPECT_TRUE(enabledOn(at(dumps, 9.0), "Mud", "BoxCollider2D"));
    EXPECT_EQ(alpha(at(dumps, 9.0), "Mud"), 1.0f);
    EXPECT_EQ(alpha(at(dumps, 9.0), "Mud2"), 1.0f) << "only the swept patch changed";

    // The tissue went into the bin with its puff.
    const json& binned = at(dumps, 6.3);
    EXPECT_EQ(parentOf(binned, "Tissue(Clone)"), "Bin");
    EXPECT_FALSE(object(binned, "Tissue(Clone)")["activeSelf"]);
    EXPECT_TRUE(field(object(binned, "BinPuff"), "ParticleSystem", "isPlaying"));

    // The apple fell into the cabinet's left half and stays there as its fifth child; the brush
    // bears the red paint's name and has painted the picture partly in.
    const json& end = at(dumps, 10.2);
    const json& cabinet = object(end, "Cabinet");
    ASSERT_GT(cabinet["children"].size(), 4u);
    EXPECT_EQ(cabinet["children"][4]["name"], "Apple");
    EXPECT_EQ(field(object(end, "Apple"), "Rigidbody2D", "gravityScale"), 0.0);
    const json* brush = carrying(end["objects"], "BurshTipHandler");
    ASSERT_TRUE(brush);
    EXPECT_EQ((*brush)["name"], "Red");
    EXPECT_GT(alpha(end, "CharacterImgs"), 0.2f);
    EXPECT_EQ(parentOf(end, "CharacterImgs"), "PictureFrame");
}
