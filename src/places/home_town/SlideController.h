#pragma once
// A slide ("Slide" or "SmallSlide"): a toy goes down it and comes back as a copy; a character
// dropped on it slides down with a laugh.
#include <string>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class SlideController : public Component {
public:
    Handle<GameObject> TempBall;
    std::string Name;
    Handle<GameObject> Generated;

    void OnTriggerEnter2D(Collider2D* other) override;
    void Dealy();
    void EnableBallCollider();

    static void reflect(TypeBuilder<SlideController>& t);
};

}  // namespace pw
