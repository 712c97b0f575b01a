/*
 * Drives the life of one object from a single coroutine: it grows in steps, shows its sprites one
 * after another, shrinks in steps and destroys itself. Each loop first waits for the time given by
 * scaleSeconds or frameSeconds, where 0 stands for one game frame, and then takes one step. The
 * collision callback shares canDelete with the coroutine and can end the object early while that
 * flag is set.
 */
#include "characters/PlayGif.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace pw {

void PlayGif::Start() { StartCoroutine(Play(), "Play"); }

float PlayGif::scaleSeconds() {
    if (scalingSpeed <= 0) {
        // A whole-number 1 / 0 would bring the game down; go on a step a frame instead.
        if (!warnedScaling_) {
            warnedScaling_ = true;
            Log::warning("PlayGif on '" + name() + "': scalingSpeed " + std::to_string(scalingSpeed) +
                         " is not positive; scaling one step a frame");
        }
        return 0.0f;
    }
    return float(1 / scalingSpeed);  // whole-number quotient: 2 and up wait just a frame
}

float PlayGif::frameSeconds() {
    // Written as a negated comparison so that a NaN speed also lands here. A speed of 10 gives 0.1
    // s a frame.
    if (!(animationSpeed > 0.0f)) {
        // 1 / 0 would be an endless wait and the emoji would never go away.
        if (!warnedAnimation_) {
            warnedAnimation_ = true;
            Log::warning("PlayGif on '" + name() + "': animationSpeed " + std::to_string(animationSpeed) +
                         " is not positive; one frame of the emoji a game frame");
        }
        return 0.0f;
    }
    return 1.0f / animationSpeed;
}

// The result tells only whether the index is valid. A missing image still gives true, so Play
// warns about it and carries on instead of removing the object.
bool PlayGif::show(int index) {
    if (index < 0 || index >= int(sprites.size())) return false;
    if (Image* img = image.get()) img->sprite = sprites[size_t(index)];
    return true;
}

Routine PlayGif::Play() {
    RectTransform* rt = rectTransform.get();
    if (!rt) {
        Log::error("PlayGif on '" + name() + "': no rectTransform to scale; emoji removed");
        Destroy(gameObject());
        co_return;
    }
    if (!show(i)) {
        Log::error("PlayGif on '" + name() + "': no frame " + std::to_string(i) + " among " +
                   std::to_string(sprites.size()) + " sprites; emoji removed");
        Destroy(gameObject());
        co_return;
    }
    if (!image) Log::warning("PlayGif on '" + name() + "': no image, so the frames are not shown");

    // Only x is compared, while y gets the same step. The last step may overshoot: from 0.25
    // towards 1.0 the scale ends near 1.05.
    while (rectTransform && rt->localScale().x < maxTargetScale) {
        if (const float s = scaleSeconds(); s > 0.0f) co_await WaitForSeconds(s);
        else co_await nextFrame;
        // The transform may have gone during the wait, so the handle is tested again before the
        // raw pointer rt is used.
        if (!rectTransform) break;
        const Vec3 sc = rt->localScale();
        rt->setLocalScale({sc.x + 0.1f, sc.y + 0.1f, 1.0f});
    }
    canDelete = false;

    while (isPlaying) {
        if (const float s = frameSeconds(); s > 0.0f) co_await WaitForSeconds(s);
        else co_await nextFrame;
        ++i;
        // With three sprites and i starting at 0, this shows 1 and 2, and i = 3 ends the loop, so
        // the last sprite also stays for one full wait.
        if (i < int(sprites.size())) show(i);
        else isPlaying = false;
    }

    while (rectTransform && rt->localScale().x > minTargetScale) {
        if (const float s = scaleSeconds(); s > 0.0f) co_await WaitForSeconds(s);
        else co_await nextFrame;
        if (!rectTransform) break;
        const Vec3 sc = rt->localScale();
        rt->setLocalScale({sc.x - 0.1f, sc.y - 0.1f, 1.0f});
    }
    Destroy(gameObject());
}

void PlayGif::OnTriggerEnter2D(Collider2D*) {
    Debug::Log("override");
    if (canDelete) Destroy(gameObject());
}

PW_REGISTER(PlayGif) {
    t.field("rectTransform", &PlayGif::rectTransform)
        .field("sprites", &PlayGif::sprites)
        .field("image", &PlayGif::image)
        .field("scalingSpeed", &PlayGif::scalingSpeed)
        .field("animationSpeed", &PlayGif::animationSpeed)
        .field("maxTargetScale", &PlayGif::maxTargetScale)
        .field("minTargetScale", &PlayGif::minTargetScale)
        .field("i", &PlayGif::i)
        .field("isPlaying", &PlayGif::isPlaying)
        .field("canDelete", &PlayGif::canDelete);
}

}  // namespace pw
