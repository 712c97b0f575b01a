/*
 * Drives the game frame by frame: moves the clocks, then runs hooks, component callbacks,
 * routines, delayed calls and destroys in a fixed order. A suspended routine is filed by fileWait
 * into the list or heap for its kind of wait, and the matching phase resumes it through
 * resumeRoutine, which files the next wait. One sequence counter numbers waits and timed items, so
 * those due at the same time run in filing order. Destruction has two steps: markDestroy flags and
 * queues, and flushDestroys, called between phases, runs the last callbacks and frees.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace pw {

int currentFrameForLog() { return Engine::get().frameCount(); }

// Only records the routine to wait for; once the body has suspended, fileWait turns it into a
// condition that delayedPhase polls.
std::suspend_always Routine::promise_type::await_transform(const RoutineHandle& h) {
    auto other = h.state();
    set(WaitKind::Routine);
    wait.other = other;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    // A nested routine runs on the same owner; this one waits until it ends.
    RoutineHandle h;
    if (self && self->owner) h = self->owner->StartCoroutine(std::move(child), self->name);
    return await_transform(h);
}

std::suspend_always Routine::promise_type::await_transform(const std::shared_ptr<AsyncOperation>& op) {
    // The lambda runs in later frames, so it holds its own shared copy and not the caller's
    // reference. A null operation counts as done.
    std::shared_ptr<AsyncOperation> keep = op;
    return set(WaitKind::Condition, 0, [keep] { return !keep || keep->isDone(); });
}

// Covers a routine dropped while still suspended; finishRoutine clears h, so a finished one is not
// destroyed twice.
RoutineState::~RoutineState() {
    if (h) h.destroy();
}

Engine::Engine() : scenes_(std::make_unique<SceneManager>()) {}

Engine& Engine::get() {
    static Engine* e = new Engine();  // never destroyed: statics of game code may outlive main
    return *e;
}

SceneManager& Engine::scenes() { return *scenes_; }

void Engine::addHook(Hook h, std::function<void()> f) {
    // A hook added while hooks run joins after the run: growing the list under the loop would
    // free the hook being called.
    if (runningHooks_ > 0) addedHooks_.emplace_back(h, std::move(f));
    else hooks_[static_cast<int>(h)].push_back(std::move(f));
}

void Engine::runHooks(Hook h) {
    ++runningHooks_;
    for (auto& f : hooks_[static_cast<int>(h)]) {
        try {
            f();
        } catch (const std::exception& e) {
            ++faults_;
            Log::error(std::string("engine module fault: ") + e.what());
        }
    }
    // Only the outermost run merges the added hooks, since a nested run may end while an outer one
    // still loops over the same list.
    if (--runningHooks_ == 0)
        for (auto& [kind, f] : std::exchange(addedHooks_, {})) hooks_[static_cast<int>(kind)].push_back(std::move(f));
}

void Engine::reportFault(const Component* c, const char* callback, const std::string& what) {
    ++faults_;
    Log::error((c ? c->describe() : std::string("?")) + ": fault in " + callback + ": " + what);
}

// Objects go first, so their last callbacks run with the old clocks and queues still in place;
// whatever those callbacks schedule or report is then wiped with the rest. Registered hooks stay,
// and seq_ and order_ keep counting.
void Engine::reset() {
    scenes_->clearAll();
    flushDestroys();
    runHooks(Hook::Reset);
    scaled_ = {};
    real_ = {};
    nextFrame_.clear();
    conditions_.clear();
    fixedWaits_.clear();
    endOfFrame_.clear();
    startList_.clear();
    all_.erase(std::remove(all_.begin(), all_.end(), nullptr), all_.end());
    // forgetComponent finds a component by its index, so every move within all_ must renumber.
    for (size_t i = 0; i < all_.size(); ++i) all_[i]->allIndex_ = i;
    nullsInAll_ = 0;
    time_ = dt_ = unscaledTime_ = unscaledDt_ = realtime_ = fixedTime_ = 0;
    fixedDelta_ = 0.02;
    timeScale_ = 1.0f;
    frameCount_ = 0;
    inFixed_ = false;
    faults_ = 0;
    activationDepth = 0;
    deferredActivations.clear();
    deferredActivationIds.clear();
    // A new run starts with an empty log, as it does with no faults: nothing said before leaks into it.
    Log::clear();
}

// ---------------- components ----------------

void Engine::registerComponent(Component* c) {
    c->order_ = ++order_;
    c->allIndex_ = all_.size();
    all_.push_back(c);
    detail::hierarchyChanged();
}

// Leaves a null in the slot instead of erasing it, because a phase may be walking all_ by index
// and a shift would make it skip a component.
void Engine::forgetComponent(Component* c) {
    if (c->allIndex_ < all_.size() && all_[c->allIndex_] == c) {
        all_[c->allIndex_] = nullptr;
        ++nullsInAll_;
        detail::hierarchyChanged();
    }
    if (c->inStartList_) {
        startList_.erase(std::remove(startList_.begin(), startList_.end(), c), startList_.end());
        c->inStartList_ = false;
    }
}

// A component that has started is not queued again when it is re-enabled, and the flag keeps one
// that is switched on twice from being queued twice.
void Engine::onComponentEnabled(Component* c) {
    if (!c->started_ && !c->inStartList_) {
        c->inStartList_ = true;
        startList_.push_back(c);
    }
}

// Start may enable more components. They land in the emptied startList_ and form the next batch,
// so the start point ends only when nobody is waiting. Within a batch, creation order decides.
void Engine::runStartPoint() {
    while (!startList_.empty()) {
        std::vector<Component*> batch;
        batch.swap(startList_);
        std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
        for (Component* c : batch) {
            // Cleared before the tests, so a component skipped here can be queued again when it is
            // next enabled.
            c->inStartList_ = false;
            if (c->started_ || c->destroyMarked_ || !c->enabled_ || !c->go_->activeInHierarchy()) continue;
            // Set before the call, so a Start that throws is not tried again.
            c->started_ = true;
            guard(c, "Start", [&] { c->Start(); });
        }
    }
}

// Runs at the end of a frame, when no phase is indexing all_. It needs at least 256 nulls making
// up at least a quarter of the list: 300 nulls among 1000 slots are compacted (1200 >= 1000), 300
// among 2000 are not.
void Engine::compactLists() {
    if (nullsInAll_ < 256 || nullsInAll_ * 4 < all_.size()) return;
    all_.erase(std::remove(all_.begin(), all_.end(), nullptr), all_.end());
    for (size_t i = 0; i < all_.size(); ++i) all_[i]->allIndex_ = i;
    nullsInAll_ = 0;
}

// ---------------- frame ----------------

void Engine::runUntil(double t, double dt) {
    // The tolerance absorbs rounding in the summed steps, which could otherwise cost an extra
    // frame. When t lies ahead, dt and the time scale must be above zero for the clock to get
    // there.
    do {
        runFrame(dt);
    } while (time_ + 1e-9 < t);
}

void Engine::runFrame(double realDt) {
    if (realDt < 0) realDt = 0;
    // A long frame is capped for game time but not for realtime_. With a cap of 0.1, a time scale
    // of 0.5 and a frame of 0.4 s, time_ gains 0.05, unscaledTime_ 0.1 and realtime_ 0.4.
    unscaledDt_ = std::min(realDt, double(Time::maximumDeltaTime));
    dt_ = unscaledDt_ * static_cast<double>(timeScale_);
    time_ += dt_;
    unscaledTime_ += unscaledDt_;
    realtime_ += realDt;
    ++frameCount_;

    runHooks(Hook::InputSnapshot);
    runStartPoint();
    fixedLoop();
    runHooks(Hook::TapCallbacks);
    // Tap callbacks may have created or enabled components; starting them here lets them take part
    // in this frame's Update.
    runStartPoint();
    updatePhase();
    delayedPhase();
    // Frees what Update and the delayed calls destroyed before the animation and late phases can
    // see it.
    flushDestroys();
    runHooks(Hook::Animation);
    runStartPoint();
    latePhase();
    flushDestroys();
    runHooks(Hook::Render);
    endOfFramePhase();
    scenes_->processEndOfFrame();
    flushDestroys();
    runHooks(Hook::FrameEnd);
    compactLists();
}

void Engine::fixedLoop() {
    stepsLastFrame_ = 0;
    while (fixedTime_ + fixedDelta_ <= time_ + 1e-9) {
        fixedTime_ += fixedDelta_;
        ++stepsLastFrame_;
        // From here time() and deltaTime() answer with the fixed clock, so a delay begun inside a
        // step counts from that step's time.
        inFixed_ = true;
        runStartPoint();
        // The size is taken once, so components created during the pass are left for a later one.
        // Indexing stays valid when all_ reallocates as it grows.
        size_t n = all_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = all_[i];
            if (!c || c->noFixedUpdate_ || !c->started_ || !c->enabled_ || !c->go_->activeInHierarchy()) continue;
            guard(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
        runHooks(Hook::FixedAnimators);
        runHooks(Hook::PhysicsStep);
        runHooks(Hook::ContactDispatch);
        std::vector<Waiting> w;
        // Swapped out first, so a routine that waits for a fixed step again is filed for the next
        // step and not resumed twice in this one.
        w.swap(fixedWaits_);
        for (auto& x : w)
            if (!x.routine->finished && x.routine->waitSeq == x.waitSeq) resumeRoutine(x.routine);
        // Switched off before the flush, so OnDisable and OnDestroy read the frame's clock.
        inFixed_ = false;
        flushDestroys();
    }
}

void Engine::updatePhase() {
    runHooks(Hook::UIEvents);
    size_t n = all_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = all_[i];
        if (!c || c->noUpdate_ || !c->started_ || !c->enabled_ || !c->go_->activeInHierarchy()) continue;
        guard(c, "Update", [&] { c->Update(); });
    }
    runHooks(Hook::Tweens);
}

void Engine::latePhase() {
    // Counted afresh: a component created in Update and started at the start point just before
    // this phase gets LateUpdate in the same frame, ahead of its first Update.
    size_t n = all_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = all_[i];
        if (!c || c->noLateUpdate_ || !c->started_ || !c->enabled_ || !c->go_->activeInHierarchy()) continue;
        guard(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

void Engine::endOfFramePhase() {
    std::vector<Waiting> w;
    // As with fixed waits, a routine that asks for the end of the frame again goes into the
    // emptied list and waits for the next frame.
    w.swap(endOfFrame_);
    for (auto& x : w)
        if (!x.routine->finished && x.routine->waitSeq == x.waitSeq) resumeRoutine(x.routine);
}

// Gathers everything due from the next-frame list, both timer heaps and the conditions, sorts it
// into one order and only then runs it. Work filed by the items as they run stays in the lists and
// heaps for a later frame.
void Engine::delayedPhase() {
    // An item numbered above this was filed after the phase began and is held back.
    const uint64_t phaseSeq = seq_;
    // One due item; a routine, a delayed call or a destroy target, according to which member is
    // set.
    struct Due {
        double key;
        uint64_t seq;
        std::shared_ptr<RoutineState> routine;
        uint64_t waitSeq;
        std::shared_ptr<InvokeRecord> invoke;
        Handle<Object> destroyTarget;
    };
    std::vector<Due> due;

    {
        std::vector<Waiting> keep;
        for (auto& x : nextFrame_) {
            // An entry whose waitSeq no longer matches belongs to a wait the routine has already
            // left, so it is dropped.
            if (x.routine->finished || x.routine->waitSeq != x.waitSeq) continue;
            // A wait begun in frame 7, even in its Update, is not ready in frame 7's delayed
            // phase; it resumes in frame 8.
            if (x.frame < frameCount_) due.push_back({x.key, x.seq, x.routine, x.waitSeq, nullptr, {}});
            else keep.push_back(std::move(x));
        }
        nextFrame_.swap(keep);
    }
    auto drain = [&](auto& heap, double now) {
        std::vector<Timed> later;
        // Due times come from float delays: allow for their rounding so a wait ends on the frame it names.
        while (!heap.empty() && heap.top().due <= now + 1e-6) {
            Timed t = heap.top();
            heap.pop();
            if (t.seq > phaseSeq) {
                later.push_back(std::move(t));
                continue;
            }
            due.push_back({t.due, t.seq, t.routine, t.waitSeq, t.invoke, t.destroyTarget});
        }
        // Put back only after the loop, or the same item would come straight to the top again.
        for (auto& t : later) heap.push(std::move(t));
    };
    drain(scaled_, time_);
    drain(real_, realtime_);
    {
        std::vector<Waiting> keep;
        for (auto& x : conditions_) {
            auto& r = x.routine;
            if (r->finished || r->waitSeq != x.waitSeq) continue;
            bool ready = false;
            if (x.seq > phaseSeq) {
                keep.push_back(std::move(x));
                continue;
            }
            // The condition lives in the coroutine's promise, which exists as long as the routine
            // is not finished.
            auto& cond = r->h.promise().wait.condition;
            bool ok = guard(r->owner, ("wait condition of routine " + r->name).c_str(), [&] { ready = cond(); });
            // A condition that throws ends its routine, so the fault is reported once and not on
            // every frame.
            if (!ok) {
                stopRoutine(r);
                continue;
            }
            // The key is the time the wait began, so a condition waiting since 1.0 runs ahead of a
            // timer due at 1.5.
            if (ready) due.push_back({x.key, x.seq, r, x.waitSeq, nullptr, {}});
            else keep.push_back(std::move(x));
        }
        conditions_.swap(keep);
    }
    // Earliest key first, then filing order: (2.0, seq 9), (2.0, seq 4), (1.5, seq 12) run as 12,
    // 4, 9.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.key != b.key ? a.key < b.key : a.seq < b.seq; });

    for (auto& d : due) {
        if (d.routine) {
            // Checked again because an item earlier in this loop may have stopped or resumed the
            // routine.
            if (!d.routine->finished && d.routine->waitSeq == d.waitSeq) resumeRoutine(d.routine);
        } else if (d.invoke) {
            InvokeRecord& inv = *d.invoke;
            if (inv.cancelled || !inv.owner) continue;
            Component* owner = inv.owner;
            if (inv.rate > 0) {
                // Counts from the previous due time and not from now, so late frames add no drift:
                // a first call at 1.0 with rate 0.5 is next due at 1.5, then 2.0. The heap has
                // already been drained, so a record fires at most once a frame, however short its
                // rate.
                inv.due += inv.rate;
                inv.seq = nextSeq();
                scaled_.push({inv.due, inv.seq, nullptr, d.invoke, {}, 0});
            } else {
                inv.cancelled = true;  // fired: no longer pending
                auto& v = owner->invokes_;
                // The record outlives this erase because the due item shares it, so its method
                // name can still be used below.
                v.erase(std::remove(v.begin(), v.end(), d.invoke), v.end());
            }
            if (!callMethod(owner, inv.method, {}, "Invoke"))
                Log::error("Invoke: " + owner->describe() + " has no method \"" + inv.method + "\"");
        } else if (Object* o = d.destroyTarget.get()) {
            // Only marks the target; the flush that follows this phase frees it. The handle yields
            // nothing if the target is already gone.
            if (auto* g = dynamic_cast<GameObject*>(o)) markDestroy(g);
            else if (auto* c = dynamic_cast<Component*>(o)) markDestroy(c);
        }
    }
}

// ---------------- routines ----------------

RoutineHandle Engine::startRoutine(Component* owner, Routine r, const std::string& name) {
    if (!r.valid()) return {};
    if (!owner->go_->activeInHierarchy()) {
        Log::error("Coroutine couldn't be started because the game object '" + owner->go_->name + "' is inactive");
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->h = r.release();
    // A plain pointer is enough, since the state owns the coroutine that holds this promise;
    // awaiting a child routine finds its owner through it.
    s->h.promise().self = s.get();
    s->owner = owner;
    s->name = name;
    if (owner->routines_.size() > 16) owner->pruneRoutines();
    owner->routines_.push_back(s);
    // The body runs up to its first wait before the caller gets the handle, so a routine without
    // waits is already finished on return.
    resumeRoutine(s);
    return RoutineHandle(s);
}

// Marks the state finished and clears its handle before destroying the frame: destroying runs the
// destructors of the body's locals, and a stop request coming from one of them must find nothing
// left to do.
static void finishRoutine(RoutineState& s) {
    s.finished = true;
    if (s.h) {
        auto h = s.h;
        s.h = {};
        h.destroy();
    }
}

void Engine::stopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->finished) return;
    // A body that stops itself, directly or through a call it makes, cannot have its frame
    // destroyed while it executes.
    if (s->running) {
        s->stopRequested = true;  // ends once the body reaches its next wait
        return;
    }
    finishRoutine(*s);
}

void Engine::resumeRoutine(const std::shared_ptr<RoutineState>& keep) {
    RoutineState& s = *keep;
    if (s.finished || !s.h) return;
    s.running = true;
    s.h.resume();
    s.running = false;
    // The frame still exists here, even after a stop request from inside the body, because
    // stopRoutine only sets a flag while running is true.
    auto& p = s.h.promise();
    if (p.error) {
        std::string what = "unknown fault";
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        reportFault(s.owner, ("routine " + (s.name.empty() ? std::string("(unnamed)") : s.name)).c_str(), what);
        finishRoutine(s);
        return;
    }
    if (s.h.done() || s.stopRequested) {
        finishRoutine(s);
        return;
    }
    fileWait(keep);
}

void Engine::fileWait(const std::shared_ptr<RoutineState>& s) {
    WaitSpec& w = s->h.promise().wait;
    // The new number outdates any earlier entry for this routine: an entry filed with 3 is ignored
    // once the count is 4.
    uint64_t ws = ++s->waitSeq;
    uint64_t sq = nextSeq();
    double now = time();
    switch (w.kind) {
        case WaitKind::Seconds:
            // A delay of zero or less becomes a wait for the next frame.
            if (w.amount > 0) {
                scaled_.push({now + w.amount, sq, s, nullptr, {}, ws});
                return;
            }
            [[fallthrough]];
        case WaitKind::None:
        case WaitKind::NextFrame:
            nextFrame_.push_back({s, ws, frameCount_, now, sq});
            return;
        case WaitKind::RealSeconds:
            // A zero or negative delay is due at once, so unlike a scaled one it can end in this
            // frame's delayed phase if that is still to come.
            real_.push({realtime_ + std::max(0.0, w.amount), sq, s, nullptr, {}, ws});
            return;
        case WaitKind::FixedStep:
            fixedWaits_.push_back({s, ws, frameCount_, now, sq});
            return;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back({s, ws, frameCount_, now, sq});
            return;
        case WaitKind::Routine: {
            // The shared copy keeps the other routine's state readable after its own component is
            // gone. A null state counts as finished.
            auto other = w.other;
            w.condition = [other] { return !other || other->finished; };
            conditions_.push_back({s, ws, frameCount_, now, sq});
            return;
        }
        case WaitKind::Condition:
            conditions_.push_back({s, ws, frameCount_, now, sq});
            return;
    }
}

void Engine::stopRoutinesOf(Component* c) {
    // Works on a copy, since ending a routine runs destructors that may change the component's
    // list.
    auto copy = c->routines_;
    for (auto& s : copy) stopRoutine(s);
    c->pruneRoutines();
}

void Engine::scheduleInvoke(Component* owner, const std::string& method, double delay, double rate) {
    // The name is looked up when scheduling, so an unknown method or a routine is refused here and
    // not when the delay ends.
    const MethodInfo* m = owner->typeInfo().method(method);
    if (!m || m->isRoutine) {
        Log::error("Trying to Invoke method: " + owner->describe() + "." + method + " couldn't be called.");
        return;
    }
    auto rec = std::make_shared<InvokeRecord>();
    rec->owner = owner;
    rec->method = method;
    rec->due = time() + delay;
    rec->rate = rate;
    rec->seq = nextSeq();
    // The owner's list and the heap share one record. The heap cannot drop an entry from its
    // middle, so a cancelled record stays there until due and is skipped then.
    owner->invokes_.push_back(rec);
    scaled_.push({rec->due, rec->seq, nullptr, rec, {}, 0});
}

void Engine::cancelInvokesOf(Component* c) { c->CancelInvoke(); }

// ---------------- destroy ----------------

void Engine::markDestroy(GameObject* go) {
    if (!go || go->destroyMarked_) return;
    if (go->isTemplate_) {
        Log::error("Destroy: '" + go->name + "' is a template and cannot be destroyed");
        return;
    }
    // Flags the whole subtree at once, components included, so none of them gets a Start any more.
    // Only the top object is queued, as it takes the others along.
    std::vector<Transform*> stack{go->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* g = t->gameObject();
        g->destroyMarked_ = true;
        for (Component* c : g->components_) c->destroyMarked_ = true;
        for (Transform* ch : t->children()) stack.push_back(ch);
    }
    destroyQueue_.push_back(go);
}

void Engine::markDestroy(Component* c) {
    if (!c || c->destroyMarked_) return;
    c->destroyMarked_ = true;
    destroyComponentQueue_.push_back(c);
}

void Engine::destroyAfter(GameObject* go, float delay) {
    // The delay runs on scaled time, and the object is not marked until it ends. The handle allows
    // for it being destroyed sooner.
    scaled_.push({time() + static_cast<double>(delay), nextSeq(), nullptr, nullptr, Handle<Object>(go), 0});
}
void Engine::destroyAfter(Component* c, float delay) {
    scaled_.push({time() + static_cast<double>(delay), nextSeq(), nullptr, nullptr, Handle<Object>(c), 0});
}

static void collectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    std::vector<Transform*> stack{go->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(t->gameObject());
        // Pushed last to first, so they pop first to last: a parent comes before its children, and
        // siblings keep their order.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
}

void Engine::finishDestroy(GameObject* go) {
    // Walks a copy because each child detaches itself from this list. Children are freed before
    // their parent, and the callbacks have already run in flushDestroys.
    for (Transform* ch : std::vector<Transform*>(go->transform()->children())) finishDestroy(ch->gameObject());
    for (Component* c : go->components_) {
        stopRoutinesOf(c);
        c->CancelInvoke();
        forgetComponent(c);
    }
    go->transform()->detachFromParent();
    delete go;
}

// Repeats until both queues are empty, because the callbacks may destroy more. Single components
// go first. Objects then go in passes over all their subtrees: OnDisable, switch to inactive,
// OnDestroy, free. No object of the batch is freed before the OnDestroy pass is over.
void Engine::flushDestroys() {
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponentQueue_);
        for (Component* c : comps) {
            Handle<Component> h(c);
            if (!h) continue;
            if (c->enableCalled_) {
                // Cleared before the call, so a nested flush started from the callback does not
                // run it a second time.
                c->enableCalled_ = false;
                guard(c, "OnDisable", [&] { c->OnDisable(); });
            }
            // The callback may have led to the component being freed, so the handle is asked again
            // before each further use.
            if (!h) continue;
            if (c->awoken_) {
                c->awoken_ = false;
                guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            if (!h || c->go_->destroyMarked_) continue;  // goes with its object
            stopRoutinesOf(c);
            c->CancelInvoke();
            // all_ and startList_ hold plain pointers, so the component must leave them before it
            // is deleted.
            forgetComponent(c);
            auto& v = c->go_->components_;
            v.erase(std::remove(v.begin(), v.end(), c), v.end());
            delete c;
        }
        std::vector<GameObject*> gos;
        gos.swap(destroyQueue_);
        std::vector<Handle<GameObject>> roots(gos.begin(), gos.end());
        // Skip objects whose ancestor goes in the same batch: the ancestor takes them along.
        std::vector<GameObject*> batch;
        for (auto& h : roots) {
            GameObject* g = h.get();
            if (!g) continue;
            bool covered = false;
            // If Car and its child Wheel were both queued, Wheel finds Car among its ancestors and
            // is left to Car's subtree.
            for (Transform* t = g->transform()->parent(); t; t = t->parent())
                if (std::find(gos.begin(), gos.end(), t->gameObject()) != gos.end()) covered = true;
            if (!covered) batch.push_back(g);
        }
        std::vector<GameObject*> subtree;
        for (GameObject* g : batch) collectSubtree(g, subtree);
        std::vector<Handle<Component>> compsAll;
        for (GameObject* g : subtree)
            for (Component* c : g->components_) compsAll.push_back(c);
        for (auto& h : compsAll)
            if (Component* c = h.get(); c && c->enableCalled_) {
                c->enableCalled_ = false;
                guard(c, "OnDisable", [&] { c->OnDisable(); });
            }
        for (GameObject* g : subtree) g->activeInHierarchy_ = false;
        if (!subtree.empty()) detail::hierarchyChanged();
        for (auto& h : compsAll)
            if (Component* c = h.get(); c && c->awoken_) {
                c->awoken_ = false;
                guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        for (GameObject* g : batch)
            if (Handle<GameObject>(g)) finishDestroy(g);
    }
}

// Flushes the whole queue, so objects and components marked earlier are destroyed now as well.
void Engine::destroyImmediate(GameObject* go) {
    markDestroy(go);
    flushDestroys();
}

}  // namespace pw
