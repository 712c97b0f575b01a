/*
 * Start launches Preload, which begins an asynchronous load with activation held back, copies its
 * progress into the bar and label, and later enables the button. LoadNextScene and the timeout
 * both end in Finish, which lets the held scene go. The routines share sceneToLoad, which is null
 * until Preload has begun the load.
 */
#include "shell/LoadingHandeler_WQ.h"

#include <cstdio>

#include "ads/AssignAdIds_WQ.h"
#include "ads/GifCrossPromotionHandler_WQ.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pw {

// The %.7g format drops trailing zeros: 0.5 gives "50%" and 0.125 gives "12.5%". Seven digits with
// sign, point and exponent fit easily in the 32 bytes.
std::string LoadingHandeler_WQ::progressLabel(float progress) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(progress * 100.0f));
    return std::string(buf) + "%";
}

void LoadingHandeler_WQ::Start() {
    if (AssignAdIds_WQ* ads = AssignAdIds_WQ::instance.get()) ads->HideBanner();
    loadingButton = GetComponent<Button>();
    // The button stays disabled until Preload turns it on, so an early tap cannot release a scene
    // that is still loading.
    if (Button* b = loadingButton.get())
        b->setEnabled(false);
    else
        Log::warning("LoadingHandeler_WQ on '" + name() + "': no button to tap on");
    StartCoroutine(Preload(), "Preload");
}

Routine LoadingHandeler_WQ::Preload() {
    Debug::Log("method called");
    // Only the field chosen by sceneUnloking is used; the other one is ignored.
    sceneToLoad = sceneUnloking == SceneUnlocking::FromSceneIndex ? SceneManager::LoadSceneAsync(sceneIndex)
                                                                   : SceneManager::LoadSceneAsync(sceneName);
    if (!sceneToLoad) co_return;  // the engine has said why; nothing to wait for
    // This has to be set before the first wait, or the new scene could take over as soon as it has
    // loaded.
    sceneToLoad->allowSceneActivation = false;
    while (progress < 1.0f) {
        // A held load stops at 0.9, so the bar is full exactly when the scene is ready.
        progress = sceneToLoad->progress() / 0.9f;
        // The bar is written before the loop tests progress again, so the final full value is
        // shown too. A reading of 0.45 gives 0.5, half a bar.
        if (Image* bar = slider.get()) bar->setFillAmount(progress);
        if (Text* label = sliderText.get()) label->text = progressLabel(progress);
        co_await nextFrame;
    }
    co_await WaitForSeconds(5.0f);
    if (Button* b = loadingButton.get()) b->setEnabled(true);
    if (GameObject* g = loadingGameObject.get()) g->SetActive(false);
    if (GameObject* g = TapToContinueGameObject.get()) g->SetActive(true);
    // A tap during this wait does not cancel it. If this object is still alive afterwards, Finish
    // runs a second time and only sets the same flag to true again.
    co_await WaitForSeconds(15.0f);
    CallToNextScene();
}

// Whatever the banner setting, the screen has to end.
void LoadingHandeler_WQ::LoadNextScene() { StartCoroutine(Finish(), "Finish"); }

void LoadingHandeler_WQ::CallToNextScene() { StartCoroutine(Finish(), "Finish"); }

// When no load was started there is nothing to release, and the routine just waits one frame.
Routine LoadingHandeler_WQ::Finish() {
    // The target scene is not unloaded here: that would drop the very scene about to be shown.
    if (sceneToLoad) sceneToLoad->allowSceneActivation = true;
    co_await nextFrame;  // no unused assets to release here
}

PW_REGISTER(LoadingHandeler_WQ) { LoadingHandeler_WQ::reflect(t); }

void LoadingHandeler_WQ::reflect(TypeBuilder<LoadingHandeler_WQ>& t) {
    t.field("sceneUnloking", &LoadingHandeler_WQ::sceneUnloking)
        .field("sceneIndex", &LoadingHandeler_WQ::sceneIndex)
        .field("sceneName", &LoadingHandeler_WQ::sceneName)
        .field("slider", &LoadingHandeler_WQ::slider)
        .field("sliderText", &LoadingHandeler_WQ::sliderText)
        .field("tapToContinue", &LoadingHandeler_WQ::tapToContinue)
        .field("gifItem", &LoadingHandeler_WQ::gifItem)
        .field("loadingGameObject", &LoadingHandeler_WQ::loadingGameObject)
        .field("TapToContinueGameObject", &LoadingHandeler_WQ::TapToContinueGameObject)
        .state("loadingButton", &LoadingHandeler_WQ::loadingButton)
        .state("sceneToLoad",
               [](const LoadingHandeler_WQ& l) -> json {
                   // Without an operation the state is written as null, so no progress is read
                   // through an empty pointer.
                   if (!l.sceneToLoad) return nullptr;
                   return {{"progress", l.sceneToLoad->progress()},
                           {"isDone", l.sceneToLoad->isDone()},
                           {"allowSceneActivation", l.sceneToLoad->allowSceneActivation}};
               })
        .state("progress", &LoadingHandeler_WQ::progress)
        .method("LoadNextScene", &LoadingHandeler_WQ::LoadNextScene)
        .method("CallToNextScene", &LoadingHandeler_WQ::CallToNextScene);
}

}  // namespace pw
