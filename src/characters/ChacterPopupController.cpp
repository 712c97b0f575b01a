/*
 * Switches between four character panels so that opening one closes the others, and lets a place
 * switch query and close the bar through CharacterBarHook. The click methods go through show(),
 * which sets openbar; DisableAllPanels clears it. The hook functions are static and reach the bar
 * through instance, so Start must have run before they can find it. custom_check is separate and
 * calls customstart on the active school room.
 */
#include "characters/ChacterPopupController.h"

#include "characters/slider_script.h"
#include "platform/core/Registry.h"
#include "shell/LoadNewScene.h"

namespace pw {

Handle<ChacterPopupController> ChacterPopupController::instance;

// The static is built on first use, so the hook can be filled at any point, even during static
// initialization. The returned reference is also how a room list is installed; an empty function
// means there is none.
std::function<std::vector<Handle<GameObject>>()>& SchoolRoomsHook::rooms() {
    static std::function<std::vector<Handle<GameObject>>()> f;
    return f;
}

void ChacterPopupController::Start() {
    instance = this;
    // Set here rather than once at load: a place switch must find the bar of the scene that runs.
    CharacterBarHook::isOpen = &ChacterPopupController::BarIsOpen;
    CharacterBarHook::close = &ChacterPopupController::CloseBar;
}

// The test compares addresses, not the objects behind the handles, so panel must be one of the
// four members. A copy of a handle would match none of them and every panel would be hidden.
void ChacterPopupController::show(const Handle<GameObject>& panel) {
    openbar = true;
    for (const Handle<GameObject>* p : {&male, &female, &boy, &girl}) {
        GameObject* go = p->get();
        if (!go) {
            // Only the panel that was asked for is worth a warning; other unset ones are passed
            // over.
            if (p == &panel) Debug::LogWarning("ChacterPopupController on '" + name() + "': that panel is not set");
            continue;
        }
        go->SetActive(p == &panel);
    }
}

void ChacterPopupController::male_click() { show(male); }
void ChacterPopupController::female_click() { show(female); }
void ChacterPopupController::boy_click() { show(boy); }
void ChacterPopupController::girl_click() { show(girl); }

void ChacterPopupController::DisableAllPanels() {
    openbar = false;
    for (const Handle<GameObject>* p : {&male, &female, &boy, &girl})
        if (GameObject* go = p->get()) go->SetActive(false);
}

void ChacterPopupController::custom_check() {
    auto& hook = SchoolRoomsHook::rooms();
    if (!hook) return;  // no room registry outside the school
    for (const Handle<GameObject>& r : hook()) {
        GameObject* room = r.get();
        // The first room active in the hierarchy decides: the search ends there, whether or not
        // customstart can be called on it.
        if (!room || !room->activeInHierarchy()) continue;
        // Found by name, so this code needs no header of that class.
        Component* hub = room->GetComponent("checking_enables");
        if (!hub) {
            Debug::LogError("ChacterPopupController: the room '" + room->name + "' has no checking_enables");
            return;
        }
        if (!callMethod(hub, "customstart", {}, "ChacterPopupController.custom_check"))
            Debug::LogError("ChacterPopupController: checking_enables on '" + room->name + "' has no customstart");
        return;
    }
}

bool ChacterPopupController::BarIsOpen() {
    ChacterPopupController* bar = instance.get();
    // With no bar in the scene the answer is closed.
    return bar && bar->openbar;
}

void ChacterPopupController::CloseBar() {
    if (ChacterPopupController* bar = instance.get()) bar->DisableAllPanels();
    // Goes on even without a bar: the panels and the slider are closed separately, and either may
    // be missing.
    slider_script* slider = slider_script::instance.get();
    if (!slider) {
        Debug::LogWarning("ChacterPopupController: no slider_script in the scene; the bar is not slid shut");
        return;
    }
    slider->click = 1;
    slider->onclick();
}

PW_REGISTER(ChacterPopupController) {
    using C = ChacterPopupController;
    t.field("male", &C::male)
        .field("female", &C::female)
        .field("boy", &C::boy)
        .field("girl", &C::girl)
        .state("instance", [](const C&) { return WriteCtx{}.ref(C::instance.get()); })
        .state("openbar", &C::openbar)
        .method("male_click", &C::male_click)
        .method("female_click", &C::female_click)
        .method("boy_click", &C::boy_click)
        .method("girl_click", &C::girl_click)
        .method("DisableAllPanels", &C::DisableAllPanels)
        .method("custom_check", &C::custom_check)
        .method("IconClicked", &C::IconClicked);
}

}  // namespace pw
