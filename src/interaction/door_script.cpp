/*
 * Toggles a door by showing and hiding its pieces, with doorclose as the only record of whether it
 * is shut. A click plays object sound 10, if there is a sound manager, then sets every wired piece
 * from that one reading.
 */
#include "interaction/door_script.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "shell/SoundManager.h"

namespace pw {

namespace {

void show(const Handle<GameObject>& piece, bool on) {
    if (GameObject* g = piece.get()) g->SetActive(on);
}

}  // namespace

void door_script::door_clicked() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayObjectsSounds(10);
    GameObject* closed = doorclose.get();
    if (!closed) {
        Log::warning("door_script on '" + name() + "' has no closed door to read its state from");
        return;
    }
    if (!doorleftopen || !doorrightopen)
        Log::warning("door_script on '" + name() + "' is missing a half of the open door");
    // Read before anything is switched. If doorclose is showing, opening is true: both closed
    // pieces are hidden, and the two halves and obj appear. The next click reverses all five.
    const bool opening = closed->activeInHierarchy();
    closed->SetActive(!opening);
    show(doorleftopen, opening);
    show(doorrightopen, opening);
    show(doorclose2, !opening);
    show(obj, opening);
}

PW_REGISTER(door_script) {
    t.field("doorleftopen", &door_script::doorleftopen)
        .field("doorrightopen", &door_script::doorrightopen)
        .field("doorclose", &door_script::doorclose)
        .field("doorclose2", &door_script::doorclose2)
        .field("obj", &door_script::obj)
        .method("door_clicked", &door_script::door_clicked);
}

}  // namespace pw
