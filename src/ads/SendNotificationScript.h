/*
 * Describes the notifications to schedule and tells the registry, through the StructFields
 * specializations, how the nested structs are laid out, so that Data can be registered as one
 * field.
 */
#pragma once
// Local notifications, scheduled once per installation at the first time the app goes to the
// background.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Registry.h"

namespace pw {

// A delay, not a time of day. The parts are simply added up, so Minutes = 90 is as good as one
// hour and 30 minutes.
struct TimeToFire {
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
};

struct NotificationData {
    std::string Title;
    std::string Discription;
    TimeToFire NotificationTime;
};

// A member added to the struct stays unknown to the registry until it is listed here too.
template <> struct StructFields<TimeToFire> {
    static void fields(FieldSet<TimeToFire>& f) {
        f.add("Hours", &TimeToFire::Hours);
        f.add("Minutes", &TimeToFire::Minutes);
        f.add("Seconds", &TimeToFire::Seconds);
    }
};

template <> struct StructFields<NotificationData> {
    static void fields(FieldSet<NotificationData>& f) {
        f.add("Title", &NotificationData::Title);
        f.add("Discription", &NotificationData::Discription);
        f.add("NotificationTime", &NotificationData::NotificationTime);
    }
};

class SendNotificationScript : public Component {
public:
    std::vector<NotificationData> Data;

    void Start() override;

    void OnApplicationFocus(bool focused);
};

}  // namespace pw
