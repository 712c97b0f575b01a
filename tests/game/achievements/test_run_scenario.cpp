// The start scene of the fixture, played through: an achievement reported 50 times, the
// stored progress after a restart of the engine on the same data folder, and the objects
// kept across scene loads with their per-scene rules.
#include <gtest/gtest.h>

#include "support/FixtureRun.h"

#include <unistd.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shell/AchievementManager.h"
#include "shell/AchievementUpdater.h"
#include "shell/Dont_Destroy.h"
#include "shell/Dont_Destroy1.h"
#include "shell/Dont_Destroy2.h"
#include "shell/GeneralScript.h"
#include "shell/MVQ_GameData.h"
#include "shell/MVQ_GlobalConstant.h"
#include "shell/dontdestroy.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

// Splits the set-up into beginRun and start so that restart can bring the platform up again within
// the same run and find the stored progress.
class StartScene : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_achievements");
        start();
    }
    // An ASSERT that fails here leaves only this helper; the calling test would go on without a
    // loaded scene.
    void start() {
        startPlatform("achievements");
        ASSERT_TRUE(Engine::get().scenes().loadNow("start").ok);
        frame();
    }
    void restart() {
        // Takes down the old state before start() loads the scene again. The checks in between
        // prove that the badge and the definitions are gone, so later values must come from the
        // store and the scene.
        Engine::get().reset();
        PrefsStore::global().close();
        EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 0);
        EXPECT_TRUE(AchievementManager::achivementKeys->empty());
        start();
    }
    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static void load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        frame(2);
    }
    // Relies on Find passing over inactive objects, so a hidden notice reads as null.
    static bool unlockShown() { return GameObject::Find("UnlockNotice") != nullptr; }
    template <class T> static int countOf() { return static_cast<int>(FindObjectsOfType<T>().size()); }
};

TEST_F(StartScene, FiftyReportsUnlockOnceAndTheProgressSurvivesARestart) {
    ASSERT_TRUE(AchievementUpdater::Instance);
    int unlockNotices = 0;
    bool was = false;
    // Sixty reports of 5 make 300. The ten after the 50th find the unlock flag set and only add
    // progress.
    for (int i = 1; i <= 60; ++i) {
        AchievementUpdater::Instance->Add("Swing", 5);  // a report on each physics step
        frame();
        const bool now = unlockShown();
        if (now && !was) {
            ++unlockNotices;
            EXPECT_EQ(i, 50) << "the target of 250 is reached by the 50th report";
            EXPECT_EQ(find("UnlockText")->GetComponent<Text>()->text, "Swing is Unlocked");
        }
        was = now;
    }
    EXPECT_EQ(unlockNotices, 1);
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Swing"), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("Swingunlock"), 1);
    EXPECT_EQ(AchievementUpdater::Instance->count, 49) << "one progress notice queued per report below the target";
    EXPECT_EQ(PrefsStore::global().pendingCount(), 0u) << "committed at the end of each frame";

    // No frame runs between these reports and the restart, so they do not get the end-of-frame
    // commit and must be written while the engine or the store closes.
    AchievementUpdater::Instance->Add("shower", 25);
    AchievementUpdater::Instance->Add("Shower", 50);

    restart();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Swing"), 300);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("shower"), 25);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Shower"), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("Swingunlock"), 1);
    // Registered again by the panel: the reached, unclaimed ones count.
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 2);

    // The stored unlock flag is what blocks a second notice, since the total of 305 is still above
    // the target of 250.
    AchievementUpdater::Instance->Add("Swing", 5);
    frame();
    EXPECT_FALSE(unlockShown()) << "no second unlock after the restart";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Swing"), 305);
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 2);
}

TEST_F(StartScene, KeptObjectsFollowEachSceneAndUnguardedCopiesPileUp) {
    auto childScales = [] {
        std::vector<Vec3> s;
        Transform* t = find("OverlayCanvas")->transform();
        for (int i = 0; i < t->childCount(); ++i) s.push_back(t->GetChild(i)->localScale());
        return s;
    };
    // Expected state after one load: the overlay's first two children share `scale01` and the
    // third has `scale2`.
    struct Step {
        const char* scene;
        const char* camera;
        Vec3 scale01, scale2;
    };
    // The menu comes again after the room, so the room's scales have to be undone and not just set
    // once.
    const Step steps[] = {
        {"menu", "Menu Camera", {0, 0, 0}, {0, 0, 0}},
        {"room", "Room Camera", {0.6f, 0.6f, 0}, {0.8f, 0.8f, 0}},
        {"menu", "Menu Camera", {0, 0, 0}, {0, 0, 0}},
    };
    for (Vec3 s : childScales()) EXPECT_EQ(s, (Vec3{0, 0, 0})) << "hidden in the start scene";
    AchievementUpdater* service = AchievementUpdater::Instance.get();
    for (const Step& st : steps) {
        SCOPED_TRACE(st.scene);
        load(st.scene);
        auto s = childScales();
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0], st.scale01);
        EXPECT_EQ(s[1], st.scale01);
        EXPECT_EQ(s[2], st.scale2);
        GameObject* cam = find(st.camera);
        // The old camera goes with its scene, so the kept canvases must pick up the new one after
        // the load.
        EXPECT_EQ(find("OverlayCanvas")->GetComponent<Canvas>()->worldCamera.get(), cam->GetComponent<Camera>());
        EXPECT_EQ(find("OverlayCanvas1")->GetComponent<Canvas>()->worldCamera.get(), cam->GetComponent<Camera>());
        EXPECT_FALSE(GameObject::Find("SceneCanvas")) << "not kept";
        EXPECT_TRUE(GameObject::Find("Keeper"));
        EXPECT_EQ(AchievementUpdater::Instance.get(), service);
        EXPECT_TRUE(MVQ_GameData::Instance);
    }
    // Goes with the start scene, so none is left in the menu, and the reload below brings back
    // one.
    EXPECT_EQ(countOf<Dont_Destroy2>(), 0);

    // The start scene a second time: every kept object without a guard is kept twice.
    load("start");
    EXPECT_EQ(countOf<Dont_Destroy>(), 2);
    EXPECT_EQ(countOf<Dont_Destroy1>(), 2);
    EXPECT_EQ(countOf<dontdestroy>(), 2);
    EXPECT_EQ(countOf<AchievementUpdater>(), 2);
    EXPECT_EQ(countOf<MVQ_GameData>(), 2);
    EXPECT_EQ(countOf<Dont_Destroy2>(), 1);
    EXPECT_EQ(AchievementUpdater::Instance.get(), service) << "the first service stays the one called";
    load("menu");
    // The second copies are kept as well, so leaving the start scene does not bring the count back
    // to 1.
    EXPECT_EQ(countOf<Dont_Destroy>(), 2);
    EXPECT_EQ(countOf<AchievementUpdater>(), 2);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

// The second panel of the reloaded start scene registers the definitions again, and the
// badge still counts each reached, unclaimed achievement once.
TEST_F(StartScene, ASecondPanelDoesNotCountTheBadgeTwice) {
    AchievementUpdater::Instance->Add("Shower", 50);
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);
    load("room");
    load("start");
    // Registering a known key again does not add to the list, which would otherwise hold 12.
    EXPECT_EQ(AchievementManager::achivementKeys->size(), 6u);
    EXPECT_EQ(MVQ_GlobalConstant::notificationCount, 1);
}

TEST_F(StartScene, ParticlesAreRememberedUntilTheyAreGone) {
    auto* overlay = find("OverlayCanvas")->GetComponent<Dont_Destroy>();
    GameObject* particles = find("particles");
    EXPECT_EQ(overlay->particles.get(), particles);
    // With a new name a search would fail, so play() has to work through the reference already
    // held.
    particles->name = "sparkles";  // no object of that name in the next frames
    frame();
    overlay->play();
    // Ten frames are 0.2 s, short of the 0.3 s delay; six more make 0.32 s.
    frame(10);
    EXPECT_FALSE(particles->GetComponent<ParticleSystem>()->isPlaying()) << "after 0.3 s only";
    frame(6);
    EXPECT_TRUE(particles->GetComponent<ParticleSystem>()->isPlaying());

    load("room");  // the start scene's particles are gone with it
    EXPECT_FALSE(overlay->particles);
    Log::clear();
    overlay->play();
    // 0.4 s is past the delay, so the late start has run, met the missing object and warned.
    frame(20);
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(StartScene, GeneralServiceFirstPublishedWinsWhileItLives) {
    GeneralScript* first = GeneralScript::Instance().get();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isExceptionHandlingSetup);
    auto* second = GameObject::Create("General (2)")->AddComponent<GeneralScript>();
    frame();
    EXPECT_EQ(GeneralScript::Instance().get(), first);
    EXPECT_TRUE(Handle<GeneralScript>(second)) << "left alive";
    first->SendExceptionEmail("boom", "function not set");

    // Not kept: gone with its scene, so the room's copy publishes itself.
    load("room");
    // The published reference reads as empty once its object is gone, which lets the room's copy
    // take the place.
    ASSERT_TRUE(GeneralScript::Instance());
    EXPECT_EQ(GeneralScript::Instance()->gameObject()->name, "General2");
}

}  // namespace
