#pragma once
// On a reward button in front of a locked character: after a watched video the character takes
// touches and contacts again.
#include "platform/Engine.h"

namespace pw {

class unlock_character_video : public Component {
public:
    Handle<GameObject> character;

    void unlock_char();
};

}  // namespace pw
