#pragma once
// The snowman: built from the loose parts dragged onto it; once five are on, a tap starts or
// stops its dance.
#include <vector>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class SnowManColliderController : public Component {
public:
    Handle<GameObject> uperBody, eye1, eye2, feet1, feet2, roomal, arm1, arm2, nose;
    std::vector<Handle<GameObject>> parts;
    int count = 0;
    int counts = 0;

    void OnTriggerEnter2D(Collider2D* other) override;
    void PlayAnimation();
    Routine snow_anim();

    static void reflect(TypeBuilder<SnowManColliderController>& t);
};

}  // namespace pw
