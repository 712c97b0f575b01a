#include "ads/InitializeFacebook.h"

#include <exception>

#include "platform/core/Registry.h"
#include "platform/services/Social.h"

namespace pw {

void InitializeFacebook::Awake() {
    try {
        // A copy in a later scene finds the service up and only reports the opening.
        if (Social::IsInitialized()) Social::ActivateApp();
        else Social::Init([] { Social::ActivateApp(); });
    } catch (const std::exception&) {
        // The game starts the same without the service.
    }
}

PW_REGISTER(InitializeFacebook) { (void)t; }

}  // namespace pw
