/*
 * Changes an image on click, either between two sprites or through a list, and adds sounds and
 * positions chosen by object or scene name. Clicked picks the mode: an empty ChangeSprites means
 * the pair, otherwise tempIndex walks the list. Start has to find the Image first; without it
 * clicks change nothing and log a warning. FillGlass stands apart and passes its request to a cup
 * found by type name.
 */
#include "interaction/ChangeSpritesOnClick.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"

namespace pw {

void ChangeSpritesOnClick::Start() { MyImage = GetComponent<Image>(); }

Image* ChangeSpritesOnClick::image(const char* entry) {
    Image* img = MyImage.get();
    if (!img) Log::warning("ChangeSpritesOnClick on '" + name() + "': " + entry + " has no image to change");
    return img;
}

void ChangeSpritesOnClick::playOwnSound() {
    if (auto* src = GetComponent<AudioSource>()) src->Play();
}

void ChangeSpritesOnClick::Clicked() {
    Image* img = image("Clicked");
    if (!img) return;
    if (ChangeSprites.empty()) swapPair(*img);
    else nextInCycle(*img);
}

void ChangeSpritesOnClick::swapPair(Image& img) {
    playOwnSound();
    // Anything but the first look (even neither of the two) turns to the first.
    img.sprite = img.sprite == Image1 ? Image2 : Image1;
    img.SetNativeSize();
    const std::string& n = gameObject()->name;
    if (n == "Umberalla1" || n == "Umberalla2" || n == "Umberalla3")
        if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayObjectsSounds(18);
}

void ChangeSpritesOnClick::nextInCycle(Image& img) {
    const int count = static_cast<int>(ChangeSprites.size());
    // Checked before indexing because tempIndex is a registered field and may hold a value that
    // does not fit the list.
    if (tempIndex < 0 || tempIndex >= count) {
        Log::warning("ChangeSpritesOnClick on '" + name() + "': tempIndex " + std::to_string(tempIndex) +
                     " is outside its " + std::to_string(count) + " sprites; starting the cycle over");
        tempIndex = 0;
    }
    // tempIndex names the sprite to show now, so the uses below must come before it advances: with
    // three sprites, clicks show 0, 1, 2 and then 0 again.
    img.sprite = ChangeSprites[tempIndex];
    img.SetNativeSize();
    const std::string& n = gameObject()->name;
    if (n == "mummy" && SceneManager::GetActiveScene().name == "basemenr_meuseum") {
        // Sprites 0 to 3 sit at y -120 and sprite 4 at y 0; later ones keep the last position.
        if (tempIndex <= 3) transform()->setLocalPosition({194.6f, -120.0f, 0.0f});
        else if (tempIndex == 4) transform()->setLocalPosition({194.6f, 0.0f, 0.0f});
    }
    if (n == "Numbers")
        if (SoundManager* sm = SoundManager::Instance.get()) sm->NumbersClicked(tempIndex + 1);
    playOwnSound();
    tempIndex = tempIndex + 1 < count ? tempIndex + 1 : 0;
}

void ChangeSpritesOnClick::EnableOrDisableImage() {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayLightBtnClicked();
    // Toggles only the component and leaves the object's active state alone, so another call can
    // switch the image back on.
    if (Image* img = image("EnableOrDisableImage")) img->setEnabled(!img->enabled());
}

void ChangeSpritesOnClick::FillGlass() {
    // Cups belong to the places above this layer: the first active one is found by its registered type.
    for (Component* c : detail::allLiveComponents()) {
        if (!c || !c->typeInfo().isA("CoffeeCups_WaterGlass") || !c->gameObject()->activeInHierarchy()) continue;
        callMethod(c, "ChangeSprite", Value(1), "FillGlass");
        // Stops at the first match, so one call reaches a single cup; with no active cup nothing
        // happens.
        return;
    }
}

PW_REGISTER(ChangeSpritesOnClick) {
    t.field("Image1", &ChangeSpritesOnClick::Image1)
        .field("Image2", &ChangeSpritesOnClick::Image2)
        .field("ChangeSprites", &ChangeSpritesOnClick::ChangeSprites)
        .field("MyImage", &ChangeSpritesOnClick::MyImage)
        .field("tempIndex", &ChangeSpritesOnClick::tempIndex)
        .method("Clicked", &ChangeSpritesOnClick::Clicked)
        .method("EnableOrDisableImage", &ChangeSpritesOnClick::EnableOrDisableImage)
        .method("FillGlass", &ChangeSpritesOnClick::FillGlass);
}

}  // namespace pw
