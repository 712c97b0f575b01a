#pragma once
// The share button: hands the whole screen to the general service's screenshot share.
#include "platform/Engine.h"

namespace pw {

class ShareScreenScript_WQ : public Component {
public:
    void ShareScreenShot();
};

}  // namespace pw
