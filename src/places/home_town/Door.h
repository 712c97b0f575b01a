#pragma once
// Doors drawn as pairs of pictures; a button toggles the door whose number it carries.
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Registry.h"

namespace pw {

class Image;

struct Doorimage {
    Handle<Image> open;
    Handle<Image> close;
};

template <> struct StructFields<Doorimage> {
    static void fields(FieldSet<Doorimage>& f);
};

class Door : public Component {
public:
    std::vector<Doorimage> doorItems;

    void DoorClicked(int Index);
};

}  // namespace pw
