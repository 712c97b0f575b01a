/*
 * Five seconds after enabledMud, MudOn switches the object's own box collider on and sets its
 * image to opaque white, which undoes any fading of the alpha.
 */
#include "places/home_town/MudController.h"

#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Image.h"

namespace pw {

void MudController::enabledMud() { Invoke("MudOn", 5.0f); }

void MudController::MudOn() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(true);
    if (auto* img = GetComponent<Image>()) img->color = Color::white();
}

PW_REGISTER(MudController) {
    t.method("enabledMud", &MudController::enabledMud).method("MudOn", &MudController::MudOn);
}

}  // namespace pw
