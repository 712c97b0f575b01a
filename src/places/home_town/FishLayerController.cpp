/*
 * Two methods set the sorting order of the canvas on the same object, 1 to bring it forward and -5
 * to send it back; without a canvas they just log a warning.
 */
#include "places/home_town/FishLayerController.h"

#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"

namespace pw {

void FishLayerController::setOrder(int order) {
    if (Canvas* c = GetComponent<Canvas>()) c->sortingOrder = order;
    else Log::warning("FishLayerController on \"" + name() + "\" has no canvas");
}

void FishLayerController::LayerPositive() { setOrder(1); }

void FishLayerController::LayerNegitive() { setOrder(-5); }

PW_REGISTER(FishLayerController) {
    t.method("LayerPositive", &FishLayerController::LayerPositive)
        .method("LayerNegitive", &FishLayerController::LayerNegitive);
}

}  // namespace pw
