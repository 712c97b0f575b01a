// What the simulated services show right now, for the state dump ("serviceState"); what they
// were asked is in "services".
#include "platform/core/Dump.h"
#include "platform/services/Application.h"
#include "platform/services/Notifications.h"
#include "platform/services/ServicesInternal.h"

namespace pw {

namespace {

const bool hooked = [] {
    registerDumpSection("serviceState", [] {
        nlohmann::json pending = nlohmann::json::array();
        for (const LocalNotification& n : LocalNotifications::pending())
            pending.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"delay", n.delaySeconds},
                               {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}, {"data", n.data}});
        return nlohmann::json{{"fullScreenAd", services::adScreenLabel()},
                              {"banner", services::bannerStripJson()},
                              {"notifications", pending},
                              {"focused", Application::isFocused()},
                              {"answersPending", services::laterCount()}};
    });
    return true;
}();

}  // namespace

}  // namespace pw
