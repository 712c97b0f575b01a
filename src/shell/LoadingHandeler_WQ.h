#pragma once
// The main loading screen: loads the next scene in the background with its switch held back,
// shows the progress, offers a tap 5 s after the load is complete and goes on by itself 15 s later.
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class Button;
class GifCrossPromotionHandler_WQ;
class Image;
class Text;

enum class SceneUnlocking { FromSceneString = 0, FromSceneIndex = 1 };

class LoadingHandeler_WQ : public Component {
public:
    SceneUnlocking sceneUnloking = SceneUnlocking::FromSceneIndex;
    int sceneIndex = 0;
    std::string sceneName;
    Handle<Image> slider;
    Handle<Text> sliderText;
    Handle<Text> tapToContinue;
    Handle<GifCrossPromotionHandler_WQ> gifItem;
    Handle<GameObject> loadingGameObject;
    Handle<GameObject> TapToContinueGameObject;

    void Start() override;

    void LoadNextScene();
    void CallToNextScene();

    // The label text for a progress of 0..1: up to seven significant digits, then "%".
    static std::string progressLabel(float progress);
    float loadProgress() const { return progress; }

    // Registration, with access to the private working state.
    static void reflect(TypeBuilder<LoadingHandeler_WQ>& t);

private:
    Handle<Button> loadingButton;
    std::shared_ptr<AsyncOperation> sceneToLoad;
    float progress = 0.0f;

    Routine Preload();
    Routine Finish();
};

}  // namespace pw
