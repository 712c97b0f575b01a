/*
 * Builds the snowman and runs its dance. A loose object entering the trigger switches on the part
 * of the same name and is hidden itself; at a count of five the Buttons here and on uperBody are
 * enabled. PlayAnimation then starts and stops snow_anim on alternate calls, and snow_anim starts
 * itself again at the end of each round.
 */
#include "places/home_town/SnowManColliderController.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Button.h"
#include "shell/AchievementUpdater.h"
#include "shell/SoundManager.h"

namespace pw {

namespace {

// An empty part is skipped, so the dance also runs with parts unset.
void turn(const Handle<GameObject>& part, float degrees, float seconds, Ease ease) {
    if (GameObject* g = part.get()) Tween::LocalRotateTo(g->transform(), degrees, seconds).SetEase(ease);
}

// A shake of the z scale alone, fading out and ending where it started.
void shakeScaleZ(const Handle<GameObject>& part, float amount, float seconds) {
    GameObject* g = part.get();
    if (!g) return;
    Transform* t = g->transform();
    // Each step is worked out from this resting value, not from the current scale, so the steps
    // don't add up.
    const float restZ = t->localScale().z;
    constexpr float kShakesPerSecond = 10.0f;
    const float turns = kShakesPerSecond * seconds;
    Tween::To<float>(
        t, [] { return 0.0f; },
        [t, restZ, amount, turns](float p) {
            Vec3 s = t->localScale();
            // For the nose, 4 over 2 s gives 20 swings. Halfway, at p = 0.5, a swing reaches at
            // most 2; at p = 1 the factor is zero and the scale is back at restZ.
            s.z = restZ + amount * (1.0f - p) * std::sin(p * turns * 2.0f * std::numbers::pi_v<float>);
            t->setLocalScale(s);
        },
        1.0f, seconds)
        .SetEase(Ease::Linear);
}

void setButton(GameObject* g, bool on) {
    if (!g) return;
    if (auto* b = g->GetComponent<Button>()) b->setEnabled(on);
}

}  // namespace

void SnowManColliderController::OnTriggerEnter2D(Collider2D* other) {
    GameObject* loose = other->gameObject();
    for (const Handle<GameObject>& h : parts) {
        GameObject* part = h.get();
        if (!part || part->name != loose->name) continue;
        // The scarf goes on the upper body only.
        if (part->name == "roomal") {
            GameObject* body = uperBody.get();
            // Without an active upper body the scarf stays loose and uncounted, so it can be
            // brought again later.
            if (!body || !body->activeSelf()) continue;
        }
        ++count;
        part->SetActive(true);
        loose->SetActive(false);
        if (SoundManager* sm = SoundManager::Instance.get()) sm->playParticleSound();
    }
    if (count == 5) {
        Debug::Log("PlayAnimation");
        setButton(gameObject(), true);
        setButton(uperBody.get(), true);
    }
}

void SnowManColliderController::PlayAnimation() {
    // The first call finds 0 and starts the dance; the second raises counts to 2, which resets it
    // to 0 and stops the dance, so the third starts it again. The achievement is added on each
    // start.
    const int before = counts++;
    if (before == 0) {
        StartCoroutine("snow_anim");
        if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Snow Man", 50.0f);
    }
    if (counts == 2) {
        counts = 0;
        StopCoroutine("snow_anim");
    }
}

Routine SnowManColliderController::snow_anim() {
    // The waits are shorter than the turns, so the movements overlap: arm1 turns for 2 s, but arm2
    // sets off 0.3 s after it.
    co_await WaitForSeconds(0.1f);
    turn(arm1, 50.0f, 2.0f, Ease::InOutBack);
    co_await WaitForSeconds(0.3f);
    turn(arm2, -50.0f, 1.5f, Ease::InOutBack);
    co_await WaitForSeconds(0.3f);
    turn(feet1, -30.0f, 2.0f, Ease::InOutBack);
    co_await WaitForSeconds(0.3f);
    turn(feet2, 30.0f, 1.5f, Ease::InOutBack);
    co_await WaitForSeconds(0.3f);
    turn(eye1, -176.0f, 1.5f, Ease::InOutBounce);
    turn(eye2, 157.0f, 2.0f, Ease::InOutBounce);
    co_await WaitForSeconds(0.3f);
    shakeScaleZ(nose, 4.0f, 2.0f);
    co_await WaitForSeconds(0.3f);
    turn(uperBody, 5.0f, 1.5f, Ease::InOutBack);
    co_await WaitForSeconds(0.3f);
    for (const Handle<GameObject>* p : {&arm1, &arm2, &feet1, &feet2, &eye1, &eye2, &nose, &uperBody})
        turn(*p, 0.0f, 0.5f, Ease::InOutBack);
    // As long as the turn back to 0, so the next round doesn't begin before that turn is over.
    co_await WaitForSeconds(0.5f);
    // Started by name, the same name PlayAnimation uses to stop it.
    StartCoroutine("snow_anim");
}

PW_REGISTER(SnowManColliderController) { SnowManColliderController::reflect(t); }

void SnowManColliderController::reflect(TypeBuilder<SnowManColliderController>& t) {
    using C = SnowManColliderController;
    t.field("uperBody", &C::uperBody)
        .field("eye1", &C::eye1)
        .field("eye2", &C::eye2)
        .field("feet1", &C::feet1)
        .field("feet2", &C::feet2)
        .field("roomal", &C::roomal)
        .field("arm1", &C::arm1)
        .field("arm2", &C::arm2)
        .field("nose", &C::nose)
        .field("parts", &C::parts)
        .field("count", &C::count)
        .field("counts", &C::counts)
        .method("PlayAnimation", &C::PlayAnimation)
        .routine("snow_anim", &C::snow_anim);
}

}  // namespace pw
