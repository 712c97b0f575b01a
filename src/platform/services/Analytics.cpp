/*
 * Turns a custom event into one ServiceLog record, with the parameters nested as a single object.
 */
#include "platform/services/Analytics.h"

#include "platform/services/ServiceLog.h"

namespace pw {

void Analytics::CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    ServiceLog::record("Analytics", "CustomEvent", {{"name", name}, {"parameters", parameters}});
}

}  // namespace pw
