/*
 * Gives drawable UI components their shared links: the rect they fill, the nearest active canvas
 * above them and the tint of a selectable. Enabling or disabling one also invalidates the render
 * ranks.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace pw {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    // Starts at this object's own transform, so a canvas beside the graphic counts; disabled
    // canvases are passed over.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

// Graphics coming and going change the draw order in a way the renderer cannot see.
void Graphic::OnEnable() { invalidateRenderRanks(); }
void Graphic::OnDisable() { invalidateRenderRanks(); }

Color Graphic::currentTint() const {
    Selectable* s = tintedBy.get();
    return s && s->isActiveAndEnabled() ? s->stateTint() : Color{1, 1, 1, 1};
}

PW_REGISTER(Graphic) { t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget); }

}  // namespace pw
