#pragma once
// Layout data of a bed; nothing reads it yet.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;

class BedController : public Component {
public:
    Vec3 parentPosition{};
    Vec3 childPosition{};
    Vec3 parentScale{};
    Vec3 childScale{};
    Handle<Image> bedSheet;
    const Sprite* normal = nullptr;
    const Sprite* sleeping = nullptr;
};

}  // namespace pw
