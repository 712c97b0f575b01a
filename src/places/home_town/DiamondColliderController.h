#pragma once
// A diamond piece the child drops into its place: while held it previews itself in the empty
// slots, and a slot under "DiamondPlace" that it touches keeps it.
#include <vector>

#include "platform/Engine.h"

namespace pw {

class Collider2D;
class Image;

class DiamondColliderController : public Component {
public:
    std::vector<Handle<Image>> tempDiamonds;

    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void clearPreviews();
};

}  // namespace pw
