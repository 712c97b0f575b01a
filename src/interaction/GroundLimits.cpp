/*
 * Decides whether a position counts as floor, from limits shared by the whole class. Start copies
 * the marker positions and the list of boxes into run-wide statics, and the two static checks read
 * them, so callers need no instance. Until a GroundLimits has started, the checks have no markers
 * to go by.
 */
#include "interaction/GroundLimits.h"

#include "interaction/NotGround.h"
#include "platform/core/Registry.h"

namespace pw {

// Limits belong to the run, not to a scene; only an engine reset forgets them.
RunStatic<Vec3> GroundLimits::upperRightLimit;
RunStatic<Vec3> GroundLimits::lowerLeftLimit;
RunStatic<std::vector<Handle<GameObject>>> GroundLimits::notGround;

void GroundLimits::Start() {
    // The former boxes are dropped in any case, while a corner is replaced only if its marker
    // exists; a missing marker leaves the earlier limit in force.
    notGround->clear();
    // The corners are copied once, so moving a marker later has no effect. The boxes are kept as
    // handles and their bounds are read anew on each check.
    if (GameObject* ur = upperRight.get()) upperRightLimit = ur->transform()->position();
    else Debug::LogWarning("GroundLimits on '" + name() + "' has no upperRight marker");
    if (GameObject* ll = lowerLeft.get()) lowerLeftLimit = ll->transform()->position();
    else Debug::LogWarning("GroundLimits on '" + name() + "' has no lowerLeft marker");
    for (const auto& box : notInGround) notGround->push_back(box);
}

bool GroundLimits::OnGroundCheck(Vec3 position) {
    // With limits -4 and 1, y = -3.9 is floor, while -4 and 1 themselves are not.
    return lowerLeftLimit->y < position.y && position.y < upperRightLimit->y;
}

bool GroundLimits::OnGroundCheckChar(Vec3 position) {
    if (!OnGroundCheck(position)) return false;
    for (const auto& h : notGround.get()) {
        GameObject* go = h.get();
        NotGround* box = go ? go->GetComponent<NotGround>() : nullptr;
        if (!box || !box->upperBound || !box->lowerBound) continue;  // gone or not a box: no hole in the floor
        Vec3 lo = box->lowerBound->position();
        Vec3 hi = box->upperBound->position();
        // The comparison is strict, so a box edge is still floor: for a box from (2, -3) to (5,
        // -1), the point (3, -2) is refused and (5, -2) passes.
        if (lo.x < position.x && position.x < hi.x && lo.y < position.y && position.y < hi.y) return false;
    }
    return true;
}

PW_REGISTER(GroundLimits) {
    using G = GroundLimits;
    t.field("upperRight", &G::upperRight)
        .field("lowerLeft", &G::lowerLeft)
        .field("notInGround", &G::notInGround)
        // Class-wide: every instance shows the limits in force.
        .state("upperRightLimit",
               [](const G&) { return FieldCodec<Vec3>::write(G::upperRightLimit.get(), WriteCtx{}); })
        .state("lowerLeftLimit", [](const G&) { return FieldCodec<Vec3>::write(G::lowerLeftLimit.get(), WriteCtx{}); })
        .state("notGround", [](const G&) {
            return FieldCodec<std::vector<Handle<GameObject>>>::write(G::notGround.get(), WriteCtx{});
        });
}

}  // namespace pw
