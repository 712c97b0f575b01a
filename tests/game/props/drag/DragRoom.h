#pragma once
// The self-dragging props room: named pick-up sounds, a shelf slider, the toy bus with the menu's
// lights, and the bead and leaf pickers of the item bar. World points are 72 pixels a unit around
// the centre of the 1280x720 screen; the pickers sit on an overlay canvas. Frames are 0.02 s.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/UIKit.h"
#include "support/FixtureRun.h"

namespace dragroom {

using namespace pw;

class DragRoom : public pw::testkit::FixtureRun {
protected:
    void SetUp() override { fresh(); }
    void fresh() {
        beginRun("pw_drag");
        startPlatform("props/drag");
        ASSERT_TRUE(Engine::get().scenes().loadNow("drag_room").ok);
        frame();
        AudioSystem::get().clearRecord();  // sounds that play on awake
    }

    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static void runFor(double s) { Engine::get().runUntil(Engine::get().time() + s, 0.02); }

    static Vec2 px(Vec2 world) { return {640.0f + world.x * 72.0f, 360.0f + world.y * 72.0f}; }
    static Vec2 at(const std::string& objectName) {
        const Vec3 p = find(objectName)->transform()->position();
        return {p.x, p.y};
    }
    // Pixels: a press where the pointer is, moves, and the release.
    static void pressPx(Vec2 p) { uikit::Mouse::press(p); }
    static void movePx(Vec2 p) { uikit::Mouse::moveTo(p); }
    static void releasePx(Vec2 p) {
        InputSystem::get().pushMouseMove(p);
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    static void pressWorld(Vec2 w) { pressPx(px(w)); }
    static void moveWorld(Vec2 w) { movePx(px(w)); }
    static void releaseHere() {
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }

    static int sounds(const std::string& object, const std::string& kind = "play") {
        int n = 0;
        for (const AudioEvent& e : AudioSystem::get().events()) n += e.kind == kind && e.object == object;
        return n;
    }
    static int logged(const std::string& text) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.text == text;
        return n;
    }
    static int named(const std::string& name) {
        int n = 0;
        for (Transform* t : FindObjectsOfType<Transform>())
            n += t->gameObject()->name == name && !t->gameObject()->isMarkedForDestroy();
        return n;
    }
};

}  // namespace dragroom
