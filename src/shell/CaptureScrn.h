#pragma once
// The older capture button: it only hides the scene's button group when released. It takes
// no picture and shows the buttons again only when asked to.
#include "platform/Engine.h"

namespace pw {

class CaptureScrn : public Component {
public:
    static Handle<CaptureScrn> instance;  // declared, never set

    Handle<GameObject> BtnHome;  // the object named "buttons"

    void Start() override;
    void CaptureButtonUp();
    void CaptureScreen();
    void enableButtons();
    void disableButtons();
    void screenShotCapture();

private:
    void showButtons(bool on);
};

}  // namespace pw
