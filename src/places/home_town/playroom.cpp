#include "places/home_town/playroom.h"

#include "interaction/DropRules.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"

namespace pw {

Handle<playroom> playroom::_instance;

void playroom::Start() { _instance = this; }

PW_REGISTER(playroom) {
    t.field("catstand", &playroom::catstand)
        .field("catsit", &playroom::catsit)
        .state("_instance", [](const playroom&) { return WriteCtx{}.ref(playroom::Instance().get()); });
}

// The drag rules that read this place's pictures; their orders slot them into the sequence of the
// generic rules in interaction/DropRules.cpp.
namespace {

using Ctx = DropRules::Ctx;
using Step = DropRules::Step;

const DropRules::Registration pickUpCat{
    Step::PickUpFirst, 150, DropRules::namedIn("cat", "play room", [](const Ctx& c) {
        if (auto* p = c.place(playroom::Instance(), "playroom")) c.showSprite(p->catstand, "catstand", true);
    })};

const DropRules::Registration dropCat{
    Step::Drop, 10, DropRules::namedIn("cat", "play room", [](const Ctx& c) {
        if (auto* p = c.place(playroom::Instance(), "playroom")) c.showSprite(p->catsit, "catsit", true);
    })};

}  // namespace

}  // namespace pw
