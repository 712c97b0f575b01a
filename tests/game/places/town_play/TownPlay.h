#pragma once
// The town play fixture (tests/fixtures/places/town_play): "nursery" (mat spots, beds, sleeping
// heads), "playground" (hoop, slide, trampoline, bee net, butterfly) and "snowman". One canvas unit
// is 0.01 world units on a 1000x1000 screen; frames are 0.02 s, one physics step each.
#include <gtest/gtest.h>

#include <string>

#include "interaction/DragAndDropTarvo.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "shell/MVQ_GameData.h"
#include "support/Finger.h"
#include "support/FixtureRun.h"

namespace townplay {

using namespace pw;

class TownPlay : public pw::testkit::FixtureRun {
protected:
    void open(const std::string& scene) {
        beginRun("pw_town_play");
        startPlatform("places/town_play");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
    }

    // The object at a path from the canvas ("Items/Ball"), hidden ones too.
    static GameObject* at(const std::string& path) {
        GameObject* canvas = GameObject::Find("Canvas");
        Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        EXPECT_TRUE(t) << path;
        return t ? t->gameObject() : nullptr;
    }
    static Vec2 where(GameObject* g) { return g ? g->transform()->position().xy() : Vec2{}; }
    static Vec2 where(const std::string& path) { return where(at(path)); }
    static bool shown(const std::string& path) {
        GameObject* g = at(path);
        return g && g->activeSelf();
    }
    template <class T> static T* part(const std::string& path) {
        GameObject* g = at(path);
        T* c = g ? g->GetComponent<T>() : nullptr;
        if (g && !c) ADD_FAILURE() << path << " lacks a component the test reads";
        return c;
    }
    static void tap(const std::string& path) { testkit::Finger::tapAt(where(path)); }
    // The finger takes what lies at `item`, carries it onto `target` and lets it go there.
    static void carry(const std::string& item, const std::string& target) {
        testkit::Finger::press(where(item));
        testkit::Finger::moveTo(where(target));
        frame(3);
        testkit::Finger::release();
        frame(2);
    }
    static void call(const std::string& path, const std::string& type, const std::string& method,
                     const Value& arg = {}) {
        GameObject* g = at(path);
        Component* c = g ? g->GetComponent(type) : nullptr;
        ASSERT_TRUE(c) << path << " has no " << type;
        ASSERT_TRUE(callMethod(c, method, arg, "test")) << type << " has no " << method;
    }
    static int logged(const std::string& line) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.text == line;
        return n;
    }
    static int played(const std::string& clip) {
        int n = 0;
        for (const auto& e : AudioSystem::get().events()) n += e.kind == "play" && e.clip == clip;
        return n;
    }
};

}  // namespace townplay
