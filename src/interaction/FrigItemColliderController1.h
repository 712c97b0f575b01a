#pragma once
// A one-item slot: holds what lands in it like a shelf and gives it the size of the item the slot
// held at start. Its own collider is off while it holds one item and on while it is empty.
#include <set>
#include <string>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class FrigItemColliderController1 : public Component {
public:
    bool chk = false;
    Vec2 scale{};
    Vec2 rectscale{};

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionStay2D(const Collision2D& c) override;
    void OnCollisionExit2D(const Collision2D& c) override;
    void OnTriggerExit2D(Collider2D* other) override;

    static void reflect(TypeBuilder<FrigItemColliderController1>& t);

private:
    void Enter(GameObject* o);
    void Leave(GameObject* o, bool trigger);
    void Fit();
    Handle<GameObject> temp;
    // False when the slot had no first item with a rectangle at start: nothing to fit to.
    bool canFit_ = false;
    std::set<std::string> warned_;
};

}  // namespace pw
