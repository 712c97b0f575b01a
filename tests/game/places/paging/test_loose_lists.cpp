// Paging lists set up loosely: a vertical list, conflicting directions, no pages, a starting
// page outside the list, indicator rows that do not fit, and no drag controller in the scene.
#include <string>
#include <vector>

#include "PagingKit.h"

namespace paging {
namespace {

// Every test here starts from the "loose" scene after its first frame, so warnings from the lists'
// start are already in the log when a test body runs.
class LooseLists : public PagingKit {
protected:
    void SetUp() override { open("loose"); }
    // Reads the colliders of every page, not just the shown one, so a page that was left behind
    // and stayed touchable fails too.
    void expectTouchable(const std::string& list, int pages, int page) {
        for (int p = 0; p < pages; ++p) {
            const std::string n = list + std::to_string(p);
            EXPECT_EQ(colliderOn(n + "a"), p == page) << n;
            EXPECT_EQ(colliderOn(n + "b"), p == page) << n;
        }
    }
};

TEST_F(LooseLists, AVerticalListRunsTopToBottomInWholeUnits) {
    ScrollSnapRect* s = snap("Tall");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->horizontalPaging());
    EXPECT_EQ(s->fastSwipeMaxLimit(), 200);
    EXPECT_EQ(content("Tall")->sizeDelta(), (Vec2{0, 600}));
    // Three pages of 200 units make up the 600. The content rests at the negated anchor of a page:
    // the top page sits at +200, so the content moves down to -200 to bring it into view.
    const std::vector<float> anchors{200, 0, -200};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(anchored("TallPage" + std::to_string(i)), (Vec2{0, anchors[i]})) << i;
        EXPECT_EQ(s->pagePositions()[i], (Vec2{0, -anchors[i]})) << i;
    }
    EXPECT_EQ(s->_currentPage, 1);
    EXPECT_EQ(at("Tall"), (Vec2{0, 0}));
    expectTouchable("Tall", 3, 1);

    // Pushing the content up is a swipe to the next page.
    swipe(screenOf("Tall"), {0, 150}, 0.2f);
    // The content stops at 150 of the 200 units, which is also nearest to page 2. This step
    // therefore checks the direction of a vertical swipe, not the rule for fast ones.
    EXPECT_EQ(s->_currentPage, 2);
    settle(s);
    EXPECT_EQ(at("Tall"), (Vec2{0, 200}));
    expectTouchable("Tall", 3, 2);
}

// The missing drop sound costs one warning and the click, while the page change, the glide and the
// switching of colliders go on as usual.
TEST_F(LooseLists, WithoutADragControllerPagesStillGlideWithoutTheClick) {
    ScrollSnapRect* s = snap("Tall");
    ASSERT_TRUE(s);
    s->PreviousScreen();
    EXPECT_EQ(s->_currentPage, 0);
    settle(s);
    EXPECT_EQ(at("Tall"), (Vec2{0, -200}));
    expectTouchable("Tall", 3, 0);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(logged("no drag-and-drop controller with a dropSound"), 1);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(LooseLists, ConflictingDirectionsPageHorizontallyWithAWarning) {
    ScrollSnapRect* s = snap("Both");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->horizontalPaging());
    // Only the width is given a size, so the layout follows the same choice of axis as
    // horizontalPaging().
    EXPECT_EQ(content("Both")->sizeDelta(), (Vec2{400, 0}));
    EXPECT_EQ(logged("Confusing setting of horizontal/vertical direction. Default set to horizontal."), 1);
}

TEST_F(LooseLists, AListWithoutPagesDoesNothing) {
    ScrollSnapRect* s = snap("Empty");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->_pageCount, 0);
    // The current page reads 0 although no page 0 exists, so code that indexes pagePositions()
    // must look at the page count first.
    EXPECT_EQ(s->_currentPage, 0);
    // Button, direct step, direct glide and swipe are each a separate way into paging, and none
    // may start a glide. The five frames afterwards give a wrongly started one time to show.
    tap("EmptyNext");
    s->NextScreen();
    s->LerpToPage(1);
    swipe(screenOf("Empty"), {-150, 0}, 0.2f);
    frame(5);
    EXPECT_FALSE(s->gliding());
    EXPECT_EQ(s->_currentPage, 0);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
    EXPECT_EQ(logged("its content has no pages"), 1);
}

struct StartCase {
    const char* list;
    // The page expected after clamping, not the starting page set in the scene.
    int page;
};

class StartingPages : public LooseLists, public ::testing::WithParamInterface<StartCase> {};

// A starting page outside the list is clamped once, and that page is the one shown, marked and
// touchable.
TEST_P(StartingPages, OutOfRangeStartIsClampedEverywhere) {
    const StartCase c = GetParam();
    ScrollSnapRect* s = snap(c.list);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->_currentPage, c.page);
    EXPECT_EQ(at(c.list), s->pagePositions()[c.page]);
    expectTouchable(c.list, 3, c.page);
    // The list's name is part of the searched text because "Far" and "Below" lie in the same scene
    // and each logs its own warning.
    EXPECT_EQ(logged(std::string("ScrollSnapRect on \"") + c.list + "\": startingPage"), 1);
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

// Each list has three pages, so a start past the end becomes 2 and one before the beginning
// becomes 0. The list name ends up in the test name and must stay alphanumeric and unique.
INSTANTIATE_TEST_SUITE_P(Table, StartingPages,
                         ::testing::Values(StartCase{"Far", 2}, StartCase{"Below", 0}),
                         [](const auto& tp) { return std::string(tp.param.list); });

TEST_F(LooseLists, TheClampedStartingPageIsTheMarkedDot) {
    ScrollSnapRect* s = snap("Far");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->showsPageSelection());
    EXPECT_EQ(spriteOf("FarDot2"), "dot_on");
    EXPECT_EQ(spriteOf("FarDot0"), "");
    EXPECT_EQ(spriteOf("FarDot1"), "");
}

TEST_F(LooseLists, AnIndicatorRowThatDoesNotFitIsLeftOut) {
    ScrollSnapRect* s = snap("Few");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->showsPageSelection());
    EXPECT_EQ(logged("Different count of pages and selection icons - will not show page selection"), 1);
    // Changing the page is when dots would be re-marked, so the step checks that the row stays
    // untouched then as well.
    s->NextScreen();
    settle(s);
    EXPECT_EQ(spriteOf("FewDot0"), "");
    EXPECT_EQ(spriteOf("FewDot1"), "");
}

TEST_F(LooseLists, AnIconWithoutAnImageIsSkippedAndTheRestStillMark) {
    ScrollSnapRect* s = snap("Gap");
    ASSERT_TRUE(s);
    EXPECT_EQ(logged("Page selection icon at position 1 is missing Image component"), 1);
    EXPECT_TRUE(s->showsPageSelection());
    EXPECT_EQ(spriteOf("GapDot0"), "dot_on");
    // The first step clears dot 0 with no image to mark at position 1, and the second leaves
    // position 1 with no image to clear. GapDot1 itself is not read, since the helper would fail
    // the test for its missing Image.
    s->NextScreen();
    settle(s);
    EXPECT_EQ(s->_currentPage, 1);
    EXPECT_EQ(spriteOf("GapDot0"), "dot_off");
    s->NextScreen();
    settle(s);
    EXPECT_EQ(spriteOf("GapDot2"), "dot_on");
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace paging
