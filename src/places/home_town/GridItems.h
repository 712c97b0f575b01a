#pragma once
// One cell of a baking tray: a tap bakes it in place, and from then on it is an item to pick up.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;

struct GridItems {
    Handle<Image> myImage;
    const Sprite* bakedSprite = nullptr;

    // The tap on cell `index` of a tray; `owner` names the controller in the log. A cell that is
    // not on the tray changes nothing.
    static void Bake(std::vector<GridItems>& bakingItems, int index, const std::string& owner);
};

template <> struct StructFields<GridItems> {
    static void fields(FieldSet<GridItems>& f);
};

}  // namespace pw
