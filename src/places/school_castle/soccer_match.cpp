#include "places/school_castle/soccer_match.h"

#include "places/school_castle/scene_load_order.h"
#include "platform/core/Registry.h"
#include "shell/LoadNewScene.h"

namespace pw {

Handle<soccer_match> soccer_match::instance;

namespace {
// The navigation buttons follow the room the match returns to.
const bool g_returnHook = [] {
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

PW_REGISTER(soccer_match) {
    t.field("savescene", &soccer_match::savescene)
        .field("scroll", &soccer_match::scroll)
        .field("nextscene", &soccer_match::nextscene)
        .field("football_court", &soccer_match::football_court)
        .field("charbtn", &soccer_match::charbtn)
        .field("popups", &soccer_match::popups)
        .state("instance", [](const soccer_match&) { return WriteCtx{}.ref(soccer_match::instance.get()); });
}

}  // namespace pw
