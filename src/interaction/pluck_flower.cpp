#include "interaction/pluck_flower.h"

#include "interaction/pluck_tissue.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"

namespace pw {

void pluck_flower::OnMouseDown() {
    GameObject* copy = pluckCopy(this);
    if (!copy) return;
    tempFish = copy;
    // A "tissue" goes in the bin; anything else is a cone a character can eat.
    copy->tag = copy->name == "tissue" ? "BinItem" : "cone";
    if (auto* img = copy->GetComponent<Image>()) {
        img->sprite = tissue;
        img->SetNativeSize();
    }
    finishPluck(copy, this);
}

PW_REGISTER(pluck_flower) { t.field("tissue", &pluck_flower::tissue).field("tempFish", &pluck_flower::tempFish); }

}  // namespace pw
