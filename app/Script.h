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
//   {"t": 2.5, "microphone": {"tone": 220, "volume": 0.3}},   from now on the microphone hears that
//                                                        tone (volume 0: silence)
//   {"t": 2.6, "focus": false},                         the app loses the focus (true: regains it)
//   {"t": 2.7, "services": {"adNetwork1": {"fill": ["nofill"]}}},   these service settings sections
//                                                        (as in services.json) replace the current ones
//   {"t": 3.0, "wait": true}
// ]}
// Without "finger" the pointer is the mouse; with it, a touch of that id (several fingers at once).
// {"key": {"key": "Escape", "down": true}} presses a key (Escape is the back key); the same with a "t".
//
// A recorded window session (playworld --record) adds what makes its replay exact: the seed, the start
// scene, the preferences at the start, every frame's delta time, and raw input events due before a
// given frame (counted from 0) instead of at a time:
// {"seed": 12345, "scene": "Main Menu", "prefs": {"Coins": {"type": "int", "value": 3}},
//  "frames": [0.02, 0.0213, ...],
//  "events": [
//   {"frame": 12, "mouseMove": [x, y]},
//   {"frame": 12, "mouseButton": {"button": 0, "down": true}},
//   {"frame": 30, "finger": 0, "touch": {"phase": "began", "screen": [x, y]}},   phase began, moved,
//                                                        ended or canceled; "screen" null when unknown
//   {"frame": 40, "scroll": [0, -1]},
//   {"frame": 41, "key": {"key": "Escape", "down": true}}
// ]}
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace pw::app {

struct ScriptEvent {
    double t = 0;
    long frame = -1;   // due before this frame instead of at t
    std::string kind;  // press, move, release, tap, drag, call, setPref, deletePref, wait, or a raw input kind
    nlohmann::json body;
    int finger = -1;
};

class Script {
public:
    // Throws std::runtime_error naming the event index on bad input.
    static Script parse(const nlohmann::json& j);
    static Script load(const std::string& path);
    // Applies every event due by `now` or before frame `frame` (and steps running drags). Call before each frame.
    void apply(double now, long frame = -1);
    bool finished() const;
    // Events run so far that failed (logged as errors): a run with any fails.
    int failedEvents() const { return failed_; }
    size_t eventCount() const { return events_.size() + framed_.size(); }

    // What a recording carries besides its events (empty when the script does not say).
    const std::vector<double>& frames() const { return frames_; }
    const std::optional<unsigned>& seed() const { return seed_; }
    const std::string& scene() const { return scene_; }
    const nlohmann::json& prefs() const { return prefs_; }

private:
    std::vector<double> frames_;
    std::optional<unsigned> seed_;
    std::string scene_;
    nlohmann::json prefs_;
    std::vector<ScriptEvent> framed_;
    size_t nextFramed_ = 0;
    void run(const ScriptEvent& e, double now);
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
    int failed_ = 0;
};

// Writes a window session as a script that replays it exactly.
class ScriptRecorder {
public:
    ScriptRecorder(unsigned seed, std::string scene, nlohmann::json prefsAtStart);
    // Called before each frame runs with the frame's delta time; input events seen until the next
    // call belong to this frame.
    void beginFrame(double dt);
    void input(const RawInput& e);
    nlohmann::json toJson() const;
    bool write(const std::string& path, std::string& err) const;

private:
    unsigned seed_;
    std::string scene_;
    nlohmann::json prefs_;
    std::vector<double> frames_;
    nlohmann::json events_ = nlohmann::json::array();
};

// The screen point for a target: screen pixels, a world point, or a named object's position.
Vec2 resolvePoint(const nlohmann::json& target);
// Throws std::runtime_error unless `target` is one of those three shapes.
void checkPoint(const nlohmann::json& target);

}  // namespace pw::app
