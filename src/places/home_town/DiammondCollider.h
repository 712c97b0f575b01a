#pragma once
// A hidden diamond that the hammer's tip uncovers by rubbing; only a fully shown one can be taken.
#include "platform/Engine.h"

namespace pw {

class Collider2D;

class DiammondCollider : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;

private:
    // Raises the image's alpha by `step` while it is below 1; false when it already was not.
    bool reveal(float step);
};

}  // namespace pw
