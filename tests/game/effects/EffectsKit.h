#pragma once
// Helpers for the effect and prop tests: scenes of this folder loaded by name, simulated time
// in frames of 0.02 s, and taps on points of a 1000×1000 overlay canvas (canvas units are
// pixels, the centre is 0, 0).
#include <gtest/gtest.h>

#include <string>

#include "game/GameKit.h"

namespace effects_kit {

using namespace gamekit;

inline std::string scenePath(const std::string& name) {
    return std::string(PW_TEST_FIXTURES) + "/../game/effects/scenes/" + name + ".json";
}

// Loads a scene of this folder; its components start in the next frame.
inline ::testing::AssertionResult load(const std::string& name) {
    LoadResult r = Engine::get().scenes().loadNow(scenePath(name));
    if (r.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.error;
}

inline double now() { return Engine::get().time(); }

inline void runUntil(double t) {
    while (now() < t - 1e-9) frame();
}

// A finger down and up on a canvas point: two frames, the click lands in the second.
inline void tap(Vec2 canvas) {
    press(canvas / 100.0f);
    release();
}

inline GameObject* object(const std::string& name) {
    GameObject* g = GameObject::Find(name);
    EXPECT_TRUE(g) << name;
    return g;
}

template <class T> T* on(const std::string& objectName) {
    GameObject* g = object(objectName);
    T* c = g ? g->GetComponent<T>() : nullptr;
    EXPECT_TRUE(c) << objectName;
    return c;
}

}  // namespace effects_kit
