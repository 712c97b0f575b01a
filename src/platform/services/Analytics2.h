#pragma once
// The second analytics service: a dependency check that answers with a status on a later
// frame (on the main thread), and the collection switch. The "analytics" section of the
// service settings gives the status, or "fail": the check cannot start and throws
// std::runtime_error. Recorded under "Analytics2".
#include <functional>
#include <string>

namespace pw {

enum class DependencyStatus { Available, Unavailable };

struct Analytics2 {
    static void CheckAndFixDependencies(std::function<void(DependencyStatus)> then);
    static void SetCollectionEnabled(bool on);
    static bool collectionEnabled();
    static void LogEvent(const std::string& name);
};

}  // namespace pw
