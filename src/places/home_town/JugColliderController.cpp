/*
 * Anything tagged Fruit that enters the trigger is released from the drag, loses its collider and
 * its physics, and becomes a child of the jug; other objects are ignored.
 */
#include "places/home_town/JugColliderController.h"

#include "interaction/DragAndDropTarvo.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw {

void JugColliderController::OnTriggerEnter2D(Collider2D* other) {
    GameObject* fruit = other->gameObject();
    if (!fruit->CompareTag("Fruit")) return;
    if (DragAndDropTarvo* d = DragAndDropTarvo::Instance().get()) d->draggedObject = nullptr;
    other->setEnabled(false);
    if (Rigidbody2D* body = other->attachedRigidbody()) body->setSimulated(false);
    fruit->transform()->SetParent(transform(), false);
    // Set after the parenting, so the spot is measured from the jug.
    fruit->transform()->setLocalPosition({-7, -14, 0});
}

PW_REGISTER(JugColliderController) {}

}  // namespace pw
