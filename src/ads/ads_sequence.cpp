#include "ads/ads_sequence.h"

#include "ads/timer.h"
#include "platform/core/Registry.h"
#include "platform/services/ServiceLog.h"

namespace pw {

void ads_sequence::checking_counter() {
    if (timer::targetTime < 30.0f) return;
    ++ads_counter;
    if (ads_counter == 2 || ads_counter == 4) {
        ServiceLog::record("Ads", "Interstitial", {{"placement", "JustStatic"}, {"oneToOne", false}});
    } else if (ads_counter == 6) {
        ads_counter = 0;
        ServiceLog::record("Ads", "Interstitial", {{"placement", "Selection"}, {"sequence", 1}});
    } else {
        return;
    }
    timer::chk = false;
    timer::reset = true;
}

PW_REGISTER(ads_sequence) {
    t.field("ads_counter", &ads_sequence::ads_counter).method("checking_counter", &ads_sequence::checking_counter);
}

}  // namespace pw
