/*
 * Pings an address in a coroutine and hands the caller's callback a yes or no together with the
 * ping itself. CheckInternetConnection lets one check through at a time by means of busy, which
 * PingRoutine clears once polling ends. The polling time is kept in the member tempTime, which
 * goes back to 0 before the callback runs.
 */
#include "ads/CheckInternetConnectivity_WQ.h"

#include "platform/core/Registry.h"

namespace pw {

Handle<CheckInternetConnectivity_WQ> CheckInternetConnectivity_WQ::_instance;

void CheckInternetConnectivity_WQ::Awake() {
    if (!_instance) _instance = this;
}

bool CheckInternetConnectivity_WQ::CheckInternetConnection(Answer action) {
    if (busy) return false;
    if (!gameObject()->activeInHierarchy()) {
        // An inactive checker cannot poll: refuse rather than stay busy for good.
        Log::warning("CheckInternetConnectivity_WQ on '" + name() + "' is inactive; the check is refused");
        return false;
    }
    // Set before the start because the routine can reach its end inside StartCoroutine; set
    // afterwards, busy would stay true and later checks would be refused.
    busy = true;
    if (StartCoroutine(PingRoutine(kDnsAddress, std::move(action)), "PingRoutine").empty()) {
        busy = false;
        return false;
    }
    return true;
}

void CheckInternetConnectivity_WQ::CheckPing(const std::string& ip, Answer action) {
    StartCoroutine(PingRoutine(ip, std::move(action)), "PingRoutine");
}

// The address is taken by value so that the coroutine keeps its own copy across the waits.
Routine CheckInternetConnectivity_WQ::PingRoutine(std::string ip, Answer action) {
    auto ping = std::make_shared<Ping>(ip);
    // The first poll comes at once: a ping already answered gives its answer in this frame.
    while (!ping->isDone() && tempTime < timeOut) {
        tempTime += Time::deltaTime();
        co_await WaitForSeconds(0.05f);
    }
    // busy and tempTime are both reset before the callback, so the callback may itself ask for a
    // new check.
    busy = false;
    const bool inTime = tempTime < timeOut;
    tempTime = 0;
    // With the time-out not reached, a ping of 119 ms answers true and one of 120 ms answers
    // false.
    const bool fast = inTime && ping->isDone() && ping->time() <= 119;
    if (action) action(fast, ping);
}

PW_REGISTER(CheckInternetConnectivity_WQ) {
    t.field("timeOut", &CheckInternetConnectivity_WQ::timeOut)
        .field("tempTime", &CheckInternetConnectivity_WQ::tempTime)
        .field("busy", &CheckInternetConnectivity_WQ::busy)
        .state("_instance", [](const CheckInternetConnectivity_WQ&) {
            return WriteCtx{}.ref(CheckInternetConnectivity_WQ::_instance.get());
        });
}

}  // namespace pw
