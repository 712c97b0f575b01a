#pragma once
// The science lab fixtures: "lab" (the lab's area with its controller on child 1 and every prop)
// and "station" (the colour columns, the bowl and the vessel). One canvas unit is 0.01 world units
// on a 1000x1000 screen; frames are 0.02 s, one physics step each.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "places/school_castle/chemical_filling.h"
#include "places/school_castle/science_lab.h"
#include "platform/Engine.h"
#include "platform/anim/LoopTween.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/FixtureRun.h"

namespace schoollab {

using namespace pw;

class LabRun : public pw::testkit::FixtureRun {
protected:
    // A new data folder and a freshly loaded scene, started; `before` runs on the new store first.
    void load(const std::string& scene, const std::function<void()>& before = {}) {
        beginRun("pw_places_school_lab");
        startPlatform("places/school_lab");
        InputSystem::get().setScreenSize(1000, 1000);
        if (before) before();
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
    }
    static science_lab* lab() { return part<science_lab>("LabController"); }
    static float fill(const std::string& n) {
        Image* i = part<Image>(n);
        return i ? i->fillAmount() : -1.0f;
    }
    static void setFill(const std::string& n, float v) {
        if (Image* i = part<Image>(n)) i->setFillAmount(v);
    }
    static Color colour(const std::string& n) {
        Image* i = part<Image>(n);
        return i ? i->color : Color{};
    }
    static bool playing(const std::string& n) {
        ParticleSystem* p = part<ParticleSystem>(n);
        return p && p->isPlaying();
    }
    static Color startColour(const std::string& n) {
        ParticleSystem* p = part<ParticleSystem>(n);
        return p ? p->startColor : Color{};
    }
    static bool logged(const std::string& line) {
        for (const LogEntry& e : Log::entries())
            if (e.text == line) return true;
        return false;
    }
    static int loggedCount(const std::string& line) {
        int n = 0;
        for (const LogEntry& e : Log::entries()) n += e.text == line;
        return n;
    }
    static Color rgba(int r, int g, int b, int a) {
        return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
    }
};

inline void expectColour(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}

}  // namespace schoollab
