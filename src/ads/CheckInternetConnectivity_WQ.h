#pragma once
// Is the connection fast enough for an ad? A ping to a public DNS server answers yes when it
// completes within the time-out in at most 119 ms. Callers test the device's reachability first.
#include <functional>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/services/Ping.h"

namespace pw {

class CheckInternetConnectivity_WQ : public Component {
public:
    using Answer = std::function<void(bool resp, std::shared_ptr<Ping> ping)>;
    // The first checker still alive; a later one leaves it in place.
    static Handle<CheckInternetConnectivity_WQ> _instance;

    float timeOut = 1.0f;
    float tempTime = 0;
    bool busy = false;

    void Awake() override;

    // False (and `action` never runs) when a ping is already in progress: the caller must then
    // leave its own request state untouched.
    bool CheckInternetConnection(Answer action);
    void CheckPing(const std::string& ip, Answer action);

    static constexpr const char* kDnsAddress = "8.8.8.8";

private:
    Routine PingRoutine(std::string ip, Answer action);
};

}  // namespace pw
