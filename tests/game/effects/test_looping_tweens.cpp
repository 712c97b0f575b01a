// The endless tween effects, each on its own object of one scene: where each object is, how it
// is turned or scaled at chosen moments after the scene starts, which shows the target, the
// time or speed, the ease and the way each loop goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/effects/EffectsKit.h"
#include "platform/anim/Ease.h"

using namespace effects_kit;

namespace {

using Reader = float (*)(Transform*);
float localY(Transform* t) { return t->localPosition().y; }
float worldX(Transform* t) { return t->position().x; }
float worldY(Transform* t) { return t->position().y; }
float worldZ(Transform* t) { return t->position().z; }
float scaleX(Transform* t) { return t->localScale().x; }
float scaleY(Transform* t) { return t->localScale().y; }
float scaleZ(Transform* t) { return t->localScale().z; }
// The z angle in (-180, 180].
float turn(Transform* t) {
    float a = std::fmod(t->rotationZ(), 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

struct Probe {
    const char* object;
    const char* what;
    Reader read;
    std::vector<std::pair<double, float>> at;  // seconds after the effects started (whole frames), value
    float tolerance = 1e-3f;
};

float ease(Ease e, float t) { return EaseValue(e, t); }

class LoopingTweens : public GameTest {};

}  // namespace

TEST_F(LoopingTweens, EachEffectMovesTurnsOrScalesAsItsRowSays) {
    const std::vector<Probe> probes = {
        // Leans 5 degrees, starts 1 above its place and falls onto it with a bounce, there and back.
        {"Ball", "height", localY, {{0, 1}, {0.5, 1 - ease(Ease::InBounce, 0.5f)}, {1, 0}, {1.5, 1 - ease(Ease::InBounce, 0.5f)}, {2, 1}, {3, 0}}},
        {"Ball", "lean", turn, {{0, 5}, {2.5, 5}}},
        {"Cloud", "x", worldX, {{15, 6.39f}, {30, 12.78f}, {45, 6.39f}, {60, 0}}, 2e-3f},
        {"Cloud", "y", worldY, {{30, 2}}},
        {"Sign", "angle", turn, {{0.5, 45}, {1, 90}, {1.5, 45}, {2, 0}, {3, 90}}},
        {"Vane", "angle", turn, {{0.5, 45}, {1, 90}, {3, 90}}},
        {"Mill", "angle", turn, {{0.5, 45}, {1.5, 45}, {1.9, 81}}},
        {"Wheel", "angle", turn, {{1, -65}, {2, -130}, {3, 165}}, 0.01f},
        {"Play", "scale x", scaleX, {{0.16, 1.032f}, {0.3, 1.06f}, {0.6, 1}}},
        {"Play", "scale z", scaleZ, {{0.16, 1 - 0.16f / 0.3f}, {0.3, 0}, {0.6, 1}}},
        {"Flag", "angle", turn, {{0, 5}, {0.5, -2.5f}, {1, -10}, {2, 5}}},
        // A jolt that wobbles back to 1 by the end of each second, and again.
        {"Star", "scale x", scaleX, {{0.04, 1.45f}, {1, 1}, {1.04, 1.45f}, {2, 1}}, 0.02f},
        {"Star", "scale y", scaleY, {{0.04, 1.45f}}, 0.02f},
        {"Arrow", "scale x", scaleX, {{0.1, 0.99f}, {0.2, 0.98f}, {0.3, 0.99f}, {0.4, 1}}},
        {"Arrow", "scale y", scaleY, {{0.2, 1}}},
        // 10 degrees at 35 degrees a second, there and back.
        {"Badge", "angle", turn, {{0, 5}, {0.14, 0.1f}, {0.42, -0.3f}}, 0.02f},
        {"Down", "y", worldY, {{0.26, 1 - 0.2f * ease(Ease::OutSine, 0.52f)}, {0.5, 0.8f}, {1, 1}}},
        {"Down", "z", worldZ, {{0.5, 0}, {1, 0.5f}}},
        {"Down", "x", worldX, {{0.5, 1}}},
        {"Left", "x", worldX, {{0.26, 2 + 0.2f * ease(Ease::OutSine, 0.52f)}, {0.5, 2.2f}, {1, 2}}},
        {"Btn", "scale x", scaleX, {{0.26, 1 + 0.1f * ease(Ease::OutElastic, 0.52f)}, {0.5, 1.1f}, {1, 1}}},
        {"Btn", "scale y", scaleY, {{0.5, 1.1f}}},
        {"Btn", "scale z", scaleZ, {{0.5, 1}}},
        // Waits 0.1 s, then goes by (1, 0.5) from where it is then, there and back.
        {"Pointer", "x", worldX, {{0.08, 3}, {0.6, 3.5f}, {1.1, 4}, {2.1, 3}}},
        {"Pointer", "y", worldY, {{1.1, 3.5f}}},
    };

    ASSERT_TRUE(load("looping"));  // every effect starts as the scene comes up
    const int first = Engine::get().frameCount();
    std::multimap<int, std::pair<const Probe*, size_t>> due;
    for (const Probe& p : probes)
        for (size_t i = 0; i < p.at.size(); ++i) due.insert({int(std::lround(p.at[i].first / 0.02)), {&p, i}});

    for (auto it = due.begin(); it != due.end(); ++it) {
        while (Engine::get().frameCount() - first < it->first) frame();
        const Probe& p = *it->second.first;
        const auto [t, want] = p.at[it->second.second];
        GameObject* go = object(p.object);
        ASSERT_TRUE(go);
        EXPECT_NEAR(p.read(go->transform()), want, p.tolerance) << p.object << " " << p.what << " at " << t << " s";
    }
}

TEST_F(LoopingTweens, AnEffectStopsWithItsObjectAndDoesNotStartAgain) {
    ASSERT_TRUE(load("looping"));
    runUntil(now() + 0.5);
    GameObject* sign = object("Sign");
    const float angle = turn(sign->transform());
    EXPECT_NEAR(angle, 45.0f, 1e-3f);
    sign->SetActive(false);
    runUntil(now() + 1.0);
    sign->SetActive(true);
    runUntil(now() + 2.0);
    EXPECT_NEAR(turn(sign->transform()), angle, 1e-4f);
}
