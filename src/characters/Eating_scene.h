#pragma once
// A food in the touch-eating scene: each press stamps a bite mark where the finger is; the
// food stays put while pressed and goes back to where it was pressed when let go.
#include <functional>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "shell/ActionEvent.h"
#include "platform/core/RunStatic.h"

namespace pw {

template <class T> class TypeBuilder;

class Eating_scene : public Component {
public:
    // The food's position at the last press of any of them.
    static RunStatic<Vec2> setPosOnUP;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    int addActionDownEvent(std::function<void()> f) { return ActionDownEvent.add(std::move(f)); }
    void removeActionDownEvent(int id) { ActionDownEvent.remove(id); }
    int addActionMoveEvent(std::function<void()> f) { return ActionMoveEvent.add(std::move(f)); }
    void removeActionMoveEvent(int id) { ActionMoveEvent.remove(id); }
    int addActionUpEvent(std::function<void()> f) { return ActionUpEvent.add(std::move(f)); }
    void removeActionUpEvent(int id) { ActionUpEvent.remove(id); }

    // Registration, a member so the dump can show the private working fields.
    static void reflect(TypeBuilder<Eating_scene>& t);

private:
    Vec3 screenPoint{};  // never set: every conversion is at depth 0
    ActionEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;
};

// The touch point in world units at the depth of `screenPoint`; false (logged) without a camera.
bool TouchToWorld(Vec3 screenPoint, Vec3& out, const char* who);

}  // namespace pw
