// The stand-in an ad network puts on screen: in the window a full-screen picture (a still card for
// an interstitial, a toy television with a play mark and a filling strip for a video) with a round
// close button, and the banner strip; headless runs draw none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/services/AdTypes.h"
#include "platform/services/ServicesInternal.h"

using namespace pw;

namespace {

class AdScreen : public ::testing::Test {
protected:
    // The shipped drawings, whatever folder an earlier test pointed the library at.
    void SetUp() override {
        Engine::get().reset();
        SpriteLibrary::setRoot(std::string(PW_ASSETS_DIR) + "/sprites");
    }
    void TearDown() override {
        RenderSystem::get().setBackend(RenderBackend::Null);
        SpriteLibrary::setRoot("");
        Engine::get().reset();
    }
    static void run(double seconds) {
        // Unscaled time keeps the loop ending even if the game's time scale is zero. The 1e-9 in
        // the loop absorbs rounding in the summed 0.02 steps, which could otherwise cost one extra
        // frame.
        const double end = Engine::get().unscaledTime() + seconds;
        while (Engine::get().unscaledTime() + 1e-9 < end) Engine::get().runFrame(0.02);
    }
    // The stand-in's pictures drawn now, in draw order.
    static std::vector<const DrawItem*> standIn() {
        const std::vector<std::string>& names = adStandInSprites();
        // The pointers lead into the renderer's own list, so take a new result after a change or a
        // frame instead of keeping an old one.
        std::vector<const DrawItem*> out;
        RenderSystem::get().invalidate();  // the stand-in changes without a frame here
        for (const DrawItem& d : RenderSystem::get().sortedItems())
            if (d.overlay && d.sprite && std::count(names.begin(), names.end(), d.sprite->name)) out.push_back(&d);
        return out;
    }
    static std::vector<std::string> names(const std::vector<const DrawItem*>& items) {
        std::vector<std::string> out;
        for (const DrawItem* d : items) out.push_back(d->sprite->name);
        return out;
    }
};

}  // namespace

TEST_F(AdScreen, TheWindowDrawsAPictureForEachKindOfAdAndHeadlessRunsDrawNothing) {
    const struct {
        const char* label;
        double seconds;
        std::vector<std::string> pictures;
    } cases[] = {
        {"Interstitial ad", 2, {"ad_card_toy", "ad_close_button"}},
        {"Rewarded video ad", 3,
         {"ad_card_video", "ad_play_mark", "loading_bar_frame", "loading_bar_fill", "ad_close_button"}},
        {"Video ad (rewardedVideo)", 3,
         {"ad_card_video", "ad_play_mark", "loading_bar_frame", "loading_bar_fill", "ad_close_button"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The same open ad is viewed under both backends, so drawing must follow the backend in
        // force now, not the one at opening.
        const int id = services::openAdScreen(c.label, nullptr, c.seconds);
        RenderSystem::get().setBackend(RenderBackend::Null);
        EXPECT_TRUE(standIn().empty()) << "headless: nothing to look at";
        RenderSystem::get().setBackend(RenderBackend::Window);
        EXPECT_EQ(names(standIn()), c.pictures);
        for (const DrawItem* d : standIn()) EXPECT_FALSE(d->sprite->placeholder) << d->sprite->name << " has a drawing";
        services::closeAdScreen(id);
        EXPECT_TRUE(standIn().empty()) << "the stand-in leaves with the ad";
    }
}

TEST_F(AdScreen, AVideosStripFillsAsItPlaysAndTheCloseButtonIsWhereATapCloses) {
    RenderSystem::get().setBackend(RenderBackend::Window);
    int closed = 0;
    // With a length of 4 seconds, one second played gives 1/4 = 0.25 and two more give 3/4 = 0.75.
    // A frame adds only 0.005, so the tolerance of 0.02 allows about four frames of lag.
    services::openAdScreen("Rewarded video ad", [&] { ++closed; }, 4);
    // Gives -1 when no strip is drawn, so a missing strip cannot pass for an empty one; an
    // unfilled sprite counts as full.
    auto fill = [] {
        for (const DrawItem* d : standIn())
            if (d->sprite->name == "loading_bar_fill") return d->filled ? d->fillAmount : 1.0f;
        return -1.0f;
    };
    run(1);
    EXPECT_NEAR(fill(), 0.25f, 0.02f);
    run(2);
    EXPECT_NEAR(fill(), 0.75f, 0.02f);

    // A tap in the middle of the drawn button closes the ad; one on the card does not.
    const DrawItem* button = standIn().back();
    ASSERT_EQ(button->sprite->name, "ad_close_button");
    // Corners 0 and 2 are opposite, so their average is the centre. It is copied before any frame
    // runs, because the list behind the button pointer may be rebuilt.
    const Vec3 mid = (button->corners[0] + button->corners[2]) * 0.5f;
    for (const Vec3& at : {Vec3{float(Screen::width()) / 2, float(Screen::height()) / 2, 0}, mid}) {
        InputSystem::get().pushMouseMove({at.x, at.y});
        InputSystem::get().pushMouseButton(0, true);
        run(0.04);
        InputSystem::get().pushMouseButton(0, false);
        run(0.04);
    }
    EXPECT_EQ(closed, 1);
}

TEST_F(AdScreen, TheBannerStripIsDrawnWhereItsPositionSaysWhileShown) {
    RenderSystem::get().setBackend(RenderBackend::Window);
    const float w = float(Screen::width()), h = float(Screen::height());
    services::setBannerStrip("unit", int(AdPosition::Bottom), true);
    std::vector<const DrawItem*> items = standIn();
    ASSERT_EQ(names(items), std::vector<std::string>{"ad_banner_strip"});
    EXPECT_FLOAT_EQ(items[0]->corners[0].y, 0.0f) << "bottom edge";
    // The left and right edges add up to the screen width only when the strip is centred: on a
    // width of 1000, 300 + 700 = 1000.
    EXPECT_NEAR(items[0]->corners[0].x + items[0]->corners[2].x, w, 0.01f) << "centred";
    services::setBannerStrip("unit", int(AdPosition::TopRight), true);
    items = standIn();
    // One item, not two: a second call for the same unit moves its strip.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0]->corners[2].y, h);
    EXPECT_FLOAT_EQ(items[0]->corners[2].x, w);
    services::setBannerStrip("unit", int(AdPosition::TopRight), false);
    EXPECT_TRUE(standIn().empty());
}

TEST_F(AdScreen, AnAdOnScreenKeepsThePointerFromTheGameUntilThePressThatClosedItIsReleased) {
    auto press = [](bool down) {
        InputSystem::get().pushMouseButton(0, down);
        Engine::get().runFrame(0.02);
    };
    InputSystem::get().pushMouseMove({100, 100});
    press(true);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "nothing covers the game yet";
    press(false);

    int id = 0;
    // The callback captures id by reference, so when the tap runs it later it reads the value
    // assigned here, not the initial 0.
    id = services::openAdScreen("Interstitial ad", [&] { services::closeAdScreen(id); });
    press(true);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a tap on the ad reached the game under it";
    EXPECT_TRUE(InputSystem::get().pointers().empty());
    press(false);

    // The press that closes the ad is the ad's: the game sees neither it nor its release.
    InputSystem::get().pushMouseMove({float(Screen::width()) - 52, float(Screen::height()) - 52});
    press(true);
    // A further frame with the button still held, now that the ad is gone: the held press must not
    // turn into game input.
    Engine::get().runFrame(0.02);
    EXPECT_FALSE(Input::GetMouseButton(0));
    press(false);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    press(true);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the game's input came back once the ad was gone";
    press(false);
}
