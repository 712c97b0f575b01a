/*
 * The first object to wake claims the static handle and survives scene loads; a later one finds it
 * taken and destroys its whole game object.
 */
#include "shell/BgSoundController.h"

#include "platform/core/Registry.h"

namespace pw {

Handle<BgSoundController> BgSoundController::instance;

void BgSoundController::Awake() {
    // The comparison with `this` keeps the published object from destroying itself if Awake runs
    // again.
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

PW_REGISTER(BgSoundController) {
    t.state("instance", [](const BgSoundController&) { return WriteCtx{}.ref(BgSoundController::Instance()); });
}

}  // namespace pw
