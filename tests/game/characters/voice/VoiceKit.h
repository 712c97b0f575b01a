#pragma once
// The voice fixture: the talking character with its mic button ("talking") and the voice
// recorder beside the looping music ("recorder"). The microphone is the scripted device, or
// none at all. Frames are 0.02 s, so 882 samples reach a 44.1 kHz recording each frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "characters/AudioRecorder.h"
#include "characters/GameController.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Microphone.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/FixtureRun.h"

namespace voicekit {

using namespace pw;

using Source = std::function<float(int)>;

class VoiceRoom : public pw::testkit::FixtureRun {
protected:
    // A fresh run of `scene`; an empty source means the machine has no microphone.
    void open(const std::string& scene, Source microphone) {
        beginRun("pw_voice");
        if (microphone) Microphone::setFakeSource(std::move(microphone));
        startPlatform("voice");
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
    }

    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static double now() { return Engine::get().time(); }
    static void runUntil(double t) { Engine::get().runUntil(t, 0.02); }

    // The finger on an object: a world collider through the camera, or a UI element of the
    // overlay canvas, whose world position is its screen pixel.
    static void pressOn(const std::string& objectName, bool ui) {
        const Vec3 p = find(objectName)->transform()->position();
        const Vec3 s = ui ? p : Camera::main()->WorldToScreenPoint(p);
        InputSystem::get().pushMouseMove({s.x, s.y});
        InputSystem::get().pushMouseButton(0, true);
        frame();
    }
    static void lift() {
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }

    static AudioSource* source(const std::string& objectName) { return find(objectName)->GetComponent<AudioSource>(); }
    static int events(const std::string& kind, const std::string& objectName) {
        int n = 0;
        for (const auto& e : AudioSystem::get().events()) n += e.kind == kind && e.object == objectName;
        return n;
    }
    static int logged(const std::string& exact) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.text == exact;
        return n;
    }
    // Faults caught by the engine and errors logged, each shown when a test fails.
    static int errors() {
        for (const auto& e : Log::entries())
            if (e.level == LogLevel::Error) ADD_FAILURE() << "logged: " << e.text;
        return Log::count(LogLevel::Error);
    }
};

}  // namespace voicekit
