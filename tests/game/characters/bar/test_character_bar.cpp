// The character bar in its house: the main button slides the category buttons out and back,
// a category button opens its panel, and a place switch closes the bar with a panel open.
#include <gtest/gtest.h>

#include "BarKit.h"
#include "characters/ChacterPopupController.h"
#include "characters/slider_script.h"
#include "shell/LoadNewScene.h"

using namespace barkit;

namespace {

const char* const kCategories[] = {"MenButton", "WomenButton", "BoysButton", "GirlsButton"};
const char* const kPanels[] = {"MenPanel", "WomenPanel", "BoysPanel", "GirlsPanel"};
const float kOpenX[] = {-370, -290, -210, -130};
const float kClosedX = -450;

class CharacterBar : public BarHouse {
protected:
    slider_script* slider = nullptr;
    ChacterPopupController* popup = nullptr;
    GameObject* panels[4] = {};
    void SetUp() override {
        BarHouse::SetUp();
        GameObject* bar = obj("CharacterBar");
        slider = bar->GetComponent<slider_script>();
        popup = bar->GetComponent<ChacterPopupController>();
        ASSERT_TRUE(slider && popup);
        for (int i = 0; i < 4; ++i) panels[i] = slider->transform()->Find(kPanels[i])->gameObject();
    }
    static Transform* category(int i) { return GameObject::Find(kCategories[i])->transform(); }
    void expectOut(int i) {
        SCOPED_TRACE(kCategories[i]);
        EXPECT_EQ(category(i)->localPosition().x, kOpenX[i]);
        EXPECT_EQ(category(i)->localScale(), Vec3(0.7f, 0.7f, 1));
    }
    void expectIn(int i) {
        SCOPED_TRACE(kCategories[i]);
        EXPECT_EQ(category(i)->localPosition().x, kClosedX);
        EXPECT_EQ(category(i)->localScale(), Vec3(0, 0, 1));
    }
    int shownPanels() const {
        int n = 0;
        for (GameObject* p : panels) n += p->activeSelf();
        return n;
    }
    void openBar() {
        tap("MainButton");
        wait(1.4f);
    }
};

}  // namespace

TEST_F(CharacterBar, MainButtonSlidesTheCategoriesOutAndBackWithPanelsOneAtATime) {
    EXPECT_EQ(slider_script::instance.get(), slider);
    EXPECT_EQ(ChacterPopupController::instance.get(), popup);
    EXPECT_EQ(slider->click, 0);
    EXPECT_TRUE(buttonOn("MainButton"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(buttonOn(kCategories[i]));
        expectIn(i);
    }

    // Opening: one after another, each 0.2 s; the main button rests until 1.3 s.
    tap("MainButton");
    EXPECT_EQ(slider->click, 1);
    EXPECT_FALSE(buttonOn("MainButton"));
    EXPECT_EQ(plays("SoundManager", "click"), 1);
    wait(0.5f);
    expectOut(0);
    expectOut(1);
    expectIn(3);
    wait(0.4f);  // 0.9 s
    for (int i = 0; i < 4; ++i) expectOut(i);
    for (const char* c : kCategories) EXPECT_FALSE(buttonOn(c)) << c;
    wait(0.14f);  // 1.04 s
    for (const char* c : kCategories) EXPECT_TRUE(buttonOn(c)) << c;
    EXPECT_FALSE(buttonOn("MainButton"));
    wait(0.3f);  // 1.34 s
    EXPECT_TRUE(buttonOn("MainButton"));

    // One panel at a time; the second category wins.
    tap("GirlsButton");
    EXPECT_TRUE(popup->openbar);
    EXPECT_TRUE(panels[3]->activeSelf());
    tap("MenButton");
    EXPECT_TRUE(panels[0]->activeSelf());
    EXPECT_EQ(shownPanels(), 1);

    // Closing hides the panels at once and brings the main button back once the last one is gone.
    tap("MainButton");
    EXPECT_EQ(slider->click, 0);
    EXPECT_EQ(shownPanels(), 0);
    EXPECT_EQ(plays("SoundManager", "click"), 2);
    for (const char* c : kCategories) EXPECT_FALSE(buttonOn(c)) << c;
    wait(0.7f);
    EXPECT_FALSE(buttonOn("MainButton"));
    EXPECT_NE(category(3)->localScale().x, 0.0f);
    wait(0.14f);  // 0.84 s
    for (int i = 0; i < 4; ++i) expectIn(i);
    EXPECT_TRUE(buttonOn("MainButton"));
    for (const char* c : kCategories) EXPECT_FALSE(buttonOn(c)) << c;
    // Only the panels' own reset clears it.
    EXPECT_TRUE(popup->openbar);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(CharacterBar, PlaceSwitchClosesTheBarOnlyWhenAPanelWasOpened) {
    struct Case {
        const char* what;
        bool choosePanel;
        bool closeWithMainButton;
        bool barStaysOpen;
        int clicks;  // click sounds of the place switch and of the bar
    };
    const Case cases[] = {
        {"a panel open", true, false, false, 2},
        {"the bar open, no panel chosen", false, false, true, 1},
        {"a panel chosen, then the bar closed by hand", true, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        openBar();
        if (c.choosePanel) tap("GirlsButton");
        if (c.closeWithMainButton) {
            tap("MainButton");
            wait(1.0f);
        }
        AudioSystem::get().clearRecord();

        tap("ToPlayRoom");
        EXPECT_TRUE(obj("play room")->activeSelf());
        EXPECT_EQ(plays("SoundManager", "click"), c.clicks);
        EXPECT_FALSE(popup->openbar);
        EXPECT_EQ(shownPanels(), 0);
        EXPECT_EQ(slider->click, c.barStaysOpen ? 1 : 0);
        wait(0.9f);
        for (int i = 0; i < 4; ++i) c.barStaysOpen ? expectOut(i) : expectIn(i);
        EXPECT_TRUE(buttonOn("MainButton"));
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

// The bar's start-up check in the school: only the first room showing re-runs its hub, which
// hides the gift items still locked again.
TEST(CharacterBarInSchool, CustomCheckRerunsTheHubOfTheFirstRoomShowing) {
    resetWorld();
    ASSERT_TRUE(Engine::get().scenes().loadNow(PW_TEST_FIXTURES "/characterbar/scenes/school_rooms.json").ok);
    frame();
    auto* popup = GameObject::Find("CharacterBar")->GetComponent<ChacterPopupController>();
    GameObject* corridor = GameObject::Find("main corridor");
    GameObject* kite = GameObject::Find("KiteHolder")->transform()->GetChild(0)->gameObject();
    GameObject* balloon = GameObject::Find("BalloonHolder")->transform()->GetChild(0)->gameObject();
    ASSERT_TRUE(popup && corridor && corridor->activeSelf()) << "the registry shows its first room";
    EXPECT_FALSE(kite->activeSelf());
    auto showItems = [&] {
        kite->SetActive(true);
        balloon->SetActive(true);
    };

    // The first room showing has no hub: said, and no later room is tried.
    showItems();
    popup->custom_check();
    EXPECT_EQ(Log::count(LogLevel::Error), 1);
    EXPECT_TRUE(kite->activeSelf());

    corridor->SetActive(false);
    popup->custom_check();
    EXPECT_FALSE(kite->activeSelf());
    EXPECT_FALSE(balloon->activeSelf());
    EXPECT_EQ(Log::count(LogLevel::Error), 1) << "the lab after it has no hub and is not reached";

    // No room showing, then no registry at all: nothing runs.
    GameObject::Find("second corridor")->SetActive(false);
    GameObject::Find("science lab")->SetActive(false);
    showItems();
    popup->custom_check();
    EXPECT_TRUE(balloon->activeSelf());
    Destroy(GameObject::Find("Rooms"));
    kite->transform()->parent()->parent()->gameObject()->SetActive(true);  // the corridor with its hub
    frame();
    showItems();
    popup->custom_check();
    EXPECT_TRUE(kite->activeSelf());
    EXPECT_TRUE(balloon->activeSelf());
    EXPECT_EQ(Engine::get().faultCount(), 0);
}
