/*
 * Blinks by flipping images and invoking EyeEffect again by name. The enabled flag of the closed
 * image is the only record of the eye's state, so each call reads it before changing it.
 */
#include "shell/effects/EyeCloseEffect.h"

#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

namespace pw {

namespace {
void show(const Handle<Image>& h, bool on) {
    if (Image* i = h.get()) i->setEnabled(on);
}
bool shown(const Handle<Image>& h) {
    const Image* i = h.get();
    return i && i->enabled();
}
}  // namespace

void EyeCloseEffect::Start() { EyeEffect(); }

void EyeCloseEffect::EyeEffect() {
    // When this image is set, close and open are ignored.
    if (singleCloseImage) {
        const bool wasClosed = shown(singleCloseImage);
        show(singleCloseImage, !wasClosed);
        // The delay belongs to the state just entered: eyes that were closed are now open and stay
        // so for 1.5 s.
        Invoke("EyeEffect", wasClosed ? 1.5f : 0.3f);
        return;
    }
    const bool wasClosed = shown(close);
    show(close, !wasClosed);
    show(open, wasClosed);
    Invoke("EyeEffect", wasClosed ? 1.5f : 0.5f);
}

PW_REGISTER(EyeCloseEffect) {
    t.field("close", &EyeCloseEffect::close)
        .field("open", &EyeCloseEffect::open)
        .field("singleCloseImage", &EyeCloseEffect::singleCloseImage)
        .method("EyeEffect", &EyeCloseEffect::EyeEffect);
}

}  // namespace pw
