#pragma once
// The house with the character bar, loaded from its fixture, and taps given on scene objects.
#include <string>

#include "../../GameKit.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Button.h"

namespace barkit {

using namespace gamekit;

inline const char* kHouse = PW_TEST_FIXTURES "/characterbar/scenes/bar_house.json";

class BarHouse : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(Engine::get().scenes().loadNow(kHouse).ok);
        frame();
        AudioSystem::get().clearRecord();
    }
    static GameObject* obj(const std::string& n) {
        GameObject* g = GameObject::Find(n);
        EXPECT_TRUE(g) << n;
        return g;
    }
    static Vec2 at(GameObject* g) { return g->transform()->position().xy(); }
    // A finger down and up again on the object, one frame each.
    static void tap(GameObject* g) {
        press(at(g));
        release();
    }
    static void tap(const std::string& n) { tap(obj(n)); }
    static bool buttonOn(const std::string& n) { return obj(n)->GetComponent<Button>()->enabled(); }
    // Seconds of game time, in frames of 0.02 s.
    static void wait(float seconds) { frame(int(seconds / 0.02f + 0.5f)); }
    // How often a sound was started, by the object that played it and its clip.
    static int plays(const std::string& object, const std::string& clip) {
        int n = 0;
        for (const AudioEvent& e : AudioSystem::get().events())
            n += e.kind == "play" && e.object == object && e.clip == clip;
        return n;
    }
};

}  // namespace barkit
