#pragma once
// Animation clips: keyframed curves over properties of an object and its children, plus events.
// Our own JSON format, in assets/anim/NAME.json or inline in scene data:
//
//   {"length": 1.0, "wrapMode": "loop",
//    "curves": [
//      {"property": "Transform.localPosition.y", "keys": [[0, 0], [0.5, 2], [1, 0]]},
//      {"property": "lid:Image.color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 1, 1, 0]]]},
//      {"property": "SpriteRenderer.sprite", "keys": [[0, "door_shut"], [0.5, "door_open"]]},
//      {"path": "sparkles", "property": "GameObject.active", "keys": [[0, false], [0.9, true]]},
//      {"property": "Transform.localScale", "interpolation": "constant", "keys": [[0, [1, 1, 1]]]}],
//    "events": [{"time": 0.5, "function": "DoorOpened", "int": 2}]}
//
// A property is "Type.property[.channel]", optionally after "child/path:". Channels are x/y/z/w or
// r/g/b/a. Keys are [time, value] pairs or {"time", "value"} objects; numbers and lists of numbers
// interpolate (linear unless "constant"), booleans and strings (sprite names) step.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/Value.h"

namespace pw {

enum class WrapMode { Once = 0, Loop = 1, PingPong = 2, ClampForever = 3 };

struct AnimCurve {
    std::string path;      // child path from the animated object; empty for the object itself
    std::string type;      // "Transform", "GameObject", "Image", "Behaviour", or any component type
    std::string property;  // "localPosition", "active", "color", "enabled", ...
    int channel = -1;      // 0..3 for a single channel, -1 for the whole value
    int width = 1;         // numbers per key (numeric curves)
    bool stepped = false;  // bool / string / null keys
    bool constant = false; // numeric keys held until the next key
    std::vector<float> times;
    std::vector<float> values;  // `width` per key
    std::vector<Value> steps;   // stepped keys

    // "path:Type.property", shared by every curve of the same property.
    std::string bindingKey() const { return path + ":" + type + "." + property; }
    void sample(float t, float* out) const;   // numeric curves
    const Value& sampleStep(float t) const;   // stepped curves
};

struct AnimEvent {
    float time = 0;
    std::string function;
    Value arg;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; defaults to the last key or event
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // by time
    nlohmann::json source;          // as written, for the dump

    bool loops() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    // Throws SceneError naming the file and JSON path of a mistake. Object arguments of events are
    // read through the context's resolver ({"ref": id} in scene data, {"template": name}).
    static std::shared_ptr<AnimationClip> parse(const nlohmann::json& j, ReadCtx& c, const std::string& name);
};

// Events of one clip crossed by a playhead moving from `from` to `to` seconds of unwrapped time,
// (from, to], in order. `wrap` maps unwrapped time onto the clip (loop and ping-pong repeat).
void collectEvents(const AnimationClip& clip, double from, double to, WrapMode wrap,
                   std::vector<const AnimEvent*>& out);
// The clip-local time of unwrapped time t.
float wrapTime(const AnimationClip& clip, double t, WrapMode wrap);

// A clip named in scene data (loaded from assets/anim/NAME.json) or written inline.
struct ClipRef {
    std::string name;
    mutable std::shared_ptr<const AnimationClip> clip;
    bool inlined = false;  // written in the scene data itself
    // The clip, loading it by name on first use (a missing file logs one warning).
    const std::shared_ptr<const AnimationClip>& get() const;
    bool empty() const { return name.empty() && !clip; }
};

template <> struct FieldCodec<ClipRef> {
    static constexpr const char* kind = "clip";
    static void read(const json& j, ClipRef& v, ReadCtx& c);
    static json write(const ClipRef& v, const WriteCtx& w);
    static void copy(ClipRef& d, const ClipRef& s, const CopyCtx&) { d = s; }
};

}  // namespace pw
