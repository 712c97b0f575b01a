#pragma once
// Scrolls the content object named "Container" sideways while a dragged item is held in the edge
// zone named "rectright" or "rectleft", and pauses it when the item leaves the zone.
#include <string>

#include "platform/Engine.h"

namespace pw {

class drag_Scroll : public Component {
public:
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    // How far the content goes each way, and how fast (units a second).
    static constexpr float kReach = 250.0f;
    static constexpr float kSpeed = 30.0f;

private:
    GameObject* content();
    void MoveContent(float x);
    void PauseContent();
    bool warnedContent_ = false, warnedController_ = false;
};

}  // namespace pw
