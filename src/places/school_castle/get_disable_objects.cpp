/*
 * Collects the transforms under nine areas and offers them to SetLastPosition as places to look
 * for a parent. The supplier function is registered during static initialisation, before a
 * component exists. Awake later sets instance and fills the lists, and the supplier reads instance
 * afresh at each call.
 */
#include "places/school_castle/get_disable_objects.h"

#include "interaction/SetLastPosition.h"
#include "platform/core/Registry.h"

namespace pw {

Handle<get_disable_objects> get_disable_objects::instance;

namespace {
// A remembered parent is searched for in the school's area lists too, while the school runs.
const bool g_parentLists = [] {
    // The result points at the component's own vectors instead of copying them, so it is valid
    // only while that component lives. Without an instance it is empty.
    SetLastPosition::setParentLists([] {
        std::vector<const std::vector<Handle<Transform>>*> out;
        if (get_disable_objects* l = get_disable_objects::instance.get())
            out = {&l->child0, &l->child1, &l->child2, &l->child3, &l->child4,
                   &l->child5, &l->child6, &l->child7, &l->child8};
        return out;
    });
    // The value itself carries nothing; the constant exists so that its initialiser runs the
    // registration.
    return true;
}();
}  // namespace

// An area left unset gives an empty list, without a warning.
static std::vector<Handle<Transform>> activeTransformsUnder(const Handle<GameObject>& area) {
    std::vector<Handle<Transform>> out;
    if (GameObject* go = area.get())
        for (Transform* t : go->GetComponentsInChildren<Transform>()) out.push_back(t);
    return out;
}

void get_disable_objects::Awake() {
    // If a second component wakes later, it takes over as the source of the lists.
    instance = this;
    // The lists are snapshots: an object put under an area later is not added to them.
    child0 = activeTransformsUnder(Main_Corridor);
    child1 = activeTransformsUnder(Second_Corridor);
    child2 = activeTransformsUnder(Science_Lab);
    child3 = activeTransformsUnder(Principal_ofc);
    child4 = activeTransformsUnder(Musical_room);
    child5 = activeTransformsUnder(Play_ground);
    child6 = activeTransformsUnder(football_court);
    child7 = activeTransformsUnder(classroom);
    child8 = activeTransformsUnder(bathroom);
}

PW_REGISTER(get_disable_objects) {
    using G = get_disable_objects;
    t.field("child0", &G::child0)
        .field("child1", &G::child1)
        .field("child2", &G::child2)
        .field("child3", &G::child3)
        .field("child4", &G::child4)
        .field("child5", &G::child5)
        .field("child6", &G::child6)
        .field("child7", &G::child7)
        .field("child8", &G::child8)
        .field("Main_Corridor", &G::Main_Corridor)
        .field("Second_Corridor", &G::Second_Corridor)
        .field("Science_Lab", &G::Science_Lab)
        .field("Principal_ofc", &G::Principal_ofc)
        .field("Musical_room", &G::Musical_room)
        .field("Play_ground", &G::Play_ground)
        .field("football_court", &G::football_court)
        .field("classroom", &G::classroom)
        .field("bathroom", &G::bathroom)
        .state("instance", [](const G&) { return WriteCtx{}.ref(G::instance.get()); });
}

}  // namespace pw
