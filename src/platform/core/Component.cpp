/*
 * Implements the enabled switch, routines and delayed calls of a component, leaving the running
 * and timing to the Engine. Routine and invoke records are shared, so stopping or cancelling sets
 * a flag on the record that other holders can see, besides dropping it from the component's own
 * list. Most methods read the owning object without a check, so they need a component already
 * attached to one; describe is written to work without it.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace pw {

Component::Component() = default;

Component::~Component() {
    // Frames of routines still held die with their owner.
    for (auto& r : routines_) {
        r->finished = true;
        r->owner = nullptr;
    }
    // The records may outlive the component, so each is flagged rather than just released.
    for (auto& i : invokes_) i->cancelled = true;
}

bool RoutineHandle::running() const {
    auto s = s_.lock();
    return s && !s->finished;
}

Transform* Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name; }
const std::string& Component::tag() const { return go_->tag; }
bool Component::CompareTag(const std::string& t) const { return go_->tag == t; }
// Returns a reference, so the fallback text has to be static.
const std::string& Component::typeName() const {
    static const std::string unknown = "component";
    return type_ ? type_->name : unknown;
}

std::string Component::describe() const {
    // Plain-object use (no owner, maybe no type yet) must still describe itself in fault reports.
    return (type_ ? type_->name : std::string("component")) + " on '" + (go_ ? go_->name : "?") + "'";
}

bool Component::isActiveAndEnabled() const { return enabled_ && go_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object only the flag changes, and no callback runs here.
    if (!go_->activeInHierarchy() || destroyMarked_) return;
    Engine& e = Engine::get();
    // enableCalled_ pairs the callbacks: OnEnable isn't repeated while an OnDisable is owed, and
    // OnDisable runs only after an OnEnable. Awake comes first, once in the component's life.
    if (on && !enableCalled_) {
        if (!awoken_) {
            awoken_ = true;
            e.guard(this, "Awake", [&] { Awake(); });
        }
        // Set before the callback, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enableCalled_ = true;
        e.guard(this, "OnEnable", [&] { OnEnable(); });
        e.onComponentEnabled(this);
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        e.guard(this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineHandle Component::StartCoroutine(Routine r, const std::string& name) {
    return Engine::get().startRoutine(this, std::move(r), name);
}

RoutineHandle Component::StartCoroutine(const std::string& methodName, const Value& arg) {
    const MethodInfo* m = type_->method(methodName);
    if (!m || !m->isRoutine) {
        Log::error("StartCoroutine: " + describe() + " has no routine \"" + methodName + "\"");
        return {};
    }
    if (!go_->activeInHierarchy()) {
        Log::error("Coroutine '" + methodName + "' couldn't be started because '" + go_->name + "' is inactive");
        return {};
    }
    Routine r;
    // Creating the routine runs under the guard; if that reports failure, nothing is started and
    // the handle is empty.
    if (!Engine::get().guard(this, methodName.c_str(), [&] { r = m->routine(this, arg); })) return {};
    return Engine::get().startRoutine(this, std::move(r), methodName);
}

void Component::StopCoroutine(const RoutineHandle& h) {
    // A handle whose routine is gone, or belongs to another component, is ignored.
    if (auto s = h.state(); s && s->owner == this) Engine::get().stopRoutine(s);
}

void Component::StopCoroutine(const std::string& methodName) {
    // Walks a copy, which keeps the loop and the states valid if stopping changes routines_.
    auto copy = routines_;
    for (auto& s : copy)
        if (s->name == methodName) Engine::get().stopRoutine(s);
}

void Component::StopAllCoroutines() {
    auto copy = routines_;
    for (auto& s : copy) Engine::get().stopRoutine(s);
}

int Component::runningRoutineCount() const {
    int n = 0;
    for (auto& s : routines_) n += !s->finished;
    return n;
}

void Component::pruneRoutines() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->finished; }),
                    routines_.end());
}

void Component::Invoke(const std::string& methodName, float delay) {
    // The last argument is the repeat interval; 0 means a single call, which is why
    // InvokeRepeating refuses rates of 0 or less.
    Engine::get().scheduleInvoke(this, methodName, delay < 0 ? 0 : delay, 0);
}

void Component::InvokeRepeating(const std::string& methodName, float first, float rate) {
    if (rate <= 0) {
        Log::error("InvokeRepeating: rate must be above 0 for \"" + methodName + "\"");
        return;
    }
    Engine::get().scheduleInvoke(this, methodName, first < 0 ? 0 : first, rate);
}

void Component::CancelInvoke() {
    // Flag first, then clear: once the list is empty the records can't be reached from here.
    for (auto& i : invokes_) i->cancelled = true;
    invokes_.clear();
}

void Component::CancelInvoke(const std::string& methodName) {
    for (auto& i : invokes_)
        if (i->method == methodName) i->cancelled = true;
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& i) { return i->cancelled; }),
                   invokes_.end());
}

bool Component::IsInvoking(const std::string& methodName) const {
    for (auto& i : invokes_)
        if (!i->cancelled && i->method == methodName) return true;
    return false;
}

bool Component::IsInvoking() const {
    for (auto& i : invokes_)
        if (!i->cancelled) return true;
    return false;
}

void Component::SendMessage(const std::string& methodName, const Value& arg, bool requireReceiver) const {
    go_->SendMessage(methodName, arg, requireReceiver);
}

}  // namespace pw
