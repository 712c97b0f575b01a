/*
 * Switches the second bathroom's two lights, reports the shower to the achievements and supplies
 * the pictures for the laundry and towel dragged there. Start publishes this controller in
 * _instance, and the drag rules below look it up only when they run, because they are registered
 * as static objects before any controller need exist.
 */
#include "places/home_town/bathroom2.h"

#include "interaction/DropRules.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "shell/AchievementUpdater.h"

namespace pw {

Handle<bathroom2> bathroom2::_instance;

// A controller started later takes over, and the rules then show its pictures.
void bathroom2::Start() { _instance = this; }

// Flips the light from its own active state; no separate flag could fall out of step, and the two
// lights are independent.
void bathroom2::light1_action() { light1->SetActive(!light1->activeSelf()); }
void bathroom2::light2_action() { light2->SetActive(!light2->activeSelf()); }

void bathroom2::showerach() {
    if (AchievementUpdater* a = AchievementUpdater::Instance.get()) a->Add("Shower", 50.0f);
}

PW_REGISTER(bathroom2) {
    t.field("kapra1open", &bathroom2::kapra1open)
        .field("kapra1close", &bathroom2::kapra1close)
        .field("towelopen", &bathroom2::towelopen)
        .field("towelclose", &bathroom2::towelclose)
        .field("light1", &bathroom2::light1)
        .field("light2", &bathroom2::light2)
        .method("light1_action", &bathroom2::light1_action)
        .method("light2_action", &bathroom2::light2_action)
        .method("showerach", &bathroom2::showerach)
        .state("_instance", [](const bathroom2&) { return WriteCtx{}.ref(bathroom2::Instance().get()); });
}

// The drag rules that read this place's pictures; their orders slot them into the sequence of the
// generic rules in interaction/DropRules.cpp.
namespace {

using Ctx = DropRules::Ctx;
using Step = DropRules::Step;

// Order 100 falls between the first bathroom's kapra1 at 90 and kapra2 at 110. The place name in
// namedIn keeps the two kapra1 rules apart, and the unnamed namespace lets both files use the same
// variable names.
const DropRules::Registration pickUpKapra1{
    Step::PickUpFirst, 100, DropRules::namedIn("kapra1", "bathroom2", [](const Ctx& c) {
        if (auto* p = c.place(bathroom2::Instance(), "bathroom2")) c.showSprite(p->kapra1open, "kapra1open", false);
    })};

const DropRules::Registration pickUpTowel{
    Step::PickUpFirst, 130, DropRules::namedIn("towel", "bathroom2", [](const Ctx& c) {
        if (auto* p = c.place(bathroom2::Instance(), "bathroom2")) c.showSprite(p->towelopen, "towelopen", false);
    })};

// As in the first bathroom, the drop order is the pick-up order plus 40: 100 becomes 140, and the
// towel's 130 becomes 170.
const DropRules::Registration dropKapra1{
    Step::Drop, 140, DropRules::namedIn("kapra1", "bathroom2", [](const Ctx& c) {
        if (auto* p = c.place(bathroom2::Instance(), "bathroom2")) c.showSprite(p->kapra1close, "kapra1close", false);
    })};

const DropRules::Registration dropTowel{
    Step::Drop, 170, DropRules::namedIn("towel", "bathroom2", [](const Ctx& c) {
        if (auto* p = c.place(bathroom2::Instance(), "bathroom2")) c.showSprite(p->towelclose, "towelclose", false);
    })};

}  // namespace

}  // namespace pw
