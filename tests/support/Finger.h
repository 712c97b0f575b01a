#pragma once
// The mouse as a finger on the place fixtures' 1000 x 1000 screen, where a world point (x, y) is
// the pixel (500 + 100x, 500 + 100y). Each step pushes its input and runs one 0.02 s frame.
#include "platform/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace pw::testkit {

struct Finger {
    static Vec2 px(Vec2 world) { return {500.0f + world.x * 100.0f, 500.0f + world.y * 100.0f}; }
    static void press(Vec2 world) {
        InputSystem::get().pushMouseMove(px(world));
        InputSystem::get().pushMouseButton(0, true);
        Engine::get().runFrames(1, 0.02);
    }
    static void moveTo(Vec2 world) {
        InputSystem::get().pushMouseMove(px(world));
        Engine::get().runFrames(1, 0.02);
    }
    static void release() {
        InputSystem::get().pushMouseButton(0, false);
        Engine::get().runFrames(1, 0.02);
    }
    // Press and release at one point: two frames.
    static void tapAt(Vec2 world) {
        press(world);
        release();
    }
};

}  // namespace pw::testkit
