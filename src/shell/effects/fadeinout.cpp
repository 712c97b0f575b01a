/*
 * Start picks one of two endless routines by the object's name; any other name starts nothing.
 * Both routines look the image up again on every pass, so a missing image only skips that pass.
 */
#include "shell/effects/fadeinout.h"

#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

namespace pw {

void fadeinout::Start() {
    if (name() == "fadein") StartCoroutine(FadeIn(), "FadeIn");
    else if (name() == "fadeout") StartCoroutine(FadeOut(), "FadeOut");
}

Routine fadeinout::FadeIn() {
    while (true) {
        if (Image* img = obj.get()) {
            if (img->color.a > 0.1f) {
                Debug::Log("in0000");
                // Writes white over any tint. From 0.35 alpha goes to 0.25, 0.15 and 0.05, and
                // that last step triggers the rename below in the same pass.
                img->color = {1, 1, 1, img->color.a - 0.1f};
            }
            if (img->color.a < 0.1f) gameObject()->name = "fadeout";
        }
        co_await WaitForSeconds(0.2f);
    }
}

Routine fadeinout::FadeOut() {
    while (true) {
        if (Image* img = obj.get()) {
            if (img->color.a < 0.1f) {
                Debug::Log("in1111");
                img->color = {1, 1, 1, img->color.a + 0.1f};
            }
            if (img->color.a > 0.1f) gameObject()->name = "fadein";
        }
        co_await WaitForSeconds(0.2f);
    }
}

PW_REGISTER(fadeinout) {
    t.field("obj", &fadeinout::obj).routine("FadeIn", &fadeinout::FadeIn).routine("FadeOut", &fadeinout::FadeOut);
}

}  // namespace pw
