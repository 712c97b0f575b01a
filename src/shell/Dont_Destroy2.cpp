/*
 * Rebinds every frame through the shared helper, so a main camera replaced during the scene is
 * picked up.
 */
#include "shell/Dont_Destroy2.h"

#include "platform/core/Registry.h"
#include "shell/CanvasCameraBinding.h"

namespace pw {

void Dont_Destroy2::Update() { bindCanvasToMainCamera(this, cam, "Dont_Destroy2"); }

PW_REGISTER(Dont_Destroy2) { t.field("cam", &Dont_Destroy2::cam); }

}  // namespace pw
