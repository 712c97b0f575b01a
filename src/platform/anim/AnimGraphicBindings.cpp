// Exact setters for the graphics clips animate most: colours, sprites by name and the image's
// clamped fill amount. Everything else goes through the registered scene-data fields.
#include "platform/anim/AnimBinding.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace pw {

namespace {

// Registers a step-only accessor, since its width stays 0. A null or empty name removes the
// sprite. A name equal to the current sprite's skips the library lookup, which matters because the
// setter runs on every update the clip plays.
template <class T> void addSprite(const std::string& type) {
    AnimProperty p;
    p.setStep = [](Component* c, const Value& v) {
        const Sprite*& slot = static_cast<T*>(c)->sprite;
        const std::string* name = std::get_if<std::string>(&v);
        if (!name || name->empty()) {
            slot = nullptr;
        } else if (!slot || slot->name != *name) {
            slot = SpriteLibrary::get(*name);
        }
    };
    AnimProperties::add(type, "sprite", std::move(p));
}

// The single static object below registers everything before main code runs. Colours of all three
// interface types are reached through the Graphic base, so one member pointer serves them.
struct Registrar {
    Registrar() {
        for (const char* type : {"Graphic", "Image", "Text"}) AnimProperties::addColor<Graphic>(type, "color", &Graphic::color);
        AnimProperties::addColor<SpriteRenderer>("SpriteRenderer", "color", &SpriteRenderer::color);
        AnimProperties::addFloat<Image>("Image", "fillAmount", &Image::fillAmount, &Image::setFillAmount);
        addSprite<Image>("Image");
        addSprite<SpriteRenderer>("SpriteRenderer");
        // Both numbers are set together, so the getter is needed for clips that animate one axis:
        // with only y animated, x is read back and kept.
        AnimProperty anchored;
        anchored.width = 2;
        anchored.get = [](Component* c, float* o) {
            Vec2 v = static_cast<RectTransform*>(c)->anchoredPosition();
            o[0] = v.x, o[1] = v.y;
        };
        anchored.set = [](Component* c, const float* v) { static_cast<RectTransform*>(c)->setAnchoredPosition({v[0], v[1]}); };
        AnimProperties::add("RectTransform", "anchoredPosition", std::move(anchored));
    }
} g_registrar;

}  // namespace

}  // namespace pw
