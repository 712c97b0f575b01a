#include "shell/checking_enables.h"

#include "platform/core/Registry.h"
#include "shell/itemchk.h"
#include "shell/star_random_spawn.h"

namespace pw {

void checking_enables::Start() { startStep(); }

void checking_enables::startStep() {
    // What is shown now wins over the scene's own lists; those stay when nothing is shown.
    if (auto found = FindObjectsOfType<itemchk>(); !found.empty()) objs.assign(found.begin(), found.end());
    if (!objs.empty()) init1();
    if (auto found = FindObjectsOfType<star_random_spawn>(); !found.empty()) stars.assign(found.begin(), found.end());
    if (!stars.empty()) init_stars();
}

void checking_enables::customstart() { startStep(); }
void checking_enables::customstart_itemchk() { startStep(); }
void checking_enables::customstart_stars() { startStep(); }

void checking_enables::init() {
    // The characters live in a layer above: reached by their registered name.
    for (const auto& h : charcters) {
        Component* c = h.get();
        if (c && !c->typeInfo().isA("QuillbyCharacters")) c = c->gameObject()->GetComponent("QuillbyCharacters");
        if (!c || !callMethod(c, "custom_start", {}, "init"))
            Log::warning("checking_enables on '" + name() + "': an entry of charcters is no character");
    }
}

void checking_enables::init1() {
    // A list kept from an earlier run of the step may name items gone since.
    for (const auto& h : objs)
        if (itemchk* c = h.get()) c->custom_start();
}

void checking_enables::init_stars() {
    for (const auto& h : stars)
        if (star_random_spawn* s = h.get()) s->custom_start();
}

PW_REGISTER(checking_enables) { checking_enables::reflect(t); }

void checking_enables::reflect(TypeBuilder<checking_enables>& t) {
    using C = checking_enables;
    t.field("charcters", &C::charcters)
        .field("objs", &C::objs)
        .field("stars", &C::stars)
        .method("customstart", &C::customstart)
        .method("customstart_itemchk", &C::customstart_itemchk)
        .method("customstart_stars", &C::customstart_stars)
        .method("init", &C::init)
        .method("init1", &C::init1)
        .method("init_stars", &C::init_stars);
}

}  // namespace pw
