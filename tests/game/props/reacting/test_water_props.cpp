// Water play: the dirt splash that a dragged sponge wipes away and that comes back, the bucket
// that turns every 3 s, and the water cannon that sprays while pressed.
#include <string>

#include "PropsRoom.h"
#include "interaction/DragAndDropTarvo.h"
#include "interaction/WaterSplashCollider.h"
#include "platform/physics/BoxCollider2D.h"

using namespace propsroom;

namespace {

class WaterProps : public PropsRoom {
protected:
    static Color splash() { return image("Splash")->color; }
    static BoxCollider2D* splashBox() { return find("Splash")->GetComponent<BoxCollider2D>(); }
    // One wipe: the sponge touches the splash for a step and is taken off again.
    static void wipe(const std::string& with = "sponge") {
        placeOn(with, "Splash");
        frame();
        lift(with);
    }
    static Vec2 screenOf(const std::string& n) {
        const Vec3 p = find(n)->transform()->position();
        return {p.x * 100.0f + 500.0f, p.y * 100.0f + 500.0f};
    }
};

}  // namespace

TEST_F(WaterProps, EachWipeFadesTheSplashUntilItComesBack) {
    // The alpha after each new contact, in single precision; the tenth goes just below 0.
    const float alphas[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, -0.0000000745f};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("wipe " + std::to_string(i + 1));
        wipe();
        EXPECT_NEAR(splash().a, alphas[i], 1e-6f);
        EXPECT_EQ(splash().r, 1.0f);
        EXPECT_EQ(splash().g, 1.0f);
        EXPECT_EQ(splash().b, 1.0f);
        EXPECT_TRUE(splashBox()->enabled());
        EXPECT_EQ(logged("11"), i + 1);
    }
    EXPECT_LT(splash().a, 0.0f);
    EXPECT_EQ(audio("play", "clean_s"), 10);
    // The next contact finds it spent: its collider goes off for 8 s.
    wipe();
    EXPECT_EQ(logged("22"), 1);
    EXPECT_FALSE(splashBox()->enabled());
    EXPECT_LT(splash().a, 0.0f);
    wipe();  // nothing to touch meanwhile
    EXPECT_EQ(logged("22"), 1);
    runFor(7.8);
    EXPECT_FALSE(splashBox()->enabled());
    runFor(0.3);
    EXPECT_TRUE(splashBox()->enabled());
    EXPECT_EQ(splash(), (Color{1, 1, 1, 1}));
    wipe();
    EXPECT_NEAR(splash().a, 0.9f, 1e-6f);
}

TEST_F(WaterProps, OnlyASpongeWipesAndOnlyAHeldOneKeepsTheSound) {
    wipe("rag");
    EXPECT_EQ(splash(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(logged("11"), 0);

    // A sponge left lying on the splash: the sound stops at the next step.
    placeOn("sponge", "Splash");
    frame();
    EXPECT_EQ(audio("play", "clean_s"), 1);
    EXPECT_EQ(audio("stop", "clean_s"), 0);
    frame();
    EXPECT_EQ(logged("3"), 1);
    EXPECT_EQ(audio("stop", "clean_s"), 1);
    lift("sponge");

    // A sponge held and rubbed over the splash keeps the sound going while it stays.
    Log::clear();
    InputSystem::get().pushMouseMove(screenOf("sponge"));
    InputSystem::get().pushMouseButton(0, true);
    frame();
    ASSERT_EQ(find("DragController")->GetComponent<DragAndDropTarvo>()->draggedObject.get(), find("sponge"));
    InputSystem::get().pushMouseMove(screenOf("Splash"));
    frame(5);
    EXPECT_GE(logged("2"), 3);
    EXPECT_EQ(logged("3"), 0);
    EXPECT_EQ(audio("stop", "clean_s"), 1);
    EXPECT_NEAR(splash().a, 0.8f, 1e-6f);
    // Carried away, it stops the sound as it leaves.
    InputSystem::get().pushMouseMove(screenOf("rag"));
    frame(3);
    EXPECT_EQ(audio("stop", "clean_s"), 2);
    InputSystem::get().pushMouseButton(0, false);
    frame();
}

TEST_F(WaterProps, BucketTurnsEveryThreeSeconds) {
    Transform* bucket = find("Bucket")->transform();
    const struct {
        double at;
        float x;
    } cases[] = {{0.1, -1}, {2.9, -1}, {3.1, 1}, {5.9, 1}, {6.1, -1}, {9.1, 1}};
    const double t0 = now() - 0.02;  // it started in the first frame
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Engine::get().runUntil(t0 + c.at, 0.02);
        EXPECT_EQ(bucket->localScale(), (Vec3{c.x, 1, 1}));
    }
}

TEST_F(WaterProps, CannonSpraysWhilePressed) {
    // The drag controller's own cannon rule sprays too; without it the press alone is seen.
    find("DragController")->SetActive(false);
    InputSystem::get().pushMouseMove(screenOf("WaterCannon"));
    InputSystem::get().pushMouseButton(0, true);
    frame();
    EXPECT_TRUE(particlesOn(child("WaterCannon", "Jet")));
    frame(3);
    EXPECT_TRUE(particlesOn(child("WaterCannon", "Jet")));
    InputSystem::get().pushMouseButton(0, false);
    frame();
    EXPECT_FALSE(particlesOn(child("WaterCannon", "Jet")));
    // Its contacts do nothing.
    placeOn("WaterCannon", "Splash");
    frame(3);
    EXPECT_EQ(splash(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(particlesOn(child("WaterCannon", "Jet")));
}
