#include "interaction/GroundLimits.h"

#include "interaction/NotGround.h"

namespace pw {

Vec3 GroundLimits::upperRightLimit{};
Vec3 GroundLimits::lowerLeftLimit{};
std::vector<Handle<GameObject>> GroundLimits::notGround;

void GroundLimits::Start() {
    notGround.clear();
    if (GameObject* ur = upperRight.get()) upperRightLimit = ur->transform()->position();
    else Debug::LogWarning("GroundLimits on '" + name() + "' has no upperRight marker");
    if (GameObject* ll = lowerLeft.get()) lowerLeftLimit = ll->transform()->position();
    else Debug::LogWarning("GroundLimits on '" + name() + "' has no lowerLeft marker");
    for (const auto& box : notInGround) notGround.push_back(box);
}

bool GroundLimits::OnGroundCheck(Vec3 position) {
    return lowerLeftLimit.y < position.y && position.y < upperRightLimit.y;
}

bool GroundLimits::OnGroundCheckChar(Vec3 position) {
    if (!OnGroundCheck(position)) return false;
    for (const auto& h : notGround) {
        GameObject* go = h.get();
        NotGround* box = go ? go->GetComponent<NotGround>() : nullptr;
        if (!box || !box->upperBound || !box->lowerBound) continue;  // gone or not a box: no hole in the floor
        Vec3 lo = box->lowerBound->position();
        Vec3 hi = box->upperBound->position();
        if (lo.x < position.x && position.x < hi.x && lo.y < position.y && position.y < hi.y) return false;
    }
    return true;
}

namespace {
// Limits belong to the run, not to a scene; only an engine reset forgets them.
const struct GroundLimitsReset {
    GroundLimitsReset() {
        Engine::get().addHook(Hook::Reset, [] {
            GroundLimits::upperRightLimit = {};
            GroundLimits::lowerLeftLimit = {};
            GroundLimits::notGround.clear();
        });
    }
} g_groundLimitsReset;
}  // namespace

PW_REGISTER(GroundLimits) {
    t.field("upperRight", &GroundLimits::upperRight)
        .field("lowerLeft", &GroundLimits::lowerLeft)
        .field("notInGround", &GroundLimits::notInGround);
}

}  // namespace pw
