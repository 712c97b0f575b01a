#pragma once
// The base of everything a canvas draws (images, texts): a colour and whether the graphic
// takes part in UI hit tests.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class Canvas;
class RectTransform;
class Selectable;
struct DrawItem;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};  // alpha multiplies
    // Takes part in hit tests on its whole rect, whatever its alpha.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest enclosing canvas (null outside any canvas).
    Canvas* canvas() const;
    virtual void SetNativeSize() {}
    void OnEnable() override;
    void OnDisable() override;

    // ----- engine side -----
    // Fills the look of the draw item (kind, sprite, colour, fill, text); false draws nothing.
    virtual bool fillDrawItem(DrawItem& item) const = 0;
    // A selectable's tint (visual only), and whether a toggle hides this graphic.
    Handle<Selectable> tintedBy;
    bool hiddenByToggle = false;
    Color currentTint() const;
};

}  // namespace pw
