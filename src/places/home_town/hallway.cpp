#include "places/home_town/hallway.h"

#include "interaction/DropRules.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"

namespace pw {

Handle<hallway> hallway::_instance;

void hallway::Start() { _instance = this; }

PW_REGISTER(hallway) {
    t.field("catstand", &hallway::catstand)
        .field("catsit", &hallway::catsit)
        .state("_instance", [](const hallway&) { return WriteCtx{}.ref(hallway::Instance().get()); });
}

// The drag rules that read this place's pictures; their orders slot them into the sequence of the
// generic rules in interaction/DropRules.cpp.
namespace {

using Ctx = DropRules::Ctx;
using Step = DropRules::Step;

const DropRules::Registration pickUpCat{
    Step::PickUpFirst, 80, DropRules::namedIn("cat", "hall way", [](const Ctx& c) {
        if (auto* p = c.place(hallway::Instance(), "hallway")) c.showSprite(p->catstand, "catstand", true);
    })};

const DropRules::Registration dropCat{
    Step::Drop, 0, DropRules::namedIn("cat", "hall way", [](const Ctx& c) {
        if (auto* p = c.place(hallway::Instance(), "hallway")) c.showSprite(p->catsit, "catsit", true);
    })};

}  // namespace

}  // namespace pw
