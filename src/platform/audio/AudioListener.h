#pragma once
// The ears of the scene (on the camera). Its static switches act on every source:
// `pause` holds all sources where they are (except those ignoring it), `volume` scales them.
#include "platform/core/Component.h"

namespace pw {

class AudioListener : public Component {
public:
    static inline bool pause = false;
    static inline float volume = 1.0f;  // 0..1, clamped where used
};

}  // namespace pw
