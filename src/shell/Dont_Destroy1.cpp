/*
 * The object outlives its scene but the camera may not, so the binding is repeated every frame
 * through the shared helper.
 */
#include "shell/Dont_Destroy1.h"

#include "platform/core/Registry.h"
#include "shell/CanvasCameraBinding.h"

namespace pw {

void Dont_Destroy1::Start() { DontDestroyOnLoad(gameObject()); }

void Dont_Destroy1::Update() { bindCanvasToMainCamera(this, cam, "Dont_Destroy1"); }

PW_REGISTER(Dont_Destroy1) { t.field("cam", &Dont_Destroy1::cam); }

}  // namespace pw
