/*
 * Changes the alpha of one image a little each frame. Enabling the component starts a fade from
 * opaque to clear, which ends with the image disabled; the In direction enables the image and runs
 * from clear to opaque. FadeAndLoadScene waits for such a fade before it changes scene.
 */
#include "shell/SceneFader.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

namespace pw {

void SceneFader::OnEnable() {
    StartCoroutine(Fade(FadeDirection::Out), "Fade");
    if (Image* img = fadeOutUIImage.get(); img && !img->enabled()) img->setEnabled(true);
}

Routine SceneFader::Fade(FadeDirection fadeDirection) {
    Handle<Image> image = fadeOutUIImage;
    if (!image) {
        Log::warning("SceneFader on '" + name() + "': no image to fade");
        co_return;
    }
    const bool in = fadeDirection == FadeDirection::In;
    const float speed = fadeSpeed;  // the routine may be run by another component
    if (!(speed > 0.0f) || !std::isfinite(speed))
        Log::warning("SceneFader on '" + name() + "': fadeSpeed " + std::to_string(speed) +
                     " is not a positive time; the fade ends at once");
    float alpha = in ? 0.0f : 1.0f;
    if (in) image->setEnabled(true);
    // With fadeSpeed 0.8 and frames of 0.1 s, alpha moves by 0.125 a frame, about eight steps for
    // the whole fade.
    while (in ? alpha <= 1.0f : alpha >= 0.0f) {
        Image* img = image.get();
        // The image can go away between frames, so the handle is read again on each pass.
        if (!img) co_return;
        img->color = Color{img->color.r, img->color.g, img->color.b, alpha};
        alpha += (in ? 1.0f : -1.0f) * Time::deltaTime() / speed;
        // A zero fadeSpeed makes the step infinite or NaN; leaving here ends the fade in the same
        // frame.
        if (!std::isfinite(alpha)) break;
        co_await nextFrame;
    }
    if (!in)
        if (Image* img = image.get()) img->setEnabled(false);
}

Routine SceneFader::FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad) {
    // Without an image Fade returns at once, and the scene is still loaded.
    co_await Fade(fadeDirection);
    SceneManager::LoadScene(sceneToLoad);
}

PW_REGISTER(SceneFader) {
    t.field("fadeOutUIImage", &SceneFader::fadeOutUIImage).field("fadeSpeed", &SceneFader::fadeSpeed);
}

}  // namespace pw
