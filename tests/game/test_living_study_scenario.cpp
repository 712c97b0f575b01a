// The shipped living room and study room played headless by tests/scenarios/living_room.json and
// study_room.json: what each prop does when tapped, the seed pots growing under the watering can,
// the sofa under the father and the mother, the printer's copies, the computers' start-up and the
// pen on the board. Started straight in each room, so no achievement service counts the buttons.
#include "ShippedScenario.h"

using namespace shipped;

namespace {

class LivingStudyScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_living_study"; }

    static bool playing(const json& d, const std::string& name) {
        return field(object(d, name), "ParticleSystem", "isPlaying");
    }
    static int plays(const json& d, const std::string& sound) {
        int n = 0;
        for (const json& e : d["audio"]["events"]) n += e["object"] == sound && e["event"] == "play";
        return n;
    }
};

}  // namespace

TEST_F(LivingStudyScenario, LivingRoomPropsPotsAndSofa) {
    const json dumps = play(scenario("living_room.json"), "15", "0.5,1.5,2.2,2.7,5.4,6.4,9,10,12.5,14.5",
                            {"--scene", "living room"});
    expectQuietRoom(dumps);

    const json& start = at(dumps, 0.5);
    EXPECT_EQ(sprite(start, "AC"), "livingroom_ac_off");
    EXPECT_FALSE(shown(start, "LightsGlow"));
    EXPECT_EQ(sprite(at(dumps, 1.5), "AC"), "livingroom_ac_on");
    EXPECT_TRUE(playing(at(dumps, 1.5), "ColdAir"));
    EXPECT_TRUE(playing(at(dumps, 2.2), "MusicNotes"));
    EXPECT_TRUE(shown(at(dumps, 2.7), "LightsGlow"));
    EXPECT_TRUE(playing(at(dumps, 2.7), "Sparkles"));

    // The seed carried over the second pot sows only that pot; the can grows it into a button.
    EXPECT_TRUE(field(object(at(dumps, 5.4), "seeds"), "seed_action", "s2"));
    for (const char* pot : {"plant1", "plant3", "plant4"}) {
        SCOPED_TRACE(pot);
        EXPECT_FALSE(field(object(at(dumps, 5.4), "seeds"), "seed_action", std::string("s") + pot[5]));
        EXPECT_EQ(sprite(at(dumps, 9), pot), "seed_pot_empty");
    }
    EXPECT_EQ(sprite(at(dumps, 6.4), "plant2"), "seed_pot_sprout");
    const json& grown = at(dumps, 9);
    EXPECT_EQ(sprite(grown, "plant2"), "seed_pot_flower_yellow");
    EXPECT_TRUE(enabledOn(grown, "plant2", "Button"));
    EXPECT_FALSE(enabledOn(grown, "plant2", "BoxCollider2D"));

    // Tapped, the grown pot is empty again and waits for a new seed.
    const json& emptied = at(dumps, 10);
    EXPECT_EQ(sprite(emptied, "plant2"), "seed_pot_empty");
    EXPECT_FALSE(enabledOn(emptied, "plant2", "Button"));
    EXPECT_TRUE(enabledOn(emptied, "plant2", "BoxCollider2D"));
    EXPECT_FALSE(field(object(emptied, "seeds"), "seed_action", "s2"));

    // The father rests on the sofa and leaves it as it is; the mother squashes it with a bounce.
    const json& father = at(dumps, 12.5);
    EXPECT_GT(object(father, "Man")["position"][1].get<float>(), -1.0f) << "on the sofa, not the floor";
    EXPECT_EQ(sprite(father, "Sofa"), "sofa_normal");
    EXPECT_EQ(plays(father, "bounce_s"), 0);
    const json& mother = at(dumps, 14.5);
    EXPECT_GT(object(mother, "Woman")["position"][1].get<float>(), -1.0f);
    EXPECT_EQ(sprite(mother, "Sofa"), "sofa_squished") << "while she rests on it";
    EXPECT_EQ(plays(mother, "bounce_s"), 1);
}

TEST_F(LivingStudyScenario, StudyRoomLampsPrinterScreensAndBoard) {
    const json dumps = play(scenario("study_room.json"), "10", "1.1,1.3,1.5,2.2,2.7,3.2,4.2,5.8,6.7,7.7,9.8",
                            {"--scene", "study room"});
    expectQuietRoom(dumps);

    EXPECT_TRUE(shown(at(dumps, 1.1), "LampLight1"));
    EXPECT_FALSE(shown(at(dumps, 1.1), "LampLight2"));
    EXPECT_TRUE(shown(at(dumps, 1.3), "LampLight2"));
    EXPECT_FALSE(shown(at(dumps, 1.5), "LampLight2"));

    // Three presses, three copies of the sheet in the item parent at the printer's spot.
    const json& printed = at(dumps, 2.2);
    const json spot = object(printed, "PrinterSpot")["localPosition"];
    int copies = 0;
    for (const json& c : object(printed, "ItemParent")["children"]) {
        if (c["name"] != "Sheet(Clone)") continue;
        ++copies;
        EXPECT_EQ(c["localPosition"], spot);
        EXPECT_EQ(c["localScale"], json({1.0, 1.0, 0.0}));
    }
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(sprite(printed, "Sheet"), "study_sheet") << "the original stays in the tray";

    // Starting up: its button is off, so the second tap changes nothing; then it runs until tapped.
    for (double t : {2.7, 3.2}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(shown(at(dumps, t), "Boot1"));
        EXPECT_FALSE(shown(at(dumps, t), "Running1"));
        EXPECT_FALSE(enabledOn(at(dumps, t), "Screen1", "Button"));
    }
    EXPECT_FALSE(shown(at(dumps, 4.2), "Boot1"));
    EXPECT_TRUE(shown(at(dumps, 4.2), "Running1"));
    EXPECT_TRUE(enabledOn(at(dumps, 4.2), "Screen1", "Button"));
    EXPECT_FALSE(shown(at(dumps, 7.7), "Running1"));
    EXPECT_TRUE(shown(at(dumps, 9.8), "Running2"));

    // The pen over the board opens the page and draws; carried off, the page closes and is wiped.
    const json& drawing = at(dumps, 5.8);
    EXPECT_TRUE(shown(drawing, "BoardPaper"));
    EXPECT_TRUE(shown(drawing, "BoardLine"));
    EXPECT_GT(field(object(drawing, "BoardLine"), "LineRenderer", "positionCount").get<int>(), 2);
    const json& left = at(dumps, 6.7);
    EXPECT_FALSE(shown(left, "BoardPaper"));
    EXPECT_EQ(field(object(left, "BoardLine"), "LineRenderer", "positionCount"), 0);
}
