#include "ads/ads_sequence.h"

#include "ads/AdsCaller_WQ.h"
#include "ads/AssignAdIds_WQ.h"
#include "ads/timer.h"
#include "platform/core/Registry.h"
#include "platform/services/ServiceLog.h"

namespace pw {

namespace {
// The facade wired into the holder; with none the request is dropped (the place still changes).
AdsCaller_WQ* facade(const ads_sequence& from) {
    AssignAdIds_WQ* holder = AssignAdIds_WQ::instance.get();
    AdsCaller_WQ* caller = holder ? holder->adCaller.get() : nullptr;
    if (!caller)
        Log::warning("ads_sequence on '" + from.name() + "': " + (holder ? "the ad holder's adCaller is not set" : "no ad holder") +
                     "; no interstitial");
    return caller;
}
}  // namespace

void ads_sequence::checking_counter() {
    if (timer::targetTime < 30.0f) return;
    ++ads_counter;
    if (ads_counter == 2 || ads_counter == 4) {
        // Recorded for the dump, then asked for: the facade decides whether anything shows.
        ServiceLog::record("Ads", "Interstitial", {{"placement", "JustStatic"}, {"oneToOne", false}});
        if (AdsCaller_WQ* caller = facade(*this)) caller->CallingAdsThroughAssignIds(Adspref::JustStatic, false);
    } else if (ads_counter == 6) {
        ads_counter = 0;
        ServiceLog::record("Ads", "Interstitial", {{"placement", "Selection"}, {"sequence", 1}});
        if (AdsCaller_WQ* caller = facade(*this)) caller->CallAdsForSelection(1);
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
