#pragma once
// The tap room fixture: plucking sources, plates to mend, sprite changers, a fish and its net, and
// two doors, under a canvas that follows the camera at the 1280x720 reference (one canvas unit is
// one screen pixel). A second scene, the museum basement, holds only the mummy. Frames are 0.02 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "support/FixtureRun.h"

namespace taproom {

using namespace pw;

class TapRoom : public pw::testkit::FixtureRun {
protected:
    void SetUp() override { open("room"); }

    void open(const std::string& scene) {
        beginRun("pw_taps");
        startPlatform("props/taps");
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
    }

    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }

    static Vec2 screenOf(Vec3 world) {
        const Vec3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static void pointAt(Vec2 screen) { InputSystem::get().pushMouseMove(screen); }
    static void press(const GameObject* go) {
        pointAt(screenOf(go->transform()->position()));
        InputSystem::get().pushMouseButton(0, true);
        frame();
    }
    static void press(const std::string& objectName) { press(find(objectName)); }
    static void release() {
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    // Press and release over the object's centre: two frames.
    static void tap(const std::string& objectName) {
        press(objectName);
        release();
    }

    static const Sprite* shownBy(const std::string& objectName) {
        auto* img = find(objectName)->GetComponent<Image>();
        EXPECT_TRUE(img) << objectName << " has no image";
        return img ? img->sprite : nullptr;
    }
    static std::string spriteOf(const std::string& objectName) {
        const Sprite* s = shownBy(objectName);
        return s ? s->name : "";
    }
    // Clips the object's audio source was asked to play, in order.
    static std::vector<std::string> played(const std::string& objectName) {
        std::vector<std::string> out;
        for (const auto& e : AudioSystem::get().events())
            if (e.object == objectName && (e.kind == "play" || e.kind == "oneShot")) out.push_back(e.clip);
        return out;
    }
    static void clearSounds() { AudioSystem::get().clearRecord(); }
    static int warnings(const std::string& part) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.level == LogLevel::Warning && e.text.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace taproom
