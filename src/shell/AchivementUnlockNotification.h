#pragma once
// One achievement notice (the unlock one or the progress one): shown by the service, it
// hides itself after 2 s and asks the service for the next queued progress notice.
#include "platform/Engine.h"
#include "platform/ui/Text.h"

namespace pw {

class AchivementUnlockNotification : public Component {
public:
    Handle<Text> descriptionText;
    Handle<Text> alreadyPoints;
    Handle<Text> addingPoints;

    void OnEnable() override;
    Routine DeActiveObject();
};

}  // namespace pw
