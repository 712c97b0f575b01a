#pragma once
// The achievements button: a badge with the number of reached, unclaimed achievements, and
// the panel that slides in when it is pressed.
#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Text.h"

namespace pw {

class AchivementButton : public Component {
public:
    Handle<GameObject> notificationCircle;  // the badge
    Handle<Text> notificationCircleText;
    Handle<GameObject> star_bar;
    Handle<GameObject> content;  // the panel that slides in

    void Start() override;
    void Update() override;

    void btn();
    void btnscale();
    void LevelUp();

private:
    Tween slide_;
    void showBadge();
};

}  // namespace pw
