#pragma once
// Fades an image out ("fadein" objects) or in ("fadeout" objects) by 0.1 of alpha every
// 0.2 s. The object is renamed when the fade has gone through, but the fade it runs is chosen
// by its name only once, when it starts.
#include "platform/Engine.h"

namespace pw {

class Image;

class fadeinout : public Component {
public:
    Handle<Image> obj;

    void Start() override;
    Routine FadeIn();
    Routine FadeOut();
};

}  // namespace pw
