#pragma once
// A sofa that looks pressed down while something lands on it; adult men leave it as it is.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Image;

class sofa_col : public Component {
public:
    const Sprite* squished = nullptr;
    const Sprite* normal = nullptr;
    Handle<Image> sofa;

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnCollisionExit2D(const Collision2D& c) override;
    // Called by name after a contact ends.
    void delay();

private:
    void show(const Sprite* s);
};

}  // namespace pw
