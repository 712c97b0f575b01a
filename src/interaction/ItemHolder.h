#pragma once
// A holder that keeps an item on a character (a hand, a mask, a hat stand): the item record names
// it, and the drag controller frees it when the item is carried away.
#include "platform/Engine.h"

namespace pw {

class ItemHolder : public Component {
public:
    virtual void LetGo() = 0;
};

}  // namespace pw
