/*
 * Takes the player from the room on show to the football court and keeps track of the room to go
 * back to. Update copies the registry's current room into savescene every frame, and loadscene
 * refreshes that value before it hides the room and the item bar and shows the court. The hook
 * installed during static initialisation passes savescene on through the static instance handle.
 * Start fills that handle, so the hook has no room to offer until Start has run.
 */
#include "places/school_castle/soccer_match.h"

#include "places/school_castle/scene_load_order.h"
#include "platform/core/Registry.h"
#include "shell/LoadNewScene.h"

namespace pw {

Handle<soccer_match> soccer_match::instance;

namespace {
// The navigation buttons follow the room the match returns to.
const bool g_returnHook = [] {
    // Returns false and leaves the caller's room untouched when there is no live match object.
    SchoolHook::soccerReturn() = [](Handle<GameObject>& room) {
        soccer_match* match = soccer_match::instance.get();
        if (match) room = match->savescene;
        return match != nullptr;
    };
    return true;
}();
}  // namespace

void soccer_match::Start() {
    instance = this;
}

void soccer_match::Update() {
    if (scene_load_order* rooms = scene_load_order::instance.get()) savescene = rooms->currentactive;
}

void soccer_match::loadscene() {
    // The court is checked before anything is switched, because hiding the room without a court to
    // show would leave neither on screen.
    GameObject* court = football_court.get();
    if (!court) {
        Debug::LogWarning("soccer_match on '" + name() + "' has no football court");
        return;
    }
    // A press while the court is up only sets the popup scale to 0.7 in x and y; no object is
    // switched on or off.
    if (court->activeInHierarchy()) {
        if (GameObject* p = popups.get()) p->transform()->setLocalScale({0.7f, 0.7f, 0});
        return;
    }
    // The registry's check may lag an item-button switch by up to 0.3 s: look again, so the room
    // actually shown is the one hidden and the one the court returns to.
    if (scene_load_order* rooms = scene_load_order::instance.get()) {
        rooms->RefreshCurrentActive();
        savescene = rooms->currentactive;
        if (GameObject* room = rooms->currentactive.get()) room->SetActive(false);
    } else {
        Debug::LogWarning("soccer_match: no room registry; the room stays shown");
    }
    if (GameObject* bar = scroll.get()) bar->SetActive(false);
    else Debug::LogWarning("soccer_match on '" + name() + "' has no item bar (scroll)");
    court->SetActive(true);
    if (GameObject* next = nextscene.get()) next->SetActive(true);
    else Debug::LogWarning("soccer_match on '" + name() + "' has no nextscene");
    if (GameObject* c = charbtn.get()) c->SetActive(false);
}

PW_REGISTER(soccer_match) {
    t.field("savescene", &soccer_match::savescene)
        .field("scroll", &soccer_match::scroll)
        .field("nextscene", &soccer_match::nextscene)
        .field("football_court", &soccer_match::football_court)
        .field("charbtn", &soccer_match::charbtn)
        .field("popups", &soccer_match::popups)
        .state("instance", [](const soccer_match&) { return WriteCtx{}.ref(soccer_match::instance.get()); })
        .method("loadscene", &soccer_match::loadscene);
}

}  // namespace pw
