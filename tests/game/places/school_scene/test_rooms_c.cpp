// The shipped school's principal's office, music room and classroom, played headless by
// tests/scenarios/school_rooms_c.json: entered through the corridors' doors, their toys tapped, a
// cup dragged under the water dispenser and filled, then the rooms visited again by the item buttons,
// with what the toys were left doing still there.
#include "game/places/school_scene/SchoolScene.h"

using namespace shipped;

namespace {

class SchoolRoomsC : public SchoolScene {
protected:
    const char* folderName() const override { return "pw_school_rooms_c"; }

    static bool playing(const json& d, const std::string& name) {
        return field(object(d, name), "ParticleSystem", "isPlaying");
    }
    static float localX(const json& d, const std::string& name) { return object(d, name)["localPosition"][0]; }
    static bool logged(const json& d, const std::string& text) {
        for (const json& l : d["log"])
            if (l["text"] == text) return true;
        return false;
    }
};

}  // namespace

TEST_F(SchoolRoomsC, OfficeMusicRoomAndClassroomPlayedLeftAndFoundAsTheyWereLeft) {
    const json dumps = play(scenario("school_rooms_c.json"), "23",
                            "1.4,2.3,3.5,4.6,5.2,6.2,6.8,7.5,8.5,9.2,12,13.2,14,14.6,15,15.6,16.3,17.7,18.3,19.5,20.2,"
                            "20.9,21.24,21.6,22.04",
                            {"--scene", "school"});
    // The three rooms' components, drawings and sounds report nothing.
    for (const json& d : dumps) {
        EXPECT_EQ(d["faults"], 0) << d["at"];
        for (const json& l : d["log"]) {
            if (l["level"] == "info") continue;
            const std::string text = l["text"];
            for (const char* who : {"principal_ofc", "dispencer_col", "music_room", "classroom on", "classroom:",
                                    "\"telephone_s\"", "\"clock_s\"", "\"school_office_", "\"school_music_",
                                    "\"school_classroom_", "school_phone_ring", "school_piano", "school_guitar",
                                    "school_violin", "school_drum"})
                EXPECT_EQ(text.find(who), std::string::npos) << d["at"] << ": " << text;
        }
    }
    const std::pair<double, const char*> rooms[] = {
        {1.4, "MainCorridor"}, {2.3, "PrincipalOffice"}, {7.5, "MainCorridor"}, {8.5, "PrincipalOffice"},
        {12, "MusicRoom"},     {15.6, "Classroom"},      {20.2, "MusicRoom"},   {20.9, "PrincipalOffice"},
        {21.6, "Classroom"},   {22.04, "PrincipalOffice"}};
    for (const auto& [t, room] : rooms) EXPECT_EQ(shownArea(at(dumps, t)), room) << t;

    // The office: its clock stands and its frame swings until half a second after it is first shown,
    // then each changes once by itself.
    const json& before = at(dumps, 1.4);
    EXPECT_FALSE(enabledOn(before, "ClockHourHand", "LoopTween"));
    EXPECT_TRUE(enabledOn(before, "PictureFrame", "LoopTween"));
    const json& shownOnce = at(dumps, 2.3);
    for (const char* part : {"ClockHourHand", "ClockMinuteHand", "ClockPendulum"})
        EXPECT_TRUE(enabledOn(shownOnce, part, "LoopTween")) << part;
    EXPECT_FALSE(enabledOn(shownOnce, "PictureFrame", "LoopTween"));
    // The telephone rings, the lamp shines; with no cup at a tap the dispenser's button is off.
    const json& toys = at(dumps, 3.5);
    EXPECT_EQ(field(object(toys, "OfficeRoom"), "principal_ofc", "counter"), 1);
    EXPECT_TRUE(shown(toys, "OfficeLampRay"));
    EXPECT_FALSE(enabledOn(toys, "DispenserTap", "Button"));
    EXPECT_TRUE(shown(toys, "DispenserLampRed"));
    EXPECT_FALSE(shown(toys, "DispenserLampGreen"));

    // The cup dropped under the second tap stands in its spot and switches the button on; a tap pours
    // from that tap with the green lamp lit, and a second later the cup is full and the lamp red.
    const json& placed = at(dumps, 4.6);
    EXPECT_EQ(parent(placed, "OfficeCup"), "dispencer_col1");
    EXPECT_TRUE(field(object(placed, "OfficeCup"), "dispencer_col", "chk"));
    EXPECT_TRUE(enabledOn(placed, "DispenserTap", "Button"));
    const json& pouring = at(dumps, 5.2);
    EXPECT_TRUE(playing(pouring, "OfficeStream2"));
    EXPECT_FALSE(playing(pouring, "OfficeStream1"));
    EXPECT_TRUE(shown(pouring, "DispenserLampGreen"));
    EXPECT_FALSE(shown(pouring, "DispenserLampRed"));
    EXPECT_FALSE(enabledOn(pouring, "OfficeCupWater", "Image"));
    const json& full = at(dumps, 6.2);
    EXPECT_TRUE(enabledOn(full, "OfficeCupWater", "Image"));
    EXPECT_FALSE(playing(full, "OfficeStream2"));
    EXPECT_TRUE(shown(full, "DispenserLampRed"));
    EXPECT_FALSE(shown(full, "DispenserLampGreen"));
    // Tapped again with the cup full: the lamp turns green, nothing pours, and it says why.
    const json& again = at(dumps, 6.8);
    EXPECT_TRUE(shown(again, "DispenserLampGreen"));
    EXPECT_FALSE(playing(again, "OfficeStream2"));
    EXPECT_TRUE(logged(again, "tab is not on"));
    EXPECT_FALSE(logged(at(dumps, 6.2), "tab is not on")) << "the tap without a cup found the button off";

    // Back through the corridor door, the office is as it was left: no second change of the clock
    // and the frame, the telephone still ringing, the lamp on, the full cup at its tap.
    const json& revisit = at(dumps, 8.5);
    EXPECT_TRUE(enabledOn(revisit, "ClockHourHand", "LoopTween"));
    EXPECT_FALSE(enabledOn(revisit, "PictureFrame", "LoopTween"));
    EXPECT_EQ(field(object(revisit, "OfficeRoom"), "principal_ofc", "counter"), 1);
    EXPECT_TRUE(shown(revisit, "OfficeLampRay"));
    EXPECT_EQ(parent(revisit, "OfficeCup"), "dispencer_col1");
    EXPECT_TRUE(enabledOn(revisit, "OfficeCupWater", "Image"));
    EXPECT_EQ(field(object(at(dumps, 9.2), "OfficeRoom"), "principal_ofc", "counter"), 0) << "the second tap hangs up";

    // The music room, through the second corridor: the piano and the guitar play their notes, the
    // record player swings the three records, the stage lamp lights; the player's second tap holds them.
    const json& music = at(dumps, 14);
    EXPECT_TRUE(playing(music, "MusicPianoNotes"));
    EXPECT_TRUE(playing(music, "MusicGuitarNotes"));
    EXPECT_FALSE(playing(music, "MusicViolinNotes"));
    EXPECT_TRUE(shown(music, "MusicStageLight"));
    EXPECT_EQ(field(object(at(dumps, 13.2), "MusicRoomCtl"), "music_room", "count"), 1);
    for (const char* disc : {"MusicDisc1", "MusicDisc2", "MusicDisc3"}) {
        EXPECT_NE(turn(at(dumps, 13.2), disc), 0.0f) << disc;
        EXPECT_FLOAT_EQ(turn(at(dumps, 14.6), disc), turn(at(dumps, 15), disc)) << disc << " held";
    }
    EXPECT_EQ(field(object(at(dumps, 14.6), "MusicRoomCtl"), "music_room", "count"), 0);

    // The classroom, by the computer's item button: the clock stands still until tapped; the
    // computer shows its start-up screen with its button off for 1.5 s, then runs; a tap turns it off.
    const json& entered = at(dumps, 15.6);
    EXPECT_FALSE(enabledOn(entered, "ClockNeedleLong", "LoopTween"));
    EXPECT_FALSE(enabledOn(entered, "ClockNeedleShort", "LoopTween"));
    EXPECT_TRUE(shown(entered, "ClassDoor"));
    EXPECT_FALSE(shown(entered, "ClassDoorway"));
    const json& starting = at(dumps, 16.3);
    EXPECT_TRUE(shown(starting, "ClassStartScreen"));
    EXPECT_FALSE(shown(starting, "ClassRunScreen"));
    EXPECT_FALSE(enabledOn(starting, "ClassComputer", "Button"));
    const json& running = at(dumps, 17.7);
    EXPECT_FALSE(shown(running, "ClassStartScreen"));
    EXPECT_TRUE(shown(running, "ClassRunScreen"));
    EXPECT_TRUE(enabledOn(running, "ClassComputer", "Button"));
    const json& off = at(dumps, 18.3);
    EXPECT_FALSE(shown(off, "ClassStartScreen"));
    EXPECT_FALSE(shown(off, "ClassRunScreen"));
    EXPECT_EQ(field(object(off, "ClassroomCtl"), "classroom", "counter1"), 0);
    // The door opens onto the doorway, the air blows, the clock runs.
    const json& played = at(dumps, 19.5);
    EXPECT_FALSE(shown(played, "ClassDoor"));
    EXPECT_TRUE(shown(played, "ClassDoorway"));
    EXPECT_TRUE(playing(played, "ClassColdAir"));
    EXPECT_TRUE(enabledOn(played, "ClockNeedleLong", "LoopTween"));
    EXPECT_TRUE(enabledOn(played, "ClockNeedleShort", "LoopTween"));

    // Each room jumped to by the item buttons is as it was left: the music room's lamp still lit,
    // the office's cup full, the classroom's door open and its clock running.
    EXPECT_TRUE(shown(at(dumps, 20.2), "MusicStageLight"));
    EXPECT_TRUE(enabledOn(at(dumps, 20.9), "OfficeCupWater", "Image"));
    EXPECT_TRUE(shown(at(dumps, 20.9), "OfficeLampRay"));
    const json& back = at(dumps, 21.6);
    EXPECT_TRUE(shown(back, "ClassDoorway"));
    EXPECT_TRUE(enabledOn(back, "ClockNeedleLong", "LoopTween"));
    EXPECT_NE(turn(back, "ClockNeedleLong"), turn(at(dumps, 19.5), "ClockNeedleLong"));

    // With the computer unlocked the classroom starts its item bar at +500, with the dispenser
    // unlocked the office at -260 (the bar then eases back into its frame).
    EXPECT_GT(localX(at(dumps, 21.24), "SchoolBarContent"), 400.0f);
    EXPECT_LT(localX(at(dumps, 22.04), "SchoolBarContent"), -200.0f);
}
