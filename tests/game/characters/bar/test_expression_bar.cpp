// The expression bar on a girl's face: taps on the face counted into double taps, the bar that
// grows out of nothing, the six faces with their sounds, and the item bar's scroll lock.
#include <gtest/gtest.h>

#include "BarKit.h"
#include "characters/tab_expressions.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

using namespace barkit;

namespace {

class ExpressionBar : public BarHouse {
protected:
    tab_expressions* expr = nullptr;
    GameObject* face = nullptr;
    Transform* bar = nullptr;
    ScrollRect* itemBar = nullptr;
    void SetUp() override {
        BarHouse::SetUp();
        face = obj("Ann")->transform()->Find("Face")->gameObject();
        expr = face->GetComponent<tab_expressions>();
        bar = obj("ExpressionBar")->transform();
        itemBar = obj("ItemBar")->GetComponent<ScrollRect>();
        ASSERT_TRUE(expr && itemBar);
        Log::clear();
    }
    // A tap on the face; the click lands on the release frame.
    void tapFace() { tap(face); }
    // Taps the face with the given gaps (seconds from one release to the next press).
    void tapFace(std::initializer_list<float> gaps) {
        tapFace();
        for (float g : gaps) {
            wait(g - 0.02f);
            tapFace();
        }
    }
    const Sprite* faceSprite() const { return face->GetComponent<Image>()->sprite; }
};

}  // namespace

TEST_F(ExpressionBar, TapGapsDecideWhetherTheBarOpens) {
    struct Case {
        const char* what;
        std::initializer_list<float> gaps;
        int singles, doubles, cancels;
        bool opens;
    };
    const Case cases[] = {
        {"second tap 0.1 s after the first", {0.1f}, 1, 1, 0, true},
        {"second tap 0.3 s after: too slow", {0.3f}, 1, 0, 1, false},
        {"a slow pair, then a quick one", {0.3f, 0.1f, 0.1f}, 2, 1, 1, true},
        {"second tap 1 s after: a new first tap", {1.0f}, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        tapFace(c.gaps);
        wait(0.7f);
        EXPECT_EQ(logCount("single_click"), c.singles);
        EXPECT_EQ(logCount("double_click"), c.doubles);
        EXPECT_EQ(logCount("cancel_click"), c.cancels);
        EXPECT_EQ(bar->localScale().x, c.opens ? 1.0f : 0.0f);
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(ExpressionBar, DoubleTapGrowsTheBarAfterATenthAndLocksTheItemBarsUntilTheFingerIsUp) {
    // As the face button calls it.
    expr->clicks();
    wait(0.1f);
    expr->clicks();
    EXPECT_EQ(logCount("double_click"), 1);
    EXPECT_FALSE(itemBar->horizontal);
    EXPECT_EQ(expr->count, 0);
    EXPECT_EQ(expr->w8, 0.0f);
    frame();
    EXPECT_TRUE(itemBar->horizontal) << "the drag controller frees it in a frame with no finger down";

    EXPECT_EQ(bar->localScale().x, 0.0f);
    wait(0.1f);
    EXPECT_GT(bar->localScale().x, 0.0f);
    EXPECT_LT(bar->localScale().x, 1.0f);
    wait(0.5f);
    EXPECT_EQ(bar->localScale(), Vec3(1, 1, 1));
}

TEST_F(ExpressionBar, EachFaceShowsItsSpriteAndSoundAndTheBarShrinks) {
    struct Case {
        int num;
        const char* sprite;   // null: the face keeps its sprite
        const char* object;   // the sound's object; null for none
        const char* clip;
        bool shrinks;
    };
    const Case cases[] = {
        {1, "face_angry", "angry_s", "drop", true},  {2, "face_wonder", "wonder_s", "door", true},
        {3, "face_happy", "happy_s", "laugh", true}, {4, "face_cry", "cry_s", "cloth", true},
        {5, "face_poker", "poker_s", "eat", true},   {6, "face_blank", nullptr, nullptr, true},
        {0, nullptr, nullptr, nullptr, false},       {7, nullptr, nullptr, nullptr, false},
    };
    const char* soundObjects[] = {"angry_s", "wonder_s", "happy_s", "cry_s", "poker_s"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        SetUp();
        tapFace({0.1f});
        wait(0.7f);
        ASSERT_EQ(bar->localScale().x, 1.0f);
        const Sprite* before = faceSprite();
        face->GetComponent<RectTransform>()->setSizeDelta({5, 5});
        itemBar->horizontal = false;
        AudioSystem::get().clearRecord();

        // The face's buttons sit in the open bar.
        if (c.num >= 1 && c.num <= 6) tap(bar->GetChild(c.num - 1)->gameObject());
        else expr->expressions(c.num);
        EXPECT_EQ(faceSprite(), c.sprite ? SpriteLibrary::get(c.sprite) : before);
        int sounds = 0;
        for (const AudioEvent& e : AudioSystem::get().events())
            for (const char* o : soundObjects) sounds += e.kind == "play" && e.object == o;
        EXPECT_EQ(sounds, c.object ? 1 : 0);
        if (c.object) {
            EXPECT_EQ(plays(c.object, c.clip), 1);
        }
        EXPECT_TRUE(itemBar->horizontal);
        EXPECT_NE(face->GetComponent<RectTransform>()->sizeDelta(), Vec2(5, 5)) << "native size";
        wait(0.4f);
        EXPECT_EQ(bar->localScale().x, c.shrinks ? 0.0f : 1.0f);
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(ExpressionBar, ATapAfterThePlaceWasAwayIsAFirstTap) {
    GameObject* hall = obj("hall way");
    tapFace();
    EXPECT_EQ(expr->count, 1);
    // Away and back within the double-tap window.
    hall->SetActive(false);
    EXPECT_EQ(expr->count, 0);
    EXPECT_EQ(expr->w8, 0.0f);
    hall->SetActive(true);
    frame();
    tapFace();
    wait(0.7f);
    EXPECT_EQ(logCount("single_click"), 2);
    EXPECT_EQ(logCount("double_click"), 0);
    EXPECT_EQ(bar->localScale().x, 0.0f);

    // The same through the place buttons: away with a tap pending, back, one tap.
    tapFace();
    tap("ToPlayRoom");
    tap("ToHallWay");
    EXPECT_TRUE(hall->activeSelf());
    tapFace();
    wait(0.7f);
    EXPECT_EQ(logCount("double_click"), 0);
    EXPECT_EQ(bar->localScale().x, 0.0f);
    // And a real double tap still opens it.
    tapFace({0.1f});
    wait(0.7f);
    EXPECT_EQ(logCount("double_click"), 1);
    EXPECT_EQ(bar->localScale().x, 1.0f);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}
