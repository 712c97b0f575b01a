/*
 * Runs two endless routines from Start: one hides the banner again and again, the other repeats
 * the logo animation. The two share no state, and objects that are not set are skipped while the
 * timing stays the same.
 */
#include "shell/Splash.h"

#include "ads/AssignAdIds_WQ.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"

namespace pw {

namespace {
void hideBanner() {
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->HideBanner();
}
}  // namespace

void Splash::Start() {
    hideBanner();
    StartCoroutine(KeepBannerHidden(), "KeepBannerHidden");
    StartCoroutine(LogoCycle(), "LogoCycle");
}

Routine Splash::KeepBannerHidden() {
    // Repeated every 0.1 s so that a banner which appears after Start is hidden again.
    while (true) {
        hideBanner();
        co_await WaitForSeconds(0.1f);
    }
}

Routine Splash::LogoCycle() {
    // One round lasts about 1.8 s: waits of 0.2, 1.1 and 0.5 s.
    while (true) {
        co_await WaitForSeconds(0.2f);
        if (GameObject* a = p1.get()) Tween::ScaleXY(a->transform(), {0, 0}, 1.0f).SetEase(Ease::Linear);
        if (ParticleSystem* ps = prt.get()) ps->Play();
        if (GameObject* b = p2.get()) Tween::ScaleXY(b->transform(), {1, 1}, 1.0f).SetEase(Ease::Linear);
        // Slightly longer than the 1 s scale tweens, so they are finished before the sizes are set
        // back below.
        co_await WaitForSeconds(1.1f);
        if (GameObject* b = bottle.get())
            Tween::LocalRotateTo(b->transform(), 720.0f, 0.5f).SetEase(Ease::Linear);
        // Puts p1 back to full size and p2 to nothing, the sizes the next round's tweens start
        // from.
        if (GameObject* a = p1.get()) a->transform()->setLocalScale({1, 1, 0});
        if (GameObject* b = p2.get()) b->transform()->setLocalScale({0, 0, 0});
        if (ParticleSystem* ps = prt.get()) ps->Stop();
        co_await WaitForSeconds(0.5f);
    }
}

PW_REGISTER(Splash) {
    t.field("p1", &Splash::p1)
        .field("p2", &Splash::p2)
        .field("bottle", &Splash::bottle)
        .field("prt", &Splash::prt)
        .method("W8s", &Splash::W8s)
        .method("LoadMain", &Splash::LoadMain);
}

}  // namespace pw
