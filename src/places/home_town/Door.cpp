/*
 * Each door is a pair of image objects of which one is active, and DoorClicked swaps them for the
 * given index. Bad indexes and incomplete pairs are logged and leave the door as it was.
 */
#include "places/home_town/Door.h"

#include <string>

#include "platform/ui/Image.h"

namespace pw {

void StructFields<Doorimage>::fields(FieldSet<Doorimage>& f) {
    f.add("open", &Doorimage::open);
    f.add("close", &Doorimage::close);
}

void Door::DoorClicked(int Index) {
    // With three doors, 0 to 2 pass; -1 and 3 are refused.
    if (Index < 0 || Index >= static_cast<int>(doorItems.size())) {
        Log::warning("Door on \"" + name() + "\": DoorClicked(" + std::to_string(Index) + ") is not a door of doorItems (" +
                     std::to_string(doorItems.size()) + " doors)");
        return;
    }
    Image* open = doorItems[Index].open.get();
    Image* close = doorItems[Index].close.get();
    if (!open || !close) {
        Log::warning("Door on \"" + name() + "\": door " + std::to_string(Index) + " lacks its open or close image");
        return;
    }
    // The closed picture alone decides, read before either changes, so even a pair that was
    // showing both ends with one.
    const bool opening = close->gameObject()->activeSelf();
    close->gameObject()->SetActive(!opening);
    open->gameObject()->SetActive(opening);
}

PW_REGISTER(Door) {
    t.field("doorItems", &Door::doorItems).method("DoorClicked", &Door::DoorClicked);
}

}  // namespace pw
