/*
 * Gives each Object its table slot and run-wide id when it is built, and returns the slot to a
 * free list when it dies, so the last slot freed is the next one used.
 */
#include "platform/core/Object.h"

namespace pw {

namespace {
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> f;
    return f;
}
uint64_t g_nextId = 1;
size_t g_live = 0;
}  // namespace

std::vector<ObjectTable::Entry>& ObjectTable::table() {
    static std::vector<Entry> t(1);  // slot 0 is the null slot
    return t;
}

size_t ObjectTable::liveCount() { return g_live; }

Object::Object() : id_(g_nextId++) {
    auto& t = ObjectTable::table();
    auto& f = freeSlots();
    if (!f.empty()) {
        slot_ = f.back();
        f.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.size());
        t.push_back({});
    }
    t[slot_].obj = this;
    gen_ = t[slot_].gen;
    ++g_live;
}

Object::~Object() {
    auto& t = ObjectTable::table();
    t[slot_].obj = nullptr;
    ++t[slot_].gen;
    // When the counter wraps, 0 is skipped, since an unset handle carries generation 0.
    if (t[slot_].gen == 0) t[slot_].gen = 1;
    freeSlots().push_back(slot_);
    --g_live;
}

}  // namespace pw
