#pragma once
// The settings fixture: the volume sliders and the hold-to-silence control, the room lock panel
// (hidden at load) and the countdown display. Its canvas is an overlay, so a point's world
// position is its screen pixel. Frames are 0.02 s. The wall clock is pinned for every case.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DateTime.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/FixtureRun.h"

namespace settingsroom {

using namespace pw;

class SettingsRoom : public pw::testkit::FixtureRun {
protected:
    // 28 December 2026, 10:00 universal time, in a zone one hour ahead.
    static constexpr int64_t kZoneSeconds = 3600;
    static int64_t pinnedUtc() { return DateTime::FromCivil(2026, 12, 28, 10, 0, 0, DateTimeKind::Utc)->ticks; }

    void SetUp() override {
        WallClock::pin(pinnedUtc(), kZoneSeconds);
        beginRun("pw_settings");
        load();
        frame();
    }
    void TearDown() override {
        FixtureRun::TearDown();
        WallClock::unpin();
    }
    // The scene is built and started; its first frame has not run.
    void load() {
        startPlatform("settings");
        ASSERT_TRUE(Engine::get().scenes().loadNow("settings").ok);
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

    static Vec2 at(const std::string& objectName, float dx = 0) {
        const Vec3 p = find(objectName)->transform()->position();
        return {p.x + dx, p.y};
    }
    static void pointerDown(Vec2 px) {
        InputSystem::get().pushMouseMove(px);
        InputSystem::get().pushMouseButton(0, true);
        frame();
    }
    static void pointerMove(Vec2 px) {
        InputSystem::get().pushMouseMove(px);
        frame();
    }
    static void pointerUp() {
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }

    static AudioSource* source(const std::string& objectName) {
        return find(objectName)->GetComponent<AudioSource>();
    }
    static float volume(const std::string& objectName) { return source(objectName)->volume; }
    static int plays(const std::string& objectName) {
        int n = 0;
        for (const auto& e : AudioSystem::get().events()) n += e.kind == "play" && e.object == objectName;
        return n;
    }
    static int faults() { return Engine::get().faultCount(); }
};

}  // namespace settingsroom
