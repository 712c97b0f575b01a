#pragma once
// The house rooms fixture: one scene per room (living room with the sofa, study room, the two
// bathrooms), each with the achievement service. Overlay canvases: a point's world position is
// its screen pixel. Frames are 0.02 s.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "support/FixtureRun.h"

namespace rooms {

using namespace pw;

class RoomsRun : public pw::testkit::FixtureRun {
protected:
    // A new data folder and a new run with `scene` loaded and started; `before` runs on the
    // fresh store before the scene loads.
    template <class Before>
    void open(const std::string& scene, Before before) {
        beginRun("pw_rooms");
        startPlatform("places/rooms");
        before();
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
    }
    void open(const std::string& scene) {
        open(scene, [] {});
    }

    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static double now() { return Engine::get().time(); }
    static void runFor(double seconds) { Engine::get().runUntil(now() + seconds, 0.02); }

    // Press and release over the object's centre: two frames.
    static void tap(const std::string& objectName) {
        const Vec3 p = find(objectName)->transform()->position();
        InputSystem::get().pushMouseMove({p.x, p.y});
        InputSystem::get().pushMouseButton(0, true);
        frame();
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    // A method by its registered name, the way buttons and pointer events call it.
    static void call(const std::string& objectName, const std::string& type, const std::string& method) {
        Component* c = find(objectName)->GetComponent(type);
        ASSERT_TRUE(c) << objectName << " has no " << type;
        ASSERT_TRUE(callMethod(c, method, {}, "test")) << type << " has no " << method;
    }
    // Hidden objects too: everything in the rooms sits under the canvas.
    static GameObject* any(const std::string& objectName) {
        GameObject* g = search(find("Canvas")->transform(), objectName);
        EXPECT_TRUE(g) << objectName;
        return g;
    }
    static bool shown(const std::string& objectName) {
        GameObject* g = any(objectName);
        return g && g->activeSelf();
    }
    static bool buttonOn(const std::string& objectName) {
        auto* b = find(objectName)->GetComponent<Button>();
        return b && b->enabled();
    }
    static int plays(const std::string& objectName) {
        int n = 0;
        for (const auto& e : AudioSystem::get().events()) n += e.kind == "play" && e.object == objectName;
        return n;
    }
    static GameObject* search(Transform* t, const std::string& n) {
        if (t->gameObject()->name == n) return t->gameObject();
        for (int i = 0; i < t->childCount(); ++i)
            if (GameObject* g = search(t->GetChild(i), n)) return g;
        return nullptr;
    }
    // Faults the engine caught (a handler that dereferenced nothing, say).
    static int errors() {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.level == LogLevel::Error;
        return n;
    }
    static float points(const std::string& key) { return PlayerPrefs::GetFloat(key); }
};

}  // namespace rooms
