#pragma once
// Everything game code can hold a reference to (objects and components) is an Object
// with a slot in one table. Handle<T> keeps (slot, generation): when the object is
// freed the slot's generation moves on, so old handles read null instead of dangling.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Errors.h"

namespace pw {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }
    // Unique for the run, never reused (dumps and logs use it).
    uint64_t instanceId() const { return id_; }
    virtual std::string describe() const = 0;

private:
    uint32_t slot_;
    uint32_t gen_;
    uint64_t id_;
};

class ObjectTable {
public:
    static Object* lookup(uint32_t slot, uint32_t gen) {
        auto& t = table();
        if (slot == 0 || slot >= t.size()) return nullptr;
        const Entry& e = t[slot];
        return e.gen == gen ? e.obj : nullptr;
    }
    static size_t liveCount();

private:
    friend class Object;
    struct Entry {
        Object* obj = nullptr;
        uint32_t gen = 1;
    };
    static std::vector<Entry>& table();
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) {  // NOLINT: implicit from a live pointer is the common case
        if (p) {
            slot_ = p->slot();
            gen_ = p->generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : Handle(static_cast<T*>(o.get())) {}

    // Null once the object is destroyed (after the flush), like a destroyed reference.
    T* get() const {
        Object* o = ObjectTable::lookup(slot_, gen_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    T* checked() const {
        T* p = get();
        if (!p) throw NullRef("null reference: the object has been destroyed or was never set");
        return p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Handle<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }

    // Raw identity, for maps keyed by a handle.
    uint64_t key() const { return (uint64_t(slot_) << 32) | gen_; }

private:
    uint32_t slot_ = 0, gen_ = 0;
};

// Checked down-cast of a handle (null when the object is not a U).
template <class U, class T>
Handle<U> handle_cast(const Handle<T>& h) {
    return Handle<U>(dynamic_cast<U*>(h.get()));
}

}  // namespace pw
