#pragma once
// What a lock overlay does to the thing it sits on (its parent): locking switches off the
// first of the parent's 2D box collider, 3D box collider or button; unlocking switches back
// on exactly that, plus the 2D box colliders of the parent's fixed child path, and hides the
// overlay. Missing children are skipped with a warning, so a paid-for unlock always opens.
#include "platform/Engine.h"

namespace pw {

class ParentLock {
public:
    void lock(Component* overlay);
    void unlock(Component* overlay);
    bool locked() const { return bool(off_); }

private:
    Handle<Component> off_;  // what the lock switched off
};

}  // namespace pw
