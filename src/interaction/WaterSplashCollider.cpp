/*
 * A sponge entering lowers the image's alpha by 0.1 and starts the "clean_s" sound, which the stay
 * and exit handlers can stop. An entry that finds alpha at 0 or below turns the box collider off,
 * and ResetAgain brings collider and full alpha back 8 s later. Start must run first, since it
 * fills the myImage handle that the others read.
 */
#include "interaction/WaterSplashCollider.h"

#include "interaction/DragAndDropTarvo.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Image.h"

namespace pw {

Handle<WaterSplashCollider> WaterSplashCollider::instance;

void WaterSplashCollider::Start() {
    myImage = GetComponent<Image>();
    instance = this;
}

// Looks the source up by name at each call and may return null, so callers test it; only the first
// miss is logged.
AudioSource* WaterSplashCollider::cleanSound() {
    GameObject* go = GameObject::Find("clean_s");
    AudioSource* audio = go ? go->GetComponent<AudioSource>() : nullptr;
    if (!audio && !warnedNoSound_) {
        warnedNoSound_ = true;
        Debug::LogWarning("WaterSplashCollider on '" + name() + "': no active \"clean_s\" with an audio source");
    }
    return audio;
}

void WaterSplashCollider::stopCleanSound() {
    if (AudioSource* audio = cleanSound()) audio->Stop();
}

void WaterSplashCollider::OnTriggerEnter2D(Collider2D* other) {
    if (!other->CompareTag("sponge")) return;
    Image* image = myImage.checked();
    const float alpha = image->color.a;
    if (alpha > 0.0f) {
        Debug::Log("11");
        if (AudioSource* audio = cleanSound()) audio->Play();
        // Sets the tint to white and takes one step off alpha: 1 becomes about 0.9. A result below
        // 0 is fine, as the test above treats it as gone.
        image->color = Color{1, 1, 1, alpha - 0.1f};
    } else {
        Debug::Log("22");
        if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
        stopCleanSound();
        Invoke("ResetAgain", 8.0f);
    }
}

void WaterSplashCollider::OnTriggerStay2D(Collider2D* other) {
    if (!other->CompareTag("sponge")) return;
    Debug::Log("1");
    DragAndDropTarvo* d = drag.get();
    // The sound may go on only while dirt is left and this very sponge is the dragged object; with
    // no controller it is stopped.
    if (myImage.checked()->color.a > 0.0f && d && d->draggedObject == other->gameObject()) {
        Debug::Log("2");
    } else {
        Debug::Log("3");
        stopCleanSound();
    }
}

void WaterSplashCollider::OnTriggerExit2D(Collider2D* other) {
    if (other->CompareTag("sponge")) stopCleanSound();
}

void WaterSplashCollider::ResetAgain() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(true);
    myImage.checked()->color = Color{1, 1, 1, 1};
}

PW_REGISTER(WaterSplashCollider) {
    t.field("drag", &WaterSplashCollider::drag)
        .state("myImage", &WaterSplashCollider::myImage)
        .state("instance",
               [](const WaterSplashCollider&) { return WriteCtx{}.ref(WaterSplashCollider::instance.get()); })
        .method("ResetAgain", &WaterSplashCollider::ResetAgain);
}

}  // namespace pw
