#pragma once
// The trampoline: pressed down while something lands on it, then off for a moment after each bounce.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

template <class T> class TypeBuilder;
class Image;
class BoxCollider2D;

class TrampolineCollider : public Component {
public:
    const Sprite* normal = nullptr;
    const Sprite* jumping = nullptr;
    Handle<Image> myImage;
    Handle<BoxCollider2D> myCollider;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnCollisionExit2D(const Collision2D& c) override;
    void EnableCollider();

    static void reflect(TypeBuilder<TrampolineCollider>& t);
};

}  // namespace pw
