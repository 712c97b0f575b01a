/*
 * Runs the first bathroom's washing machine and light achievement, and supplies the pictures for
 * laundry and towel dragged there. Start publishes the controller in _instance and brings the
 * machine to rest. The drag rules at the end are registered as static objects, before a controller
 * need exist; each asks for the current one when it runs and does nothing if it gets none.
 */
#include "places/home_town/bathroom1.h"

#include "interaction/DropRules.h"
#include "platform/anim/LoopTween.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/AchievementUpdater.h"

namespace pw {

Handle<bathroom1> bathroom1::_instance;

namespace {

// A part turns while its tween components are on; the first one stands for the part.
bool turning(GameObject* part) {
    // A part without a LoopTween counts as standing still.
    auto* lt = part->GetComponent<LoopTween>();
    return lt && lt->enabled();
}

void setTurning(GameObject* part, bool on) {
    // Switches every tween on the part, not just the one that turning reads, so none goes on
    // alone.
    for (LoopTween* lt : part->GetComponents<LoopTween>()) lt->setEnabled(on);
}

}  // namespace

void bathroom1::Start() {
    // Replaces any earlier controller, so the drag rules take their pictures from the one started
    // last.
    _instance = this;
    GameObject* a = rotate1.get();
    GameObject* b = rotate2.get();
    // The machine stands still until tapped.
    if (a && turning(a)) {
        // The second part is stopped only when the first is found turning, since the first one
        // stands for the whole machine.
        setTurning(a, false);
        if (b) setTurning(b, false);
    }
    // The popup is put away at start once the saved RoomUnlock value is 1; with any other value it
    // is left as it is.
    if (PlayerPrefs::GetInt("RoomUnlock") == 1 && popup) popup->SetActive(false);
}

void bathroom1::washingmachine() {
    GameObject* a = rotate1.get();
    GameObject* b = rotate2.get();
    // Both parts are required before anything changes, so the machine never runs with only one of
    // them switched.
    if (!a || !b) {
        Debug::LogWarning("bathroom1: the washing machine is missing a turning part");
        return;
    }
    // The new state comes from the first part and goes to both, which brings them back in step if
    // they ever differ.
    const bool on = !turning(a);
    setTurning(a, on);
    setTurning(b, on);
}

void bathroom1::lights() {
    // Every call adds 50 to the count, with no check for an earlier one.
    if (AchievementUpdater* u = AchievementUpdater::Instance.get()) u->Add("Lights", 50.0f);
}

PW_REGISTER(bathroom1) {
    t.field("kapra1open", &bathroom1::kapra1open)
        .field("kapra2open", &bathroom1::kapra2open)
        .field("kapra3open", &bathroom1::kapra3open)
        .field("kapra1close", &bathroom1::kapra1close)
        .field("kapra2close", &bathroom1::kapra2close)
        .field("kapra3close", &bathroom1::kapra3close)
        .field("towelopen", &bathroom1::towelopen)
        .field("towelclose", &bathroom1::towelclose)
        .field("rotate1", &bathroom1::rotate1)
        .field("rotate2", &bathroom1::rotate2)
        .field("popup", &bathroom1::popup)
        .method("washingmachine", &bathroom1::washingmachine)
        .method("lights", &bathroom1::lights)
        .state("_instance", [](const bathroom1&) { return WriteCtx{}.ref(bathroom1::Instance().get()); });
}

// The drag rules that read this place's pictures; their orders slot them into the sequence of the
// generic rules in interaction/DropRules.cpp.
namespace {

using Ctx = DropRules::Ctx;
using Step = DropRules::Step;

// The orders leave gaps that the second bathroom fills: kapra1 has 90 here and 100 there, the
// towel 120 here and 130 there. Keep the numbers distinct when adding a rule.
const DropRules::Registration pickUpKapra1{
    Step::PickUpFirst, 90, DropRules::namedIn("kapra1", "bathroom1", [](const Ctx& c) {
        if (auto* p = c.place(bathroom1::Instance(), "bathroom1")) c.showSprite(p->kapra1open, "kapra1open", false);
    })};

// Uses named without a place, unlike kapra1 and the towel: the second bathroom has no pictures for
// kapra2 or kapra3, so there is no rival rule to tell apart.
const DropRules::Registration pickUpKapra2{
    Step::PickUpFirst, 110, DropRules::named("kapra2", [](const Ctx& c) {
        if (auto* p = c.place(bathroom1::Instance(), "bathroom1")) c.showSprite(p->kapra2open, "kapra2open", false);
    })};

const DropRules::Registration pickUpTowel{
    Step::PickUpFirst, 120, DropRules::namedIn("towel", "bathroom1", [](const Ctx& c) {
        if (auto* p = c.place(bathroom1::Instance(), "bathroom1")) c.showSprite(p->towelopen, "towelopen", false);
    })};

const DropRules::Registration pickUpKapra3{
    Step::PickUpFirst, 140, DropRules::named("kapra3", [](const Ctx& c) {
        if (auto* p = c.place(bathroom1::Instance(), "bathroom1")) c.showSprite(p->kapra3open, "kapra3open", false);
    })};

// Each drop order is the matching pick-up order plus 40, here 90 and 130, so both steps try the
// garments in the same sequence.
const DropRules::Registration dropKapra1{
    Step::Drop, 130, DropRules::namedIn("kapra1", "bathroom1", [](const Ctx& c) {
        if (auto* p = c.place(bathroom1::Instance(), "bathroom1")) c.showSprite(p->kapra1close, "kapra1close", false);
    })};

const DropRules::Registration dropKapra2{
    Step::Drop, 150, DropRules::named("kapra2", [](const Ctx& c) {
        if (auto* p = c.place(bathroom1::Instance(), "bathroom1")) c.showSprite(p->kapra2close, "kapra2close", false);
    })};

const DropRules::Registration dropTowel{
    Step::Drop, 160, DropRules::namedIn("towel", "bathroom1", [](const Ctx& c) {
        if (auto* p = c.place(bathroom1::Instance(), "bathroom1")) c.showSprite(p->towelclose, "towelclose", false);
    })};

const DropRules::Registration dropKapra3{
    Step::Drop, 180, DropRules::named("kapra3", [](const Ctx& c) {
        if (auto* p = c.place(bathroom1::Instance(), "bathroom1")) c.showSprite(p->kapra3close, "kapra3close", false);
    })};

}  // namespace

}  // namespace pw
