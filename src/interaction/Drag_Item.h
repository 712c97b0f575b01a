#pragma once
// A picture in a scroll view from which a swipe in one direction draws out a new copy of an
// item. The copy follows the finger; let go on the target it is put in place, anywhere else it
// is thrown away.
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/EventSystem.h"

namespace pw {

class ParticleSystem;
class ScrollRect;
template <class T> class TypeBuilder;

class Drag_Item : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Handle<ScrollRect> srct;
    Handle<GameObject> preFabInst;
    Handle<GameObject> move;
    bool up = false, down = false, left = false, right = false;
    Vec3 pos{};
    Vec3 scl{};
    Handle<GameObject> obj;
    float xG = 0, xL = 0, yG = 0, yL = 0;
    Handle<ParticleSystem> particl;
    int i_layer = 0;

    void Start() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void SwipeDedection();
    void Drags();
    void EggsUp_Func();
    void MyElsePart();

    static void reflect(TypeBuilder<Drag_Item>& t);

private:
    void MakeCopy(bool withScale);
    void SetScroll(bool on);
    void Fly();

    Vec2 firstPressPos{};
    Vec2 secondPressPos{};
    Vec2 currentSwip{};
    bool objDrag = false;
    bool inst = true;
    bool objGen = false;

    // Thrown copies fall until they are destroyed: a stand-in for a 3D body with gravity.
    struct Thrown {
        Handle<GameObject> go;
        Vec3 velocity;
    };
    std::vector<Thrown> thrown_;
};

}  // namespace pw
