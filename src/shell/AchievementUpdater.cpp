/*
 * Add writes the new total to the game data first and only then looks the name up in the lists
 * that AchievementManager fills. A total below the target joins a queue ordered by number, and
 * StartShowNotification starts a delayed coroutine that shows the lowest number. `playing` is the
 * lock between the steps: it is set when that coroutine starts and released when a notice hides,
 * which also asks for the next entry. An unlock does not go through the queue.
 */
#include "shell/AchievementUpdater.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/core/Registry.h"
#include "platform/core/RunStatic.h"
#include "shell/AchievementManager.h"
#include "shell/MVQ_GameData.h"
#include "shell/MVQ_GlobalConstant.h"

namespace pw {

Handle<AchievementUpdater> AchievementUpdater::Instance;

namespace {
// Lets repeated reports log the missing accessor once per run instead of each time.
RunStatic<bool> warnedNoAccessor{false};
}  // namespace

void AchievementUpdater::Awake() {
    // A later copy stays alive but is never called.
    if (!Instance) Instance = this;
    // These are members of the object, so a later copy clears only its own queue, not that of the
    // published service.
    playing = false;
    count = 0;
    dictionaryToQue.clear();
    DontDestroyOnLoad(gameObject());
}

std::string AchievementUpdater::formatNumber(float v) {
    char buf[32];
    // Seven digits before the point still print in full, so 1234567 stays as it is, while 10000000
    // becomes 1e+07 and the loop below makes that 1E+07.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    std::string s(buf);
    // toupper is defined only for unsigned char values and EOF, hence the inner cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));  // 1E+07
    return s;
}

void AchievementUpdater::Add(const std::string& name, float progress) {
    // A NaN or infinite report would spoil the stored progress for good.
    if (!std::isfinite(progress)) {
        Log::warning("AchievementUpdater: report of \"" + name + "\" ignored: points are not a number");
        return;
    }
    // Not fatal: the calls below are static and go ahead without the object.
    if (!MVQ_GameData::Instance) {
        if (!warnedNoAccessor) Log::warning("AchievementUpdater: no MVQ_GameData in the scene data; using the store directly");
        warnedNoAccessor = true;
    }
    // Read before the write, because the queued notice later shows this value as the points held
    // before the report.
    data = MVQ_GameData::GetAchievementProgressData(name);
    MVQ_GameData::SetAchievementProgressData(name, data + progress);

    Debug::Log("1");
    const auto& keys = AchievementManager::achivementKeys.get();
    const auto it = std::find(keys.begin(), keys.end(), name);
    Debug::Log("2");
    // Points for an unregistered name are already stored by now; only the unlock and the notice
    // are skipped.
    if (it == keys.end()) return;
    const size_t index = static_cast<size_t>(it - keys.begin());
    // The two lists are matched by position, so an index found in the keys must be checked against
    // the length of the targets.
    if (index >= AchievementManager::achivementTargetPrograss->size()) {
        Log::warning("AchievementUpdater: \"" + name + "\" is registered without a target");
        return;
    }

    // With a target of 10, a stored 5 and a report of 7 reach 12 and unlock; a stored 3 and a
    // report of 2 stop at 5 and queue {name, 2, 3}.
    if (MVQ_GameData::GetAchievementProgressData(name) >= AchievementManager::achivementTargetPrograss.get()[index]) {
        if (MVQ_GameData::GetAchievemenIsUnlock(name)) return;
        // Stored before the recount and before the notice is looked up, so a missing notice costs
        // only the message, not the unlock.
        MVQ_GameData::SetAchievemenIsUnlock(name, true);
        MVQ_GlobalConstant::RecountNotifications();
        AchivementUnlockNotification* notice = achivementUnlockNotification.get();
        if (!notice) {
            Log::warning("AchievementUpdater on '" + this->name() + "': no unlock notice for \"" + name + "\"");
            return;
        }
        notice->gameObject()->SetActive(true);
        if (Text* t = notice->descriptionText.get()) t->text = name + " is Unlocked";
        return;
    }

    Debug::Log("3");
    // Numbers start at 1 and grow, and the map is sorted by them, so its first entry is the oldest
    // report.
    ++count;
    dictionaryToQue[count] = {name, progress, data};
    Debug::Log("4");
    Debug::Log("dictionaryToQue: " + std::to_string(dictionaryToQue.size()));
    StartShowNotification();
}

void AchievementUpdater::StartShowNotification() {
    if (dictionaryToQue.empty() || playing) return;
    // Set before the 0.1 s wait, so reports arriving during it only join the queue and start no
    // second coroutine.
    playing = true;
    StartCoroutine(callingNotification(), "callingNotification");
}

Routine AchievementUpdater::callingNotification() {
    co_await WaitForSeconds(0.1f);
    if (dictionaryToQue.empty()) co_return;
    auto first = dictionaryToQue.begin();
    const int key = first->first;
    // Must be a copy: the call below takes the name by reference and erases this entry first,
    // which would leave a reference into the map dangling.
    auto [name, progress, preValue] = first->second;
    CallToUpdateNotification(name, progress, preValue, key);
}

void AchievementUpdater::CallToUpdateNotification(const std::string& name, float progress, float preValue, int key) {
    // Removed before the notice is checked, so the queue gets shorter even when nothing can be
    // shown.
    dictionaryToQue.erase(key);
    AchivementUnlockNotification* notice = achivementUpdateNotification.get();
    if (!notice) {
        // Nothing can show it; let the rest of the queue drain instead of stalling for the run.
        if (!warnedNoNotice_) Log::warning("AchievementUpdater on '" + this->name() + "': no progress notice");
        warnedNoNotice_ = true;
        // Has to come before the restart, which returns at once while `playing` is set.
        playing = false;
        StartShowNotification();
        return;
    }
    // `playing` stays true from here on; the notice clears it when its own display time is over.
    notice->gameObject()->SetActive(true);
    if (Text* t = notice->descriptionText.get()) t->text = name;
    if (Text* t = notice->alreadyPoints.get()) t->text = formatNumber(preValue);
    if (Text* t = notice->addingPoints.get()) t->text = "+" + formatNumber(progress);
}

PW_REGISTER(AchievementUpdater) {
    t.field("achivementUnlockNotification", &AchievementUpdater::achivementUnlockNotification)
        .field("achivementUpdateNotification", &AchievementUpdater::achivementUpdateNotification)
        .state("dictionaryToQue",
               [](const AchievementUpdater& u) {
                   // queue number -> [key text, points, progress before]
                   json q = json::object();
                   for (const auto& [n, e] : u.dictionaryToQue)
                       q[std::to_string(n)] = json::array({std::get<0>(e), std::get<1>(e), std::get<2>(e)});
                   return q;
               })
        .field("playing", &AchievementUpdater::playing)
        .field("count", &AchievementUpdater::count)
        .field("currentProgressTextUpdate", &AchievementUpdater::currentProgressTextUpdate)
        .field("data", &AchievementUpdater::data)
        .state("Instance", [](const AchievementUpdater&) { return WriteCtx{}.ref(AchievementUpdater::Instance.get()); })
        .method("StartShowNotification", &AchievementUpdater::StartShowNotification)
        .routine("callingNotification", &AchievementUpdater::callingNotification);
}

}  // namespace pw
