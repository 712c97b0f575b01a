#pragma once
// A panel of buttons for trying each ad network by hand: no internet check, no network choice,
// no reward messages.
#include <string>

#include "platform/Engine.h"
#include "platform/services/SecondAdNetwork.h"

namespace pw {

class test : public Component {
public:
    std::string ext;
    Handle<GameObject> adCaller;

    void TestInterstitial();
    void ShowFirstInterstitial();
    void ShowFirstRewarded();
    void ShowFirstBanner();
    void ShowThirdInterstitial();
    void ShowThirdRewarded();
    void ShowSecondDefault();
    void ShowSecondRewarded();
    void AdCallbackhanler(ShowResult result);
};

}  // namespace pw
