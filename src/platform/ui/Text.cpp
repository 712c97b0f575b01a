/*
 * Fills a draw item with the rect's world corners and the text settings, leaving tint, sorting and
 * clipping to the caller; without a rect or any text it draws nothing.
 */
#include "platform/ui/Text.h"

#include "platform/core/Registry.h"
#include "platform/render/DrawList.h"
#include "platform/ui/RectTransform.h"

namespace pw {

bool Text::fillDrawItem(DrawItem& item) const {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return false;
    rt->GetWorldCorners(item.corners);
    item.kind = DrawKind::Text;
    item.text = text;
    item.fontSize = static_cast<float>(fontSize);
    // Keeps an out-of-range number within the nine placements: 12 becomes 8.
    item.alignment = Mathf::Clamp(alignment, 0, 8);
    item.color = color;
    return true;
}

PW_REGISTER(Text) {
    t.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("font", &Text::font);
}

}  // namespace pw
