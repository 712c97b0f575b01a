#include "platform/ui/EventTrigger.h"

#include "platform/core/Registry.h"

namespace pw {

void EventTrigger::fire(EventTriggerType type) const {
    // By index over copies: a callback may add entries or listeners while this runs.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) {
            CallList calls = triggers[i].callback;
            calls.Invoke();
        }
}

void EventTrigger::AddListener(EventTriggerType type, std::function<void()> f) {
    for (EventTriggerEntry& e : triggers)
        if (e.eventID == type) {
            e.callback.AddListener(std::move(f));
            return;
        }
    triggers.push_back({type, {}});
    triggers.back().callback.AddListener(std::move(f));
}

PW_REGISTER(EventTrigger) { t.field("triggers", &EventTrigger::triggers); }

}  // namespace pw
