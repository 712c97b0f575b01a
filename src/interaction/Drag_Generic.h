#pragma once
// An object that follows the finger inside a box of local coordinates, with a pick-up sound
// chosen by its name. The toy bus of the main menu is one: it lights up, drives with the
// finger and rolls on when let go.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "shell/ActionEvent.h"

namespace pw {

class DragAndDropTarvo;
class ScrollRect;
template <class T> class TypeBuilder;

namespace dragkit {
// The pointer's world position at a screen depth; false (with a warning) without a main camera.
bool PointerWorld(float depth, Vec3& out, const char* who);
// Switches horizontal scrolling of the item bar the controller holds; warns when nothing is wired.
void ScrollLock(DragAndDropTarvo* drag, bool horizontalOn, const char* who);
// Plays or stops the audio source of the named object; a missing one is skipped, with a
// warning when the scene must have it.
void PlayNamed(const std::string& objectName, bool play, bool required = false);
}  // namespace dragkit

// The three events of the self-dragging objects, with their add and remove operations.
#define PW_DRAG_EVENTS                                                                                  \
public:                                                                                                 \
    int addActionDownEvent(std::function<void()> f) { return ActionDownEvent.add(std::move(f)); }     \
    void removeActionDownEvent(int id) { ActionDownEvent.remove(id); }                                  \
    int addActionMoveEvent(std::function<void()> f) { return ActionMoveEvent.add(std::move(f)); }     \
    void removeActionMoveEvent(int id) { ActionMoveEvent.remove(id); }                                  \
    int addActionUpEvent(std::function<void()> f) { return ActionUpEvent.add(std::move(f)); }         \
    void removeActionUpEvent(int id) { ActionUpEvent.remove(id); }                                      \
                                                                                                        \
private:                                                                                                \
    ActionEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;

class Drag_Generic : public Component {
    PW_DRAG_EVENTS

public:
    Handle<DragAndDropTarvo> drag;
    float max_x = 0, min_x = 0, max_y = 0, min_y = 0;
    static Handle<Drag_Generic> instance;
    bool chking = false;
    Handle<GameObject> tyr1, tyr2;

    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    // The sound object a press plays for an object of this name.
    static const char* PickSoundFor(const std::string& objectName);

    static void reflect(TypeBuilder<Drag_Generic>& t);

private:
    bool isBus() const;
    void BusLights(bool on);
    Vec2 RightAxis() const;

    Vec3 screenPoint{};  // never set: every conversion is at depth 0
    Vec3 offset{};
};

}  // namespace pw
