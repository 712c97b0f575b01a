#pragma once
// The kitchen fixture (hob, light switch, two juice nozzles with refill spots, a glass, the lock
// overlay) and the slush machine fixture (three spots under their nozzles, three cups, a bottle).
// One canvas unit is 0.01 world units on a 1000x1000 screen, so a canvas point (x, y) is the screen
// pixel (500 + x, 500 + y). Frames are 0.02 s, one physics step each.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/Finger.h"
#include "support/FixtureRun.h"

namespace juiceroom {

using namespace pw;

class JuiceRoom : public pw::testkit::FixtureRun {
protected:
    // A new data folder and the platform, no scene yet: a test may store preferences first.
    void prepare() {
        beginRun("pw_places_juice");
        startPlatform("places/juice");
        InputSystem::get().setScreenSize(1000, 1000);
    }
    // Loaded and started.
    void load(const std::string& scene) { ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok); }
    void open(const std::string& scene) {
        prepare();
        load(scene);
        frame();
    }

    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static double now() { return Engine::get().time(); }
    static void runFor(double seconds) { Engine::get().runUntil(now() + seconds, 0.02); }
    static void runUntil(double t) { Engine::get().runUntil(t, 0.02); }

    static Vec2 at(const std::string& n) {
        GameObject* g = find(n);
        return g ? g->transform()->position().xy() : Vec2{};
    }
    static void pressAt(Vec2 world) { testkit::Finger::press(world); }
    static void moveTo(Vec2 world) { testkit::Finger::moveTo(world); }
    static void release() { testkit::Finger::release(); }
    static void tap(const std::string& n) { testkit::Finger::tapAt(at(n)); }
    // The finger takes the item, carries it onto the target and lets it go there.
    static void carry(const std::string& item, const std::string& target) {
        pressAt(at(item));
        moveTo(at(target));
        frame(3);
        release();
        frame(2);
    }

    // Any object under the canvas, hidden ones too.
    static GameObject* any(const std::string& n) {
        GameObject* hit = nullptr;
        auto walk = [&](auto&& self, Transform* t) -> void {
            for (int i = 0; i < t->childCount() && !hit; ++i) {
                Transform* c = t->GetChild(i);
                if (c->gameObject()->name == n) hit = c->gameObject();
                else self(self, c);
            }
        };
        walk(walk, find("Canvas")->transform());
        EXPECT_TRUE(hit) << n;
        return hit;
    }
    static bool shown(const std::string& n) { GameObject* g = any(n); return g && g->activeSelf(); }
    // A missing object or component fails the test, not the run.
    template <class T> static T* part(const std::string& n) {
        GameObject* g = find(n);
        T* c = g ? g->GetComponent<T>() : nullptr;
        if (g && !c) ADD_FAILURE() << n << " lacks a component the test reads";
        return c;
    }
    static bool pouring(const std::string& n) {
        auto* p = part<ParticleSystem>(n);
        return p && p->isEmitting();
    }
    static bool buttonOn(const std::string& n) {
        auto* b = part<Button>(n);
        return b && b->enabled();
    }
    static std::string sprite(const std::string& n) {
        auto* i = part<Image>(n);
        return i && i->sprite ? i->sprite->name : "";
    }
    static std::string parentName(const std::string& n) {
        GameObject* g = find(n);
        Transform* p = g ? g->transform()->parent() : nullptr;
        return p ? p->gameObject()->name : "";
    }
    static GameObject* child(const std::string& parent, int i) {
        GameObject* g = find(parent);
        if (!g || i >= g->transform()->childCount()) {
            ADD_FAILURE() << parent << " has no child " << i;
            return nullptr;
        }
        return g->transform()->GetChild(i)->gameObject();
    }
    static void call(const std::string& objectName, const std::string& type, const std::string& method,
                     const Value& arg = {}) {
        GameObject* g = find(objectName);
        Component* c = g ? g->GetComponent(type) : nullptr;
        ASSERT_TRUE(c) << objectName << " has no " << type;
        ASSERT_TRUE(callMethod(c, method, arg, "test")) << type << " has no " << method;
    }
    static int errors() {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.level == LogLevel::Error;
        return n;
    }
    static int warnings() {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.level == LogLevel::Warning;
        return n;
    }
};

}  // namespace juiceroom
