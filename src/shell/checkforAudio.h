#pragma once
// Silences the background music while a control is held down; the release plays it again from
// the start of its clip.
#include "platform/Engine.h"

namespace pw {

class checkforAudio : public Component {
public:
    void press();
    void unpress();
};

}  // namespace pw
