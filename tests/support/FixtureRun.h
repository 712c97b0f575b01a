#pragma once
// A test that runs the game on a fixture assets folder with its own temporary data folder:
// a fresh engine and preferences store before and after, the data folder removed at the end.
// The helpers below run 0.02 s frames, look objects up among hidden ones too and fail the test,
// not the run, when one is missing. A kit may hide any of them with its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "interaction/DragAndDropTarvo.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/MVQ_GameData.h"
#include "support/Finger.h"

namespace pw::testkit {

class FixtureRun : public ::testing::Test {
protected:
    std::filesystem::path dir;

    // `name` keeps parallel test processes apart; `assets` is a folder under tests/fixtures.
    void beginRun(const std::string& name) {
        Engine::get().reset();
        PrefsStore::global().close();
        Log::clear();
        dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void startPlatform(const std::string& assets) {
        PlatformOptions o;
        o.assetsDir = std::string(PW_TEST_FIXTURES) + "/" + assets;
        o.dataDir = dir.string();
        initPlatform(o);
    }
    void TearDown() override {
        Engine::get().reset();
        PrefsStore::global().close();
        std::filesystem::remove_all(dir);
    }
    static GameObject* find(const std::string& n) {
        GameObject* g = GameObject::Find(n);
        EXPECT_TRUE(g) << n;
        return g;
    }

    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static double now() { return Engine::get().time(); }
    static void runFor(double seconds) { Engine::get().runUntil(now() + seconds, 0.02); }
    static void runUntil(double t) { Engine::get().runUntil(t, 0.02); }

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
    // A method by its registered name, the way the scenes' buttons call it.
    static void call(const std::string& objectName, const std::string& type, const std::string& method,
                     const Value& arg = {}) {
        GameObject* g = obj(objectName);
        Component* c = g ? g->GetComponent(type) : nullptr;
        ASSERT_TRUE(c) << objectName << " has no " << type;
        ASSERT_TRUE(callMethod(c, method, arg, "test")) << type << " has no " << method;
    }

    static void press(Vec2 world) { Finger::press(world); }
    static void moveTo(Vec2 world) { Finger::moveTo(world); }
    static void release() { Finger::release(); }
    // Press and release over the object's centre: two frames.
    static void tap(const std::string& n) { Finger::tapAt(at(n)); }
    static GameObject* inHand() {
        DragAndDropTarvo* d = DragAndDropTarvo::Instance().get();
        return d ? d->draggedObject.get() : nullptr;
    }

    // Shown: the object's own active flag.
    static bool shown(const std::string& n) {
        GameObject* g = obj(n);
        return g && g->activeSelf();
    }
    static bool imageOn(const std::string& n) {
        Image* i = part<Image>(n);
        return i && i->enabled();
    }
    static std::string spriteOf(const std::string& n) {
        Image* i = part<Image>(n);
        return i && i->sprite ? i->sprite->name : "";
    }
    static bool boxOn(const std::string& n) {
        BoxCollider2D* b = part<BoxCollider2D>(n);
        return b && b->enabled();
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

    // Audio events of a kind ("play", "stop") on an object, optionally of one clip.
    static int audio(const std::string& kind, const std::string& object, const std::string& clip = "") {
        int k = 0;
        for (const auto& e : AudioSystem::get().events())
            k += e.kind == kind && e.object == object && (clip.empty() || e.clip == clip);
        return k;
    }
    static float points(const std::string& key) { return MVQ_GameData::GetAchievementProgressData(key); }
    static int warnings() { return Log::count(LogLevel::Warning); }
    static int errors() { return Log::count(LogLevel::Error); }
};

}  // namespace pw::testkit
