/*
 * Counts toy train pieces as they enter the trigger and swaps each dropped piece for its matching
 * part. The third piece adds progress to an achievement, starts the smoke and schedules delay by
 * name for 4 seconds later. That call stops the smoke and enables the button on part1, while
 * playtrain toggles the smoke together with its sound.
 */
#include "interaction/patri_col.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Button.h"
#include "shell/AchievementUpdater.h"

namespace pw {

void patri_col::smokeOn(bool on) {
    ParticleSystem* ps = smoke.checked();
    on ? ps->Play() : ps->Stop();
    // The engine's sound sits on the smoke's object.
    if (auto* audio = ps->GetComponent<AudioSource>()) on ? audio->Play() : audio->Stop();
}

void patri_col::OnTriggerEnter2D(Collider2D* other) {
    GameObject* o = other->gameObject();
    if (o->tag != "train_parts") return;
    ++count;
    // The piece's name picks the part to reveal, so "part22" shows part2; another name leaves the
    // handle empty and shows nothing.
    Handle<GameObject> place = o->name == "part11"   ? part1
                               : o->name == "part22" ? part2
                               : o->name == "part33" ? part3
                                                     : Handle<GameObject>();
    if (GameObject* p = place.get()) p->SetActive(true);
    // count only rises here, so the equality holds for one piece and a later one does not start
    // the finish again.
    if (count == 3) {
        if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Train Puzzle", 50.0f);
        Invoke("delay", 4.0f);
        if (smoke) smokeOn(true);
        else Debug::LogWarning("patri_col on '" + name() + "' has no smoke");
    }
    o->SetActive(false);
    Debug::Log("train" + std::to_string(count));
}

void patri_col::playtrain() { smokeOn(!smoke.checked()->isPlaying()); }

void patri_col::delay() {
    if (smoke) smokeOn(false);
    if (auto* button = part1.checked()->GetComponent<Button>()) button->setEnabled(true);
    else Debug::LogWarning("patri_col: the train's first part has no button to enable");
}

PW_REGISTER(patri_col) {
    t.field("count", &patri_col::count)
        .field("part1", &patri_col::part1)
        .field("part2", &patri_col::part2)
        .field("part3", &patri_col::part3)
        .field("smoke", &patri_col::smoke)
        .method("playtrain", &patri_col::playtrain)
        .method("delay", &patri_col::delay);
}

}  // namespace pw
