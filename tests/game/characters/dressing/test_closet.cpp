// The wardrobe: doors open and close, pages turn forward and back on the counter.
#include <gtest/gtest.h>

#include "characters/closet_script.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace pw;

namespace {

// Plain pointers to objects that the engine holds, valid until the next Engine reset.
struct Wardrobe {
    closet_script* c;
    std::vector<GameObject*> pages;
    Button* next;
    Button* back;
    // Gives the page's index only when exactly one page is active, -1 for none and -2 for several.
    // Two pages shown at once therefore fail a comparison with an index instead of passing as the
    // last one found.
    int shownPage() const {
        int shown = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (pages[i]->activeSelf()) {
                shown = i;
                ++count;
            }
        return count == 1 ? shown : (count == 0 ? -1 : -2);
    }
};

// Builds a closed wardrobe: open doors and pages are inactive. All fields must be filled before
// the first frame, after which the counter is expected to equal the number of pages.
Wardrobe makeWardrobe() {
    Wardrobe w;
    GameObject* root = GameObject::Create("closet");
    auto part = [&](const char* n) { return GameObject::Create(n, root->transform()); };
    w.c = root->AddComponent<closet_script>();
    w.c->door1close = part("door1close");
    w.c->door2close = part("door2close");
    w.c->door1open = part("door1open");
    w.c->door2open = part("door2open");
    w.c->door1open->SetActive(false);
    w.c->door2open->SetActive(false);
    GameObject* nb = CreateUIObject("next", root->transform());
    GameObject* bb = CreateUIObject("back", root->transform());
    w.next = nb->AddComponent<Button>();
    w.back = bb->AddComponent<Button>();
    w.c->nextbtn = nb;
    w.c->backbtn = bb;
    for (int i = 0; i < 3; ++i) {
        GameObject* p = part(("page" + std::to_string(i)).c_str());
        p->SetActive(false);
        // Both lists get the pages in the same order, so an index from shownPage() is also an
        // index into clothes.
        w.pages.push_back(p);
        w.c->clothes.push_back(p);
    }
    return w;
}

}  // namespace

TEST(Wardrobe, DoorsAndPagesFollowTheCounter) {
    Engine::get().reset();
    Wardrobe w = makeWardrobe();
    Engine::get().runFrame(0.02);
    EXPECT_FALSE(w.next->enabled());
    EXPECT_FALSE(w.back->enabled());
    EXPECT_EQ(w.c->clothescount, 3) << "starts at the number of pages";

    // Opening shows page 0 but leaves the counter at 0, which is why the first step forward shows
    // page 0 once more.
    w.c->door_clicked();  // open
    EXPECT_FALSE(w.c->door1close->activeSelf());
    EXPECT_TRUE(w.c->door2open->activeSelf());
    EXPECT_TRUE(w.next->enabled());
    EXPECT_EQ(w.shownPage(), 0);
    EXPECT_EQ(w.c->clothescount, 0);

    // Forward: page 0 again, then 1, 2, and round again.
    const int forward[] = {0, 1, 2, 0, 1, 2};
    for (int expect : forward) {
        w.c->next_btn();
        EXPECT_EQ(w.shownPage(), expect);
    }
    EXPECT_TRUE(w.back->enabled());

    struct Step {
        int counterBefore;
        int counterAfter;
        int page;  // -3: unchanged
    };
    // The page shown is the new counter less one: from 0 the counter wraps to 3 and shows page 2,
    // from 3 it drops to 2 and shows page 1. From 1 it reaches 0, which has no page, so the
    // picture stays.
    const Step backSteps[] = {{0, 3, 2}, {3, 2, 1}, {2, 1, 0}, {1, 0, -3}};
    for (const Step& s : backSteps) {
        // Setting the counter by hand frees each row from the one before; only the page on show
        // carries over.
        w.c->clothescount = s.counterBefore;
        int before = w.shownPage();
        w.c->back_btn();
        EXPECT_EQ(w.c->clothescount, s.counterAfter);
        EXPECT_EQ(w.shownPage(), s.page == -3 ? before : s.page) << "from " << s.counterBefore;
    }

    w.c->door_clicked();  // close
    EXPECT_TRUE(w.c->door1close->activeSelf());
    EXPECT_FALSE(w.c->door1open->activeSelf());
    EXPECT_EQ(w.shownPage(), -1);
    EXPECT_FALSE(w.next->enabled());
    EXPECT_FALSE(w.back->enabled());
}

// The closet has one page and no doors or buttons, so the fault count of 0 also covers those empty
// fields. The log is cleared first, so the single warning is the total for the first frame, the
// door and both steps.
TEST(Wardrobe, TooFewPagesWarnsOnceAndTurnsNothing) {
    Engine::get().reset();
    Log::clear();
    auto* c = GameObject::Create("closet")->AddComponent<closet_script>();
    c->clothes.push_back(GameObject::Create("only page"));
    Engine::get().runFrame(0.02);
    c->door_clicked();
    c->next_btn();
    c->next_btn();
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}
