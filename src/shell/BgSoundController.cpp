#include "shell/BgSoundController.h"

namespace pw {

Handle<BgSoundController> BgSoundController::instance;

void BgSoundController::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

PW_REGISTER(BgSoundController) { (void)t; }

}  // namespace pw
