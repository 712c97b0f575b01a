#pragma once
// The bee net: catches a bee that flies into it and lets it go 5 s later.
#include <deque>

#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;

class BeeNet : public Component {
public:
    Handle<GameObject> netBee;

    void OnTriggerEnter2D(Collider2D* other) override;
    // Lets the bee caught longest ago go.
    void ReleaseBee();

    static void reflect(TypeBuilder<BeeNet>& t);

private:
    // Caught bees, oldest first; a delayed call per bee, as those run on while the place is hidden.
    std::deque<Handle<GameObject>> caught;
};

}  // namespace pw
