/*
 * Keeps one process-wide list of service calls, stamped with frame and clock values, which the
 * queries filter and the "services" dump section turns into JSON. The static initialiser below
 * also makes the engine reset clear this log, restore the settings and reset the application and
 * overlay state.
 */
#include "platform/services/ServiceLog.h"

#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesInternal.h"

namespace pw {

namespace {

// Polled queries land here too; a long window session keeps the latest.
constexpr size_t kMaxCalls = 50000;

struct LogState {
    std::vector<ServiceCall> calls;
    size_t dropped = 0;
};

// Allocated once and not freed, so static initialisers and code running at exit can still use it.
LogState& state() {
    static auto* s = new LogState();
    return *s;
}

const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] {
        ServiceLog::clear();
        ServiceSettings::restore();
        services::resetApplication();
        services::resetOverlays();
    });
    registerDumpSection("services", [] { return ServiceLog::toJson(); });
    return true;
}();

}  // namespace

void ServiceLog::record(const std::string& service, const std::string& op, nlohmann::json args) {
    LogState& s = state();
    // Trimming in blocks keeps the costly shift of the whole vector rare: with 50000 calls held,
    // the next one first drops the oldest 5000, leaving 45001, and `dropped` grows by 5000.
    if (s.calls.size() >= kMaxCalls) {
        s.calls.erase(s.calls.begin(), s.calls.begin() + long(kMaxCalls / 10));
        s.dropped += kMaxCalls / 10;
    }
    Engine& e = Engine::get();
    s.calls.push_back({e.frameCount(), e.time(), e.realtime(), service, op, std::move(args)});
}

// The live list: a later record() or clear() can invalidate its iterators and element references,
// whereas the filtered overload returns copies.
const std::vector<ServiceCall>& ServiceLog::calls() { return state().calls; }

std::vector<ServiceCall> ServiceLog::calls(const std::string& service, const std::string& op) {
    std::vector<ServiceCall> out;
    for (const auto& c : state().calls)
        if (c.service == service && (op.empty() || c.op == op)) out.push_back(c);
    return out;
}

int ServiceLog::count(const std::string& service, const std::string& op) {
    int n = 0;
    for (const auto& c : state().calls)
        if (c.service == service && (op.empty() || c.op == op)) ++n;
    return n;
}

nlohmann::json ServiceLog::toJson() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& c : state().calls)
        list.push_back({{"frame", c.frame},
                        {"time", c.time},
                        {"realtime", c.realtime},
                        {"service", c.service},
                        {"op", c.op},
                        {"args", c.args}});
    return {{"calls", std::move(list)}, {"dropped", state().dropped}};
}

void ServiceLog::clear() {
    state().calls.clear();
    state().dropped = 0;
}

}  // namespace pw
