#pragma once
// The jumping fish's splashes, switched by its animation: the splash out of and back into the sea,
// the fish's picture, and a short frame run shared by both splashes.
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;

class SeaFishWaterSplashController : public Component {
public:
    Handle<Image> waterSplashOut;
    Handle<Image> waterSplashIn;
    std::vector<const Sprite*> waterSplash;

    void FishOutSplashOn();
    void FishOutSplashOff();
    void FishInSplashOn();
    void FishInSplashOff();
    void PlayWaterSplashSound();
    void SwitchParentImageOff();
    void SwitchParentImageOn();
    void StartSplashAnimation();

    Routine SplashFrames();

private:
    void showFrame(size_t i);
    void parentImage(bool on);
};

}  // namespace pw
