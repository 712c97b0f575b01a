#pragma once
// A holder spot that keeps what lands on it, like a shelf, but refuses surfaces, a ghost that
// bumps into it, and characters altogether.
#include <set>
#include <string>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class ItemCollider : public Component {
public:
    bool chk = false;

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionStay2D(const Collision2D& c) override;
    void OnCollisionExit2D(const Collision2D& c) override;
    void OnTriggerExit2D(Collider2D* other) override;

    static void reflect(TypeBuilder<ItemCollider>& t);

private:
    void Enter(GameObject* o);
    void Leave(GameObject* o, bool trigger);
    Handle<GameObject> temp;
    std::set<std::string> warned_;
};

}  // namespace pw
