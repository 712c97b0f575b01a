#pragma once
// Moves a target (its own object unless wired) with the finger inside a box of world
// coordinates, with an optional particle effect while held.
#include "platform/Engine.h"

namespace pw {

class ParticleSystem;
template <class T> class TypeBuilder;

class DragObject : public Component {
public:
    Handle<Transform> targetObject;
    Handle<ParticleSystem> objectEffect;
    float maxPosX = 0, minPosX = 0, maxPosY = 0, minPosY = 0;

    void Start() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    static void reflect(TypeBuilder<DragObject>& t);

private:
    Transform* target();
    void EffectOn();

    Vec3 offset{};
    float zCoordinate = 0;
};

}  // namespace pw
