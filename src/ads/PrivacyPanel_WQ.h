#pragma once
// The privacy-policy panel: shown until the policy is accepted once.
#include "platform/Engine.h"

namespace pw {

class PrivacyPanel_WQ : public Component {
public:
    void Start() override;

    void VisitWebsite();
    // Only stores the answer: the scene's button hides the panel itself.
    void AcceptOurPrivacyPolicy();
};

}  // namespace pw
