/*
 * Deactivates its own object on start and registers no fields.
 */
#include "shell/LoadScreenWithNativeAd_WQ.h"

#include "platform/core/Registry.h"

namespace pw {

void LoadScreenWithNativeAd_WQ::Start() { gameObject()->SetActive(false); }

PW_REGISTER(LoadScreenWithNativeAd_WQ) { (void)t; }

}  // namespace pw
