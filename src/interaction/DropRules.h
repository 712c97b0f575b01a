#pragma once
// The per-item rules the drag-and-drop controller runs for an object's name and tag: two groups
// at pick-up, one on every drag frame and one at the drop. Every matching rule runs, in table
// order; a few also depend on the loaded scene's name. A rule that needs a place controller which
// is not running, or a child, image, particle system or sound the object lacks, is skipped with
// one warning, and the other rules still run.
#include <string>

#include "platform/Engine.h"

namespace pw {

class DragAndDropTarvo;

class DropRules {
public:
    // After the hand and the touch offset are set, before the object's physics switch.
    static void PickUpFirst(DragAndDropTarvo& drag, GameObject* obj);
    // After the physics switch and after the former parent is kept in `temp`.
    static void PickUpSecond(DragAndDropTarvo& drag, GameObject* obj);
    // Every drag frame, after `chk` is set.
    static void Drag(DragAndDropTarvo& drag, GameObject* obj);
    // At the drop, after the common reset and the floor-item handling. A rule that takes the
    // object (clears `draggedObject`) ends the list.
    static void Drop(DragAndDropTarvo& drag, GameObject* obj);

    // One warning per controller and key, for scene data a rule cannot use.
    static void Warn(DragAndDropTarvo& drag, const std::string& key, const std::string& text);
};

}  // namespace pw
