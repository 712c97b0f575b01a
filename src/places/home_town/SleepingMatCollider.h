#pragma once
// A sleeping-mat spot: its rolled mat of the right colour unrolls on it, a tap rolls it up again.
#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class SleepingMatCollider : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    void SleepingMatClicked(int _num);

    static void reflect(TypeBuilder<SleepingMatCollider>& t);

private:
    // The rolled mat laid here, in the slot of its colour.
    Handle<GameObject> greemMat;
    Handle<GameObject> RedMat;
    Handle<GameObject> PurpleMat;
};

}  // namespace pw
