#pragma once
// The state-machine animator: plays the states of a controller, moves between them on parameter
// conditions and exit times, writes the animated properties every update and fires clip events
// by method name on its own object.
//
// Scene data: "controller" (a name in assets/anim/NAME.controller.json, or inline), "speed",
// "updateMode" (0 with game time after Update, 1 in each physics step, 2 with real time),
// "keepStateOnDisable".
//
// Disabling the component freezes it where it is; deactivating its object discards its state, so it
// starts over in the default state with default parameters when the object comes back.
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimBinding.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace pw {

struct AnimatorStateInfo {
    int nameHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0;  // whole part: loops done
    float length = 0;          // seconds of one pass
    float speed = 1;
    bool loop = false;
    std::string name;
    // "State" or "Layer.State".
    bool IsName(const std::string& n) const;
};

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class Animator : public Component {
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    ControllerRef controller;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // Switches at the next update. Without a time, a state that is already current carries on;
    // layer -1 means the first layer that has the state.
    void Play(const std::string& state, int layer = -1, float normalizedTime = kNoTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kNoTime);
    void PlayState(const std::string& state) { Play(state); }  // "Play" by name from scene data

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool v);
    void SetInteger(const std::string& name, int v);
    void SetFloat(const std::string& name, float v);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    bool HasState(int layer, int stateHash) const;
    int layerCount() const;
    static int StringToHash(const std::string& s) { return animatorHash(s); }

    // Replaces the controller (by name or data) and starts over.
    void setController(const std::string& name);
    void setController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* runtimeController() const { return ctrl_.get(); }

    // Looks up the animated children and components again (after adding some at run time).
    void Rebind() { targets_.reset(gameObject(), this); }
    // One update by dt seconds of animation time (the engine calls it; benchmarks too).
    void Evaluate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = -1;
        double time = 0;  // seconds into the state
        bool entered = false;
        int from = -1;  // source of a running transition
        double fromTime = 0, transElapsed = 0, transDuration = 0;
        bool pending = false;
        int pendingState = -1;
        float pendingTime = kNoTime;
    };
    void startOver();
    void enter(int layer, int state, double time, std::vector<const AnimEvent*>& events);
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    double stateLength(const AnimatorState& s) const;
    double stateSpeed(const AnimatorState& s) const;
    int param(const std::string& name, AnimatorParamType want, const char* call) const;
    void playResolved(int layer, int state, float normalizedTime, const std::string& what);

    std::shared_ptr<const AnimatorController> ctrl_;
    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    AnimTargets targets_;
    bool needsStartOver_ = true;
    mutable std::unordered_set<std::string> warned_;
    std::vector<const AnimEvent*> events_;
};

}  // namespace pw
