#pragma once
// The corridor props fixture: a floor that breaks plates, a mat floor, a sounding shelf, a kettle
// with two cups, the train puzzle, a vending machine, a dirt splash with a sponge, a turning bucket
// and the water cannon. One canvas unit is 0.01 world units; items wait apart with no gravity and a
// test puts each where it lands. Frames are 0.02 s, one physics step each.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/MVQ_GameData.h"
#include "support/FixtureRun.h"

namespace propsroom {

using namespace pw;

class PropsRoom : public pw::testkit::FixtureRun {
protected:
    void SetUp() override { fresh(); }
    // A new data folder and a freshly loaded corridor, started: for each case of a table.
    void fresh() {
        beginRun("pw_props_reacting");
        startPlatform("props/reacting");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow("corridor").ok);
        frame();
    }

    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static double now() { return Engine::get().time(); }
    static void runFor(double seconds) { Engine::get().runUntil(now() + seconds, 0.02); }

    static Rigidbody2D* body(const std::string& n) { return find(n)->GetComponent<Rigidbody2D>(); }
    static Image* image(const std::string& n) { return find(n)->GetComponent<Image>(); }
    static std::string sprite(const std::string& n) {
        const Sprite* s = image(n)->sprite;
        return s ? s->name : "";
    }
    static Vec2 size(const std::string& n) { return find(n)->GetComponent<RectTransform>()->sizeDelta(); }
    static float top(const std::string& surface) {
        const Rect b = find(surface)->GetComponent<Collider2D>()->bounds();
        return b.y + b.height;
    }

    // Puts the item 0.1 world units above the surface, moving down at `speed` (no gravity unless
    // `gravity`), and runs until it has long since landed (0.5 s after it would touch at that speed).
    static void land(const std::string& n, const std::string& surface, float speed, float gravity = 0.0f,
                     float height = 0.1f) {
        GameObject* go = find(n);
        const Vec3 s = find(surface)->transform()->position();
        const float half = go->GetComponent<Collider2D>()->bounds().height / 2;
        go->transform()->setPosition({s.x, top(surface) + half + height, go->transform()->position().z});
        body(n)->setGravityScale(gravity);
        body(n)->setVelocity({0, -speed});
        runFor(0.5 + (speed > 0 ? double(height / speed) : 0.0));
    }
    // Moves the item onto the middle of another object (a trigger), standing still.
    static void placeOn(const std::string& n, const std::string& target) {
        GameObject* go = find(n);
        const Vec3 t = find(target)->transform()->position();
        go->transform()->setPosition({t.x, t.y, go->transform()->position().z});
        body(n)->setVelocity({0, 0});
    }
    // Back to its waiting place, far from every prop.
    static void lift(const std::string& n) {
        GameObject* go = find(n);
        const Vec3 p = go->transform()->position();
        go->transform()->setPosition({p.x, 4.5f, p.z});
        body(n)->setGravityScale(0);
        body(n)->setVelocity({0, 0});
        frame();
    }

    static int audio(const std::string& kind, const std::string& objectName) {
        int n = 0;
        for (const auto& e : AudioSystem::get().events()) n += e.kind == kind && e.object == objectName;
        return n;
    }
    // A direct child of a named object (inactive ones too).
    static GameObject* child(const std::string& parent, const std::string& n) {
        Transform* t = find(parent)->transform()->Find(n);
        EXPECT_TRUE(t) << parent << " has no child " << n;
        return t ? t->gameObject() : nullptr;
    }
    static bool particlesOn(GameObject* go) { return go->GetComponent<ParticleSystem>()->isPlaying(); }
    static bool particlesOn(const std::string& n) { return particlesOn(find(n)); }
    static int logged(const std::string& exact) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.text == exact;
        return n;
    }
    static float points(const std::string& key) { return MVQ_GameData::GetAchievementProgressData(key); }
    static void call(const std::string& objectName, const std::string& type, const std::string& method,
                     const Value& arg = {}) {
        Component* c = find(objectName)->GetComponent(type);
        ASSERT_TRUE(c) << objectName << " has no " << type;
        ASSERT_TRUE(callMethod(c, method, arg, "test")) << type << " has no " << method;
    }
};

}  // namespace propsroom
