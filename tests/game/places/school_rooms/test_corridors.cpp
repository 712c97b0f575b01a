// The school corridors and playground: what each room does when it is shown (banner, backgrounds,
// item bar), the main corridor's toys and bicycle, the second corridor's toggles and the balloon.
#include <cmath>
#include <string>

#include "SchoolRun.h"
#include "interaction/CarriedCharacter.h"
#include "interaction/DragAndDropTarvo.h"
#include "places/school_castle/main_corridor.h"
#include "places/school_castle/playground.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/effects/SpriteAnimation.h"

using namespace school;

namespace {

// Plays the corridors and the playground by switching rooms through the item buttons and by
// calling the rooms' methods by name, then runs time forward and checks flags, positions and
// counts. SetUp opens the school with the main area shown, and tests whose cases would disturb
// each other open it again. Banner and sound counts keep growing during a run, so they are
// compared as differences. Part of a room's entry happens at once and part after short delays, so
// many checks come only after a wait.
class Corridors : public SchoolRun {
protected:
    void SetUp() override { open(); }
    // fmod keeps the sign, so a negative remainder is lifted by one turn: -750 gives -30 and then
    // 330. The result lies between 0 and 360, whichever way the object turned.
    static float angle(const std::string& n) {
        float z = std::fmod(obj(n)->transform()->localEulerAngles().z, 360.0f);
        return z < 0 ? z + 360.0f : z;
    }
};

}  // namespace

TEST_F(Corridors, TheItemBarStartsPastTheUnlockedItemsPerRoomAndKey) {
    struct Case {
        const char* item;  // its button leads to the room
        const char* key;   // null: nothing unlocked
        float x;
    };
    // A key counts only in its own room: plant2_save moves the bar to -469 in the second corridor
    // but leaves it at 0 in the playground. Some keys, such as piano_save, move nothing. The names
    // ball and ball2 lead to different rooms, with offsets of -707 and 500.
    const Case cases[] = {
        {"pc1", nullptr, 0},          {"pc1", "pc_save", 500},          {"ball2", "balls_save", 500},
        {"violan", "piano_save", 0},  {"racket1", nullptr, 0},          {"ball", "ball_save", -707},
        {"plant", "scootysave", 0},   {"cycle", "plantsave", 0},        {"fish_bowl", nullptr, 0},
        {"dispenser", "dispencer_save", -260}, {"mountain", nullptr, 0}, {"mountain", "volcano_save", -654},
        {"skeleton", "skeleton_save", -654},   {"plant2", nullptr, 0},   {"plant2", "plant2_save", -469},
        {"racket1", "plant2_save", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " with " << (c.key ? c.key : "nothing"));
        // The key is written before the scene loads, so the unlock is already stored when the
        // rooms start.
        open([&] {
            if (c.key) PlayerPrefs::SetInt(c.key, 1);
        });
        // An arbitrary position makes the cases that expect 0 meaningful, since the entry has to
        // write it, and shows that y is reset too.
        obj("Content")->transform()->setLocalPosition({123, 45, 0});
        switchTo(c.item);
        EXPECT_EQ(obj("Content")->transform()->localPosition(), (Vec3{c.x, 0, 0}));
    }
}

TEST_F(Corridors, TheMainCorridorHidesTheBannerThriceAndShowsItsFirstBackgroundPerEntry) {
    const int start = hides();
    // runUntil takes a time on the run's clock, not a duration. The three samples at 0.15, 0.25
    // and 0.4 s each find one more hide than the last.
    runUntil(0.15);
    EXPECT_EQ(hides() - start, 1);
    // The scene opens with MainBg1 on, so this proves that the change to MainBg0 is delayed and
    // not part of the loading.
    EXPECT_TRUE(shown("MainBg1")) << "backgrounds change at 0.2 s";
    runUntil(0.25);
    EXPECT_EQ(hides() - start, 2);
    EXPECT_TRUE(shown("MainBg0"));
    for (int i = 1; i < 9; ++i) EXPECT_FALSE(shown("MainBg" + std::to_string(i))) << i;
    runUntil(0.4);
    EXPECT_EQ(hides() - start, 3);
    EXPECT_EQ(main_corridor::instance.get(), part<main_corridor>("MainRoom"));

    struct Case {
        const char* what;
        const char* from;  // item of the room shown before; null: the corridor itself
        int hides;
    };
    // From another room the entry runs twice: as the room shows, and from the switch.
    const Case cases[] = {{"already shown", nullptr, 3}, {"from the second corridor", "plant2", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.from) {
            switchTo(c.from);
            runFor(0.5);
        }
        // Turned on by hand so that the entry has something to clear; a background left on would
        // otherwise go unnoticed.
        obj("MainBg3")->SetActive(true);
        obj("Content")->transform()->setLocalPosition({50, 0, 0});
        const int before = hides();
        switchTo("cycle");
        // The bar is checked before any time passes, because the entry moves it at once while the
        // banner calls and backgrounds follow later.
        EXPECT_EQ(localPos("Content"), (Vec3{0, 0, 0}));
        runFor(0.5);
        EXPECT_EQ(hides() - before, c.hides);
        EXPECT_FALSE(shown("MainBg3"));
    }
}

TEST_F(Corridors, TheSecondCorridorAndThePlaygroundShowTheBannerOnEachEntry) {
    struct Case {
        const char* item;
        int shows;  // within 0.5 s of the switch
    };
    // Each entry runs twice; the second corridor shows it three times an entry, the playground
    // twice, and once more when it first starts.
    const Case cases[] = {{"plant2", 6}, {"ball", 5}, {"plant2", 6}, {"racket1", 4}};
    runFor(0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const int before = shows();
        const int music = audio("play", "BgSound");
        switchTo(c.item);
        runFor(0.5);
        EXPECT_EQ(shows() - before, c.shows);
        if (std::string(c.item) != "plant2") {
            // The background sound starts once per entry, and each of these switches runs two
            // entries.
            EXPECT_EQ(audio("play", "BgSound") - music, 2);
            EXPECT_EQ(playground::instance.get(), part<playground>("PlaygroundRoom"));
        }
    }
}

TEST_F(Corridors, TheBellRingsOnTheFirstTapAndStopsOnTheSecond) {
    auto* effect = part<ParticleSystem>("BellEffect");
    auto* ring = part<AudioSource>("BellEffect");
    auto* frames = part<SpriteAnimation>("Bell");
    auto* room = part<main_corridor>("MainRoom");
    ASSERT_TRUE(effect && ring && frames && room);
    // The second round starts from count 0 again, which shows that the bell can be rung after it
    // was stopped.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        call("MainRoom", "main_corridor", "bell_action", arg("Bell"));
        EXPECT_EQ(room->count, 1);
        EXPECT_TRUE(effect->isPlaying());
        EXPECT_TRUE(ring->isPlaying());
        EXPECT_TRUE(frames->isPlaying);
        // The frames need a little time to put a picture on the bell; the flag checked above only
        // says that the animation was started.
        runFor(0.25);
        EXPECT_FALSE(spriteOf("Bell").empty()) << "the frames play";
        call("MainRoom", "main_corridor", "bell_action", arg("Bell"));
        EXPECT_EQ(room->count, 0);
        EXPECT_FALSE(effect->isPlaying());
        EXPECT_FALSE(ring->isPlaying());
        EXPECT_FALSE(frames->isPlaying);
    }
}

TEST_F(Corridors, TorchesAndCurtainsToggle) {
    struct Case {
        const char* room;
        const char* type;
        const char* method;
        const char* object;
    };
    const Case cases[] = {
        {"MainRoom", "main_corridor", "light1", "Torch1"},       {"MainRoom", "main_corridor", "light2", "Torch2"},
        {"SecondRoom", "second_corridor", "curtain", "Curtains"}, {"SecondRoom", "second_corridor", "light1", "STorch1"},
        {"SecondRoom", "second_corridor", "light2", "STorch2"},   {"SecondRoom", "second_corridor", "light3", "STorch3"},
    };
    switchTo("plant2");
    // The switch to the second corridor hid the main area, so it is turned on again to have both
    // rooms active for their calls.
    areaAt(0)->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // The starting state differs between objects, Torch1 for one starting hidden, so it is
        // read first and the toggle is checked against it.
        const bool was = shown(c.object);
        call(c.room, c.type, c.method, arg(c.object));
        EXPECT_EQ(shown(c.object), !was);
        call(c.room, c.type, c.method, arg(c.object));
        EXPECT_EQ(shown(c.object), was);
    }
}

TEST_F(Corridors, TheWallClockTurnsInTenSecondLoopsUntilTappedAgain) {
    auto* room = part<main_corridor>("MainRoom");
    ASSERT_TRUE(room);
    const int ticks = audio("play", "clock_s");
    call("MainRoom", "main_corridor", "clock", arg("Needle"));
    EXPECT_EQ(room->clockcounter, 1);
    EXPECT_EQ(audio("play", "clock_s"), ticks + 1);
    runFor(5.0);
    // The needle turns 150 degrees a second, so 5 s give -750 degrees, which angle() reads as 330.
    // The tolerance of 8 degrees covers about 0.05 s of turning.
    EXPECT_NEAR(angle("Needle"), 330.0f, 8.0f) << "-750 degrees";
    runFor(7.0);
    // At 12 s the second loop is 2 s old: -300 degrees reads as 60. Had it continued from the end
    // of the first loop at -1500, the sum of -1800 would read as 0, so this tells a restart from a
    // continuation.
    EXPECT_NEAR(angle("Needle"), 60.0f, 8.0f) << "the second loop from the start: -300 degrees";
    const int stops = audio("stop", "clock_s");
    call("MainRoom", "main_corridor", "clock", arg("Needle"));
    EXPECT_EQ(room->clockcounter, 0);
    EXPECT_EQ(audio("stop", "clock_s"), stops + 1);
    const float stoppedAt = angle("Needle");
    runFor(1.0);
    EXPECT_EQ(angle("Needle"), stoppedAt);
    EXPECT_FALSE(Tweens::IsTweening(obj("Needle"), true));
}

TEST_F(Corridors, ACharacterLetGoOnTheBicycleSitsAndRidesAlong) {
    struct Case {
        const char* what;
        const char* tag;
        bool sits;
    };
    // The tag alone decides: the same object is used in each case, and just the four character
    // tags make it sit.
    const Case cases[] = {
        {"a boy", "Boy", true},   {"a girl", "Girl", true},         {"a man", "Male", true},
        {"a woman", "Female", true}, {"an untagged toy", "Untagged", false}, {"a ball", "Ball", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        GameObject* kid = obj("Kid");
        GameObject* bicycle = obj("Bicycle");
        kid->tag = c.tag;
        auto* body = kid->GetComponent<Rigidbody2D>();
        // Gravity is set to 1 first, so that the 0 read after sitting is known to come from the
        // bicycle.
        body->setGravityScale(1.0f);
        // Nothing in the finger: as right after a drop.
        kid->transform()->setPosition(bicycle->transform()->position());
        frame(2);
        EXPECT_EQ(parentOf("Kid"), c.sits ? "Bicycle" : "Items");
        if (c.sits) {
            EXPECT_EQ(body->gravityScale(), 0.0f);
            EXPECT_EQ(body->velocity().x, 0.0f);
            EXPECT_EQ(body->velocity().y, 0.0f);
            const Vec3 offset = kid->transform()->position() - bicycle->transform()->position();
            // Only the bicycle is moved here; an unchanged offset one frame later means that the
            // rider is carried along with it.
            bicycle->transform()->setPosition(bicycle->transform()->position() + Vec3{1, 0, 0});
            frame();
            const Vec3 after = kid->transform()->position() - bicycle->transform()->position();
            EXPECT_NEAR(after.x, offset.x, 1e-3f);
            EXPECT_NEAR(after.y, offset.y, 1e-3f);
        }
        EXPECT_TRUE(part<BoxCollider2D>("Bicycle")->isTrigger());
        EXPECT_EQ(errors(), 0);
    }
}

TEST_F(Corridors, ACharacterCarriedAcrossTheBicyclePassesThrough) {
    press(at("Kid"));
    ASSERT_TRUE(DragAndDropTarvo::Instance().get()->_tempPlayer) << "the finger holds the boy";
    moveTo(at("Bicycle"));
    // Three frames of overlap would be enough to seat a character that had been let go, so what
    // prevents it here is that the finger still holds him.
    frame(3);
    EXPECT_EQ(parentOf("Kid"), "Items");
    EXPECT_TRUE(part<BoxCollider2D>("Bicycle")->isTrigger());
    // The release happens away from the bicycle, so ending up on it could only be the result of
    // the crossing.
    moveTo(at("Bicycle") + Vec2{0, 3});
    frame(3);
    release();
    frame(2);
    EXPECT_NE(parentOf("Kid"), "Bicycle");
    EXPECT_EQ(errors(), 0);
}

TEST_F(Corridors, TheBicycleButtonScores) {
    call("Bicycle", "cycle_collider", "cycle_btn");
    EXPECT_FLOAT_EQ(points("Cycle Animate"), 50.0f);
}

TEST_F(Corridors, EachBalloonTapFliesItUpAndBringsItBackFiveSecondsLater) {
    const Vec3 start = localPos("Balloon");
    call("BalloonToy", "flyup", "click1");
    runFor(1.02);
    EXPECT_NEAR(obj("Balloon")->transform()->position().y, 10.0f, 1e-3f);
    // The second tap comes before the first tap's reset at 5 s, so that reset falls inside the
    // second flight, which lasts from 4.52 s to about 5.52 s.
    runFor(3.5);  // 4.52 s after the first tap: it flies again from up there
    call("BalloonToy", "flyup", "click1");
    // This is 5.12 s. The second flight began at height 10 and also ends there, so its next update
    // undoes the reset.
    runFor(0.6);  // the first reset has put it back mid-flight, the second flight still runs
    EXPECT_NEAR(obj("Balloon")->transform()->position().y, 10.0f, 1e-3f);
    // This is 9.62 s, just past the second reset at 4.52 + 5 = 9.52 s, with no flight left to lift
    // the balloon again.
    runFor(4.5);  // past the second tap's own reset
    EXPECT_EQ(localPos("Balloon"), (Vec3{start.x, start.y, 0}));
}
