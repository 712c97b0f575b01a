/*
 * Runs layered state machines over animation clips. Parameters and Play requests are just stored
 * when they arrive; Evaluate, driven by the engine's animation or fixed-step hook, applies them
 * layer by layer: queued play, time, running blend, at most one new transition, then the pose. The
 * pose is written and the events are sent after the last layer. Live parameters and layers match
 * the shared, read-only controller by index, so a change of controller must go with startOver,
 * which rebuilds both. Deactivating the object normally schedules the same rebuild through
 * needsStartOver_.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(Animator) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("updateMode", &Animator::updateMode)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .state("state", [](const Animator& a) { return a.GetCurrentAnimatorStateInfo().name; })
        .state("normalizedTime", [](const Animator& a) { return a.GetCurrentAnimatorStateInfo().normalizedTime; })
        .method("Play", &Animator::PlayState)
        .method("SetTrigger", &Animator::SetTrigger)
        .method("ResetTrigger", &Animator::ResetTrigger);
}

namespace {

std::vector<Handle<Animator>> g_animators;

// Called from two hooks, with `physics` telling them apart: AnimatePhysics animators move in the
// fixed step and the others in the frame step, so the two calls never advance the same mode.
void runAnimators(bool physics) {
    Engine& e = Engine::get();
    // Animators that wake during the walk wait for the next one. Dead handles are just noted here
    // and erased afterwards, so the indices stay put.
    const size_t n = g_animators.size();
    bool prune = false;
    for (size_t i = 0; i < n && i < g_animators.size(); ++i) {
        Animator* a = g_animators[i].get();
        if (!a) {
            prune = true;
            continue;
        }
        bool wantPhysics = a->updateMode == AnimatorUpdateMode::AnimatePhysics;
        if (wantPhysics != physics || !a->isActiveAndEnabled() || a->isMarkedForDestroy()) continue;
        // UnscaledTime animators keep moving while the game's time scale is 0; the test below
        // stops those on game time.
        double dt = physics ? e.fixedDeltaTime()
                            : (a->updateMode == AnimatorUpdateMode::UnscaledTime ? e.unscaledDeltaTime() : e.deltaTime());
        if (dt <= 0) continue;  // time scale 0 freezes game-time animators, events included
        e.guard(a, "Animator", [&] { a->Evaluate(float(dt)); });
    }
    if (prune)
        g_animators.erase(std::remove_if(g_animators.begin(), g_animators.end(), [](const Handle<Animator>& h) { return !h; }),
                          g_animators.end());
}

struct HookRegistrar {
    HookRegistrar() {
        Engine& e = Engine::get();
        e.addHook(Hook::Animation, [] { runAnimators(false); });
        e.addHook(Hook::FixedAnimators, [] { runAnimators(true); });
        e.addHook(Hook::Reset, [] { g_animators.clear(); });
        registerDumpSection("animators", [] {
            nlohmann::json out = nlohmann::json::array();
            for (auto& h : g_animators) {
                Animator* a = h.get();
                // Animators without a controller have no layers to report, and asking them for
                // state info would log a warning.
                if (!a || !a->runtimeController()) continue;
                nlohmann::json layers = nlohmann::json::array();
                for (int l = 0; l < a->layerCount(); ++l) {
                    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(l);
                    layers.push_back({{"state", info.name}, {"normalizedTime", info.normalizedTime},
                                      {"inTransition", a->IsInTransition(l)}});
                }
                out.push_back({{"object", a->gameObject()->name}, {"enabled", a->enabled()}, {"layers", layers}});
            }
            return out;
        });
    }
} g_hooks;

}  // namespace

// True for the short name as well as the full path, compared by hash.
bool AnimatorStateInfo::IsName(const std::string& n) const {
    int h = animatorHash(n);
    return h == nameHash || h == fullPathHash;
}

// ---------------- lifecycle ----------------

void Animator::Awake() {
    // Joins the update list and fetches the controller. Parameters and layers do not exist until
    // startOver has run.
    g_animators.push_back(this);
    if (!ctrl_) ctrl_ = controller.get();
}

void Animator::OnEnable() {
    if (needsStartOver_) startOver();
}

// Sets a flag instead of clearing at once. While it is set, the queries answer with the default
// state and no transition, although the old layer data is still there.
void Animator::OnDisable() {
    // Disabling the component freezes; deactivating the object discards the state.
    if (enabled() && !gameObject()->activeInHierarchy() && !keepStateOnDisable) needsStartOver_ = true;
}

// Returns parameters and layers to the controller's defaults, so set values, waiting triggers and
// queued plays are lost. Without a controller both lists stay empty, which makes Evaluate return
// early.
void Animator::startOver() {
    needsStartOver_ = false;
    if (!ctrl_) ctrl_ = controller.get();
    targets_.reset(gameObject(), this);
    params_.clear();
    layers_.clear();
    if (!ctrl_) return;
    for (const AnimatorParam& p : ctrl_->params) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const AnimatorLayer& L : ctrl_->layers) {
        LayerRun r;
        r.state = L.defaultState;
        layers_.push_back(r);
    }
}

void Animator::setController(const std::string& name) {
    // A fresh reference, so the controller cached under the previous name is not carried over.
    controller = ControllerRef{};
    controller.name = name;
    setController(controller.get());
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    ctrl_ = std::move(c);
    if (!controller.controller || controller.controller != ctrl_) {
        controller.controller = ctrl_;
        controller.inlined = !controller.name.empty() ? false : bool(ctrl_);
    }
    // Runs even if the controller is the one already in use, so setting it again restarts the
    // state machine.
    startOver();
}

// ---------------- parameters ----------------

int Animator::param(const std::string& name, AnimatorParamType want, const char* call) const {
    // Setters and getters may be called every frame, so an identical message is logged once per
    // animator.
    auto once = [&](const std::string& msg) {
        if (warned_.insert(msg).second) Log::warning(msg);
    };
    if (!ctrl_) {
        once(std::string("Animator.") + call + " on '" + this->name() + "': no controller");
        return -1;
    }
    int i = ctrl_->findParam(name);
    if (i < 0) {
        once(std::string("Animator.") + call + " on '" + this->name() + "': no parameter \"" + name + "\"");
        return -1;
    }
    if (ctrl_->params[i].type != want) {
        once(std::string("Animator.") + call + " on '" + this->name() + "': parameter \"" + name + "\" is of another type");
        return -1;
    }
    // The parameter exists but has no live value yet: a set is dropped without a warning, and a
    // get returns false or zero.
    if (size_t(i) >= params_.size()) return -1;  // not started yet
    return i;
}

// The trigger stays set until a transition that tests it fires, ResetTrigger clears it or
// startOver resets it.
void Animator::SetTrigger(const std::string& n) {
    if (int i = param(n, AnimatorParamType::Trigger, "SetTrigger"); i >= 0) params_[i].b = true;
}
void Animator::ResetTrigger(const std::string& n) {
    if (int i = param(n, AnimatorParamType::Trigger, "ResetTrigger"); i >= 0) params_[i].b = false;
}
void Animator::SetBool(const std::string& n, bool v) {
    if (int i = param(n, AnimatorParamType::Bool, "SetBool"); i >= 0) params_[i].b = v;
}
void Animator::SetInteger(const std::string& n, int v) {
    if (int i = param(n, AnimatorParamType::Int, "SetInteger"); i >= 0) params_[i].i = v;
}
void Animator::SetFloat(const std::string& n, float v) {
    // A float parameter can scale a state's speed, so infinity or NaN could otherwise spread into
    // its playback time.
    if (!std::isfinite(v)) {
        Log::warning("Animator.SetFloat on '" + name() + "': \"" + n + "\" is not set to a non-number");
        return;
    }
    if (int i = param(n, AnimatorParamType::Float, "SetFloat"); i >= 0) params_[i].f = v;
}
bool Animator::GetBool(const std::string& n) const {
    int i = param(n, AnimatorParamType::Bool, "GetBool");
    return i >= 0 && params_[i].b;
}
int Animator::GetInteger(const std::string& n) const {
    int i = param(n, AnimatorParamType::Int, "GetInteger");
    return i >= 0 ? params_[i].i : 0;
}
float Animator::GetFloat(const std::string& n) const {
    int i = param(n, AnimatorParamType::Float, "GetFloat");
    return i >= 0 ? params_[i].f : 0.0f;
}

// ---------------- playing ----------------

void Animator::playResolved(int layer, int state, float normalizedTime, const std::string&) {
    // The restart has to come first: left to Evaluate, it would rebuild layers_ and wipe the
    // request stored below.
    if (needsStartOver_ && gameObject()->activeInHierarchy()) startOver();
    if (size_t(layer) >= layers_.size()) return;
    LayerRun& r = layers_[layer];
    // Applied by the next Evaluate, so of several requests for a layer before it, the last one
    // wins.
    r.pending = true;
    r.pendingState = state;
    r.pendingTime = normalizedTime;
}

void Animator::Play(const std::string& state, int layer, float nt) {
    if (!ctrl_) ctrl_ = controller.get();
    if (!ctrl_) {
        Log::warning("Animator.Play(\"" + state + "\") on '" + name() + "': no controller");
        return;
    }
    // NaN never compares equal to kNoTime, so Evaluate would take it for a real start time.
    if (std::isnan(nt)) {
        Log::warning("Animator.Play(\"" + state + "\") on '" + name() + "': the start time is not a number");
        nt = kNoTime;
    }
    // A negative layer searches the layers in order and takes the first that has the state. A
    // layer number past the end matches none, leaves S at -1 and ends in the warning.
    int L = -1, S = -1;
    for (size_t i = 0; i < ctrl_->layers.size(); ++i) {
        if (layer >= 0 && int(i) != layer) continue;
        S = ctrl_->layers[i].findState(state);
        if (S >= 0) {
            L = int(i);
            break;
        }
    }
    if (S < 0) {
        Log::warning("Animator.Play on '" + name() + "': no state \"" + state + "\"" +
                     (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
        return;
    }
    playResolved(L, S, nt, state);
}

void Animator::Play(int hash, int layer, float nt) {
    if (!ctrl_) ctrl_ = controller.get();
    if (!ctrl_) {
        Log::warning("Animator.Play on '" + name() + "': no controller");
        return;
    }
    if (std::isnan(nt)) nt = kNoTime;
    for (size_t i = 0; i < ctrl_->layers.size(); ++i) {
        if (layer >= 0 && int(i) != layer) continue;
        int S = ctrl_->layers[i].findState(hash);
        if (S >= 0) {
            playResolved(int(i), S, nt, "");
            return;
        }
    }
    Log::warning("Animator.Play on '" + name() + "': no state with hash " + std::to_string(hash));
}

// During a transition this describes the destination, because enter has already replaced the
// layer's state; the source lives on in `from`.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!ctrl_ || layer < 0 || size_t(layer) >= ctrl_->layers.size()) {
        Log::warning("Animator.GetCurrentAnimatorStateInfo on '" + name() + "': no layer " + std::to_string(layer));
        return info;
    }
    const AnimatorLayer& L = ctrl_->layers[layer];
    int st = L.defaultState;
    double time = 0;
    // With a restart due or layers not built yet, the default state at time 0 is reported, which
    // is where the next start begins.
    if (!needsStartOver_ && size_t(layer) < layers_.size()) {
        st = layers_[layer].state;
        time = layers_[layer].time;
    }
    const AnimatorState& S = L.states[st];
    info.name = S.name;
    info.nameHash = S.nameHash;
    info.fullPathHash = S.fullPathHash;
    info.length = float(stateLength(S));
    // Not wrapped: 2.5 s into a one-second state reads 2.5, looping or not. stateLength never
    // returns 0, so the division is defined.
    info.normalizedTime = float(time / stateLength(S));
    info.speed = S.speed;
    info.loop = S.loop;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return !needsStartOver_ && layer >= 0 && size_t(layer) < layers_.size() && layers_[layer].from >= 0;
}

bool Animator::HasState(int layer, int hash) const {
    return ctrl_ && layer >= 0 && size_t(layer) < ctrl_->layers.size() && ctrl_->layers[layer].findState(hash) >= 0;
}

int Animator::layerCount() const { return ctrl_ ? int(ctrl_->layers.size()) : 0; }

// ---------------- update ----------------

double Animator::stateLength(const AnimatorState& s) const {
    // One second stands in for a missing or zero-length clip, so callers can divide by the result,
    // and the normalized time of such a state equals seconds.
    const auto& c = s.clip.get();
    return c && c->length > 0 ? double(c->length) : 1.0;
}

double Animator::stateSpeed(const AnimatorState& s) const {
    // A state speed of 2 with a parameter of 0.5 gives 1. A negative product plays the state
    // backwards until Evaluate holds it at 0.
    double v = s.speed;
    if (s.speedParam >= 0 && size_t(s.speedParam) < params_.size()) v *= static_cast<double>(params_[s.speedParam].f);
    return v;
}

// The conditions must hold together. An empty list holds, which leaves the exit time as the only
// test.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        // The condition's index serves both lists: the live value comes from params_, its type
        // from the controller.
        const Param& p = params_[c.param];
        const AnimatorParamType type = ctrl_->params[c.param].type;
        const float v = type == AnimatorParamType::Int ? float(p.i) : p.f;
        bool ok = false;
        switch (c.op) {
            case AnimatorCondition::Op::If: ok = p.b; break;
            case AnimatorCondition::Op::IfNot: ok = !p.b; break;
            case AnimatorCondition::Op::Greater: ok = v > c.value; break;
            case AnimatorCondition::Op::Less: ok = v < c.value; break;
            case AnimatorCondition::Op::Equals: ok = p.i == int(c.value); break;
            case AnimatorCondition::Op::NotEqual: ok = p.i != int(c.value); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs for the transition that fires, so a trigger tested by one that did not fire stays set.
// Layers share the parameters: a trigger used up by layer 0 is gone before layer 1 looks at it in
// the same update.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (ctrl_->params[c.param].type == AnimatorParamType::Trigger) params_[c.param].b = false;
}

// Overwrites the layer's state and time in place, so a caller that wants to blend must save the
// old ones first. It leaves `from` as it was; ending or starting a blend is up to the caller.
void Animator::enter(int layer, int state, double time, std::vector<const AnimEvent*>& events) {
    LayerRun& r = layers_[layer];
    r.state = state;
    r.time = std::max(0.0, time);
    r.entered = true;
    const AnimatorState& S = ctrl_->layers[layer].states[state];
    // The start time is wrapped before the comparison: 2.5 s in a one-second loop is matched as
    // 0.5. collectEvents leaves out the start of its interval, so the event does not fire again on
    // the following advance.
    if (const auto& clip = S.clip.get()) {
        // An event right where the state starts (time 0 usually) fires on entry.
        float at = wrapTime(*clip, r.time, S.loop ? WrapMode::Loop : WrapMode::Once);
        for (const AnimEvent& e : clip->events)
            if (std::fabs(e.time - at) <= 1e-6f) events.push_back(&e);
    }
}

void Animator::Evaluate(float dt) {
    if (needsStartOver_) startOver();
    if (!ctrl_ || layers_.empty()) return;
    const std::shared_ptr<const AnimatorController> keep = ctrl_;  // events may replace the controller
    // Never below 0, so a negative component speed holds the animator still. Running backwards is
    // left to the speed of a single state.
    const double d = std::max(0.0, double(dt) * double(speed));
    events_.clear();
    targets_.beginPose();
    for (size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorLayer& CL = keep->layers[li];
        LayerRun& R = layers_[li];
        if (R.pending) {
            R.pending = false;
            // Play on the state that is already running, without a start time, changes nothing and
            // lets a blend go on. With a start time the state is entered anew and the blend is cut
            // off.
            bool carryOn = R.pendingState == R.state && R.pendingTime == kNoTime && R.entered;
            if (!carryOn) {
                // The request is a share of the state's length: 0.25 in a two-second state starts
                // at 0.5 s.
                double start = R.pendingTime == kNoTime ? 0.0 : double(R.pendingTime) * stateLength(CL.states[R.pendingState]);
                R.from = -1;
                enter(int(li), R.pendingState, start, events_);
            }
        }
        // Covers a layer whose state was set but never entered, so the events at its start still
        // fire.
        if (!R.entered) enter(int(li), R.state, R.time, events_);

        // Advance the current state, and the source of a running transition.
        const AnimatorState& S = CL.states[R.state];
        double prev = R.time;
        // There is no upper limit, so the time counts completed loops. A negative speed stops at
        // 0, and on such backward steps collectEvents returns nothing.
        R.time = std::max(0.0, R.time + d * stateSpeed(S));
        if (const auto& clip = S.clip.get()) collectEvents(*clip, prev, R.time, S.loop ? WrapMode::Loop : WrapMode::Once, events_);
        if (R.from >= 0) {
            const AnimatorState& F = CL.states[R.from];
            double fp = R.fromTime;
            R.fromTime = std::max(0.0, R.fromTime + d * stateSpeed(F));
            if (const auto& clip = F.clip.get())
                collectEvents(*clip, fp, R.fromTime, F.loop ? WrapMode::Loop : WrapMode::Once, events_);
            // The blend advances with the update time, independent of the speeds of its two
            // states. The small tolerance absorbs rounding in the running sum. A blend that ends
            // here frees the layer for a new transition in this same update.
            R.transElapsed += d;
            if (R.transElapsed >= R.transDuration - 1e-9) R.from = -1;
        }

        // One transition at most per update; none starts while another blends.
        if (R.from < 0) {
            // Since this is not wrapped, an exit time of 0.9 is reached in the first loop and
            // stays reached: at 3.2 the test still holds, so a condition met later fires at once.
            const double nt = R.time / stateLength(S);
            auto ready = [&](const AnimatorTransition& t) {
                return conditionsHold(t) && (!t.hasExitTime || nt >= double(t.exitTime) - 1e-6);
            };
            const AnimatorTransition* fire = nullptr;
            // Transitions from any state come before those of the current state, and within a list
            // the first ready one wins.
            for (const AnimatorTransition& t : CL.anyState) {
                if (t.to == R.state && !t.canTransitionToSelf) continue;
                if (ready(t)) {
                    fire = &t;
                    break;
                }
            }
            if (!fire)
                for (const AnimatorTransition& t : CL.fromState[R.state])
                    if (ready(t)) {
                        fire = &t;
                        break;
                    }
            if (fire) {
                consumeTriggers(*fire);
                // Saved now because enter overwrites both.
                const int src = R.state;
                const double srcTime = R.time;
                // The offset is a share of the destination's length. The new state is posed at
                // that point in this update and starts to advance in the next.
                enter(int(li), fire->to, double(fire->offset) * stateLength(CL.states[fire->to]), events_);
                // Without a duration the change is a plain cut and `from` stays negative. A
                // running blend therefore has a duration above 0, which the division in the pose
                // step needs.
                if (fire->duration > 0) {
                    R.from = src;
                    R.fromTime = srcTime;
                    R.transElapsed = 0;
                    R.transDuration = fire->duration;
                }
            }
        }

        // Pose: the blend of a running transition is visual only.
        const float lw = li == 0 ? 1.0f : CL.weight;
        // Looked up again, because S still refers to the state left behind if a transition has
        // just fired.
        const AnimatorState& cur = CL.states[R.state];
        auto sample = [&](const AnimatorState& st, double t, float w) {
            const auto& clip = st.clip.get();
            if (clip) targets_.addClip(clip, wrapTime(*clip, t, st.loop ? WrapMode::Loop : WrapMode::Once), w);
        };
        if (R.from >= 0) {
            // At 0.05 s of a 0.2 s blend k is 0.25: the source goes in first with the layer's
            // weight, then the destination with a quarter of it. In the update that starts the
            // blend k is 0, and the floor of 1e-4 keeps the destination's weight above zero.
            float k = float(std::clamp(R.transElapsed / R.transDuration, 0.0, 1.0));
            sample(CL.states[R.from], R.fromTime, lw);
            sample(cur, R.time, std::max(1e-4f, lw * k));
        } else {
            sample(cur, R.time, lw);
        }
    }
    targets_.writePose();

    if (events_.empty()) return;
    // Sent after the layer loop because a handler may change the controller, which rebuilds
    // layers_. The list is local so that a nested Evaluate cannot clear it, and the events it
    // points to stay alive through `keep`.
    std::vector<const AnimEvent*> events;
    events.swap(events_);
    Handle<Animator> self(this);
    GameObject* go = gameObject();
    for (const AnimEvent* e : events) {
        if (!self || !go->activeInHierarchy() || !enabled()) break;  // an earlier event switched it off
        if (!go->SendMessage(e->function, e->arg, false))
            Log::error("animation event '" + e->function + "' on '" + go->name + "' has no receiver");
    }
}

}  // namespace pw
