#pragma once
// The camera fixtures: "view" (a zooming camera of size 5 on the 1280x720 screen, 72 pixels a world
// unit at that size, with a toy, two edge zones and the content they scroll), "late camera" (a
// camera canvas whose camera is off at start) and "bounds" (a badge kept in bounds). Input comes
// from headless scripts, the way the runner plays them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Script.h"
#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "support/FixtureRun.h"

namespace cameraroom {

using namespace pw;
using nlohmann::json;

class CameraRoom : public pw::testkit::FixtureRun {
protected:
    double dt = 0.02;

    void open(const std::string& scene) {
        beginRun("pw_camera");
        startPlatform("props/camera");
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
    }
    void frame(int n = 1) { Engine::get().runFrames(n, dt); }
    static double now() { return Engine::get().time(); }
    void runFor(double seconds) { Engine::get().runUntil(now() + seconds, dt); }

    // Plays the events (times from now) for `seconds`; `each` runs after every frame.
    template <class F>
    void play(const json& events, double seconds, F&& each) {
        app::Script s = app::Script::parse(json{{"events", events}});
        const double start = now();
        while (now() - start < seconds - 1e-9) {
            s.apply(now() - start);
            frame();
            each();
        }
        EXPECT_EQ(s.failedEvents(), 0);
    }
    void play(const json& events, double seconds) {
        play(events, seconds, [] {});
    }

    static Camera* mainCamera() { return find("Main Camera")->GetComponent<Camera>(); }
    static float size() { return mainCamera()->orthographicSize; }
    static int logged(const std::string& exact) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.text == exact;
        return n;
    }
};

}  // namespace cameraroom
