#pragma once
// Plays one of the object's own sounds when it is pressed and another when the press ends.
#include "platform/Engine.h"

namespace pw {

class AudioSource;

class omousedown_soundplay : public Component {
public:
    Handle<AudioSource> audpick;
    Handle<AudioSource> auddrop;

    void OnMouseDown() override;
    void OnMouseUp() override;
};

}  // namespace pw
