/*
 * Turns a broken plate's picture back into the whole one when click runs. Start keeps the image's
 * first sprite in temps, so it must run while the plate still looks whole and before a click.
 * click then compares the current sprite with the school corridor's two broken ones and restores
 * temps on a match; another sprite is left as it is.
 */
#include "interaction/reset_bin_pos.h"

#include "interaction/measureforce.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

Handle<reset_bin_pos> reset_bin_pos::Instance;

void reset_bin_pos::Awake() { Instance = this; }

void reset_bin_pos::Start() {
    if (auto* img = GetComponent<Image>()) temps = img->sprite;
    else Log::warning("reset_bin_pos on '" + name() + "' has no image to mend");
}

void reset_bin_pos::click() {
    auto* img = GetComponent<Image>();
    if (!img) {
        Log::warning("reset_bin_pos on '" + name() + "' has no image to mend");
        return;
    }
    // The school corridor's controller, a layer above, publishes the broken looks.
    const Sprite* broken0 = measureforce::PlaceSprite("main_corridor", "instance", "brokenplates", 0);
    const Sprite* broken1 = measureforce::PlaceSprite("main_corridor", "instance", "brokenplates", 1);
    // Both missing points to the controller, one missing to a list that is too short, so the two
    // cases get their own warnings.
    if (!broken0 && !broken1) {
        Log::warning("reset_bin_pos on '" + name() + "': no school corridor controller gives the broken plates");
        return;
    }
    // Stopping here also keeps an image without a sprite from matching a null broken look.
    if (!broken0 || !broken1) {
        Log::warning("reset_bin_pos on '" + name() + "': the broken plates need two sprites");
        return;
    }
    if (img->sprite == broken1) img->sprite = temps;
    if (img->sprite == broken0) img->sprite = temps;
}

void reset_bin_pos::Resets() {}

PW_REGISTER(reset_bin_pos) {
    t.field("temps", &reset_bin_pos::temps)
        .method("click", &reset_bin_pos::click)
        .method("Resets", &reset_bin_pos::Resets)
        .state("Instance", [](const reset_bin_pos&) { return WriteCtx{}.ref(reset_bin_pos::Instance.get()); });
}

}  // namespace pw
