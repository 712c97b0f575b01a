#pragma once
// A tissue box: each press leaves an untagged copy of the tissue, with the source's own look.
#include "platform/Engine.h"

namespace pw {

class pluck_tissue : public Component {
public:
    Handle<GameObject> tempFish;  // the last copy made

    void OnMouseDown() override;
};

// A copy of the plucking component's object under the object's own parent, with its name and place.
GameObject* pluckCopy(Component* pluck);
// The copy's box collider and image switched on and its plucking component removed, so it is a
// plain item that makes no copies of its own.
void finishPluck(GameObject* copy, Component* pluck);

}  // namespace pw
