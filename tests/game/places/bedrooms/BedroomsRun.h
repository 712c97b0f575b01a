#pragma once
// The bedrooms fixture (tests/fixtures/places/bedrooms): "kids" puts the room's controller before
// its seven-page wardrobe (six pages wired as garments), "parents" puts its twelve-page wardrobe
// (starting on page 2) before the room, so the two start in opposite orders. Screen-space canvases:
// one canvas unit is 0.01 world units on a 1000x1000 screen. Frames are 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "places/home_town/ScrollSnapRect.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "shell/MVQ_GameData.h"
#include "support/FixtureRun.h"

namespace bedrooms {

using namespace pw;

class BedroomsRun : public pw::testkit::FixtureRun {
protected:
    // A new data folder and `scene` loaded; its first frame has run (every Start done).
    void open(const std::string& scene) {
        beginRun("pw_bedrooms");
        startPlatform("places/bedrooms");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
    }

    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static void runFor(double seconds) { Engine::get().runUntil(Engine::get().time() + seconds, 0.02); }

    static Vec2 screenOf(const std::string& n) {
        const Vec3 p = find(n)->transform()->position();
        return {p.x * 100.0f + 500.0f, p.y * 100.0f + 500.0f};
    }
    static void press(Vec2 screen) {
        InputSystem::get().pushMouseMove(screen);
        InputSystem::get().pushMouseButton(0, true);
        frame();
    }
    static void release() {
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    // Press and release over the object's centre.
    static void tap(const std::string& n) {
        press(screenOf(n));
        release();
    }
    // Moves the held pointer to `to` in `steps` even steps, a frame each.
    static void glideTo(Vec2 from, Vec2 to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            InputSystem::get().pushMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frame();
        }
    }
    // Carries what lies under `from` to `to` slowly (no fast swipe of a list under it) and lets go.
    static void carry(Vec2 from, Vec2 to) {
        press(from);
        glideTo(from, to, 30);
        frame(2);
        release();
    }
    // A fast swipe of `dx` screen pixels across the wardrobe, clear of its garment, in 0.2 s.
    static void swipe(float dx) {
        const Vec2 from = screenOf("Wardrobe") + Vec2{0, -120};
        press(from);
        const Vec2 start = from + Vec2{dx > 0 ? 12.0f : -12.0f, 0};  // past the drag threshold
        glideTo(from, start, 1);
        glideTo(start, start + Vec2{dx, 0}, 9);
        release();
    }

    static ScrollSnapRect* list() { return find("Wardrobe")->GetComponent<ScrollSnapRect>(); }
    static void settle() {
        for (int i = 0; i < 300 && list()->gliding(); ++i) frame();
    }
    static BoxCollider2D* collider(const std::string& n) { return find(n)->GetComponent<BoxCollider2D>(); }
    // The garments whose colliders are on, by name, among Dress1..DressN and the spare.
    static std::vector<std::string> touchable(int garments) {
        std::vector<std::string> on;
        for (int i = 1; i <= garments; ++i)
            if (collider("Dress" + std::to_string(i))->enabled()) on.push_back("Dress" + std::to_string(i));
        if (GameObject* spare = GameObject::Find("Spare"))
            if (spare->GetComponent<BoxCollider2D>()->enabled()) on.push_back("Spare");
        return on;
    }
    static bool buttonOn(const std::string& n) { return find(n)->GetComponent<Button>()->enabled(); }
    static bool shown(const std::string& n) {
        GameObject* door = find("Door");
        Transform* t = door ? door->transform()->Find(n) : nullptr;
        EXPECT_TRUE(t) << n;
        return t && t->gameObject()->activeSelf();
    }
    static int doorSounds() {
        int n = 0;
        for (const auto& e : AudioSystem::get().events()) n += e.kind == "play" && e.object == "Sounds" && e.clip == "cabin";
        return n;
    }
    static int logged(const std::string& needle) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.text.find(needle) != std::string::npos;
        return n;
    }
    static int errors() {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.level == LogLevel::Error;
        return n;
    }
    static float points(const std::string& key) { return MVQ_GameData::GetAchievementProgressData(key); }
    static void call(const std::string& objectName, const std::string& type, const std::string& method) {
        Component* c = find(objectName)->GetComponent(type);
        ASSERT_TRUE(c) << objectName << " has no " << type;
        ASSERT_TRUE(callMethod(c, method, {}, "test")) << type << " has no " << method;
    }
};

}  // namespace bedrooms
