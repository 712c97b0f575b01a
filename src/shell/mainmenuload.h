#pragma once
// Back to the main menu behind the scene's fader.
#include "platform/Engine.h"

namespace pw {

class mainmenuload : public Component {
public:
    void load();
};

}  // namespace pw
