#pragma once
// The broom: each stroke over a mud patch wipes a little of it away; let go, it goes back where it stood.
#include "platform/Engine.h"
#include "platform/core/Registry.h"

namespace pw {

class Rigidbody2D;

class BroomController : public Component {
public:
    Vec3 myPos{};

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnMouseUp() override;

    static void reflect(TypeBuilder<BroomController>& t);

private:
    Handle<Rigidbody2D> rb;
};

}  // namespace pw
