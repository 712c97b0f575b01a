// The wardrobe's paging list: its integer page layout, swipes, buttons, the glide and which
// garments can be touched.
#include <cctype>
#include <string>
#include <vector>

#include "PagingKit.h"

namespace paging {
namespace {

class WardrobeList : public PagingKit {
protected:
    void SetUp() override { open("wardrobe"); }
    // May return null after recording a failure, hence the ASSERT_TRUE(s) before each use.
    ScrollSnapRect* list() { return snap("Wardrobe"); }
    // Only the first two garments of the shown page can be touched; the third is never switched.
    void expectTouchable(int page) {
        for (int p = 0; p < 4; ++p) {
            const std::string n = "Wardrobe" + std::to_string(p);
            EXPECT_EQ(colliderOn(n + "a"), p == page) << "page " << p;
            EXPECT_EQ(colliderOn(n + "b"), p == page) << "page " << p;
            EXPECT_TRUE(colliderOn(n + "c")) << "page " << p;
        }
    }
};

TEST_F(WardrobeList, LaysOutWholePagesAndRestsOnTheStartingPage) {
    ScrollSnapRect* s = list();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->_pageCount, 4);
    EXPECT_EQ(s->_currentPage, 0);
    EXPECT_TRUE(s->horizontalPaging());
    EXPECT_EQ(s->fastSwipeMaxLimit(), 500);
    EXPECT_EQ(content("Wardrobe")->sizeDelta(), (Vec2{2000, 0}));
    // Four pages of 500 units are centred on the content, so page i lies at 500i + 250 - 1000:
    // page 0 at -750, page 3 at 750. The rests are the same numbers negated.
    const std::vector<float> anchors{-750, -250, 250, 750};
    const std::vector<float> rests{750, 250, -250, -750};
    ASSERT_EQ(s->pagePositions().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(anchored("WardrobePage" + std::to_string(i)), (Vec2{anchors[i], 0})) << i;
        EXPECT_EQ(s->pagePositions()[i], (Vec2{rests[i], 0})) << i;
    }
    EXPECT_EQ(at("Wardrobe"), (Vec2{750, 0}));
    EXPECT_FALSE(s->gliding());
    expectTouchable(0);
    EXPECT_EQ(spriteOf("Dot0"), "dot_on");
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
    // A list that is set up properly starts without a single message, so these searches cover the
    // warnings the loose lists provoke.
    EXPECT_EQ(logged("ScrollSnapRect"), 0);
    EXPECT_EQ(logged("selection"), 0);
    EXPECT_EQ(logged("Confusing"), 0);
}

struct SwipeCase {
    const char* what;
    int from;
    float dx;  // content movement; negative drags to the left
    float seconds;
    int to;
};

class WardrobeSwipes : public WardrobeList, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(WardrobeSwipes, ReleaseGlidesToTheChosenPage) {
    const SwipeCase c = GetParam();
    ScrollSnapRect* s = list();
    ASSERT_TRUE(s);
    // The list is put on its page by direct calls, and the clicks are counted only afterwards, so
    // the difference below belongs to the swipe alone.
    s->SetPage(c.from);
    s->EnableBoxCollider(c.from);
    frame();
    const int before = clicks();
    swipe(screenOf("Wardrobe"), {c.dx, 0}, c.seconds);
    // The page is chosen as the finger lifts, before the glide gets there.
    EXPECT_EQ(s->_currentPage, c.to);
    // One click per release, even when the list settles back on the page it came from.
    EXPECT_EQ(clicks(), before + 1);
    expectTouchable(c.to);
    settle(s);
    // settle() gives up after 300 frames without failing, so the end of the glide has to be
    // checked here.
    EXPECT_FALSE(s->gliding());
    EXPECT_EQ(at("Wardrobe"), s->pagePositions()[c.to]);
    EXPECT_EQ(spriteOf("Dot" + std::to_string(c.to)), "dot_on");
}

// Page rests are 750, 250, -250 and -750. A slow 150 left from page 0 stops at 600, nearer to 750,
// while a fast 600 left stops at 150, nearer to 250. The tie needs exact numbers: 0.66 s gives 32
// drag frames of 7.8125 units, which floats add without error, so the content stops at 0, midway
// between pages 1 and 2. A time with an inexact step could tip it to either side.
INSTANTIATE_TEST_SUITE_P(
    Table, WardrobeSwipes,
    ::testing::Values(SwipeCase{"fast 150 left goes on", 0, -150, 0.2f, 1},
                      SwipeCase{"slow 150 left settles back", 0, -150, 0.4f, 0},
                      SwipeCase{"fast 600 left is more than a page: nearest", 0, -600, 0.1f, 1},
                      SwipeCase{"fast 90 left is too short: nearest", 0, -90, 0.1f, 0},
                      SwipeCase{"fast 150 right goes back", 2, 150, 0.2f, 1},
                      SwipeCase{"slow 400 left lands on the nearer page", 1, -400, 0.5f, 2},
                      SwipeCase{"half a page ties to the lower page", 1, -250, 0.66f, 1},
                      SwipeCase{"fast back from the first page stays and clicks", 0, 150, 0.2f, 0},
                      SwipeCase{"fast on from the last page stays and clicks", 3, -150, 0.2f, 3}),
    [](const auto& tp) {
        std::string n = tp.param.what;
        // Test names may hold only letters, digits and underscores. Two descriptions that differ
        // only in punctuation would become the same name, so keep their words distinct.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(WardrobeList, ButtonsStepThroughThePagesAndClickEvenAtTheEnds) {
    ScrollSnapRect* s = list();
    ASSERT_TRUE(s);
    struct Press {
        const char* button;
        int page;
    };
    // The first Prev on page 0 and the fourth Next on page 3 have nowhere to go, yet each still
    // counts as a click. The last Prev leaves the list on page 2, with every other dot visited and
    // cleared.
    const std::vector<Press> presses{{"Prev", 0}, {"Next", 1}, {"Next", 2}, {"Next", 3},
                                     {"Next", 3}, {"Prev", 2}};
    int expectedClicks = 0;
    for (const Press& p : presses) {
        tap(p.button);
        // Page, click and colliders are checked before settle(), because they change with the
        // press and do not wait for the glide.
        EXPECT_EQ(s->_currentPage, p.page) << p.button;
        EXPECT_EQ(clicks(), ++expectedClicks) << p.button;
        expectTouchable(p.page);
        settle(s);
        EXPECT_EQ(at("Wardrobe"), s->pagePositions()[p.page]) << p.button;
        EXPECT_EQ(spriteOf("Dot" + std::to_string(p.page)), "dot_on");
    }
    // The dots of pages left behind are back to the plain icon.
    EXPECT_EQ(spriteOf("Dot0"), "dot_off");
    EXPECT_EQ(spriteOf("Dot1"), "dot_off");
    EXPECT_EQ(spriteOf("Dot3"), "dot_off");
    // Each icon takes its sprite's own size.
    auto size = [](const std::string& n) {
        GameObject* g = find(n);
        auto* r = g ? dynamic_cast<RectTransform*>(g->transform()) : nullptr;
        return r ? r->sizeDelta() : Vec2{NAN, NAN};
    };
    EXPECT_EQ(size("Dot2"), (Vec2{24, 24}));
    EXPECT_EQ(size("Dot0"), (Vec2{16, 16}));
}

TEST_F(WardrobeList, At30FramesASecondEachFrameCoversAThirdOfTheWayThenSnaps) {
    ScrollSnapRect* s = list();
    ASSERT_TRUE(s);
    s->NextScreen();
    EXPECT_EQ(s->_currentPage, 1);
    ASSERT_TRUE(s->gliding());
    // Distance still to go from the rest of page 0 to that of page 1, updated from the measured
    // position each frame so that rounding does not build up.
    float remaining = 750.0f - 250.0f;
    int frames = 0;
    // The bound of 100 frames keeps a glide that never ends from hanging the run.
    while (s->gliding() && frames < 100) {
        frame(1, 1.0 / 30.0);
        ++frames;
        const float x = at("Wardrobe").x;
        if (s->gliding()) {
            EXPECT_NEAR(x - 250.0f, remaining * (2.0f / 3.0f), 1e-3f) << "frame " << frames;
            EXPECT_GE(x - 250.0f, 0.5f);
            remaining = x - 250.0f;
        }
    }
    // 500 units shrink by two thirds a frame: within half a unit on the 18th frame.
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(at("Wardrobe"), (Vec2{250, 0}));
    ScrollRect* view = part<ScrollRect>("Wardrobe");
    ASSERT_TRUE(view);
    // Speed left in the scroll view could carry the content off the page after the snap.
    EXPECT_EQ(view->velocity(), (Vec2{0, 0}));
}

TEST_F(WardrobeList, ATouchDuringAGlideStopsItWhereItIs) {
    ScrollSnapRect* s = list();
    ASSERT_TRUE(s);
    tap("Next");
    frame(2);
    ASSERT_TRUE(s->gliding());
    const Vec2 p = screenOf("Wardrobe");
    InputSystem::get().pushMouseMove(p);
    InputSystem::get().pushMouseButton(0, true);
    frame();
    // Twelve pixels pass the 10-pixel threshold, so a drag begins, and that is the point by which
    // the glide must have stopped.
    InputSystem::get().pushMouseMove({p.x - 12, p.y});
    frame();
    EXPECT_FALSE(s->gliding());
    const Vec2 held = at("Wardrobe");
    frame(5);
    EXPECT_EQ(at("Wardrobe"), held);
    // Strictly between the two rests: the content was caught on its way, neither finished nor sent
    // back.
    EXPECT_GT(held.x, 250.0f);
    EXPECT_LT(held.x, 750.0f);
    InputSystem::get().pushMouseButton(0, false);
    frame();
    settle(s);
    // Which page wins depends on where the glide was caught, so only resting exactly on the chosen
    // page is required.
    EXPECT_EQ(at("Wardrobe"), s->pagePositions()[s->_currentPage]);
}

}  // namespace
}  // namespace paging
