#pragma once
// The school's object lists: the transforms under each of its nine areas, taken once when the
// scene is built, where a saved character's parent is looked for by name.
#include <vector>

#include "platform/Engine.h"

namespace pw {

class get_disable_objects : public Component {
public:
    std::vector<Handle<Transform>> child0, child1, child2, child3, child4, child5, child6, child7, child8;
    Handle<GameObject> Main_Corridor;
    Handle<GameObject> Second_Corridor;
    Handle<GameObject> Science_Lab;
    Handle<GameObject> Principal_ofc;
    Handle<GameObject> Musical_room;
    Handle<GameObject> Play_ground;
    Handle<GameObject> football_court;
    Handle<GameObject> classroom;
    Handle<GameObject> bathroom;

    static Handle<get_disable_objects> instance;

    void Awake() override;
};

}  // namespace pw
