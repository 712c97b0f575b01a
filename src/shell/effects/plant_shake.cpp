/*
 * Shakes the plant and sets off the effects on its first child; when an empty picture is wired it
 * also swaps the sprite, disables the button and schedules refill to undo both. The achievement
 * for a plain plant is a separate call, plant_ach, because plantshaking reports only the emptied
 * kind.
 */
#include "shell/effects/plant_shake.h"

#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/AchievementUpdater.h"

namespace pw {

namespace {
// Adds 50 under the given key, or does nothing when no AchievementUpdater exists.
void addAchievement(const char* key) {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add(key, 50);
}
}  // namespace

void plant_shake::plantshaking() {
    Tween::ShakeRotation(transform(), Random::Range(0.4f, 0.7f), 5.0f).SetEase(Ease::InOutBounce);

    if (transform()->childCount() > 0) {
        GameObject* fx = transform()->GetChild(0)->gameObject();
        if (ParticleSystem* p = fx->GetComponent<ParticleSystem>()) p->Play();
        if (AudioSource* a = fx->GetComponent<AudioSource>()) a->Play();
    } else {
        Log::warning("plant_shake on '" + name() + "': no child with the leaves' particles");
    }

    // empty_plant doubles as the switch: without it the plant only shakes and its button stays on.
    if (!empty_plant) return;
    addAchievement("Animate Tree branch");
    if (Image* img = GetComponent<Image>()) img->sprite = empty_plant;
    // Kept off until refill, so taps on the button cannot stack further refills.
    if (Button* b = GetComponent<Button>()) b->setEnabled(false);
    Invoke("refill", 4.0f);
}

void plant_shake::refill() {
    if (Image* img = GetComponent<Image>()) img->sprite = full_plant;
    if (Button* b = GetComponent<Button>()) b->setEnabled(true);
}

void plant_shake::plant_ach() { addAchievement("Animate the Plant"); }

PW_REGISTER(plant_shake) {
    t.field("empty_plant", &plant_shake::empty_plant)
        .field("full_plant", &plant_shake::full_plant)
        .method("plantshaking", &plant_shake::plantshaking)
        .method("refill", &plant_shake::refill)
        .method("plant_ach", &plant_shake::plant_ach);
}

}  // namespace pw
