/*
 * Bake turns a tray cell from something to tap into something to pick up: it swaps in the baked
 * sprite, then switches the button off and the collider on. An index outside the tray, or a cell
 * without an image, is logged and changes nothing.
 */
#include "places/home_town/GridItems.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace pw {

void StructFields<GridItems>::fields(FieldSet<GridItems>& f) {
    f.add("myImage", &GridItems::myImage);
    f.add("bakedSprite", &GridItems::bakedSprite);
}

void GridItems::Bake(std::vector<GridItems>& bakingItems, int index, const std::string& owner) {
    if (index < 0 || index >= static_cast<int>(bakingItems.size())) {
        Debug::LogWarning(owner + ": GridItemClicked(" + std::to_string(index) + ") is not a cell of bakingItems (" +
                          std::to_string(bakingItems.size()) + " cells)");
        return;
    }
    Image* image = bakingItems[index].myImage.get();
    if (!image) {
        Debug::LogWarning(owner + ": baking cell " + std::to_string(index) + " has no image");
        return;
    }
    image->sprite = bakingItems[index].bakedSprite;
    if (auto* b = image->GetComponent<Button>()) b->setEnabled(false);
    if (auto* box = image->GetComponent<BoxCollider2D>()) box->setEnabled(true);
    // An image catches UI hits even with its button off, so this lets them through.
    image->raycastTarget = false;
}

}  // namespace pw
