// The progress service on objects built in code: unlocking at the target, the queue of
// progress notices and its rhythm, reports that only store, and bad reports and scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "shell/AchievementManager.h"
#include "shell/AchievementUpdater.h"
#include "shell/AchivementUnlockNotification.h"
#include "shell/MVQ_GameData.h"
#include "shell/MVQ_GlobalConstant.h"

using namespace pw;

namespace {

struct Notice {
    AchivementUnlockNotification* note;
    Text *description, *already, *adding;
    // Reads the notice's own switch, so an inactive parent would not make it count as hidden.
    bool shown() const { return note->gameObject()->activeSelf(); }
};

class AchievementService : public ::testing::Test {
protected:
    AchievementUpdater* service = nullptr;
    Notice unlock{}, progress{};

    // Has to work from a used state, because one test also calls it by hand between its table
    // rows. The engine reset and the closing of the store come first, so the objects made below
    // start with a zero badge and no stored progress.
    void SetUp() override {
        Engine::get().reset();
        PrefsStore::global().close();  // an empty store in memory
        Log::clear();
        GameObject::Create("GameData")->AddComponent<MVQ_GameData>();
        GameObject* go = GameObject::Create("AchievementService");
        service = go->AddComponent<AchievementUpdater>();
        unlock = notice("UnlockNotice", go);
        progress = notice("ProgressNotice", go);
        service->achivementUnlockNotification = unlock.note;
        service->achivementUpdateNotification = progress.note;
    }
    void TearDown() override {
        Engine::get().reset();
        PrefsStore::global().close();
    }
    static Notice notice(const std::string& name, GameObject* parent) {
        GameObject* n = GameObject::Create(name, parent->transform(), "RectTransform");
        // Switched off before the component goes on, so the notice starts hidden and shown() turns
        // true once the service switches it on.
        n->SetActive(false);
        Notice r{};
        r.note = n->AddComponent<AchivementUnlockNotification>();
        auto text = [&](const char* child) {
            return GameObject::Create(child, n->transform(), "RectTransform")->AddComponent<Text>();
        };
        r.description = text("Description");
        r.already = text("Already");
        r.adding = text("Adding");
        r.note->descriptionText = r.description;
        r.note->alreadyPoints = r.already;
        r.note->addingPoints = r.adding;
        return r;
    }
    static void define(const std::string& key, float target, const std::string& name = "") {
        Achievement a;
        a.Key = key;
        // The default name differs from the key ("tv" becomes "tv name"), so a check on a notice's
        // text tells which of the two was used.
        a.Name = name.empty() ? key + " name" : name;
        a.TargetProgress = target;
        AchievementManager::Register(a);
    }
    // Steps the engine until `seconds` of its own time have passed. The 1e-9 margin keeps rounding
    // in the summed steps from adding one more frame: 0.15 s at 0.01 s is 15 frames, not 16.
    static void frames(double seconds, double dt = 0.01) {
        const double end = Engine::get().time() + seconds;
        while (Engine::get().time() < end - 1e-9) Engine::get().runFrame(dt);
    }
};

struct UnlockCase {
    const char* what;
    bool registered;
    float target;
    std::vector<float> reports;
    float stored;
    bool unlocked;
    int queued;  // progress notices handed a queue number
};

TEST_F(AchievementService, UnlocksOnceAtTheTargetAndQueuesBelowIt) {
    const UnlockCase cases[] = {
        {"a first report that reaches the target unlocks at once", true, 50, {50}, 50, true, 0},
        {"progress equal to the target unlocks", true, 30, {10, 10, 10}, 30, true, 2},
        {"a report after the unlock only adds progress", true, 20, {25, 5, 5}, 35, true, 0},
        {"below the target every report is queued", true, 100, {10, 20}, 30, false, 2},
        {"an unregistered key only stores its progress", false, 10, {500, 1}, 501, false, 0},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework calls SetUp once per test, not per row. Without this call the "Swing"
        // progress and the unlock flag of one row would carry into the next.
        SetUp();
        if (c.registered) define("Swing", c.target);
        for (float p : c.reports) service->Add("Swing", p);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Swing"), c.stored);
        EXPECT_EQ(PlayerPrefs::GetInt("Swingunlock"), c.unlocked ? 1 : 0);
        // No frame has run since the reports, so the unlock notice has to appear inside Add
        // itself.
        EXPECT_EQ(unlock.shown(), c.unlocked);
        if (c.unlocked) {
            EXPECT_EQ(unlock.description->text, "Swing is Unlocked");
        }
        EXPECT_EQ(MVQ_GlobalConstant::notificationCount, c.unlocked ? 1 : 0);
        // With target 30 and reports of 10, the totals 10 and 20 are queued and 30 unlocks
        // instead, which gives 2.
        EXPECT_EQ(service->count, c.queued);
        EXPECT_EQ(static_cast<int>(service->dictionaryToQue.size()), c.queued);
        // `data` holds the total before the latest report: 25, 5 and 5 store 35 and leave 30 here.
        EXPECT_FLOAT_EQ(service->data, c.stored - c.reports.back());
    }
}

TEST_F(AchievementService, KeysDifferingOnlyInCaseAreDifferentAchievements) {
    define("shower", 100);
    define("Shower", 50);
    service->Add("shower", 25);
    service->Add("Shower", 50);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("shower"), 25);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Shower"), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("showerunlock"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Showerunlock"), 1);
}

// Three quick reports give three notices 0.1 s apart, 2 s each, in report order.
TEST_F(AchievementService, QueuedProgressNoticesShowOneAtATime) {
    define("tv", 100);
    for (int i = 0; i < 3; ++i) service->Add("tv", 10);
    struct Shown {
        double from, to;
        std::string description, already, adding;
    };
    std::vector<Shown> seen;
    bool was = false;
    while (Engine::get().time() < 7.0) {
        Engine::get().runFrame(0.01);
        const bool now = progress.shown();
        // Records a notice on the frame where it turns from hidden to shown. The queue must
        // therefore hide the notice between two entries; a direct change of text would give fewer
        // than three records.
        if (now && !was)
            seen.push_back({Engine::get().time(), 0, progress.description->text, progress.already->text,
                            progress.adding->text});
        if (!now && was) seen.back().to = Engine::get().time();
        was = now;
    }
    ASSERT_EQ(seen.size(), 3u);
    // A start is 2.1 s after the one before: 2 s on screen and the 0.1 s wait.
    const double starts[] = {0.1, 2.2, 4.3};
    // The total before each entry's own report. The store already holds 30 when the first notice
    // shows, so the numbers have to be fixed at report time.
    const char* before[] = {"0", "10", "20"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(seen[i].from, starts[i], 0.015);
        EXPECT_NEAR(seen[i].to - seen[i].from, 2.0, 0.015);
        EXPECT_EQ(seen[i].description, "tv");
        EXPECT_EQ(seen[i].already, before[i]);
        EXPECT_EQ(seen[i].adding, "+10");
    }
    EXPECT_TRUE(service->dictionaryToQue.empty());
    EXPECT_FALSE(service->playing);
}

// The end of the unlock notice clears `playing` even while a progress notice shows, so the
// next queued entry takes over the notice already showing 0.1 s later, inside its running 2 s.
TEST_F(AchievementService, UnlockNoticeEndingHandsTheShowingProgressNoticeOn) {
    define("lamp", 100);
    define("treasure", 10);
    for (int i = 0; i < 3; ++i) service->Add("lamp", 10);  // shown from 0.1 s and from 2.2 s
    frames(1.0);
    service->Add("treasure", 10);  // its notice ends at 3 s
    frames(1.5);
    // At 2.5 s the second "lamp" notice is up; it began at 2.2 s and is due to end at 4.2 s.
    ASSERT_TRUE(progress.shown());
    EXPECT_EQ(progress.already->text, "10");
    frames(0.7);  // 3.2 s
    EXPECT_FALSE(unlock.shown());
    EXPECT_TRUE(progress.shown());
    EXPECT_EQ(progress.already->text, "20") << "replaced within the second notice's 2 s";
    frames(1.1);  // 4.3 s: the second notice's own end hides it, nothing is left
    // The third entry came up at about 3.1 s. With 2 s of its own it would stay until 5.1 s, so
    // being hidden here shows that the earlier timer ended it.
    EXPECT_FALSE(progress.shown());
    EXPECT_TRUE(service->dictionaryToQue.empty());
    EXPECT_FALSE(service->playing);
}

TEST_F(AchievementService, NumbersOnTheNoticesUseUpToSevenSignificantDigits) {
    const std::pair<float, const char*> cases[] = {
        {25.0f, "25"}, {12.5f, "12.5"}, {0.0f, "0"}, {1.0f / 3.0f, "0.3333333"}, {1234567.0f, "1234567"},
        {-5.0f, "-5"}, {12345678.0f, "1.234568E+07"},
    };
    // 1234567 has seven digits and stays plain; 12345678 has eight, so it is rounded to seven and
    // takes the exponent form.
    for (auto [v, text] : cases) EXPECT_EQ(AchievementUpdater::formatNumber(v), text) << v;
}

// Progress reached while the key was not registered is counted once at registration, and
// not again when the next report unlocks it.
TEST_F(AchievementService, BadgeCountsAnAchievementOnlyOnce) {
    // Stores 60 without an unlock, because there is no definition yet to give it a target.
    service->Add("Piggy Bank", 60);
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 0) << "nothing registered yet";
    GameObject* panelObject = GameObject::Create("Panel");
    // Kept inactive until its list is filled, because switching the object on is what registers
    // the achievements.
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<AchievementManager>();
    Achievement a;
    a.Key = "Piggy Bank";
    a.Name = "Saver";
    a.TargetProgress = 50;
    panel->Achievements = {a};
    panelObject->SetActive(true);
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);
    EXPECT_TRUE(panel->getAllTargetProcess);

    // Add finds the flag unset at a total of 61 and unlocks. The badge has to stay at 1, as
    // registration already counted this key.
    service->Add("Piggy Bank", 1);
    EXPECT_TRUE(unlock.shown()) << "the unlock flag was still clear";
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);

    // Enabling the panel again does not register or count again.
    panelObject->SetActive(false);
    panelObject->SetActive(true);
    EXPECT_EQ(AchievementManager::achivementKeys->size(), 1u);
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);

    // The claim is stored under " is " plus the name, with the leading space, while the unlock
    // flag goes by the key. A claimed achievement drops out of the recount.
    MVQ_GameData::SetAchievemenClaim(" is Saver", true);
    EXPECT_EQ(MVQ_GlobalConstant::RecountNotifications(), 0);
}

TEST_F(AchievementService, AccessorReadsMissingValuesAsZeroAndWritesOneOrZero) {
    EXPECT_FLOAT_EQ(MVQ_GameData::GetAchievementProgressData("nothing"), 0.0f);
    EXPECT_FALSE(MVQ_GameData::GetAchievemenClaim(" is nothing"));
    EXPECT_FALSE(MVQ_GameData::GetAchievemenIsUnlock("nothing"));
    MVQ_GameData::SetAchievemenIsUnlock("Car", true);
    MVQ_GameData::SetAchievemenClaim(" is Car", true);
    EXPECT_EQ(PlayerPrefs::GetInt("Carunlock"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(" is Car"), 1);
    MVQ_GameData::SetAchievemenClaim(" is Car", false);
    EXPECT_EQ(PlayerPrefs::GetInt(" is Car"), 0);
}

TEST_F(AchievementService, FirstServiceAndAccessorStayPublishedAndLaterCopiesStayAlive) {
    MVQ_GameData* firstData = MVQ_GameData::Instance.get();
    GameObject* copy = GameObject::Create("AchievementService (2)");
    auto* second = copy->AddComponent<AchievementUpdater>();
    auto* secondData = GameObject::Create("GameData (2)")->AddComponent<MVQ_GameData>();
    // Gives a pending destroy of a copy time to take effect, so the handles below would read as
    // empty if a copy had removed itself.
    Engine::get().runFrames(2, 0.02);
    EXPECT_EQ(AchievementUpdater::Instance.get(), service);
    EXPECT_EQ(MVQ_GameData::Instance.get(), firstData);
    EXPECT_TRUE(Handle<AchievementUpdater>(second));
    EXPECT_TRUE(Handle<MVQ_GameData>(secondData));
}

TEST_F(AchievementService, BadReportsAndMissingNoticesWarnAndLoseNothing) {
    define("Fire", 100);
    // A NaN in the store would turn later sums into NaN too, so such a report is dropped before
    // anything is written, with one warning for it.
    service->Add("Fire", std::numeric_limits<float>::quiet_NaN());
    service->Add("Fire", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(PlayerPrefs::HasKey("Fire"));
    EXPECT_EQ(Log::count(LogLevel::Warning), 2);

    // Without a progress notice the queue drains instead of stalling for the run.
    Log::clear();
    service->achivementUpdateNotification = nullptr;
    for (int i = 0; i < 3; ++i) service->Add("Fire", 10);
    // Three shown notices would need over 6 s, so an empty queue after 1 s means the entries were
    // not given display time.
    frames(1.0);
    EXPECT_TRUE(service->dictionaryToQue.empty());
    EXPECT_FALSE(service->playing);
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Fire"), 30);

    // Without an unlock notice the unlock is still stored and counted.
    service->achivementUnlockNotification = nullptr;
    service->Add("Fire", 70);
    EXPECT_EQ(PlayerPrefs::GetInt("Fireunlock"), 1);
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

// A notice outliving its service still hides itself.
TEST_F(AchievementService, NoticeHidesWithoutAService) {
    define("clock", 100);
    service->Add("clock", 10);
    frames(0.15);
    ASSERT_TRUE(progress.shown());
    // The notice is a child of the service's object and would be destroyed with it, so it is moved
    // to the top level first.
    progress.note->transform()->SetParent(nullptr);
    Destroy(service->gameObject());
    frames(2.2);
    EXPECT_FALSE(progress.shown());
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

}  // namespace
