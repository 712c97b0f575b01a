#include "places/home_town/kitchens.h"

#include "interaction/DropRules.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

namespace pw {

Handle<kitchens> kitchens::_instance;

void kitchens::Start() { _instance = this; }

PW_REGISTER(kitchens) {
    t.field("OvenitemIndicator", &kitchens::OvenitemIndicator)
        .field("OvenIndicator", &kitchens::OvenIndicator)
        .state("_instance", [](const kitchens&) { return WriteCtx{}.ref(kitchens::Instance().get()); });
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
        if (!oven) {
            c.warn("OvenIndicator", "Drop rules: kitchens has no OvenIndicator; '" + c.obj->name + "' shows none");
            return;
        }
        if (oven->gameObject()->activeSelf()) return;
        oven->gameObject()->SetActive(true);
        if (Image* onOven = k->OvenitemIndicator.get()) onOven->gameObject()->SetActive(false);
        else c.warn("OvenitemIndicator", "Drop rules: kitchens has no OvenitemIndicator to hide");
    })};

const DropRules::Registration dropOvenItem{
    Step::Drop, 40, DropRules::tag("OvenItem", [](const Ctx& c) {
        kitchens* k = c.place(kitchens::Instance(), "kitchens");
        if (!k) return;
        if (Image* oven = k->OvenIndicator.get()) oven->gameObject()->SetActive(false);
        else c.warn("OvenIndicator", "Drop rules: kitchens has no OvenIndicator to hide");
    })};

}  // namespace

}  // namespace pw
