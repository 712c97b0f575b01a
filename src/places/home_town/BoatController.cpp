/*
 * Checks the two seat scales at start and only warns about a flat one, leaving the values as they
 * are.
 */
#include "places/home_town/BoatController.h"

#include "platform/core/Registry.h"

namespace pw {

namespace {
// One zero in x or y is enough, as the picture then has no area; z is ignored, so (1, 0, 1) counts
// as flat and (1, 1, 0) does not.
bool flat(const Vec3& s) { return s.x == 0.0f || s.y == 0.0f; }
}  // namespace

void BoatController::Start() {
    for (const auto& [scale, who] : {std::pair{parentScale, "parentScale"}, std::pair{childScale, "childScale"}})
        if (flat(scale))
            Log::warning("BoatController on '" + name() + "': " + who +
                         " is zero, so a character seated here would vanish; give the seat its layout");
}

PW_REGISTER(BoatController) {
    t.field("parentPosition", &BoatController::parentPosition)
        .field("childPosition", &BoatController::childPosition)
        .field("parentScale", &BoatController::parentScale)
        .field("childScale", &BoatController::childScale);
}

}  // namespace pw
