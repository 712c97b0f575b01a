#pragma once
// Runs the town games' fixture scenes on a 1000 x 1000 screen, one 0.02 s frame (and physics step) at a time.
#include <string>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "support/Finger.h"
#include "support/FixtureRun.h"

namespace pw::testkit {

class TownGamesRun : public FixtureRun {
protected:
    void open(const std::string& scene, unsigned seed = 1) {
        beginRun("pw_town_games");
        startPlatform("places/town_games");
        InputSystem::get().setScreenSize(1000, 1000);
        Random::InitState(seed);
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok);
    }
    static Vec2 at(const std::string& n) { return find(n)->transform()->position().xy(); }
    // Puts a loose body on another object (or a spot) and lets the physics see it.
    static void moveTo(const std::string& n, Vec2 p, int frames = 2) {
        find(n)->transform()->setPosition({p.x, p.y, 0});
        frame(frames);
    }
    template <class T> static T* comp(const std::string& n) { return find(n)->GetComponent<T>(); }
};

}  // namespace pw::testkit
