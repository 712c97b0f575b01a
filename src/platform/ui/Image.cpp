/*
 * Turns an image's settings into a draw item: fillDrawItem takes the rect, shrinks it to the
 * sprite's aspect if asked, carries the corners to world space and copies the sprite, colour and
 * fill settings. SetNativeSize goes the other way and sizes the rect from the sprite. Both the
 * setter and the field codec clamp the fill amount before it reaches fill_.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInternal.h"

namespace pw {

void FieldCodec<FillAmountField>::read(const json& j, FillAmountField& v, ReadCtx& c) {
    float f = 1.0f;
    FieldCodec<float>::read(j, f, c);
    v.value = Mathf::Clamp01(f);
}

// A non-finite value leaves the old amount in place, while 1.5 is stored as 1.
void Image::setFillAmount(float v) {
    if (!ui::finite(v)) {
        ui::warnOnce(this, "fillAmount", "Image on '" + name() + "': ignored a non-finite fill amount");
        return;
    }
    fill_.value = Mathf::Clamp01(v);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        ui::warnOnce(this, "rect", "Image on '" + name() + "' has no rect transform; SetNativeSize does nothing");
        return;
    }
    Canvas* c = canvas();
    float refPpu = c ? c->referencePixelsPerUnit() : 100.0f;
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    // Closing the anchors first makes sizeDelta the whole size. A sprite 200 pixels wide at 50
    // pixels per unit, on a canvas with 100, becomes 400 units wide.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(sprite->size * (refPpu / ppu));
}

bool Image::fillDrawItem(DrawItem& item) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Rect r = rt->rect();
    if (preserveAspect && sprite && (type == Type::Simple || type == Type::Filled) && sprite->size.x > 0 &&
        sprite->size.y > 0 && r.width > 0 && r.height > 0) {
        // Fit the sprite's aspect inside the rect, keeping the pivot where it is.
        float spriteRatio = sprite->size.x / sprite->size.y;
        // A 2:1 sprite in a 100 by 100 rect gets height 50, and with pivot y 0.5 its lower edge
        // rises by 25.
        if (spriteRatio > r.width / r.height) {
            float old = r.height;
            r.height = r.width / spriteRatio;
            r.y += (old - r.height) * rt->pivot().y;
        } else {
            float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * rt->pivot().x;
        }
    }
    const Affine2& m = rt->localToWorld();
    item.corners[0] = m.apply({r.x, r.y, 0});
    item.corners[1] = m.apply({r.x, r.y + r.height, 0});
    item.corners[2] = m.apply({r.x + r.width, r.y + r.height, 0});
    item.corners[3] = m.apply({r.x + r.width, r.y, 0});
    item.kind = sprite ? DrawKind::Sprite : DrawKind::Rect;
    item.sprite = sprite;
    item.color = color;
    item.filled = type == Type::Filled;
    item.fillMethod = fillMethod;
    item.fillOrigin = fillOrigin;
    item.fillClockwise = fillClockwise;
    // Other types report a full 1, so a stored fraction affects only filled images.
    item.fillAmount = item.filled ? fill_.value : 1.0f;
    return true;
}

void Image::describeFields(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fill_)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .method("SetNativeSize", &Image::SetNativeSize);
}

PW_REGISTER(Image) { Image::describeFields(t); }

}  // namespace pw
