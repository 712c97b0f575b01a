#pragma once
// The town fixtures: "town" (the train, the train puzzle, the magic box, doors, fridges and the
// wall clock) and "fishing" (rod, line, hook fish and bucket). One canvas unit is 0.01 world units
// on a 1000x1000 screen, so a world point (x, y) is the pixel (500 + 100x, 500 + 100y). Frames are
// 0.02 s, one physics step each. Helpers look objects up among hidden ones too and fail the test,
// not the run, when one is missing.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "interaction/DragAndDropTarvo.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/MVQ_GameData.h"
#include "support/Finger.h"
#include "support/FixtureRun.h"

namespace towntrain {

using namespace pw;

class TownRun : public pw::testkit::FixtureRun {
protected:
    // A new data folder and a freshly loaded scene, started: for each case of a table.
    void load(const std::string& scene) {
        beginRun("pw_places_town_train");
        startPlatform("places/town_train");
        InputSystem::get().setScreenSize(1000, 1000);
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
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
    static float turn(const std::string& n) {
        GameObject* g = obj(n);
        return g ? g->transform()->localRotationZ() : 0.0f;
    }
    static int objectSounds(const std::string& clip) { return audio("play", "Sounds", clip); }
};

}  // namespace towntrain
