#pragma once
// The main corridor's bicycle: a character dropped onto it sits on it and rides along; one carried
// across passes through.
#include "platform/Engine.h"

namespace pw {

class DragAndDropTarvo;

class cycle_collider : public Component {
public:
    Handle<DragAndDropTarvo> drag;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnCollisionExit2D(const Collision2D& c) override;

    // The bicycle's button.
    void cycle_btn();

private:
    void openUp();
};

}  // namespace pw
