#include "ads/InitializeFirebase_WQ.h"

#include <exception>

#include "platform/core/Registry.h"
#include "platform/services/Analytics2.h"

namespace pw {

void InitializeFirebase_WQ::Start() {
    try {
        // The answer may come on the service's own thread: it touches only the service and the log.
        Analytics2::CheckAndFixDependencies([](DependencyStatus status) {
            Analytics2::SetCollectionEnabled(true);
            Log::info(std::string("InitializeFirebase_WQ: analytics collection on (dependencies ") +
                      (status == DependencyStatus::Available ? "available" : "unavailable") + ")");
        });
    } catch (const std::exception& e) {
        Log::info(std::string("InitializeFirebase_WQ: ") + e.what());
    }
}

PW_REGISTER(InitializeFirebase_WQ) { (void)t; }

}  // namespace pw
