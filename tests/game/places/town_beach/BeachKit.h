#pragma once
// The town fixtures of the washroom, the beach and the household props. One canvas unit is 0.01
// world units on a 1000x1000 screen; frames are 0.02 s, one physics step each. Helpers look
// objects up among hidden ones too and fail the test, not the run, when one is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/DragAndDropTarvo.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "support/Finger.h"
#include "support/FixtureRun.h"

namespace townbeach {

using namespace pw;

class BeachKit : public pw::testkit::FixtureRun {
protected:
    void open(const std::string& scene) {
        beginRun("pw_places_town_beach");
        startPlatform("places/town_beach");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
    }

    static float alpha(GameObject* g) {
        Image* i = g ? g->GetComponent<Image>() : nullptr;
        return i ? i->color.a : -99.0f;
    }
    static float alpha(const std::string& n) { return alpha(obj(n)); }

    // Puts the thing over the target for three steps, then back where it was for two.
    static void dip(const std::string& thing, const std::string& target) {
        Transform* t = obj(thing)->transform();
        const Vec3 home = t->position();
        t->setPosition(obj(target)->transform()->position());
        frame(3);
        t->setPosition(home);
        frame(2);
    }
    // The finger takes the item and carries it onto the target in eight frames, the finger still down.
    static void carry(const std::string& item, const std::string& target) {
        const Vec2 from = at(item), to = at(target);
        testkit::Finger::press(from);
        EXPECT_EQ(inHand(), obj(item)) << item << " was not picked up";
        for (int i = 1; i <= 8; ++i) {
            const float k = static_cast<float>(i) / 8.0f;
            testkit::Finger::moveTo({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        }
    }

    // Sounds played on an object's source since the run began, by clip name.
    static std::vector<std::string> played(const std::string& objectName) {
        std::vector<std::string> v;
        for (const auto& e : AudioSystem::get().events())
            if (e.kind == "play" && e.object == objectName) v.push_back(e.clip);
        return v;
    }
    static int plays(const std::string& objectName, const std::string& clip) {
        int k = 0;
        for (const std::string& c : played(objectName)) k += c == clip;
        return k;
    }
    static std::string errorText() {
        std::string t;
        for (const auto& e : Log::entries())
            if (e.level == LogLevel::Error) t += e.text + "\n";
        return t;
    }
    // A private working field of a component, as the state dump shows it.
    static json state(const std::string& objectName, const std::string& type, const std::string& field) {
        GameObject* g = obj(objectName);
        Component* c = g ? g->GetComponent(type) : nullptr;
        if (!c) {
            ADD_FAILURE() << objectName << " has no " << type;
            return nullptr;
        }
        for (const auto& f : c->typeInfo().state)
            if (f.name == field) return f.write(*c, WriteCtx{});
        ADD_FAILURE() << type << " shows no " << field;
        return nullptr;
    }
    static bool logged(const std::string& part) {
        for (const auto& e : Log::entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace townbeach
