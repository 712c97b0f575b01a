#pragma once
// The hall way and play room fixture: each room with its controller, props by index, the
// achievement service, a drag controller and a cat to carry, on a camera canvas (one canvas unit
// is 0.01 world units on a 1000x1000 screen). Frames are 0.02 s.
#include <gtest/gtest.h>

#include <string>

#include "game/GameKit.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "shell/MVQ_GameData.h"
#include "support/FixtureRun.h"

namespace houserooms {

using namespace pw;

class HouseRooms : public pw::testkit::FixtureRun {
protected:
    // A new data folder and a fresh run with `scene` loaded and started.
    void open(const std::string& scene) {
        beginRun("pw_house_rooms");
        startPlatform("places/hallway");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
    }

    // A method by its registered name, the way the props' buttons call it.
    static void call(const std::string& objectName, const std::string& type, const std::string& method) {
        Component* c = find(objectName)->GetComponent(type);
        ASSERT_TRUE(c) << objectName << " has no " << type;
        ASSERT_TRUE(callMethod(c, method, {}, "test")) << type << " has no " << method;
    }
    // Hidden objects too: the rooms sit under the canvas.
    static GameObject* any(const std::string& objectName) {
        GameObject* g = search(find("Canvas")->transform(), objectName);
        EXPECT_TRUE(g) << objectName;
        return g;
    }
    static GameObject* search(Transform* t, const std::string& n) {
        if (t->gameObject()->name == n) return t->gameObject();
        for (int i = 0; i < t->childCount(); ++i)
            if (GameObject* g = search(t->GetChild(i), n)) return g;
        return nullptr;
    }
    static bool shown(const std::string& objectName) {
        GameObject* g = any(objectName);
        return g && g->activeSelf();
    }
    static std::string sprite(const std::string& objectName) {
        const Sprite* s = find(objectName)->GetComponent<Image>()->sprite;
        return s ? s->name : "";
    }
    static int audio(const std::string& kind, const std::string& objectName) {
        int n = 0;
        for (const auto& e : AudioSystem::get().events()) n += e.kind == kind && e.object == objectName;
        return n;
    }
    static int count(LogLevel level) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.level == level;
        return n;
    }
    // Picks the object up where it is and moves it a little; release() puts it down.
    static void carry(const std::string& objectName) {
        const Vec3 p = find(objectName)->transform()->position();
        gamekit::press({p.x, p.y});
        gamekit::moveTo({p.x + 0.1f, p.y});
    }
};

}  // namespace houserooms
