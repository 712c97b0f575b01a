#pragma once
// The frame loop and scheduler: phases in a fixed order, start points, routines,
// delayed calls, deferred destroys and the fault barrier around every call into game code.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace pw {

class Scene;
class SceneManager;

// Places where the engine modules (physics, input, UI, animation, render...) plug into the frame.
enum class Hook {
    InputSnapshot,   // frame step 1
    FixedAnimators,  // 3c
    PhysicsStep,     // 3d (sync, step, write-back)
    ContactDispatch, // 3e
    TapCallbacks,    // 4
    UIEvents,        // 6, before components' Update
    Tweens,          // 6, after components' Update
    Animation,       // 9
    Render,          // 13
    FrameEnd,        // after 15 (preferences commit)
    SceneUnloading,  // before the old scene's objects are destroyed
    SceneLoaded,     // after a new scene's Awake/OnEnable
    Reset,           // the engine is being reset (tests, shutdown)
    COUNT
};

struct InvokeRecord {
    Component* owner = nullptr;
    std::string method;
    double due = 0;
    double rate = 0;  // > 0 repeats
    uint64_t seq = 0;
    bool cancelled = false;
};

class Engine {
public:
    static Engine& get();

    // Clears every scene, object, queue and clock (tests start from here).
    void reset();

    // Runs one frame with this much real time elapsed.
    void runFrame(double realDt);
    void runFrames(int n, double dt) {
        for (int i = 0; i < n; ++i) runFrame(dt);
    }
    // Runs frames of dt until the scaled clock reaches t (at least one frame).
    void runUntil(double t, double dt = 0.02);

    void addHook(Hook h, std::function<void()> f);
    void runHooks(Hook h);

    // Clocks.
    double time() const { return inFixed_ ? fixedTime_ : time_; }
    double deltaTime() const { return inFixed_ ? fixedDelta_ : dt_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDt_; }
    double realtime() const { return realtime_; }
    double fixedTime() const { return fixedTime_; }
    double fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(double d) { fixedDelta_ = d; }
    int frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    bool inFixedStep() const { return inFixed_; }
    int fixedStepsLastFrame() const { return stepsLastFrame_; }

    // Fault barrier: runs f, and on a fault logs "<Type> on 'name': <callback>: what" and returns false.
    template <class F> bool guard(const Component* c, const char* callback, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            reportFault(c, callback, e.what());
        } catch (...) {
            reportFault(c, callback, "unknown fault");
        }
        return false;
    }
    void reportFault(const Component* c, const char* callback, const std::string& what);
    int faultCount() const { return faults_; }

    // ----- used by the object model -----
    void registerComponent(Component* c);
    void forgetComponent(Component* c);  // drops it from every list (it is being freed)
    void onComponentEnabled(Component* c);  // queue for Start if needed
    void markDestroy(GameObject* go);
    void markDestroy(Component* c);
    void destroyAfter(GameObject* go, float delay);
    void destroyAfter(Component* c, float delay);
    void flushDestroys();
    // Destroys an object now, with OnDisable/OnDestroy (scene unload uses it).
    void destroyImmediate(GameObject* go);
    void runStartPoint();
    const std::vector<Component*>& components() const { return all_; }

    // Routines and delayed calls (called through Component).
    RoutineHandle startRoutine(Component* owner, Routine r, const std::string& name);
    void stopRoutine(const std::shared_ptr<RoutineState>& s);
    void scheduleInvoke(Component* owner, const std::string& method, double delay, double rate);
    uint64_t nextSeq() { return ++seq_; }

    // Called by the activation code.
    void stopRoutinesOf(Component* c);
    void cancelInvokesOf(Component* c);

    SceneManager& scenes();

    // How many activation switches are running (re-entrant SetActive is applied after).
    int activationDepth = 0;
    std::vector<std::pair<GameObject*, bool>> deferredActivations;
    std::vector<uint64_t> deferredActivationIds;

private:
    Engine();
    void fixedLoop();
    void updatePhase();
    void delayedPhase();
    void latePhase();
    void endOfFramePhase();
    void resumeRoutine(const std::shared_ptr<RoutineState>& s);
    void fileWait(const std::shared_ptr<RoutineState>& s);
    void compactLists();
    void finishDestroy(GameObject* go);

    std::vector<std::function<void()>> hooks_[static_cast<int>(Hook::COUNT)];
    std::vector<std::pair<Hook, std::function<void()>>> addedHooks_;
    int runningHooks_ = 0;

    double time_ = 0, dt_ = 0, unscaledTime_ = 0, unscaledDt_ = 0, realtime_ = 0;
    double fixedTime_ = 0, fixedDelta_ = 0.02;
    float timeScale_ = 1.0f;
    int frameCount_ = 0;
    bool inFixed_ = false;
    int stepsLastFrame_ = 0;
    int faults_ = 0;
    uint64_t seq_ = 0;
    uint64_t order_ = 0;

    std::vector<Component*> all_;        // creation order; null where destroyed
    std::vector<Component*> startList_;  // enabled, active, not started yet
    size_t nullsInAll_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;

    // Waiting routines and timed items.
    struct Timed {
        double due;
        uint64_t seq;
        std::shared_ptr<RoutineState> routine;
        std::shared_ptr<InvokeRecord> invoke;
        Handle<Object> destroyTarget;
        uint64_t waitSeq = 0;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>> scaled_;
    std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>> real_;
    struct Waiting {
        std::shared_ptr<RoutineState> routine;
        uint64_t waitSeq;
        int frame;      // frame in which it began waiting
        double key;     // time at the wait, for ordering
        uint64_t seq;
    };
    std::vector<Waiting> nextFrame_, conditions_, fixedWaits_, endOfFrame_;

    std::unique_ptr<SceneManager> scenes_;
    friend class SceneManager;
};

}  // namespace pw
