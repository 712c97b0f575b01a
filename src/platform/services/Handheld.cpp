/*
 * Logs vibration requests, adding the length only when the caller gives one.
 */
#include "platform/services/Handheld.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/services/ServiceLog.h"

namespace pw {

void Handheld::Vibrate() { ServiceLog::record("Handheld", "Vibrate"); }

void Handheld::Vibrate(int milliseconds) {
    // Both ends are accepted: 1 and 10000 are recorded, 0 and 10001 only warn.
    if (milliseconds < 1 || milliseconds > 10000) {
        Log::warning("Handheld.Vibrate: " + std::to_string(milliseconds) + " ms is not a vibration length");
        return;
    }
    ServiceLog::record("Handheld", "Vibrate", {{"ms", milliseconds}});
}

}  // namespace pw
