#pragma once
// The butterfly: a tap sends it along its route; the route's end brings it back to rest.
#include "platform/Engine.h"

namespace pw {

template <class T> class TypeBuilder;
class Animator;
class Button;
class AudioSource;

class ButterfullyFlyRouteController : public Component {
public:
    Handle<Animator> myAnim;
    Handle<Button> myBtn;
    Handle<Button> myBtn2;
    Handle<AudioSource> _myaudio;

    void Start() override;
    void ButterFlyClicked();
    void DisableAnimator();

    static void reflect(TypeBuilder<ButterfullyFlyRouteController>& t);

private:
    void flying(bool on);
};

}  // namespace pw
