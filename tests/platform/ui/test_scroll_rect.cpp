// Scroll views: inertia (on unscaled time), rubber-banding and the spring back, and the axis
// switches, which stop an axis from moving but keep its velocity.
#include <cmath>

#include "UIKit.h"

using namespace pw;
using namespace uikit;

namespace {

// A 400×200 view at the screen centre over a 2000-wide strip whose left edge starts at the view's.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        InputSystem::get().setScreenSize(1280, 720);
        Canvas* canvas = overlayCanvas();
        RectTransform* view = makeRect("Scroll", canvas->transform(), {400, 200});
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = makeRect("Content", view, {2000, 200});
        content->setAnchorMin({0, 0.5f});
        content->setAnchorMax({0, 0.5f});
        content->setPivot({0, 0.5f});
        content->setAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->vertical = false;
    }
    float x() const { return content->anchoredPosition().x; }
    // A swipe to the left: 40 px a frame for five frames, then let go.
    void fling() {
        Mouse::press(px(100, 0));
        for (int i = 1; i <= 5; ++i) Mouse::moveTo(px(100.0f - 40.0f * i, 0));
        Mouse::release();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, InertiaOutlivesTheAxisSwitch) {
    fling();
    EXPECT_LT(scroll->velocity().x, -500.0f);
    float before = x();
    frame();
    frame();
    EXPECT_LT(x(), before);  // gliding

    // The drag controller switches the axis off: the content stops, the velocity keeps decaying.
    scroll->horizontal = false;
    float held = x();
    float v = scroll->velocity().x;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FLOAT_EQ(x(), held);
    EXPECT_NEAR(scroll->velocity().x, v * std::pow(0.135f, 10 * 0.02f), std::fabs(v) * 1e-4f);

    // Switched on again it resumes with what is left, already decayed.
    scroll->horizontal = true;
    float left = scroll->velocity().x;
    frame();
    float step = left * std::pow(0.135f, 0.02f) * 0.02f;
    EXPECT_NEAR(x() - held, step, std::fabs(step) * 1e-3f);
    EXPECT_LT(step, -1.0f);
}

struct EdgeCase {
    ScrollRect::MovementType type;
    float whileDragged;  // content position with the finger 100 px past the left edge
    bool springsBack;
};

TEST_F(ScrollTest, PastTheEdge) {
    const float rubber = (1.0f - 1.0f / (100.0f * 0.55f / 400.0f + 1.0f)) * 400.0f;
    const EdgeCase cases[] = {
        {ScrollRect::MovementType::Elastic, rubber, true},
        {ScrollRect::MovementType::Clamped, 0.0f, true},
        {ScrollRect::MovementType::Unrestricted, 100.0f, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SetUp();
        scroll->movementType = c.type;
        Mouse::press(px(0, 0));
        for (int i = 1; i <= 6; ++i) Mouse::moveTo(px(20.0f * i, 0));  // the drag begins at 20 px
        EXPECT_NEAR(x(), c.whileDragged, 0.01f);
        Mouse::release();
        for (int i = 0; i < 50; ++i) frame();
        if (c.springsBack) {
            EXPECT_NEAR(x(), 0.0f, 0.5f);
            EXPECT_EQ(scroll->velocity().x, 0.0f);
        } else {
            EXPECT_GT(x(), 100.0f);
        }
    }
}

TEST_F(ScrollTest, StoppingAndNormalizedPosition) {
    fling();
    scroll->setVelocity({0, 0});
    float stopped = x();
    frame();
    EXPECT_FLOAT_EQ(x(), stopped);

    fling();
    scroll->setEnabled(false);  // a disabled view drops its velocity
    EXPECT_EQ(scroll->velocity().x, 0.0f);
    scroll->setEnabled(true);
    stopped = x();
    frame();
    EXPECT_FLOAT_EQ(x(), stopped);

    content->setAnchoredPosition({-800, 0});
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
    scroll->setHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(x(), -1600.0f, 1e-3f);
    scroll->setHorizontalNormalizedPosition(0.0f);
    EXPECT_NEAR(x(), 0.0f, 1e-3f);
}

}  // namespace
