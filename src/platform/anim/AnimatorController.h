#pragma once
// Animator state machines, in assets/anim/NAME.controller.json or inline in scene data:
//
//   {"parameters": {"open": "trigger", "level": {"type": "int", "default": 0}, "speed": {"type": "float", "default": 1}},
//    "layers": [{"name": "Base", "defaultState": "Shut",
//      "states": [{"name": "Shut", "clip": "DoorShut", "loop": true},
//                 {"name": "Opening", "clip": "DoorOpen", "speed": 1.5, "speedParameter": "speed"}],
//      "transitions": [{"from": "Shut", "to": "Opening", "conditions": [{"param": "open"}], "duration": 0.1},
//                      {"from": "Opening", "to": "Shut", "exitTime": 1.0},
//                      {"from": "any", "to": "Shut", "conditions": [{"param": "level", "op": "less", "value": 0}]}]}]}
//
// With one layer, "defaultState", "states" and "transitions" may sit at the top level.
// A state's clip is a name or an inline clip; "loop" defaults to the clip's own wrap mode.
// Conditions: triggers and bools {"param"} (bools may add "value": false); ints and floats take
// "op" greater / less / equals / notEqual (or > < == !=) and a "value". Transition "duration" is in
// seconds; "exitTime" is the source state's normalized time; "offset" the target's start.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Registry.h"

namespace pw {

enum class AnimatorParamType { Float, Int, Bool, Trigger };

struct AnimatorParam {
    std::string name;
    AnimatorParamType type = AnimatorParamType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    enum class Op { If, IfNot, Greater, Less, Equals, NotEqual };
    int param = -1;
    Op op = Op::If;
    float value = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;  // seconds
    float offset = 0.0f;    // normalized start of the target
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    ClipRef clip;
    float speed = 1.0f;
    int speedParam = -1;
    bool loop = false;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    std::vector<std::vector<AnimatorTransition>> fromState;  // per state, in list order
    int findState(const std::string& name) const;
    int findState(int hash) const;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParam> params;
    std::unordered_map<std::string, int> paramIndex;
    std::vector<AnimatorLayer> layers;
    nlohmann::json source;

    int findParam(const std::string& n) const {
        auto it = paramIndex.find(n);
        return it == paramIndex.end() ? -1 : it->second;
    }
    // Throws SceneError naming the file and JSON path of a mistake.
    static std::shared_ptr<AnimatorController> parse(const nlohmann::json& j, ReadCtx& c, const std::string& name);
};

// A controller named in scene data (assets/anim/NAME.controller.json) or written inline.
struct ControllerRef {
    std::string name;
    mutable std::shared_ptr<const AnimatorController> controller;
    bool inlined = false;
    const std::shared_ptr<const AnimatorController>& get() const;
    bool empty() const { return name.empty() && !controller; }
};

template <> struct FieldCodec<ControllerRef> {
    static constexpr const char* kind = "controller";
    static void read(const json& j, ControllerRef& v, ReadCtx& c);
    static json write(const ControllerRef& v, const WriteCtx& w);
    static void copy(ControllerRef& d, const ControllerRef& s, const CopyCtx&) { d = s; }
};

// The hash of a state or parameter name (FNV-1a), as game code compares state infos with.
int animatorHash(const std::string& s);

}  // namespace pw
