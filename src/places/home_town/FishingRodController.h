#pragma once
// The fishing rod: a tap casts, a random fish bites 3 s after the cast animation says so, and a
// second tap pulls it out. The animator's "SetState" is 0 rest, 1 cast, 2 fish on the hook, 3 pull.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Animator;
class Image;
template <class T> class TypeBuilder;

class FishingRodController : public Component {
public:
    Handle<Image> fish;
    std::vector<const Sprite*> fishes;
    int tempfish = 0;

    void Start() override;
    void FishingRodClicked();
    // Animation events of the cast and the pull-out.
    void AddDelay();
    void AddDelay2();
    // Called by name 3 s after the cast's event.
    void FishSpriteEnabled();
    void ReturnToNormalState();

    // Registration, a member so the dump can show the private working fields.
    static void reflect(TypeBuilder<FishingRodController>& t);

private:
    Animator* animator();
    Handle<Animator> _myAnim;
};

}  // namespace pw
