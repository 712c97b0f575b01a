#pragma once
// A cup or glass that can be shown full or drunk.
#include "characters/DrinkCup.h"
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

template <class T> class TypeBuilder;

class Image;

class CoffeeCups_WaterGlass : public Component, public DrinkCup {
public:
    const Sprite* empty = nullptr;
    const Sprite* full = nullptr;
    Handle<Image> coffeeLayer1;
    Handle<Image> coffeeLayer2;
    Handle<Image> coffeeLayer3;

    static Handle<CoffeeCups_WaterGlass> Instance() { return _instance; }

    void Start() override;
    // 1 shows it full, 2 drunk; any other value only resizes its image.
    void ChangeSprite(int index) override;

    static void reflect(TypeBuilder<CoffeeCups_WaterGlass>& t);

private:
    Image* OwnImage();
    Handle<Image> myImage;
    static Handle<CoffeeCups_WaterGlass> _instance;
};

}  // namespace pw
