#pragma once
// Eyes on a prop or a poster that stay open 1.5 s and close for a moment: with an open and a
// closed image (closed 0.5 s), or with one closed-eye image laid over the open eyes (0.3 s).
#include "platform/Engine.h"

namespace pw {

class Image;

class EyeCloseEffect : public Component {
public:
    Handle<Image> close;
    Handle<Image> open;
    Handle<Image> singleCloseImage;

    void Start() override;
    void EyeEffect();
};

}  // namespace pw
