#pragma once
// Wired events that carry a value (a slider's float, a toggle's bool). Like CallList, scene data
// binds target, method and a constant argument; with "dynamic": true the call gets the event's
// value instead. Run-time listeners go after the scene-data calls.
#include <functional>
#include <vector>

#include "platform/core/Registry.h"

namespace pw {

template <class T> class ValueCallList {
public:
    struct Call {
        PersistentCall call;
        bool dynamic = false;  // pass the event's value instead of call.arg
    };
    std::vector<Call> calls;

    void Invoke(T value) const;
    void AddListener(std::function<void(T)> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::function<void(T)>> listeners_;
};

using FloatCallList = ValueCallList<float>;
using BoolCallList = ValueCallList<bool>;

template <class T> struct FieldCodec<ValueCallList<T>> {
    static constexpr const char* kind = "calls";
    static void read(const json& j, ValueCallList<T>& v, ReadCtx& c);
    static json write(const ValueCallList<T>& v, const WriteCtx& w);
    static void copy(ValueCallList<T>& d, const ValueCallList<T>& s, const CopyCtx& c);
};

extern template class ValueCallList<float>;
extern template class ValueCallList<bool>;
extern template struct FieldCodec<ValueCallList<float>>;
extern template struct FieldCodec<ValueCallList<bool>>;

}  // namespace pw
