#pragma once
// Polls the single touch each frame: a touch that begins on the object lifts it and carries it,
// and the end of that touch springs it back to where it was picked up.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

template <class T> class TypeBuilder;

class Draging : public Component {
public:
    float moveAway = 0;
    Handle<GameObject> clickOff;
    Handle<GameObject> clickOn;
    std::vector<const Sprite*> spriteToChange;
    bool changeSorting = false;
    int sortingLayer = 0;

    void Update() override;

    static void reflect(TypeBuilder<Draging>& t);

private:
    void PickUp(Vec2 p);
    void Return();
    void ShowSprite(size_t index);

    Vec3 Initial_posoition{};
    Vec2 offset{};
    bool check = false;
    int initlsort = 0;
};

}  // namespace pw
