// The achievements panel and its button, played through the panel scene of the fixture with
// real taps: rows filled from the stored progress, the badge, claiming, the slide in and the
// parking; then bad panel data built in code.
#include <gtest/gtest.h>

#include "support/FixtureRun.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/AchievementItem.h"
#include "shell/AchievementManager.h"
#include "shell/AchievementUpdater.h"
#include "shell/AchivementButton.h"
#include "shell/MVQ_GlobalConstant.h"

using namespace pw;

namespace {

// Screen points of the panel scene (1000x1000 screen, overlay canvas in pixels, centre origin).
constexpr Vec2 kButton{100, 900};
constexpr Vec2 kClose{929, 920};
// Rows are 120 pixels apart, the same step as their local positions: row 2 is at y 560 and row 3
// at y 440. The points hold only once the panel has finished sliding in.
Vec2 claimOf(int row) { return {929, 800 - 120.0f * row}; }

// Runs the panel scene with simulated mouse input. Tests store their preferences first, then call
// load, which fills ab and panel, and then open, whose build reads the stored progress. The row
// and button helpers need load to have succeeded.
class PanelScene : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_achievement_panel");
        startPlatform("achievements");
        // The tap points above are pixels of a screen of this size.
        InputSystem::get().setScreenSize(1000, 1000);
    }
    void load() {
        ASSERT_TRUE(Engine::get().scenes().loadNow("panel").ok);
        frame();
        ab = find("AB");
        ASSERT_TRUE(ab);
        // The panel starts hidden, out of reach of a search by name.
        panel = ab->GetComponent<AchivementButton>()->content->GetComponent<AchievementManager>();
    }
    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    // Adding a half rounds to the nearest frame: 2.3 s is 115 frames, and a quotient a hair below
    // that would otherwise be cut to 114.
    static void seconds(double s) { frame(static_cast<int>(s / 0.02 + 0.5)); }
    // Press and release get a frame each, so the game sees the button down before it sees it up.
    // The click has been handled when this returns.
    static void tap(Vec2 p) {
        InputSystem::get().pushMouseMove(p);
        InputSystem::get().pushMouseButton(0, true);
        frame();
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    // Opens the panel and waits for the slide to end.
    void open() {
        tap(kButton);
        // Longer than the 0.2 s pause plus the 2 s slide, which the slide test below measures.
        seconds(2.3);
    }
    void close() { tap(kClose); }
    AchievementItem* row(int i) const { return panel->achievementsRows.at(i)->GetComponent<AchievementItem>(); }
    AchivementButton* button() const { return ab->GetComponent<AchivementButton>(); }
    bool badgeShown() const { return button()->notificationCircle->activeSelf(); }
    std::string badgeText() const { return button()->notificationCircleText->text; }
    // A running total over the recorded audio events: nothing clears them between taps, so a test
    // expects 1 after its first claim and 2 after its second.
    static int clicks() {
        int n = 0;
        for (const AudioEvent& e : AudioSystem::get().events()) n += e.object == "click_s" && e.kind == "play";
        return n;
    }

    AchievementManager* panel = nullptr;
    GameObject* ab = nullptr;
};

// What one row must show for a given stored progress. Of the three flags at the end exactly one is
// true in each case: the reward image before the target is reached, the claim button once it is,
// the claimed mark after claiming.
struct RowCase {
    const char* what;
    int row;
    const char* name;
    const char* icon;
    const char* progress;
    const char* target;
    const char* reward;
    float fill;
    bool claimButton, rewardImage, claimed;
};

TEST_F(PanelScene, RowsShowTheStoredProgress) {
    PlayerPrefs::SetFloat("tv", 12.5f);
    PlayerPrefs::SetFloat("Shower", 50);
    PlayerPrefs::SetFloat("lamp", 80);
    PlayerPrefs::SetFloat("Car", 60);
    // Progress is stored under the achievement's key ("Car"), but the claimed flag under " is "
    // plus its display name ("Driver"), with the leading space.
    PlayerPrefs::SetInt(" is Driver", 1);
    load();
    EXPECT_FALSE(badgeShown()) << "nothing registered before the panel's first build";
    open();

    // The texts show progress capped at the target: 80 stored for the lamp reads "50" of 50 and
    // fills the bar to 1. Below the target the value is shown as stored, so 12.5 of 30 fills about
    // 0.417.
    const RowCase cases[] = {
        {"nothing stored", 0, "Swinger", "ach_swing_off", "0", "250", "10", 0.0f, false, true, false},
        {"below the target", 1, "Watcher", "ach_tv_off", "12.5", "30", "5", 12.5f / 30.0f, false, true, false},
        {"equal to the target", 2, "Very clean", "ach_shower_on", "50", "50", "20", 1.0f, true, false, false},
        {"above the target shows the target", 3, "Genie", "ach_lamp_on", "50", "50", "15", 1.0f, true, false, false},
        {"reached and claimed", 4, "Driver", "ach_car_on", "50", "50", "25", 1.0f, false, false, true},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        AchievementItem* r = row(c.row);
        ASSERT_TRUE(r->gameObject()->activeInHierarchy());
        EXPECT_EQ(r->name->text, c.name);
        ASSERT_TRUE(r->image->sprite);
        EXPECT_EQ(r->image->sprite->name, c.icon);
        EXPECT_EQ(r->curentProgress->text, c.progress);
        EXPECT_EQ(r->target->text, c.target);
        EXPECT_EQ(r->rewardText->text, c.reward);
        EXPECT_FLOAT_EQ(r->progressSlider->fillAmount(), c.fill);
        EXPECT_EQ(r->claimBtn->activeSelf(), c.claimButton);
        EXPECT_EQ(r->rewardImage->activeSelf(), c.rewardImage);
        EXPECT_EQ(r->claimedImage->activeSelf(), c.claimed);
        // A claimed row loses its whole bar, both the fill and the background behind it.
        EXPECT_EQ(r->fill->activeSelf(), !c.claimed);
        EXPECT_EQ(r->background->activeSelf(), !c.claimed);
        const Transform* icon = r->achevmenticon->transform();
        // Claiming moves the icon to a new place in the row and enlarges it. A row already claimed
        // when it is built must end up in the same state as one claimed by a tap.
        if (c.claimed) {
            EXPECT_EQ(icon->localPosition().x, 341.0f);
            EXPECT_EQ(icon->localPosition().y, -30.0f);
            EXPECT_FLOAT_EQ(icon->localScale().x, 1.4f);
            EXPECT_FLOAT_EQ(icon->localScale().y, 1.4f);
        } else {
            EXPECT_EQ(icon->localPosition().x, -230.0f) << "the icon stays in place";
            EXPECT_FLOAT_EQ(icon->localScale().x, 1.0f);
        }
        // Shown rows move under the container and keep their own place.
        EXPECT_EQ(r->transform()->parent()->gameObject()->name, "List");
        // Row 0 sits at 300 and row 4 at -180. Moving a row under the container must not change
        // these values.
        EXPECT_FLOAT_EQ(r->transform()->localPosition().y, 300.0f - 120.0f * c.row);
    }
    EXPECT_EQ(row(2)->Description->text, "Shower in the big bathroom");
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 2) << "reached and not claimed";
    EXPECT_TRUE(badgeShown());
    EXPECT_EQ(badgeText(), "2");
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

// Follows the badge from 2 to 0 over two claims, with a close and reopen between them. The count
// is taken once, at the first build; a recount on reopening would go unnoticed if only the rows
// were checked, so the count and the number of registered keys are checked too.
TEST_F(PanelScene, BadgeCountsAtTheFirstBuildOnlyAndEachClaimTakesOneOff) {
    PlayerPrefs::SetFloat("Shower", 50);
    PlayerPrefs::SetFloat("lamp", 80);
    load();
    open();
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 2);

    // One tap has to do everything at once: store the claimed flag, lower the count, swap the
    // button for the claimed mark, hide the bar and play the click.
    tap(claimOf(2));
    AchievementItem* shower = row(2);
    EXPECT_TRUE(shower->chk);
    EXPECT_EQ(PlayerPrefs::GetInt(" is Very clean"), 1);
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);
    EXPECT_FALSE(shower->claimBtn->activeSelf());
    EXPECT_TRUE(shower->claimedImage->activeSelf());
    EXPECT_FALSE(shower->fill->activeSelf());
    EXPECT_FALSE(shower->background->activeSelf());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(badgeText(), "1");
    // The icon is given time to reach its claimed place, so its position is checked after a wait
    // and not straight after the tap.
    seconds(0.5);
    EXPECT_EQ(shower->achevmenticon->transform()->localPosition().x, 341.0f);

    // The row keeps its claimed button hidden while it stays shown.
    shower->claimBtn->SetActive(true);
    // Six frames are enough for the row to hide the button again after the test forced it on.
    seconds(0.12);
    EXPECT_FALSE(shower->claimBtn->activeSelf());

    // Closing disables the panel; opening again builds it again, without counting or
    // registering again, and the claimed row shows as claimed.
    close();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    open();
    // Still 1: the lamp reward is waiting and was counted at the first build. The six keys are
    // likewise those registered then, not twelve.
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);
    EXPECT_EQ(AchievementManager::achivementKeys->size(), 6u);
    EXPECT_TRUE(shower->claimedImage->activeSelf());
    EXPECT_FALSE(shower->claimBtn->activeSelf());
    EXPECT_FALSE(shower->rewardImage->activeSelf());
    EXPECT_TRUE(row(3)->claimBtn->activeSelf());
    // Hiding the row ended its guard for good.
    shower->claimBtn->SetActive(true);
    // Well over the 0.12 s in which the button was hidden earlier, so a guard still running would
    // have shown itself by now.
    seconds(0.3);
    EXPECT_TRUE(shower->claimBtn->activeSelf());

    // The last waiting reward: the count reaches 0, and the badge is hidden instead of showing a
    // zero.
    tap(claimOf(3));
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(" is Genie"), 1);
    EXPECT_FALSE(badgeShown());
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

// Samples the panel's height frame by frame after a click, from its parked height of 3600 down to
// 0, then checks that parking is immediate and that it stops a slide under way.
TEST_F(PanelScene, OpeningSlidesInAfterAPauseAndParkingIsInstant) {
    load();
    Transform* content = panel->transform();
    InputSystem::get().pushMouseMove(kButton);
    InputSystem::get().pushMouseButton(0, true);
    frame();
    InputSystem::get().pushMouseButton(0, false);
    frame();  // the click
    const double clicked = Engine::get().time();
    // The opening button shrinks to nothing in the same frame as the click, while the panel is
    // already active but still parked.
    EXPECT_EQ(ab->transform()->localScale(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(panel->gameObject()->activeSelf());

    // Negative means not seen yet, so each time is recorded once, at the first frame that meets
    // its condition.
    double leaves = -1, arrives = -1;
    float halfway = 0;
    while (Engine::get().time() < clicked + 3.0) {
        frame();
        const double t = Engine::get().time() - clicked;
        const Vec3 p = content->localPosition();
        EXPECT_EQ(p.x, 279.0f);
        if (leaves < 0 && p.y < 3600.0f) leaves = t;
        if (arrives < 0 && p.y == 0.0f) arrives = t;
        // 1.2 s is the 0.2 s pause plus half of the 2 s slide. The window is narrower than half a
        // frame, so at most one frame matches; if none did, halfway would stay 0 and fail the
        // check below.
        if (std::abs(t - 1.2) < 0.005) halfway = p.y;
    }
    // The tolerance is a little over one 0.02 s frame, since a change is only seen at the end of a
    // frame.
    EXPECT_NEAR(leaves, 0.2, 0.025);
    EXPECT_NEAR(arrives, 2.2, 0.025);
    // The slide covers 3600 units in 2 s, or 36 per frame, so 40 allows for about one frame of
    // offset. An eased start or end alone could still pass through the middle on time; the start
    // and arrival checks bound the rest.
    EXPECT_NEAR(halfway, 1800.0f, 40.0f) << "linear";

    close();
    EXPECT_EQ(content->localPosition().x, 279.0f);
    EXPECT_EQ(content->localPosition().y, 3600.0f);
    EXPECT_EQ(ab->transform()->localScale(), (Vec3{0.8f, 0.8f, 0.8f}));

    // Parking halfway through the slide keeps the panel parked, also when the panel stays
    // enabled (a close button that only parks).
    tap(kButton);
    // About 0.8 s into the slide, near y 2160. The assertion after it makes sure there really is a
    // movement to interrupt.
    seconds(1.0);
    ASSERT_LT(content->localPosition().y, 3600.0f);
    // Called directly instead of tapping close, so the panel is parked without being disabled.
    button()->btnscale();
    // Runs to 2.5 s after the click, past the 2.2 s at which the slide would have ended. A slide
    // that survived parking would have pulled the panel away from 3600 by then.
    seconds(1.5);
    EXPECT_EQ(content->localPosition().y, 3600.0f);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

// Progress can be reported before the panel has ever been built. It is then stored without an
// unlock notice, and the first build must pick it up from the preferences and offer the claim.
TEST_F(PanelScene, ProgressStoredBeforeRegistrationShowsTheClaimAtTheNextBuild) {
    load();
    AchievementUpdater* service = AchievementUpdater::Instance.get();
    ASSERT_TRUE(service);
    service->Add("Piggy Bank", 60);
    frame();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Piggy Bank"), 60);
    EXPECT_FALSE(GameObject::Find("UnlockNotice")) << "not registered yet: only stored";
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 0);

    open();
    AchievementItem* bank = row(5);
    EXPECT_TRUE(bank->claimBtn->activeSelf());
    EXPECT_EQ(bank->image->sprite->name, "ach_bank_on");
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);
    EXPECT_EQ(badgeText(), "1");

    // Its unlock flag was never set, so the next report unlocks it; the badge still counts it once.
    service->Add("Piggy Bank", 1);
    frame();
    EXPECT_TRUE(GameObject::Find("UnlockNotice"));
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);

    button()->LevelUp();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BronzeFree"), 7);
}

// ----- bad panel data, built in code -----

class PanelData : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        PrefsStore::global().close();
        // Cleared last, so that messages logged while resetting do not enter the error counts the
        // tests check.
        Log::clear();
    }
    void TearDown() override {
        Engine::get().reset();
        PrefsStore::global().close();
    }
    // The name differs from the key ("Swing" gives "Swing name"), so a test can tell which of the
    // two a row displays.
    static Achievement definition(const std::string& key, float target) {
        Achievement a;
        a.Key = key;
        a.Name = key + " name";
        a.TargetProgress = target;
        return a;
    }
    // A row with its name text and bar only.
    static AchievementItem* rowObject(const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent, "RectTransform");
        auto* r = go->AddComponent<AchievementItem>();
        r->name = GameObject::Create("Name", go->transform(), "RectTransform")->AddComponent<Text>();
        Image* bar = GameObject::Create("Fill", go->transform(), "RectTransform")->AddComponent<Image>();
        bar->type = Image::Type::Filled;
        r->progressSlider = bar;
        return r;
    }
};

TEST_F(PanelData, FewerRowsThanDefinitionsShowTheRowsThereAre) {
    GameObject* go = GameObject::Create("Panel");
    // The panel is kept inactive while its lists are filled, because enabling it starts the first
    // build.
    go->SetActive(false);
    auto* panel = go->AddComponent<AchievementManager>();
    panel->Achievements = {definition("Swing", 10), definition("tv", 10), definition("lamp", 10)};
    AchievementItem* only = rowObject("Row0", go->transform());
    only->gameObject()->SetActive(false);
    panel->achievementsRows = {only->gameObject()};
    // The lamp has reached its target but has no row. The count of 1 expected below therefore
    // comes from the definitions, not from the rows shown.
    PlayerPrefs::SetFloat("lamp", 10);

    go->SetActive(true);
    Engine::get().runFrames(2, 0.02);
    EXPECT_EQ(Log::count(LogLevel::Error), 1);
    EXPECT_TRUE(only->gameObject()->activeSelf());
    EXPECT_EQ(only->name->text, "Swing name");
    EXPECT_TRUE(panel->getAllTargetProcess);
    EXPECT_EQ(AchievementManager::achivementKeys->size(), 3u) << "every definition is still registered";
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);
    EXPECT_TRUE(Log::contains("not wired: image, Description")) << "the row's missing parts are named";

    // Disabling and enabling builds again; the three keys must not be registered a second time.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(AchievementManager::achivementKeys->size(), 3u);
    EXPECT_TRUE(only->gameObject()->activeSelf());
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

// A row that has started before the panel's first build still gets its bar from the target;
// a rebuild hides the rows of the previous build before filling the new ones.
TEST_F(PanelData, RowsStartedEarlyGetTheirBarAndRebuildsHideOldRows) {
    GameObject* list = GameObject::Create("List", nullptr, "RectTransform");
    AchievementItem* r0 = rowObject("Row0", list->transform());
    AchievementItem* r1 = rowObject("Row1", list->transform());
    // The panel does not exist yet, so the rows run their first frame without data from it and
    // must do so without a fault.
    Engine::get().runFrames(1, 0.02);  // both rows have started, with no target yet
    EXPECT_EQ(Engine::get().faultCount(), 0);

    PlayerPrefs::SetFloat("Swing", 5);
    GameObject* go = GameObject::Create("Panel");
    go->SetActive(false);
    auto* panel = go->AddComponent<AchievementManager>();
    panel->Achievements = {definition("Swing", 20), definition("tv", 10)};
    panel->achievementsRows = {r0->gameObject(), r1->gameObject()};
    go->SetActive(true);
    // Checked with no frame in between, so the build has to happen inside SetActive. 5 stored of
    // 20 gives 0.25, and nothing stored for "tv" gives 0.
    EXPECT_FLOAT_EQ(r0->progressSlider->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(r1->progressSlider->fillAmount(), 0.0f);

    // With one definition left, a rebuild must hide Row1, which the first build had shown. The
    // list of generated rows must hold 1 entry, not 3, so it has to start afresh each time.
    panel->Achievements.pop_back();
    panel->InitaiteAchivement();
    EXPECT_TRUE(r0->gameObject()->activeSelf());
    EXPECT_FALSE(r1->gameObject()->activeSelf());
    EXPECT_EQ(panel->AchivementObjGenrated.size(), 1u);
    // Points at the row filled last, which is now the only one. A spare row is no error, unlike a
    // missing one.
    EXPECT_EQ(panel->itemInfo.get(), r0);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

}  // namespace
