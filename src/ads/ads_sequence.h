#pragma once
// Interstitial pacing at place changes: from 30 s after the last paced ad, every second
// counted change asks for an ad (static at 2 and 4, the second network's at 6).
#include "platform/Engine.h"

namespace pw {

class ads_sequence : public Component {
public:
    int ads_counter = 0;

    void checking_counter();
};

}  // namespace pw
