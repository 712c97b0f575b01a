/*
 * Fires events that carry a float or bool and moves their wiring between scene JSON and memory.
 * The codec's read builds the list of calls, its copy clones the list and redirects object
 * references for the clone, and its write turns it back into JSON. Invoke then looks up each
 * target and calls the method by name. Run-time listeners live outside the wiring, so copy leaves
 * them behind and write reports just their count.
 */
#include "platform/ui/ValueCallList.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pw {

namespace {

// Whatever is not float counts as Bool, so a further value type needs its own branch here.
template <class T> constexpr ArgKind valueKindOf() {
    if constexpr (std::is_same_v<T, float>) return ArgKind::Float;
    else return ArgKind::Bool;
}

}  // namespace

template <class T> void ValueCallList<T>::Invoke(T value) const {
    for (const Call& entry : calls) {
        const PersistentCall& pc = entry.call;
        Object* o = pc.target.get();
        if (!o) continue;  // target destroyed: skipped
        Value arg = entry.dynamic ? Value(value) : pc.arg;
        if (auto* c = dynamic_cast<Component*>(o)) {
            if (!callMethod(c, pc.method, arg, "event"))
                Log::error("event call: " + c->describe() + " has no method \"" + pc.method + "\"");
        } else if (auto* g = dynamic_cast<GameObject*>(o)) {
            // A GameObject is not a Component, so its one supported method is matched by name
            // here. An argument that holds no bool leaves `on` false and switches the object off.
            if (pc.method == "SetActive") {
                bool on = false;
                if (auto* b = std::get_if<bool>(&arg)) on = *b;
                g->SetActive(on);
            }
        }
    }
    // Looping over a copy lets a listener add or remove listeners without upsetting the loop; one
    // added now first runs at the next Invoke.
    auto copy = listeners_;
    for (auto& f : copy) Engine::get().guard(nullptr, "event listener", [&] { f(value); });
}

template <class T> void FieldCodec<ValueCallList<T>>::read(const json& j, ValueCallList<T>& v, ReadCtx& c) {
    if (!j.is_array()) detail::wrongType(c, "list of calls", j);
    v.calls.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        ReadCtx::Scope s(c, std::to_string(i));
        const json& e = j[i];
        if (!e.is_object()) detail::wrongType(c, "{target, method, arg or dynamic}", e);
        typename ValueCallList<T>::Call call;
        ArgKind want = detail::readCallEntry(e, {"arg", "dynamic"}, c, call.call);
        if (e.contains("dynamic")) {
            ReadCtx::Scope d(c, "dynamic");
            if (!e["dynamic"].is_boolean()) detail::wrongType(c, "bool", e["dynamic"]);
            call.dynamic = e["dynamic"].get<bool>();
            // The event's value is passed unconverted, so the kinds must match: a float list wired
            // to a method taking a bool fails here.
            if (call.dynamic && want != valueKindOf<T>())
                c.fail(std::string("a dynamic call needs a method taking a ") + argKindName(valueKindOf<T>()));
        }
        if (call.dynamic) {
            if (e.contains("arg")) {
                ReadCtx::Scope a(c, "arg");
                c.fail("a dynamic call gets the event's value; drop \"arg\"");
            }
        } else {
            ReadCtx::Scope a(c, "arg");
            // An absent "arg" is handed over as null JSON, so readConstantArg settles that case
            // knowing the method's kind.
            call.call.arg = detail::readConstantArg(want, e.contains("arg") ? e["arg"] : json(), call.call.method, c);
        }
        v.calls.push_back(std::move(call));
    }
}

template <class T> json FieldCodec<ValueCallList<T>>::write(const ValueCallList<T>& v, const WriteCtx& w) {
    json a = json::array();
    for (auto& entry : v.calls) {
        const PersistentCall& pc = entry.call;
        json e{{"target", w.ref(pc.target.get())}, {"method", pc.method}};
        if (entry.dynamic) e["dynamic"] = true;
        else if (auto* h = std::get_if<Handle<Object>>(&pc.arg)) e["arg"] = w.ref(h->get());
        else if (auto* i = std::get_if<int>(&pc.arg)) e["arg"] = *i;
        else if (auto* f = std::get_if<float>(&pc.arg)) e["arg"] = *f;
        else if (auto* s = std::get_if<std::string>(&pc.arg)) e["arg"] = *s;
        else if (auto* b = std::get_if<bool>(&pc.arg)) e["arg"] = *b;
        a.push_back(e);
    }
    // A std::function cannot be written as JSON, so this last element carries a count and no
    // target or method.
    if (v.listenerCount()) a.push_back(json{{"listeners", v.listenerCount()}});
    return a;
}

template <class T>
void FieldCodec<ValueCallList<T>>::copy(ValueCallList<T>& d, const ValueCallList<T>& s, const CopyCtx& c) {
    d.calls = s.calls;
    for (auto& entry : d.calls) {
        // Both the target and an object argument go through the map, otherwise the clone's event
        // would still act on the source's objects.
        entry.call.target = Handle<Object>(c.map(entry.call.target.get()));
        if (auto* h = std::get_if<Handle<Object>>(&entry.call.arg)) *h = Handle<Object>(c.map(h->get()));
    }
}

// The header declares these four as extern templates; another value type needs a line in both
// places.
template class ValueCallList<float>;
template class ValueCallList<bool>;
template struct FieldCodec<ValueCallList<float>>;
template struct FieldCodec<ValueCallList<bool>>;

}  // namespace pw
