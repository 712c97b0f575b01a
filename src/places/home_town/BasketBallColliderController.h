#pragma once
// The basketball hoop: swallows a ball dropped on it, plays the dunk and gives a copy back.
#include <string>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class BasketBallColliderController : public Component {
public:
    Handle<GameObject> TempBall;
    std::string Name;
    Handle<GameObject> Generated;

    void OnTriggerEnter2D(Collider2D* other) override;
    void Dealy();
    void EnableBallCollider();

    static void reflect(TypeBuilder<BasketBallColliderController>& t);
};

}  // namespace pw
