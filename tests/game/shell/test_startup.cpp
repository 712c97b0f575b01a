// The start-up screens on their fixture scenes: the loading screen's timeline whatever the
// banner setting, the timed loading screen, the progress label and the scene fader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/AssignAdIds_WQ.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/LoadingHandeler_WQ.h"
#include "shell/Loading_scene_script.h"
#include "shell/SaveState.h"
#include "shell/SceneFader.h"
#include "shell/mainmenuload.h"
#include "support/FixtureRun.h"
#include "platform/core/Registry.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

// Plays the start-up screens in simulated time, in frames of 0.02 s, and checks what is visible
// and which scene is active at chosen moments. StartUp loads fixture scenes, either as they are or
// with changed handler fields, and then moves the clock on. Fader builds its one object in code.
// Times given to `until` are absolute engine times, so the checks within a test must run in rising
// order.
class StartUp : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_shell_startup");
        startPlatform("shell");
    }
    static void open(const std::string& scene) { ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok); }
    // The loading screen with other handler fields, as another scene file would set them.
    void openLoadingWith(const nlohmann::json& fields) {
        // Only the fields passed in are replaced; the handler's others keep the fixture's values.
        // The handler is looked for in the second object of the scene file, so reordering that
        // file's objects would break this.
        nlohmann::json doc;
        std::string err;
        ASSERT_TRUE(readJsonFile(std::string(PW_TEST_FIXTURES) + "/shell/scenes/loading.json", doc, err)) << err;
        for (auto& c : doc["objects"][1]["components"])
            if (c["type"] == "LoadingHandeler_WQ") c["fields"].update(fields);
        fs::create_directories(dir);
        const std::string path = (dir / "loading.json").string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // completely written before loadNow reads it.
        std::ofstream(path) << doc.dump();
        ASSERT_TRUE(Engine::get().scenes().loadNow(path).ok);
    }
    static void until(double t) { Engine::get().runUntil(t, 0.02); }
    static std::string scene() { return SceneManager::GetActiveScene().name; }
    static LoadingHandeler_WQ* handler() { return FindObjectOfType<LoadingHandeler_WQ>(); }
    static std::string label() { return GameObject::Find("Label")->GetComponent<Text>()->text; }
};

// Each change is pinned between two moments: the prompt comes between 4.9 and 5.3 s, the automatic
// change of scene between 20.0 and 20.3 s. The progress display is already full at 0.5 s, so it
// does not decide when the prompt appears.
TEST_F(StartUp, LoadingScreenShowsFullThenOffersTheTapThenGoesOnByItself) {
    open("loading");
    until(0.5);
    ASSERT_EQ(scene(), "loading");
    EXPECT_EQ(label(), "100%");
    EXPECT_FLOAT_EQ(GameObject::Find("Bar")->GetComponent<Image>()->fillAmount(), 1.0f);
    Button* tap = GameObject::Find("Loading")->GetComponent<Button>();
    EXPECT_FALSE(tap->enabled());

    until(4.9);
    EXPECT_FALSE(tap->enabled());
    EXPECT_FALSE(GameObject::Find("TapToContinue"));
    until(5.3);
    EXPECT_TRUE(tap->enabled());
    EXPECT_TRUE(GameObject::Find("TapToContinue"));
    EXPECT_FALSE(GameObject::Find("LoadingGroup"));

    until(20.0);
    EXPECT_EQ(scene(), "loading");
    until(20.3);
    EXPECT_EQ(scene(), "menu");
    EXPECT_TRUE(GameObject::Find("MenuMarker"));
    // The kept ad holder came along; nothing tried to unload the scene being shown.
    EXPECT_TRUE(AssignAdIds_WQ::instance);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(StartUp, ATapAfterThePromptGoesOnAtOnce) {
    open("loading");
    until(8.0);
    // Invokes the click event directly, without pointer input. At 8 s the prompt is up and the
    // automatic change is still 12 s away, so reaching the menu must come from the tap.
    GameObject::Find("Loading")->GetComponent<Button>()->onClick.Invoke();
    Engine::get().runFrames(2, 0.02);
    EXPECT_EQ(scene(), "menu");
}

// The stored banner setting comes from outside; no value may leave the screen stuck.
TEST_F(StartUp, TheScreenEndsWhateverTheBannerSetting) {
    struct Case {
        const char* what;
        int stored;  // -1: nothing stored
        bool holder;
        ShowBannerEnum expect;
    } cases[] = {
        {"stored 1", 1, true, ShowBannerEnum::showBanner},
        {"stored 0", 0, true, ShowBannerEnum::hideBanner},
        {"stored 2", 2, true, ShowBannerEnum::showBanner},
        {"no holder", -1, false, ShowBannerEnum::showBanner},
    };
    for (const Case& c : cases) {
        // Each row gets a run of its own, so a banner value stored by one row can't reach the
        // next. The value must be stored before the scene opens, and the holder is removed before
        // the first frame.
        SetUp();
        if (c.stored >= 0) PlayerPrefs::SetInt("show_banner", c.stored);
        open("loading");
        if (!c.holder) Destroy(GameObject::Find("AdIds"));
        Engine::get().runFrame(0.02);
        if (c.holder) {
            ASSERT_TRUE(AssignAdIds_WQ::instance) << c.what;
            EXPECT_EQ(AssignAdIds_WQ::instance->showBanner, c.expect) << c.what;
        }
        until(20.4);
        EXPECT_EQ(scene(), "menu") << c.what;
        TearDown();
    }
}

TEST_F(StartUp, LoadByNameIgnoresTheIndex) {
    // The index and the name are both set, and a flag of 0 selects the name. Arriving in "other"
    // shows that index 1 was not used.
    openLoadingWith({{"sceneUnloking", 0}, {"sceneIndex", 1}, {"sceneName", "other"}});
    until(8.0);
    GameObject::Find("Loading")->GetComponent<Button>()->onClick.Invoke();
    Engine::get().runFrames(2, 0.02);
    EXPECT_EQ(scene(), "other");
}

TEST_F(StartUp, AMissingTargetLeavesTheScreenUpWithoutAFault) {
    openLoadingWith({{"sceneIndex", 42}});
    // 25 s lies beyond the automatic change at about 20 s, so the load of index 42 has been tried
    // by then. The handler still being there means the screen was not torn down.
    until(25.0);
    EXPECT_TRUE(handler());
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

// Leaving a scene saves its sprite carriers under the scene being left.
TEST_F(StartUp, ASceneChangeSavesSpritesUnderTheSceneLeft) {
    open("other");
    GameObject* lamp = GameObject::Create("lamp", nullptr, "RectTransform");
    lamp->AddComponent<Image>()->sprite = SpriteLibrary::add("red_lamp", {10, 10}, -1);
    lamp->AddComponent<SaveState>();
    // Ten frames make 0.2 s, past the 0.1 s restore delay. A carrier that leaves earlier would
    // save nothing.
    Engine::get().runFrames(10, 0.02);
    SceneManager::LoadScene("menu");
    Engine::get().runFrames(2, 0.02);
    ASSERT_EQ(scene(), "menu");
    EXPECT_EQ(PlayerPrefs::GetString("other,lamp"), "red_lamp");
    // Would fail if the key were built after the active scene had already changed to the menu.
    EXPECT_FALSE(PlayerPrefs::HasKey("menu,lamp"));
}

// 0.5 / 0.9 is 0.5555556, which becomes 55.55556 as a percentage, seven digits in all. Whole
// results carry no decimals: 0.25 gives "25%".
TEST(ProgressLabel, SevenSignificantDigitsAndAPercentSign) {
    struct Case {
        float progress;
        const char* label;
    } cases[] = {{0.0f, "0%"}, {1.0f, "100%"}, {0.5f / 0.9f, "55.55556%"}, {0.25f, "25%"}, {0.9f / 0.9f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(LoadingHandeler_WQ::progressLabel(c.progress), c.label) << c.progress;
}

// The bar gains 0.3 about every 0.3 s, and each reading is taken between two steps. The fourth
// reading is 1.0 and not 1.2, and it stays there until the scene changes between 2.9 and 3.1 s.
TEST_F(StartUp, TimedLoadingScreenFillsInStepsAndLoadsTheSchoolMenuAfterThreeSeconds) {
    open("simple_loading");
    Engine::get().runFrame(0.02);
    Image* bar = GameObject::Find("Bar")->GetComponent<Image>();
    struct Step {
        double at;
        float fill;
    } steps[] = {{0.1, 0.3f}, {0.4, 0.6f}, {0.7, 0.9f}, {1.0, 1.0f}, {2.9, 1.0f}};
    for (const Step& s : steps) {
        until(s.at);
        EXPECT_NEAR(bar->fillAmount(), s.fill, 1e-5f) << s.at;
    }
    EXPECT_EQ(scene(), "simple_loading");
    until(3.1);
    EXPECT_EQ(scene(), "Main Menu_school");
}

class Fader : public ::testing::Test {
protected:
    SceneFader* fader = nullptr;
    Image* image = nullptr;
    void SetUp() override {
        Engine::get().reset();
        GameObject* go = GameObject::Create("Fader", nullptr, "RectTransform");
        image = go->AddComponent<Image>();
        fader = go->AddComponent<SceneFader>();
        fader->fadeOutUIImage = image;
    }
    void TearDown() override { Engine::get().reset(); }
};

TEST_F(Fader, ASceneOpensCoveredAndIsUncoveredAfterTheFadeTime) {
    // The image was assigned only after the component had been added. Switching the fader off and
    // on runs its enabling step again, now with the image in place.
    fader->setEnabled(false);
    fader->setEnabled(true);
    EXPECT_TRUE(image->enabled());
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // Half covered at 0.4 s fits a fade of 0.8 s. One frame then changes alpha by 0.025, so the
    // tolerance of 0.05 allows two frames.
    Engine::get().runUntil(0.4, 0.02);
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    Engine::get().runUntil(0.85, 0.02);
    EXPECT_FALSE(image->enabled());
}

TEST_F(Fader, BackToTheMenuCoversTheScreenFirst) {
    // Lets the opening fade finish first, so the cover seen later must come from load().
    Engine::get().runUntil(1.0, 0.02);
    Engine::get().scenes().setAssetsRoot(std::string(PW_TEST_FIXTURES) + "/shell");
    GameObject::Create("Home")->AddComponent<mainmenuload>()->load();
    // 0.7 s into a 0.8 s fade, alpha should be about 0.875. The fader object still being found
    // shows that the old scene has not been left yet.
    Engine::get().runUntil(1.7, 0.02);
    EXPECT_TRUE(image->enabled());
    EXPECT_GT(image->color.a, 0.8f);
    EXPECT_TRUE(GameObject::Find("Fader"));
    Engine::get().runUntil(2.0, 0.02);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Main Menu");
}

TEST(FaderMissing, MainMenuLoadWithoutAFaderWarnsOnce) {
    Engine::get().reset();
    // The counts below cover the whole log, so warnings from earlier tests have to be removed
    // first.
    Log::clear();
    GameObject::Create("Home")->AddComponent<mainmenuload>()->load();
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
    Engine::get().reset();
}

}  // namespace
