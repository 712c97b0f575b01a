/*
 * Runs the star's endless loop of waiting, flying and resting. OnEnable decides whether the loop
 * may run, StartFlight owns the single handle to it, and strt does the timing. The tweens belong
 * to the game object, not to the loop, so stopping one does not stop the other.
 */
#include "shell/flying_star.h"

#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"

namespace pw {

void flying_star::drawIndex() { randomno = Random::Range(0, static_cast<int>(paths.size())); }

void flying_star::OnEnable() {
    drawIndex();
    if (GameObject* popup = lockpop.get(); popup && popup->activeInHierarchy()) {
        // A loop left from an earlier showing must not fly behind the popup.
        StopCoroutine(flight_);
        return;
    }
    StartFlight();
}

void flying_star::StartFlight() {
    StopCoroutine(flight_);
    flight_ = StartCoroutine(strt(), "strt");
}

Routine flying_star::strt() {
    while (true) {
        co_await WaitForSeconds(9.0f);
        if (auto* ps = GetComponent<ParticleSystem>()) ps->Play();
        // The integer upper bound is excluded, so the names run from star_path1 to star_path4.
        Tween::Path(transform(), "star_path" + std::to_string(Random::Range(1, 5)), 7.0f).SetEase(Ease::Linear);
        // A flight paused by a tap goes on too; the new path, written last, is the one seen.
        Tweens::Play(gameObject());
        // Outlasts the 7 s flight by 1 s; with the 9 s wait a round takes 17 s.
        co_await WaitForSeconds(8.0f);
        drawIndex();
        if (auto* ps = GetComponent<ParticleSystem>()) ps->Stop();
    }
}

// Ends the current flight only; the loop goes on and launches the next one.
void flying_star::stop() { Tweens::Kill(gameObject()); }

PW_REGISTER(flying_star) { flying_star::reflect(t); }

void flying_star::reflect(TypeBuilder<flying_star>& t) {
    t.field("paths", &flying_star::paths)
        .field("randomno", &flying_star::randomno)
        .field("lockpop", &flying_star::lockpop)
        .state("flying", [](const flying_star& s) { return s.flight_.running(); })
        .method("strt", &flying_star::StartFlight)
        .method("stop", &flying_star::stop);
}

}  // namespace pw
