#pragma once
// The fish on the hook: tapped while it is the rod's catch, it leaves an invisible copy on the line
// for the next catch and is carried like any item; dropped into the bucket it stays there.
#include "platform/Engine.h"

namespace pw {

class Collider2D;
class FishingRodController;
template <class T> class TypeBuilder;

class Fish : public Component {
public:
    bool _print = false;

    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Registration, a member so the dump can show the private working fields.
    static void reflect(TypeBuilder<Fish>& t);

private:
    Handle<FishingRodController> tempScript;
    Handle<GameObject> tempFish;
};

}  // namespace pw
