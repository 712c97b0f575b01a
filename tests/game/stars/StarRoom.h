#pragma once
// The star room fixture: two hidden stars on their spots, the flying star with its four paths, the
// bar of six slots, the gift box with three locked gift items, hearts and reward buttons. Its
// canvas is an overlay, so a point's world position is its screen pixel. Frames are 0.02 s.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "shell/star_gotopos.h"
#include "support/FixtureRun.h"

namespace starroom {

using namespace pw;

class StarRoom : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_stars");
        load();
        frame();
    }
    // The scene is built and awake; nothing has started yet.
    void load() {
        startPlatform("stars");
        ASSERT_TRUE(Engine::get().scenes().loadNow("room").ok);
    }
    // A new data folder and a new run: for each case of a table.
    void fresh() {
        Engine::get().reset();
        PrefsStore::global().close();
        beginRun("pw_stars");
        load();
    }
    // A new run of the app on the same data folder.
    void restart() {
        Engine::get().reset();
        PrefsStore::global().close();
        load();
        frame();
    }

    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static double now() { return Engine::get().time(); }
    static void runFor(double seconds) { Engine::get().runUntil(now() + seconds, 0.02); }
    static void runUntil(double t) { Engine::get().runUntil(t, 0.02); }

    // Press and release over the object's centre: two frames.
    static void tap(const std::string& objectName) {
        const Vec3 p = find(objectName)->transform()->position();
        InputSystem::get().pushMouseMove({p.x, p.y});
        InputSystem::get().pushMouseButton(0, true);
        frame();
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    // A method by its registered name, the way buttons, animation events and other layers call it.
    static void call(const std::string& objectName, const std::string& type, const std::string& method) {
        Component* c = find(objectName)->GetComponent(type);
        ASSERT_TRUE(c) << objectName << " has no " << type;
        ASSERT_TRUE(callMethod(c, method, {}, "test")) << type << " has no " << method;
    }
    static void videoWatched(const std::string& rewardButton) { find(rewardButton)->SendMessage("VideoWatches"); }

    static float scale(const std::string& objectName) { return find(objectName)->transform()->localScale().x; }
    static void setScale(const std::string& objectName, float s) {
        find(objectName)->transform()->setLocalScale({s, s, 1});
    }
    static bool shown(const std::string& objectName) { return find(objectName)->activeSelf(); }
    static bool buttonOn(const std::string& objectName) {
        auto* b = find(objectName)->GetComponent<Button>();
        return b && b->enabled();
    }
    static int counter() { return star_gotopos::counter; }
    static int plays(const std::string& objectName) {
        int n = 0;
        for (const auto& e : AudioSystem::get().events()) n += e.kind == "play" && e.object == objectName;
        return n;
    }
    static int logged(const std::string& exact) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.text == exact;
        return n;
    }
    static int key(const std::string& k) { return PlayerPrefs::GetInt(k); }
};

}  // namespace starroom
