/*
 * The visible effect comes down to switching one object on or off, which Start finds by name. The
 * release handler goes through CaptureScreen, which hides the group and logs the data path, and
 * enableButtons brings it back.
 */
#include "shell/CaptureScrn.h"

#include "platform/core/Registry.h"
#include "platform/storage/AppData.h"

namespace pw {

Handle<CaptureScrn> CaptureScrn::instance;

void CaptureScrn::Start() {
    // Looked up once and assigned even when nothing is found, so a value from the scene data is
    // overwritten and a group created later is not picked up.
    BtnHome = GameObject::Find("buttons");
    if (!BtnHome) Log::warning("CaptureScrn on '" + name() + "': no object named \"buttons\"");
}

void CaptureScrn::CaptureButtonUp() { CaptureScreen(); }

void CaptureScrn::CaptureScreen() {
    Debug::Log("hello");
    showButtons(false);
    Debug::Log("Inside the capture screen");
    Debug::Log("Application Data-->" + AppData::persistentDataPath());
}

void CaptureScrn::enableButtons() {
    Debug::Log("btn visible");
    showButtons(true);
}

void CaptureScrn::disableButtons() { showButtons(false); }

void CaptureScrn::screenShotCapture() {}

void CaptureScrn::showButtons(bool on) {
    // The handle is resolved on each call, since the group may be gone since Start; that costs
    // only a warning.
    if (GameObject* b = BtnHome.get()) b->SetActive(on);
    else Log::warning("CaptureScrn on '" + name() + "': no button group to " + (on ? "show" : "hide"));
}

PW_REGISTER(CaptureScrn) {
    t.field("BtnHome", &CaptureScrn::BtnHome)
        .method("CaptureButtonUp", &CaptureScrn::CaptureButtonUp)
        .method("CaptureScreen", &CaptureScrn::CaptureScreen)
        .method("enableButtons", &CaptureScrn::enableButtons)
        .method("disableButtons", &CaptureScrn::disableButtons)
        .method("screenShotCapture", &CaptureScrn::screenShotCapture)
        .state("instance", [](const CaptureScrn&) { return WriteCtx{}.ref(CaptureScrn::instance.get()); });
}

}  // namespace pw
