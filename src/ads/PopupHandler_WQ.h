#pragma once
// The rate-us popup: every third start of its scene until the user has gone to rate.
#include <string>

#include "platform/Engine.h"

namespace pw {

class PopupHandler_WQ : public Component {
public:
    int ratePopupCount = 0;
    Handle<GameObject> rateUsPopUp;

    void Start() override;

    void RateUs();

    // The store's page for an app id (the id percent-encoded).
    static std::string storePage(const std::string& packageId);
};

}  // namespace pw
