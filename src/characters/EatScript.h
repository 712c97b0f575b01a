#pragma once
// A plate of the touch-eating scene: a press bites where the finger is, inside the plate's area.
#include <memory>

#include "characters/Eating_scene.h"
#include "platform/Engine.h"

namespace pw {

class FinalScene;
template <class T> class TypeBuilder;

class EatScript : public Component {
public:
    EatScript();
    ~EatScript() override;

    void OnMouseDown() override;
    void OnMouseUp() override;

    int addActionDownEvent(std::function<void()> f) { return ActionDownEvent.add(std::move(f)); }
    void removeActionDownEvent(int id) { ActionDownEvent.remove(id); }
    int addActionMoveEvent(std::function<void()> f) { return ActionMoveEvent.add(std::move(f)); }
    void removeActionMoveEvent(int id) { ActionMoveEvent.remove(id); }
    int addActionUpEvent(std::function<void()> f) { return ActionUpEvent.add(std::move(f)); }
    void removeActionUpEvent(int id) { ActionUpEvent.remove(id); }

    Vec3 lastTouch() const { return offset; }

    // Registration, a member so the dump can show the private working fields.
    static void reflect(TypeBuilder<EatScript>& t);

private:
    Vec3 screenPoint{};  // never set: every conversion is at depth 0
    Vec3 offset{};
    ActionEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;
    std::unique_ptr<FinalScene> fsScript;
};

}  // namespace pw
