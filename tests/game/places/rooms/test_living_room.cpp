// The living room's props and the sofa that squashes under what lands on it.
#include <string>

#include "RoomsRun.h"
#include "places/home_town/livingroom.h"
#include "places/home_town/sofa_col.h"
#include "platform/anim/Tween.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"

using namespace rooms;

namespace {

// Calls the living room's methods by name and reads the results as sprites, particles, play counts
// and points; the sofa is tested through real physics instead. SetUp opens the scene for each
// test. The sofa test opens it again for each tag, so the lander is back above the sofa and the
// sound count starts from nothing.
class LivingRoom : public RoomsRun {
protected:
    void SetUp() override { open("livingroom"); }
    static livingroom* room() { return find("LivingRoom")->GetComponent<livingroom>(); }
    static bool emitting(const std::string& objectName) {
        return find(objectName)->GetComponent<ParticleSystem>()->isPlaying();
    }
};

}  // namespace

TEST_F(LivingRoom, AirConditionerAndMusicScoreOnlyWhenSwitchedOn) {
    // The scene shows the air conditioner on; the room starts it off.
    EXPECT_EQ(find("AC")->GetComponent<Image>()->sprite, room()->acoff);
    struct Case {
        const char* method;
        const char* effect;  // the particles, with their sound on the same object
        const char* key;
    };
    const Case cases[] = {{"ac_action", "ColdAir", "AC"}, {"music_player", "Notes", "Music"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        for (int press = 1; press <= 4; ++press) {
            SCOPED_TRACE(press);
            call("LivingRoom", "livingroom", c.method);
            // Odd presses switch on. For presses 1 to 4, (press + 1) / 2 gives 1, 1, 2, 2, so the
            // points read 50, 50, 100, 100: switching off neither plays the sound nor scores.
            const bool on = press % 2 == 1;
            EXPECT_EQ(emitting(c.effect), on);
            EXPECT_EQ(plays(c.effect), (press + 1) / 2);
            EXPECT_FLOAT_EQ(points(c.key), 50.0f * float((press + 1) / 2));
        }
    }
    // Four presses left the air conditioner off, so this fifth one shows `acon` and the sixth
    // shows `acoff` again.
    call("LivingRoom", "livingroom", "ac_action");
    EXPECT_EQ(find("AC")->GetComponent<Image>()->sprite, room()->acon);
    call("LivingRoom", "livingroom", "ac_action");
    EXPECT_EQ(find("AC")->GetComponent<Image>()->sprite, room()->acoff);
}

TEST_F(LivingRoom, LightsPlantAndTelevision) {
    call("LivingRoom", "livingroom", "lights");
    EXPECT_FALSE(shown("DecoLights"));
    EXPECT_FALSE(emitting("Sparkles"));
    call("LivingRoom", "livingroom", "lights");
    EXPECT_TRUE(shown("DecoLights"));
    EXPECT_TRUE(emitting("Sparkles"));

    Transform* plant = find("Plant")->transform();
    call("LivingRoom", "livingroom", "plantsshake");
    EXPECT_TRUE(Tweens::IsTweening(plant));
    EXPECT_TRUE(emitting("Leaves"));
    EXPECT_EQ(plays("Leaves"), 1);
    // The shake must be over within 0.6 s and leave the plant upright, with no leftover angle.
    runFor(0.6);
    EXPECT_FALSE(Tweens::IsTweening(plant));
    EXPECT_FLOAT_EQ(plant->localRotationZ(), 0.0f);

    call("LivingRoom", "livingroom", "tvach");
    call("LivingRoom", "livingroom", "tvach");
    EXPECT_FLOAT_EQ(points("Television"), 100.0f);
}

TEST_F(LivingRoom, SofaSquashesUnderAllButMenAndRestsHalfASecondAfterEachContact) {
    struct Case {
        const char* tag;
        bool squashes;
    };
    // "Untagged" and "CanEat" squash the sofa too, so the rule leaves out one tag rather than
    // listing the accepted ones.
    const Case cases[] = {{"Male", false}, {"Female", true}, {"Boy", true},
                          {"Girl", true},  {"Untagged", true}, {"CanEat", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        open("livingroom");
        Image* picture = find("SofaPicture")->GetComponent<Image>();
        sofa_col* sofa = find("Sofa")->GetComponent<sofa_col>();
        GameObject* lander = find("Lander");
        // The tag has to be in place before the landing, since the contact decides between the two
        // sprites.
        lander->tag = c.tag;
        runFor(1.5);  // falls onto the sofa and rests there
        EXPECT_EQ(picture->sprite, c.squashes ? sofa->squished : sofa->normal);
        EXPECT_EQ(plays("bounce_s"), c.squashes ? 1 : 0);

        // Taken off to the side: the contact ends.
        lander->transform()->setPosition({20, 0, 0});
        // Two frames let physics notice that the contact has ended. With the next 0.3 s that makes
        // about 0.34 s since the move, short of the half second, so the squashed sprite must still
        // show.
        frame(2);
        runFor(0.3);
        EXPECT_EQ(picture->sprite, c.squashes ? sofa->squished : sofa->normal);
        // Now about 0.74 s since the move, past the half second. The two checks bracket the delay
        // without depending on the exact frame.
        runFor(0.4);
        EXPECT_EQ(picture->sprite, sofa->normal);
    }
}
