#pragma once
// The magic box: a tap lets the next of two jokers jump out; the box closes itself 2 s later.
#include "platform/Engine.h"

namespace pw {

class Button;
class Image;

class MagicBoxController : public Component {
public:
    Handle<Image> boxLid;
    Handle<Button> boxBtn;
    Handle<Button> boxBtn2;
    Handle<GameObject> joker1;
    Handle<GameObject> joker2;
    int tempJoker = 1;

    void BoxClicked();
    // Called by name after the box opened.
    void OffBox();

private:
    void setClosed(bool closed);
};

}  // namespace pw
