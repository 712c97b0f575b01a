#pragma once
// A shelf or surface that holds what lands on it: the item becomes its child, turns into a
// trigger and stops moving, so it lies still and travels with the holder.
#include <set>
#include <string>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class FrigItemColliderController : public Component {
public:
    bool chk = false;
    Vec2 scale{};
    Vec2 rectscale{};

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionStay2D(const Collision2D& c) override;
    void OnCollisionExit2D(const Collision2D& c) override;
    void OnTriggerExit2D(Collider2D* other) override;

    // Shared by the other holders.
    static bool IsCharacter(const GameObject* o);
    // Child, trigger, no gravity, no speed. False (with a warning) when the item lacks a box or body.
    static bool Hold(Component& holder, GameObject* o, std::set<std::string>& warned);
    static void PlayFirstChild(Transform* holder);
    static void StopFirstChild(Transform* holder);
    // The item in the hand of the scene's drag controller, or null.
    static GameObject* ItemInHand();

    static void reflect(TypeBuilder<FrigItemColliderController>& t);

private:
    void Enter(GameObject* o);
    void Leave(GameObject* o, bool trigger);
    Handle<GameObject> temp;
    std::set<std::string> warned_;
};

}  // namespace pw
