#pragma once
// A locked room's panel: each time it is shown its nine pieces pop in one after another with a
// "pop_s" sound, over its base shown at full size at once; hidden, every entry goes back to scale 0.
#include <vector>

#include "platform/Engine.h"
#include "platform/anim/Tween.h"

namespace pw {

template <class T> class TypeBuilder;

class lock_room : public Component {
public:
    std::vector<Handle<GameObject>> objs;  // 0..8 the pieces in order, 9 the base

    void OnEnable() override;
    void OnDisable() override;

    bool popping() const { return popIn_.running(); }

    static void reflect(TypeBuilder<lock_room>& t);

private:
    Routine PopIn();
    GameObject* entry(size_t i);
    RoutineHandle popIn_;
    std::vector<Tween> tweens_;  // the pieces' tweens of the running sequence
    bool warned_ = false;
};

}  // namespace pw
