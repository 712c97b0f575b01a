#include "places/school_castle/principal_ofc.h"

#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

void principal_ofc::OnEnable() {
    // The bar starts past the items already unlocked.
    float x = (PlayerPrefs::GetInt("dispencer_save") == 1) ? -260.0f : 0.0f;
    if (GameObject* bar = content.get()) bar->transform()->setLocalPosition({x, 0, 0});
    else Debug::LogWarning("principal_ofc on '" + name() + "' has no item bar content");
}

PW_REGISTER(principal_ofc) { t.field("content", &principal_ofc::content); }

}  // namespace pw
