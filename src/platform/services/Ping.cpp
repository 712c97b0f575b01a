/*
 * Settles a ping's whole answer in the constructor, after which the queries only compare the clock
 * with the stored finish time.
 */
#include "platform/services/Ping.h"

#include "platform/core/Engine.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"

namespace pw {

Ping::Ping(const std::string& address) : ip_(address) {
    const ServiceSettings& s = ServiceSettings::get();
    auto it = s.pingByAddress.find(address);
    const PingScript& p = it == s.pingByAddress.end() ? s.ping : it->second;
    // Without seconds, doneAt_ keeps its -1 and isDone() stays false.
    if (p.seconds) doneAt_ = Engine::get().unscaledTime() + *p.seconds;
    ms_ = p.ms;
    ServiceLog::record("Ping", "Start", {{"address", address}, {"answers", p.seconds.has_value()}, {"ms", p.ms}});
}

bool Ping::isDone() const { return doneAt_ >= 0 && Engine::get().unscaledTime() + 1e-9 >= doneAt_; }

int Ping::time() const { return isDone() ? ms_ : -1; }

}  // namespace pw
