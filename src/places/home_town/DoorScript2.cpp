/*
 * Holds the click behaviour shared by the two-door fridges: it works out one state from both open
 * pictures, applies it to all four pictures, then sets the shelf colliders to match through
 * switchFridgeShelves. Only the concrete type is registered here, with the inherited members.
 */
#include "places/home_town/DoorScript2.h"

#include "places/home_town/DoorScript1.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "shell/SoundManager.h"

namespace pw {

namespace {
bool shown(const Handle<GameObject>& o) {
    GameObject* g = o.get();
    // A picture that is not set counts as not shown.
    return g && g->activeSelf();
}
void show(const Handle<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void TwoDoorFridge::DoorClicked() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayObjectsSounds(10);
    // This only warns; the pictures that are set still switch, and so do the shelves.
    if (!fridgeleftOpen.get() || !fridgerightOpen.get() || !fridgeleftClose.get() || !fridgerightClose.get())
        Log::warning(typeName() + " on \"" + name() + "\": a door picture is not set");
    // Half open counts as closed: the tap opens both.
    const bool closing = shown(fridgeleftOpen) && shown(fridgerightOpen);
    // Left open with right closed gives closing false, so both open pictures show, both closed
    // ones hide and the colliders go on.
    show(fridgeleftOpen, !closing);
    show(fridgerightOpen, !closing);
    show(fridgeleftClose, closing);
    show(fridgerightClose, closing);
    DoorColliderController(!closing);
}

void TwoDoorFridge::DoorColliderController(bool status) { switchFridgeShelves(fridgeShelfs, status, *this); }

PW_REGISTER(DoorScript2) {
    t.field("fridgeShelfs", &DoorScript2::fridgeShelfs)
        .field("fridgeleftOpen", &DoorScript2::fridgeleftOpen)
        .field("fridgerightOpen", &DoorScript2::fridgerightOpen)
        .field("fridgeleftClose", &DoorScript2::fridgeleftClose)
        .field("fridgerightClose", &DoorScript2::fridgerightClose)
        .method("DoorClicked", &DoorScript2::DoorClicked)
        .method("DoorColliderController", &DoorScript2::DoorColliderController);
}

}  // namespace pw
