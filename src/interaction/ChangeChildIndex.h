#pragma once
// An object that hops from one side of a net to the other among its siblings (in front or behind).
#include "platform/Engine.h"

namespace pw {

class ChangeChildIndex : public Component {
public:
    Handle<Transform> parent;  // the common parent of this object and the net
    Handle<GameObject> net;
    int myLayer = 0;   // this object's child index, found on each call
    int netLayer = 0;  // the net's child index, found on each call

    void ChangeLayer();
};

}  // namespace pw
