// Clips and tweens on the real graphics: images, sprite renderers and rect transforms.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/anim/AnimLibrary.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Tween.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace pw;

namespace {

// Builds a panel with an Image and a child "knob" with a SpriteRenderer, then lets clips or tweens
// drive them through real engine frames. The component pointers are taken fresh in SetUp and
// belong to the objects, so the tests never delete them.
class AnimatedGraphics : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Log::clear();
        panel = CreateUIObject("panel");
        // The cast gives null if the panel has a plain transform, which is why the clip test
        // asserts rect before it uses it.
        rect = dynamic_cast<RectTransform*>(panel->transform());
        image = panel->AddComponent<Image>();
        GameObject* knob = GameObject::Create("knob", panel->transform());
        sprite = knob->AddComponent<SpriteRenderer>();
    }
    // At 0.02 s a frame, five frames cover the 0.1 s that the clip and the tweens last.
    void frames(int n) { Engine::get().runFrames(n, 0.02); }
    GameObject* panel = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    SpriteRenderer* sprite = nullptr;
};

}  // namespace

TEST_F(AnimatedGraphics, ClipsDriveColoursSpritesFillAndAnchoredPositions) {
    ASSERT_TRUE(rect);
    // Number keys are interpolated, while sprite names hold until the next key. The "knob:" prefix
    // sends a curve to the child, and the null key clears its sprite.
    auto clip = AnimLibrary::addClip(
        "panel", {{"length", 0.1},
                  {"curves",
                   {{{"property", "Image.color.a"}, {"keys", {{0, 1}, {0.1, 0}}}},
                    {{"property", "Image.sprite"}, {"keys", {{0, "shut"}, {0.05, "open"}}}},
                    {{"property", "Image.fillAmount"}, {"keys", {{0, 0}, {0.1, 2}}}},
                    {{"property", "knob:SpriteRenderer.sprite"}, {"keys", {{0, "dim"}, {0.05, nullptr}}}},
                    {{"property", "knob:SpriteRenderer.color"}, {"keys", {{0, {1, 0, 0, 1}}, {0.1, {0, 0, 1, 1}}}}},
                    {{"property", "RectTransform.anchoredPosition"}, {"keys", {{0, {0, 0}}, {0.1, {-1624, 250}}}}}}}});
    ASSERT_TRUE(clip);
    auto* player = panel->AddComponent<Animation>();
    player->AddClip(clip, "panel");
    ASSERT_TRUE(player->Play("panel"));
    // The playhead is at 0.04, or 0.4 of the way: alpha is 1 - 0.4 = 0.6, fill is 2 * 0.4 = 0.8,
    // and the sprite keys at 0.05 are still ahead.
    frames(2);
    EXPECT_NEAR(image->color.a, 0.6f, 1e-4f);
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->name, "shut");
    EXPECT_NEAR(image->fillAmount(), 0.8f, 1e-4f);
    ASSERT_TRUE(sprite->sprite);
    EXPECT_EQ(sprite->sprite->name, "dim");
    EXPECT_NEAR(sprite->color.r, 0.6f, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().x, -1624.0f * 0.4f, 1e-2f);
    frames(3);
    EXPECT_EQ(image->sprite->name, "open");
    EXPECT_EQ(image->fillAmount(), 1.0f) << "the image clamps";
    EXPECT_EQ(sprite->sprite, nullptr);
    EXPECT_EQ(sprite->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(rect->anchoredPosition(), Vec2(-1624, 250));
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(AnimatedGraphics, TweensOnGraphicsAreKilledByTheirOwnTargetOnly) {
    Tween fade = Tween::FadeTo(image, 0.0f, 0.1f).SetEase(Ease::Linear);
    Tween tint = Tween::ColorTo(sprite, Color{0, 0, 0, 1}, 0.1f).SetEase(Ease::Linear);
    Tween move = Tween::AnchorPosY(rect, 72.1f, 0.1f).SetEase(Ease::Linear);
    Tween fill = Tween::FillTo(image, 0.25f, 0.1f);
    frames(1);
    // Kill matches the component passed in, not its GameObject, so the move on rect survives.
    EXPECT_EQ(Tweens::Kill(image), 2) << "the fade and the fill";
    frames(4);
    // One frame took alpha from 1 to 0.8. Killing the fade leaves it there instead of jumping to
    // 0.
    EXPECT_NEAR(image->color.a, 0.8f, 1e-4f);
    EXPECT_EQ(rect->anchoredPosition().y, 72.1f) << "the move on the same object's transform goes on";
    EXPECT_EQ(sprite->color, (Color{0, 0, 0, 1}));
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(fill.IsActive());
    EXPECT_TRUE(move.IsComplete());
    EXPECT_TRUE(tint.IsComplete());
}
