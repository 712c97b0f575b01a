#pragma once
// The town fixtures: the café and the town kitchen on a screen-space canvas, where one canvas unit
// is 0.01 world units on a 1000x1000 screen, so a world point (x, y) is the screen pixel
// (500 + 100x, 500 + 100y). Frames are 0.02 s, one physics step each. Every helper finds hidden
// objects too and fails the test, not the run, when one is missing.
#include <gtest/gtest.h>

#include <string>

#include "interaction/DragAndDropTarvo.h"
#include "platform/Engine.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/Finger.h"
#include "support/FixtureRun.h"

namespace townroom {

using namespace pw;

class TownRoom : public pw::testkit::FixtureRun {
protected:
    // A new data folder and the platform, no scene yet: a test may store preferences first.
    void prepare() {
        beginRun("pw_places_town_cafe");
        startPlatform("places/town_cafe");
        InputSystem::get().setScreenSize(1000, 1000);
    }
    void load(const std::string& scene) {
        const auto r = Engine::get().scenes().loadNow(scene);
        ASSERT_TRUE(r.ok) << r.error;
        frame();
    }
    void open(const std::string& scene) {
        prepare();
        load(scene);
    }

    // The finger takes the item, carries it onto the target in eight frames, holds it there three
    // more and lifts.
    static void carry(const std::string& item, const std::string& target) {
        const Vec2 from = at(item), to = at(target);
        testkit::Finger::press(from);
        EXPECT_EQ(inHand(), obj(item)) << item << " was not picked up";
        for (int i = 1; i <= 11; ++i) {
            const float k = i < 8 ? static_cast<float>(i) / 8.0f : 1.0f;
            testkit::Finger::moveTo({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        }
        testkit::Finger::release();
        frame(2);
    }
    static float alpha(const std::string& n) {
        Image* i = part<Image>(n);
        return i ? i->color.a : -99.0f;
    }
    static bool clipPlaying(const std::string& n) {
        Animation* a = part<Animation>(n);
        return a && a->isPlaying();
    }
};

}  // namespace townroom
