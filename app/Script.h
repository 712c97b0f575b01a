#pragma once
// A headless script: touches, taps and calls by name at given times (seconds since start).
//
// {"events": [
//   {"t": 0.5, "press":   {"screen": [x, y]} | {"world": [x, y]} | {"object": "Name"}, "finger": 1},
//   {"t": 0.6, "move":    {...}},
//   {"t": 0.7, "release": {...}},
//   {"t": 1.0, "tap":     {...}},                       press now, release on the next frame
//   {"t": 1.5, "drag":    {"from": {...}, "to": {...}, "duration": 0.5}},
//   {"t": 2.0, "call":    {"object": "Name", "method": "Play", "arg": 3}},
//   {"t": 2.1, "setPref": {"key": "Coins", "int": 3}},   or "float" / "string"
//   {"t": 2.2, "deletePref": "Coins"},
//   {"t": 3.0, "wait": true}
// ]}
// Without "finger" the pointer is the mouse; with it, a touch of that id (several fingers at once).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace pw::app {

struct ScriptEvent {
    double t = 0;
    std::string kind;  // press, move, release, tap, drag, call, setPref, deletePref, wait
    nlohmann::json body;
    int finger = -1;
};

class Script {
public:
    // Throws std::runtime_error naming the event index on bad input.
    static Script parse(const nlohmann::json& j);
    static Script load(const std::string& path);
    // Applies every event due by `now` (and steps running drags). Call before each frame.
    void apply(double now);
    bool finished() const;

private:
    struct Drag {
        int finger;
        Vec2 from, to;
        double start, duration;
        bool released = false;
    };
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    std::vector<Drag> drags_;
    std::vector<std::pair<int, Vec2>> pendingRelease_;  // taps release on the next frame
};

// The screen point for a target: screen pixels, a world point, or a named object's position.
Vec2 resolvePoint(const nlohmann::json& target);

}  // namespace pw::app
