/*
 * Shows a cup as full or drunk in one of two ways: by switching up to three coffee layer images,
 * or by swapping the sprite of its own image. Callers go through ChangeSprite, which finds that
 * image with OwnImage and ends by fitting it to its sprite's size.
 */
#include "places/home_town/CoffeeCups_WaterGlass.h"

#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

Handle<CoffeeCups_WaterGlass> CoffeeCups_WaterGlass::_instance;

void CoffeeCups_WaterGlass::Start() {
    // The cup that starts last holds _instance; earlier ones are replaced.
    _instance = this;
    myImage = GetComponent<Image>();
}

Image* CoffeeCups_WaterGlass::OwnImage() {
    // A call that comes before the first frame still finds the image.
    if (!myImage) myImage = GetComponent<Image>();
    return myImage.get();
}

void CoffeeCups_WaterGlass::ChangeSprite(int index) {
    Image* image = OwnImage();
    // The else belongs to the coffeeLayer3 test alone, so the full sprite is set only when that
    // layer is absent.
    if (index == 1) {
        if (Image* l = coffeeLayer1.get()) l->setEnabled(true);
        if (Image* l = coffeeLayer2.get()) l->setEnabled(true);
        if (Image* l = coffeeLayer3.get()) l->setEnabled(true);
        else if (image) image->sprite = full;
    } else if (index == 2) {
        if (coffeeLayer1) {
            // Only layers scaled above half width are hidden: one at scale 1 goes, one at exactly
            // 0.5 stays.
            for (const Handle<Image>* h : {&coffeeLayer1, &coffeeLayer2, &coffeeLayer3})
                if (Image* l = h->get(); l && l->transform()->localScale().x > 0.5f) l->setEnabled(false);
        } else if (image) {
            image->sprite = empty;
        }
    }
    // Runs for every index, since a swapped sprite may differ in size.
    if (image) image->SetNativeSize();
    else Debug::LogWarning("CoffeeCups_WaterGlass on '" + name() + "' has no image to show");
}

PW_REGISTER(CoffeeCups_WaterGlass) { CoffeeCups_WaterGlass::reflect(t); }

void CoffeeCups_WaterGlass::reflect(TypeBuilder<CoffeeCups_WaterGlass>& t) {
    using C = CoffeeCups_WaterGlass;
    t.field("empty", &C::empty)
        .field("full", &C::full)
        .field("coffeeLayer1", &C::coffeeLayer1)
        .field("coffeeLayer2", &C::coffeeLayer2)
        .field("coffeeLayer3", &C::coffeeLayer3)
        .state("_instance", [](const C&) { return WriteCtx{}.ref(C::_instance.get()); })
        .state("myImage", &C::myImage)
        .method("ChangeSprite", &C::ChangeSprite);
}

}  // namespace pw
