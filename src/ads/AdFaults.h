#pragma once
// The ad buttons' catch-all: a fault ends the step where it happened and is logged with the
// context the framework's report hook would get. The hook itself lives in the shell, above this
// layer, and keeps nothing, so it is not called from here.
#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace pw {

template <class F> bool reportingFaults(const std::string& where, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::warning(where + ": " + e.what() + " (function not set)");
    }
    return false;
}

// The same, for the steps whose faults the framework drops without a report.
template <class F> bool droppingFaults(const std::string& where, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::warning(where + ": " + e.what());
    }
    return false;
}

}  // namespace pw
