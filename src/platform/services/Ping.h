#pragma once
// A ping without a socket: the "ping" section of the service settings says, per address or
// for all, after how long it answers (on the unscaled clock; 0 answers at once) and with
// which round-trip time, or that it never answers. Started pings are recorded under "Ping".
#include <string>

namespace pw {

class Ping {
public:
    explicit Ping(const std::string& address);
    const std::string& ip() const { return ip_; }
    bool isDone() const;
    // Round-trip milliseconds once done; -1 before.
    int time() const;

private:
    std::string ip_;
    double doneAt_ = -1;  // < 0: never
    int ms_ = -1;
};

}  // namespace pw
