/*
 * Makes a new tissue under TissueMask for each accepted tap, remembers the latest one and plays
 * the box's sound if it has one.
 */
#include "places/home_town/TissueController.h"

#include "platform/audio/AudioSource.h"

namespace pw {

void TissueController::TissueBoxClicked() {
    // count rises after each tissue, so taps pass at 0 to 4 and the sixth does nothing. Nothing
    // here lowers it again.
    if (count > 4) return;
    GameObject* tissue = Instantiate(TissuePrefab.checked(), TissueMask.checked());
    tissue->transform()->setLocalPosition({0, -30, 0});
    _tempTissue = tissue;
    if (auto* a = GetComponent<AudioSource>()) a->Play();
    ++count;
}

PW_REGISTER(TissueController) { TissueController::reflect(t); }

void TissueController::reflect(TypeBuilder<TissueController>& t) {
    t.field("TissuePrefab", &TissueController::TissuePrefab)
        .field("TissueMask", &TissueController::TissueMask)
        .state("_tempTissue", [](const TissueController& c) { return WriteCtx{}.ref(c._tempTissue.get()); })
        .state("count", &TissueController::count)
        .method("TissueBoxClicked", &TissueController::TissueBoxClicked);
}

}  // namespace pw
