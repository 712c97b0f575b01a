#pragma once
// The ad configuration holder kept for the run: whether a banner is wanted, and the text a
// shared screenshot carries. The last holder created is the one everybody reaches.
#include <string>

#include "platform/Engine.h"

namespace pw {

enum class ShowBannerEnum { hideBanner = 0, showBanner = 1 };

class AssignAdIds_WQ : public Component {
public:
    static Handle<AssignAdIds_WQ> instance;

    ShowBannerEnum showBanner = ShowBannerEnum::showBanner;
    std::string textToShare;

    void Awake() override;

    // Nothing until the banner exists; with the setting 0 both take the banner down for good.
    void ShowBanner();
    void HideBanner();
};

}  // namespace pw
