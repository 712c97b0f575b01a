#pragma once
// The kitchen fixture: the house oven with its door buttons, light, hints and sounds, two oven
// items and a plain one, a baking tray of two cells, two coffee machines (trigger, solid) and
// three cups over a counter. One canvas unit is 0.01 world units on a 1000x1000 screen, so a world
// point (x, y) is the screen pixel (500 + 100x, 500 + 100y). Frames are 0.02 s, one physics step
// each. Every helper looks objects up among hidden ones too and fails the test, not the run, when
// one is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "interaction/DragAndDropTarvo.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/Finger.h"
#include "support/FixtureRun.h"

namespace kitchenroom {

using namespace pw;

class KitchenRoom : public pw::testkit::FixtureRun {
protected:
    void SetUp() override { fresh(); }
    // A new data folder and a freshly loaded kitchen, started: for each case of a table.
    void fresh() {
        beginRun("pw_places_kitchen");
        startPlatform("places/kitchen");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow("kitchen").ok);
        frame();
        ASSERT_TRUE(GameObject::Find("Kitchen")) << "the kitchen fixture did not load";
    }

    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static double now() { return Engine::get().time(); }
    static void runFor(double seconds) { Engine::get().runUntil(now() + seconds, 0.02); }
    static void runUntil(double t) { Engine::get().runUntil(t, 0.02); }

    // Any object of the scene by name, hidden ones too.
    static GameObject* obj(const std::string& n) {
        for (Transform* t : FindObjectsOfType<Transform>(true))
            if (t->gameObject()->name == n) return t->gameObject();
        ADD_FAILURE() << "no object " << n;
        return nullptr;
    }
    template <class T> static T* part(const std::string& n) {
        GameObject* g = obj(n);
        T* c = g ? g->GetComponent<T>() : nullptr;
        if (g && !c) ADD_FAILURE() << n << " has no such component";
        return c;
    }

    static Vec2 at(const std::string& n) {
        GameObject* g = obj(n);
        return g ? g->transform()->position().xy() : Vec2{};
    }
    static void press(Vec2 world) { testkit::Finger::press(world); }
    static void moveTo(Vec2 world) { testkit::Finger::moveTo(world); }
    static void release() { testkit::Finger::release(); }
    // Press and release over the object's centre: two frames.
    static void tap(const std::string& n) { testkit::Finger::tapAt(at(n)); }
    static GameObject* inHand() {
        DragAndDropTarvo* d = DragAndDropTarvo::Instance().get();
        return d ? d->draggedObject.get() : nullptr;
    }
    // The finger takes the item and carries it onto the target in eight frames, then holds it there
    // three more; the finger stays down. Returns the time of the frame in which something took the
    // item out of the hand, or NaN when it is still held.
    static double carry(const std::string& item, const std::string& target) {
        GameObject* g = obj(item);
        const Vec2 from = at(item), to = at(target);
        press(from);
        EXPECT_EQ(inHand(), g) << item << " was not picked up";
        for (int i = 1; i <= 11; ++i) {
            const float k = i < 8 ? static_cast<float>(i) / 8.0f : 1.0f;
            moveTo({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
            if (inHand() != g) return now();
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
    static void call(const std::string& objectName, const std::string& type, const std::string& method,
                     const Value& arg = {}) {
        GameObject* g = obj(objectName);
        Component* c = g ? g->GetComponent(type) : nullptr;
        ASSERT_TRUE(c) << objectName << " has no " << type;
        ASSERT_TRUE(callMethod(c, method, arg, "test")) << type << " has no " << method;
    }

    static Image* image(const std::string& n) { return part<Image>(n); }
    static bool imageOn(const std::string& n) {
        Image* i = image(n);
        return i && i->enabled();
    }
    static std::string spriteOf(const std::string& n) {
        Image* i = image(n);
        return i && i->sprite ? i->sprite->name : "";
    }
    // Shown: the object's own active flag (the hints start hidden).
    static bool shown(const std::string& n) {
        GameObject* g = obj(n);
        return g && g->activeSelf();
    }
    static bool buttonOn(const std::string& n) {
        Button* b = part<Button>(n);
        return b && b->enabled();
    }
    static std::string parentOf(const std::string& n) {
        GameObject* g = obj(n);
        Transform* p = g ? g->transform()->parent() : nullptr;
        return p ? p->gameObject()->name : "";
    }
    static Vec3 localPos(const std::string& n) {
        GameObject* g = obj(n);
        return g ? g->transform()->localPosition() : Vec3{};
    }
    static int plays(const std::string& objectName) {
        int k = 0;
        for (const auto& e : AudioSystem::get().events()) k += e.kind == "play" && e.object == objectName;
        return k;
    }
    static int warnings() { return Log::count(LogLevel::Warning); }
};

}  // namespace kitchenroom
