#pragma once
// Local notifications. There is no system tray here: what is scheduled is recorded (under
// "Notifications") and listed while it is pending; a notification whose time has come (on
// the real clock) leaves the list.
#include <string>
#include <vector>

namespace pw {

struct LocalNotification {
    int id = 0;
    std::string title, text;
    double delaySeconds = 0;
    std::string smallIcon, largeIcon, data;
    double due = 0;  // real time
};

struct LocalNotifications {
    static void Initialize(bool cancelPending);
    static bool isInitialized();
    // The notification's id (from 1), or 0 when the delay is not a time from now (refused, with a warning).
    static int Schedule(const std::string& title, const std::string& text, double delaySeconds,
                        const std::string& smallIcon, const std::string& largeIcon, const std::string& data);
    static void Cancel(int id);
    static void CancelAll();
    static std::vector<LocalNotification> pending();
};

}  // namespace pw
