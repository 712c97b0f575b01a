#pragma once
// The analytics service: custom events with text parameters, only recorded (under
// "Analytics", operation "CustomEvent").
#include <map>
#include <string>

namespace pw {

struct Analytics {
    static void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});
};

}  // namespace pw
