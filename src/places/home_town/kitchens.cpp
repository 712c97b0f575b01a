/*
 * Drives the oven, hob flames, light switch and juice nozzles, and registers two drag rules for
 * the oven marks. The door and the baking tray are handed on to OvenDoor and GridItems. A juice
 * press goes through stream(), which turns a nozzle number into a particle system or null; it then
 * starts or stops the flow, may change the glass, and books a stop one second later. The flags
 * juice1 and juice2 carry the nozzle from the press to StopParticles(). Start() publishes
 * _instance, through which the drag rules reach the indicators.
 */
#include "places/home_town/kitchens.h"

#include <string>

#include "interaction/DropRules.h"
#include "places/home_town/CoffeeCups_WaterGlass.h"
#include "places/home_town/GlassRefillCollider.h"
#include "places/home_town/OvenDoor.h"
#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"

namespace pw {

Handle<kitchens> kitchens::_instance;

namespace {
// An unset handle is passed over silently, which suits callers that switch several objects at
// once.
void show(const Handle<GameObject>& h, bool on) {
    if (GameObject* g = h.get()) g->SetActive(on);
}
}  // namespace

void kitchens::Start() {
    // The popup is only ever hidden here; with any value other than 1 it keeps the state it
    // already had.
    if (PlayerPrefs::GetInt("RoomUnlock") == 1)
        if (GameObject* p = popup.get()) p->SetActive(false);
    _instance = this;
}

void kitchens::OvenBtnController() {
    OvenDoor::Press("kitchens", OvenLight.get(), OvenDooropen.get(), OvenDoorClose.get(), OvenitemIndicator.get(),
                    OvenDoor::Hint::CountFirst);
}

void kitchens::GridItemClicked(int index) { GridItems::Bake(bakingItems, index, "kitchens"); }

void kitchens::fire_btn() {
    GameObject* first = fire1.get();
    if (!first) {
        Log::warning("kitchens on '" + name() + "': no fire1, so the hob stays as it is");
        return;
    }
    // fire1 decides for all three flames, so flames that differ come into step: with fire1 off and
    // fire2 on, a press lights all three.
    const bool lit = !first->activeSelf();
    for (const Handle<GameObject>* f : {&fire1, &fire2, &fire3}) show(*f, lit);
}

// Sets the three objects outright instead of flipping them, so a repeated call changes nothing.
// Note that lights becomes active here and inactive in ons().
void kitchens::offs() {
    show(lights, true);
    show(on, false);
    show(off, true);
}

void kitchens::ons() {
    show(lights, false);
    show(on, true);
    show(off, false);
}

ParticleSystem* kitchens::stream(int ind, const char* what) {
    // With two entries in juice, 0 and 1 pass, while -1 and 2 are logged and give null.
    if (ind < 0 || ind >= int(juice.size())) {
        Log::warning("kitchens on '" + name() + "': " + what + " for nozzle " + std::to_string(ind) + ", but juice has " +
                     std::to_string(juice.size()) + "; nothing changes");
        return nullptr;
    }
    ParticleSystem* p = juice[size_t(ind)].get();
    if (!p) Log::warning("kitchens on '" + name() + "': juice " + std::to_string(ind) + " is not set; nothing changes");
    return p;
}

void kitchens::JucieBtnClicked(int ind) {
    ParticleSystem* p = stream(ind, "a press");
    // stream() has already warned. Leaving now keeps a nozzle that cannot play from setting a flag
    // or booking a stop.
    if (!p) return;
    // A press on a running nozzle stops it and leaves the glass alone; only a fresh start can fill
    // one.
    if (p->isPlaying()) {
        p->Stop();
    } else {
        p->Play();
        // ind cannot be negative once stream() has returned a system, so the upper bound is
        // enough. refillStatus may be shorter than juice: the juice still flows, but no glass is
        // filled.
        GlassRefillCollider* spot = ind < int(refillStatus.size()) ? refillStatus[size_t(ind)].get() : nullptr;
        if (!spot) Log::warning("kitchens on '" + name() + "': no refill spot for nozzle " + std::to_string(ind));
        // The glass the spot remembers may have been thrown away since.
        if (spot && spot->canRefill)
            if (GameObject* glass = spot->tempGlass.get())
                if (auto* cup = glass->GetComponent<CoffeeCups_WaterGlass>()) cup->ChangeSprite(1);
    }
    // The delayed call carries no argument, so the flag is what tells StopParticles() which nozzle
    // to stop.
    if (ind == 0) juice1 = true;
    else juice2 = true;
    Invoke("StopParticles", 1.0f);
}

void kitchens::StopParticles() {
    // One call settles one nozzle. With both flags set, nozzle 0 is stopped and only juice1 is
    // cleared; nozzle 1 waits for the next call.
    if (juice1) {
        if (ParticleSystem* p = stream(0, "a delayed stop")) p->Stop();
        // Cleared even when stream() gave null, so a missing nozzle 0 cannot keep nozzle 1 from
        // its turn.
        juice1 = false;
    } else if (juice2) {
        if (ParticleSystem* p = stream(1, "a delayed stop")) p->Stop();
        juice2 = false;
    }
}

PW_REGISTER(kitchens) { kitchens::reflect(t); }

void kitchens::reflect(TypeBuilder<kitchens>& t) {
    using K = kitchens;
    t.field("bakingItems", &K::bakingItems)
        .field("fire1", &K::fire1)
        .field("fire2", &K::fire2)
        .field("fire3", &K::fire3)
        .field("on", &K::on)
        .field("off", &K::off)
        .field("lights", &K::lights)
        .field("popup", &K::popup)
        .field("OvenLight", &K::OvenLight)
        .field("OvenDooropen", &K::OvenDooropen)
        .field("OvenDoorClose", &K::OvenDoorClose)
        .field("OvenitemIndicator", &K::OvenitemIndicator)
        .field("OvenIndicator", &K::OvenIndicator)
        .field("juice", &K::juice)
        .field("refillStatus", &K::refillStatus)
        .state("juice1", &K::juice1)
        .state("juice2", &K::juice2)
        .state("_instance", [](const K&) { return WriteCtx{}.ref(K::Instance().get()); })
        .method("fire_btn", &K::fire_btn)
        .method("offs", &K::offs)
        .method("ons", &K::ons)
        .method("JucieBtnClicked", &K::JucieBtnClicked)
        .method("StopParticles", &K::StopParticles)
        .method("OvenBtnController", &K::OvenBtnController)
        .method("GridItemClicked", &K::GridItemClicked);
}

// The drag rules that work this place's oven marks; their orders slot them into the sequence
// of the generic rules in interaction/DropRules.cpp.
namespace {

using Ctx = DropRules::Ctx;
using Step = DropRules::Step;

const DropRules::Registration pickUpOvenItem{
    Step::PickUpFirst, 70, DropRules::tag("OvenItem", [](const Ctx& c) {
        kitchens* k = c.place(kitchens::Instance(), "kitchens");
        if (!k) return;
        Image* oven = k->OvenIndicator.get();
        // Leaves before touching OvenitemIndicator, so that mark is not hidden when there is no
        // other to take its place.
        if (!oven) {
            c.warn("OvenIndicator", "Drop rules: kitchens has no OvenIndicator; '" + c.obj->name + "' shows none");
            return;
        }
        // An active OvenIndicator means the swap has already been made, so nothing is left to do.
        if (oven->gameObject()->activeSelf()) return;
        oven->gameObject()->SetActive(true);
        if (Image* onOven = k->OvenitemIndicator.get()) onOven->gameObject()->SetActive(false);
        else c.warn("OvenitemIndicator", "Drop rules: kitchens has no OvenitemIndicator to hide");
    })};

// Only OvenIndicator is switched off on the drop; this rule does not bring OvenitemIndicator back.
const DropRules::Registration dropOvenItem{
    Step::Drop, 40, DropRules::tag("OvenItem", [](const Ctx& c) {
        kitchens* k = c.place(kitchens::Instance(), "kitchens");
        if (!k) return;
        if (Image* oven = k->OvenIndicator.get()) oven->gameObject()->SetActive(false);
        else c.warn("OvenIndicator", "Drop rules: kitchens has no OvenIndicator to hide");
    })};

}  // namespace

}  // namespace pw
