/*
 * Finds the running scene's fader at each call and runs its fade-and-load routine on this
 * component; without a fader it warns and stays in the scene.
 */
#include "shell/mainmenuload.h"

#include "platform/core/Registry.h"
#include "shell/SceneFader.h"

namespace pw {

void mainmenuload::load() {
    SceneFader* fader = FindObjectOfType<SceneFader>();
    if (!fader) {
        Log::warning("mainmenuload: no SceneFader in the running scene");
        return;
    }
    StartCoroutine(fader->FadeAndLoadScene(SceneFader::FadeDirection::In, "Main Menu"), "FadeAndLoadScene");
}

PW_REGISTER(mainmenuload) { t.method("load", &mainmenuload::load); }

}  // namespace pw
