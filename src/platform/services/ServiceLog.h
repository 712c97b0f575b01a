#pragma once
// Every call into the platform's outside services (links, vibration, toasts, sharing,
// quitting, connectivity...) is recorded here with the frame and the time, so tests and
// the state dump can see what the game asked for. Cleared when the engine resets.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pw {

struct ServiceCall {
    int frame = 0;
    double time = 0;      // game time
    double realtime = 0;
    std::string service;  // "Application", "Handheld", "Toast", "Share", ...
    std::string op;       // "OpenURL", "Vibrate", "Show", ...
    nlohmann::json args;
};

class ServiceLog {
public:
    static void record(const std::string& service, const std::string& op, nlohmann::json args = nlohmann::json::object());
    static const std::vector<ServiceCall>& calls();
    // The calls of one service (and one operation, unless empty), in order.
    static std::vector<ServiceCall> calls(const std::string& service, const std::string& op = "");
    static int count(const std::string& service, const std::string& op = "");
    static nlohmann::json toJson();
    static void clear();
};

}  // namespace pw
