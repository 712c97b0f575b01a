#pragma once
// The progress service, kept for the whole run: adds reported points to the stored progress
// of an achievement, unlocks it once at its target with the unlock notice, and otherwise
// queues a progress notice; queued notices show one at a time.
#include <map>
#include <string>
#include <tuple>

#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "shell/AchivementUnlockNotification.h"

namespace pw {

class AchievementUpdater : public Component {
public:
    Handle<AchivementUnlockNotification> achivementUnlockNotification;
    Handle<AchivementUnlockNotification> achivementUpdateNotification;
    // Queue number -> (key text, points, progress before the report).
    std::map<int, std::tuple<std::string, float, float>> dictionaryToQue;
    bool playing = false;  // a queued progress notice is showing
    int count = 0;         // the last queue number handed out
    Handle<Text> currentProgressTextUpdate;
    float data = 0.0f;  // stored progress read at the start of the last report

    static Handle<AchievementUpdater> Instance;  // the first one created in the run

    void Awake() override;

    void Add(const std::string& name, float progress);
    void StartShowNotification();
    Routine callingNotification();
    void CallToUpdateNotification(const std::string& name, float progress, float preValue, int key);

    // Numbers on the notices: up to 7 significant digits, no trailing zeros.
    static std::string formatNumber(float v);

private:
    bool warnedNoNotice_ = false;
};

}  // namespace pw
