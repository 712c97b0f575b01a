#pragma once
// The kitchen fixture: the house oven with its door buttons, light, hints and sounds, two oven
// items and a plain one, a baking tray of two cells, two coffee machines (trigger, solid) and
// three cups over a counter. One canvas unit is 0.01 world units on a 1000x1000 screen, so a world
// point (x, y) is the screen pixel (500 + 100x, 500 + 100y). Frames are 0.02 s, one physics step
// each. Every helper looks objects up among hidden ones too and fails the test, not the run, when
// one is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "interaction/DragAndDropTarvo.h"
#include "platform/Engine.h"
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

namespace kitchenroom {

using namespace pw;

class KitchenRoom : public pw::testkit::FixtureRun {
protected:
    void SetUp() override { fresh(); }
    // A new data folder and a freshly loaded kitchen, started: for each case of a table.
    void fresh() {
        beginRun("pw_places_kitchen");
        startPlatform("places/kitchen");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow("kitchen").ok);
        frame();
        ASSERT_TRUE(GameObject::Find("Kitchen")) << "the kitchen fixture did not load";
    }

    // The finger takes the item and carries it onto the target in eight frames, then holds it there
    // three more; the finger stays down. Returns the time of the frame in which something took the
    // item out of the hand, or NaN when it is still held.
    static double carry(const std::string& item, const std::string& target) {
        GameObject* g = obj(item);
        const Vec2 from = at(item), to = at(target);
        press(from);
        EXPECT_EQ(inHand(), g) << item << " was not picked up";
        for (int i = 1; i <= 11; ++i) {
            const float k = i < 8 ? static_cast<float>(i) / 8.0f : 1.0f;
            moveTo({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
            if (inHand() != g) return now();
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
    static Image* image(const std::string& n) { return part<Image>(n); }
    static int plays(const std::string& objectName) {
        int k = 0;
        for (const auto& e : AudioSystem::get().events()) k += e.kind == "play" && e.object == objectName;
        return k;
    }
};

}  // namespace kitchenroom
