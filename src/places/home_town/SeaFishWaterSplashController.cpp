/*
 * Switches two splash images and the fish's own picture on and off, and steps both splashes
 * through one shared list of frames. The switches are registered by name, so callers outside the
 * class can reach them. StartSplashAnimation runs SplashFrames, which puts each frame on both
 * images through showFrame. That run changes pictures only: the images have to be enabled through
 * the splash switches to be seen.
 */
#include "places/home_town/SeaFishWaterSplashController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

void SeaFishWaterSplashController::FishOutSplashOn() { waterSplashOut.checked()->setEnabled(true); }
void SeaFishWaterSplashController::FishOutSplashOff() { waterSplashOut.checked()->setEnabled(false); }

// The sound belongs to this splash alone; FishOutSplashOn is silent.
void SeaFishWaterSplashController::FishInSplashOn() {
    waterSplashIn.checked()->setEnabled(true);
    PlayWaterSplashSound();
}

void SeaFishWaterSplashController::FishInSplashOff() { waterSplashIn.checked()->setEnabled(false); }

void SeaFishWaterSplashController::PlayWaterSplashSound() {
    if (auto* a = GetComponent<AudioSource>()) a->Play();
}

// The picture sits on the parent object, so a missing parent and a parent without an Image end in
// the same warning.
void SeaFishWaterSplashController::parentImage(bool on) {
    Transform* p = transform()->parent();
    Image* img = p ? p->gameObject()->GetComponent<Image>() : nullptr;
    if (!img) {
        Log::warning("SeaFishWaterSplashController on '" + name() + "': its parent has no image to switch");
        return;
    }
    img->setEnabled(on);
}

void SeaFishWaterSplashController::SwitchParentImageOff() { parentImage(false); }
void SeaFishWaterSplashController::SwitchParentImageOn() { parentImage(true); }

void SeaFishWaterSplashController::StartSplashAnimation() { StartCoroutine(SplashFrames(), "SplashFrames"); }

void SeaFishWaterSplashController::showFrame(size_t i) {
    if (i >= waterSplash.size()) return;  // the frames were changed while it ran
    waterSplashOut.checked()->sprite = waterSplash[i];
    waterSplashIn.checked()->sprite = waterSplash[i];
}

Routine SeaFishWaterSplashController::SplashFrames() {
    if (waterSplash.empty()) {
        Log::warning("SeaFishWaterSplashController on '" + name() + "': no splash frames to show");
        co_return;
    }
    // Frame 0 shows at once and is set again by the loop's first pass, so it stays for 0.2 s. With
    // three frames, frame 1 comes at 0.2 s and frame 2 at 0.3 s.
    showFrame(0);
    for (size_t i = 0; i < waterSplash.size(); ++i) {
        co_await WaitForSeconds(0.1f);
        showFrame(i);
    }
}

PW_REGISTER(SeaFishWaterSplashController) {
    using S = SeaFishWaterSplashController;
    t.field("waterSplashOut", &S::waterSplashOut)
        .field("waterSplashIn", &S::waterSplashIn)
        .field("waterSplash", &S::waterSplash)
        .method("FishOutSplashOn", &S::FishOutSplashOn)
        .method("FishOutSplashOff", &S::FishOutSplashOff)
        .method("FishInSplashOn", &S::FishInSplashOn)
        .method("FishInSplashOff", &S::FishInSplashOff)
        .method("PlayWaterSplashSound", &S::PlayWaterSplashSound)
        .method("SwitchParentImageOff", &S::SwitchParentImageOff)
        .method("SwitchParentImageOn", &S::SwitchParentImageOn)
        .method("StartSplashAnimation", &S::StartSplashAnimation)
        .routine("SplashFrames", &S::SplashFrames);
}

}  // namespace pw
