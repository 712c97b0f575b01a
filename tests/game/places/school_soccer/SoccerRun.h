#pragma once
// Runs the football court fixture on a 1000 x 1000 screen, one 0.02 s frame (and physics step) at a
// time. A world point (x, y) is the pixel (500 + 100x, 500 + 100y); the match is set up at load.
#include <string>

#include "places/school_castle/AI.h"
#include "places/school_castle/Players.h"
#include "places/school_castle/gameplay_soccer.h"
#include "places/school_castle/goal_script.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"
#include "support/FixtureRun.h"

namespace pw::testkit {

class SoccerRun : public FixtureRun {
protected:
    double t0 = 0;  // when the match was set up

    void SetUp() override {
        beginRun("pw_school_soccer");
        startPlatform("places/school_soccer");
        InputSystem::get().setScreenSize(1000, 1000);
        const bool loaded = Engine::get().scenes().loadNow("court").ok;
        if (!loaded)
            for (const auto& e : Log::entries()) ADD_FAILURE() << e.text;
        ASSERT_TRUE(loaded);
        t0 = now();
    }
    // Runs to a moment counted from the set-up.
    void till(double sinceSetup) const { runUntil(t0 + sinceSetup); }

    static gameplay_soccer* match() { return part<gameplay_soccer>("Match"); }
    static Players* kid() { return part<Players>("Kid"); }
    static AI* computer() { return part<AI>("Computer"); }
    static Rigidbody2D* body(const std::string& n) { return part<Rigidbody2D>(n); }
    static std::string text(const std::string& n) {
        Text* t = part<Text>(n);
        return t ? t->text : "";
    }
    static float scaleOf(const std::string& n) {
        GameObject* g = obj(n);
        return g ? g->transform()->localScale().x : -1.0f;
    }
    // Puts a body somewhere with a velocity, as a throw would.
    static void place(const std::string& n, Vec2 p, Vec2 v = {}) {
        obj(n)->transform()->setPosition({p.x, p.y, 0});
        body(n)->setVelocity(v);
    }
    static Vec2 px(Vec2 world) { return {500.0f + world.x * 100.0f, 500.0f + world.y * 100.0f}; }
    static void touch(int finger, TouchPhase phase, const std::string& over) {
        InputSystem::get().pushTouch(finger, phase, px(at(over)));
        frame();
    }
};

}  // namespace pw::testkit
