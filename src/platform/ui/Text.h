#pragma once
// A line (or block) of text in a rect.
#include <string>

#include "platform/ui/Graphic.h"

namespace pw {

class Text : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }
    std::string text;
    int fontSize = 14;
    int alignment = 0;  // 0..8: upper-left, upper-centre, upper-right, middle-left ... lower-right
    std::string font;   // font name; empty for the default

    bool fillDrawItem(DrawItem& item) const override;
};

}  // namespace pw
