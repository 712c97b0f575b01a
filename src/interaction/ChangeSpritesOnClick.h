#pragma once
// An image that a tap turns to its next look: through a list of sprites in a cycle, or between two.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;

class ChangeSpritesOnClick : public Component {
public:
    const Sprite* Image1 = nullptr;
    const Sprite* Image2 = nullptr;
    std::vector<const Sprite*> ChangeSprites;  // empty for a two-state object
    Handle<Image> MyImage;                     // the image on this object, from start on
    int tempIndex = 0;                         // the sprite of the cycle the next tap shows

    void Start() override;
    void Clicked();
    void EnableOrDisableImage();
    void FillGlass();

private:
    Image* image(const char* entry);
    void playOwnSound();
    void swapPair(Image& img);
    void nextInCycle(Image& img);
};

}  // namespace pw
