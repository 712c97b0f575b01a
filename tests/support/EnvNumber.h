#pragma once
// A whole number from the environment for longer or replayed local runs; `def` when unset or malformed.
#include <cstdint>
#include <cstdlib>

namespace pw::testkit {

inline uint64_t envNumber(const char* name, uint64_t def) {
    const char* v = std::getenv(name);
    if (!v || !*v) return def;
    char* end = nullptr;
    unsigned long long n = std::strtoull(v, &end, 0);
    return end && *end == '\0' ? n : def;
}

}  // namespace pw::testkit
