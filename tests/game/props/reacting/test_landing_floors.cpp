// The floors that react to what lands on them: plates and eggs break by the speed they hit with,
// pages, a tissue, the ball and characters each get their own rule, the mat floor opens rolled
// mats, and the shelf sounds whatever lands on it.
#include <string>
#include <vector>

#include "PropsRoom.h"
#include "interaction/measureforce.h"
#include "platform/physics/BoxCollider2D.h"
#include "shell/effects/MoveLeftRight.h"

using namespace propsroom;

namespace {

class LandingFloors : public PropsRoom {};

}  // namespace

TEST_F(LandingFloors, PlatesBreakByTheSpeedTheyHitWith) {
    struct Case {
        const char* what;
        const char* item;
        float speed;
        float gravity;      // 1: dropped from `height` under gravity and left to settle
        float height;
        bool breaks;
        const char* look;   // its picture afterwards
        float points;       // "Break the Plate"
        bool effect;        // particles and sound of its first child
    };
    const Case cases[] = {
        {"plate1 below the threshold", "plate1", 0.5f, 0, 0.1f, false, "plate1_whole", 0, false},
        {"plate1 at exactly 1", "plate1", 1.0f, 0, 0.1f, false, "plate1_whole", 0, false},
        {"plate1 just above", "plate1", 1.01f, 0, 0.1f, true, "plate1_broken", 50, true},
        {"plate2 just above", "plate2", 1.01f, 0, 0.1f, true, "plate_broken", 50, true},
        {"plate3 fast", "plate3", 3.0f, 0, 0.1f, true, "plate_broken", 50, true},
        {"egg1 just above: no points", "egg1", 1.01f, 0, 0.1f, true, "egg_broken", 0, true},
        {"egg3 below", "egg3", 0.9f, 0, 0.1f, false, "egg_whole", 0, false},
        {"a plate of another name keeps its picture", "saucer", 2.0f, 0, 0.1f, true, "saucer_whole", 0, false},
        // Stopped dead by the floor, it rests with no speed left: only the speed at the first touch counts.
        {"plate1 dropped from 1 unit", "plate1", 0.0f, 1, 1.0f, true, "plate1_broken", 50, true},
        {"plate2 dropped from 3 cm", "plate2", 0.0f, 1, 0.03f, false, "plate2_whole", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        land(c.item, "Floor", c.speed, c.gravity, c.height);
        GameObject* crack = child(c.item, "Crack");
        EXPECT_EQ(find(c.item)->tag, c.breaks ? "BinItem" : "plates");
        EXPECT_EQ(sprite(c.item), c.look);
        EXPECT_EQ(logged("object broken"), c.breaks ? 1 : 0);
        EXPECT_FLOAT_EQ(points("Break the Plate"), c.points);
        EXPECT_EQ(particlesOn(crack), c.effect);
        EXPECT_EQ(audio("play", "Crack"), c.effect ? 1 : 0);
        // Whatever broke takes its picture's size (placeholders are 100 pixels square).
        EXPECT_EQ(size(c.item).x, c.breaks ? 100.0f : 60.0f);
        if (!c.breaks) continue;
        // A second hard landing does nothing more: it is rubbish now.
        lift(c.item);
        land(c.item, "Floor", 4.0f);
        EXPECT_EQ(logged("object broken"), 1);
        EXPECT_FLOAT_EQ(points("Break the Plate"), c.points);
        EXPECT_EQ(audio("play", "Crack"), c.effect ? 1 : 0);
    }
}

TEST_F(LandingFloors, APlateStillBreaksOutsideTheSchool) {
    // Without the corridor's broken looks there is nothing to show, but the plate must not stay
    // breakable for ever: it sounds, scores and goes to the bin with its own picture.
    Destroy(find("Corridor"));
    frame();
    land("plate1", "Floor", 2.0f);
    EXPECT_EQ(find("plate1")->tag, "BinItem");
    EXPECT_EQ(sprite("plate1"), "plate1_whole");
    EXPECT_FLOAT_EQ(points("Break the Plate"), 50);
    EXPECT_EQ(audio("play", "Crack"), 1);
}

TEST_F(LandingFloors, PagesTissueBallAndCharacters) {
    struct Case {
        const char* what;
        const char* item;
        float speed;
        const char* tag;   // afterwards
        const char* look;  // afterwards
        int bounces;       // one-shots on "ball_sound"
    };
    const Case cases[] = {
        {"pages stop at any speed", "pages", 0.05f, "BinItem", "pages_flying", 0},
        {"a tissue lies flat", "tissue", 0.05f, "BinItem", "tissue_roll", 0},
        {"the ball bounces with a sound", "ball", 0.5f, "Untagged", "ball", 1},
        {"a ball that barely moves is silent", "ball", 0.05f, "Untagged", "ball", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        land(c.item, "Floor", c.speed);
        EXPECT_EQ(find(c.item)->tag, c.tag);
        EXPECT_EQ(sprite(c.item), c.look);
        EXPECT_EQ(audio("oneShot", "ball_sound"), c.bounces);
    }
    fresh();
    land("pages", "Floor", 0.5f);
    EXPECT_FALSE(find("pages")->GetComponent<MoveLeftRight>());

    // A character's inner box stops being solid when it lands, and again on every step it rests there.
    fresh();
    auto* inner = child("Boy", "Body")->GetComponent<BoxCollider2D>();
    land("Boy", "Floor", 1.0f, 1.0f);
    EXPECT_TRUE(inner->isTrigger());
    EXPECT_EQ(find("Boy")->tag, "Boy");
    inner->setIsTrigger(false);
    frame(2);
    EXPECT_TRUE(inner->isTrigger());
}

TEST_F(LandingFloors, MatFloorOpensTheRolledMats) {
    const struct {
        const char* mat;
        const char* look;
    } cases[] = {{"pink", "pink_open"}, {"yellow", "yellow_open"}, {"white", "white_open"}, {"grey", "grey_roll"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mat);
        land(c.mat, "MatFloor", 0.5f);
        EXPECT_EQ(sprite(c.mat), c.look);
        EXPECT_EQ(size(c.mat).x, std::string(c.look) == "grey_roll" ? 60.0f : 100.0f);
        lift(c.mat);
    }
    // Before the playground has been shown there is no open look: the mat stays rolled.
    fresh();
    Destroy(find("Playground"));
    frame();
    land("pink", "MatFloor", 0.5f);
    EXPECT_EQ(sprite("pink"), "pink_roll");
}

TEST_F(LandingFloors, ShelfSoundsWhatLandsOnIt) {
    land("bell", "BellShelf", 0.5f);
    std::vector<std::string> played;
    for (const auto& e : AudioSystem::get().events())
        if (e.kind == "play") played.push_back(e.object);
    EXPECT_EQ(played, (std::vector<std::string>{"bell", "BellDrop", "BellPick"}));
    // Something with no sounds of its own lands quietly.
    lift("bell");
    const size_t before = played.size();
    land("rag", "BellShelf", 0.5f);
    played.clear();
    for (const auto& e : AudioSystem::get().events())
        if (e.kind == "play") played.push_back(e.object);
    EXPECT_EQ(played.size(), before);
}
