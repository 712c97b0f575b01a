/*
 * Prepares local notifications at start and schedules one per entry of Data when focus is first
 * lost. The stored flag outlives the session, so entries added to Data later are not scheduled
 * once it is set.
 */
#include "ads/SendNotificationScript.h"

#include "platform/core/Registry.h"
#include "platform/services/Notifications.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

void SendNotificationScript::Start() { LocalNotifications::Initialize(false); }

void SendNotificationScript::OnApplicationFocus(bool focused) {
    if (focused || PlayerPrefs::GetInt("NotificationSent", 0) != 0) return;
    PlayerPrefs::SetInt("NotificationSent", 1);
    for (const NotificationData& n : Data) {
        const TimeToFire& t = n.NotificationTime;
        // The delay runs from the loss of focus: 1 h 30 min 15 s gives 3600 + 1800 + 15 = 5415
        // seconds.
        const double delay = double(t.Hours) * 3600.0 + double(t.Minutes) * 60.0 + double(t.Seconds);
        LocalNotifications::Schedule(n.Title, n.Discription, delay, "icon_0", "icon_1",
                                     "Opened from Minimized Notification");
    }
}

PW_REGISTER(SendNotificationScript) {
    t.field("Data", &SendNotificationScript::Data).method("OnApplicationFocus", &SendNotificationScript::OnApplicationFocus);
}

}  // namespace pw
