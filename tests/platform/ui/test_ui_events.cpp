// UI events from pointers: which object a press reaches, when a button clicks, a tap that turns
// into a swipe inside a scroll view, sliders, wired pointer events per finger, and all of it at
// time scale 0.
#include "UIKit.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectMask2D.h"
#include "platform/core/Registry.h"

using namespace pw;
using namespace uikit;

namespace {

std::vector<std::string> g_log;

// Receives wired calls, and records the presses of its object (it takes no drags, so a scroll
// view around it still does).
struct UiProbe : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    bool listen = false;  // record pointer events too
    void Pick(int n) { g_log.push_back(name() + ".Pick " + std::to_string(n)); }
    void Volume(float v) { g_log.push_back(name() + ".Volume " + std::to_string(v).substr(0, 4)); }
    void Move(float dir) { g_log.push_back(name() + ".Move " + std::to_string(int(dir))); }
    void Stop() { g_log.push_back(name() + ".Stop"); }
    void note(const char* what) {
        if (listen) g_log.push_back(name() + "." + what);
    }
    void OnPointerDown(const PointerEventData&) override { note("down"); }
    void OnPointerUp(const PointerEventData&) override { note("up"); }
    void OnPointerClick(const PointerEventData&) override { note("click"); }
};
PW_REGISTER(UiProbe) {
    t.method("Pick", &UiProbe::Pick)
        .method("Volume", &UiProbe::Volume)
        .method("Move", &UiProbe::Move)
        .method("Stop", &UiProbe::Stop);
}

Button* makeButton(const std::string& name, Transform* parent, Vec2 size, Vec2 pos = {}) {
    Image* img = makeImage(name, parent, size, pos);
    Button* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([name] { g_log.push_back(name + " clicked"); });
    return b;
}

class UIEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        InputSystem::get().setScreenSize(1280, 720);
        g_log.clear();
    }
};

TEST_F(UIEvents, ButtonCallsFromSceneDataThenListeners) {
    build(R"({"objects": [
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "rect": {"sizeDelta": [200, 80]}, "components": [
          {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": 11}, "method": "Pick", "arg": 3},
            {"target": {"ref": 10}, "method": "Pick", "arg": 4}]}}]}]},
      {"name": "Probe", "id": 10, "components": [{"type": "UiProbe", "id": 11, "enabled": false}]}]})");
    auto* button = GameObject::Find("Play")->GetComponent<Button>();
    button->onClick.AddListener([] { g_log.push_back("listener 1"); });
    button->onClick.AddListener([] { g_log.push_back("listener 2"); });

    Mouse::click(px(90, 30));
    // Wired calls run even on a disabled component, in list order, then the listeners in order.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Probe.Pick 3", "Probe.Pick 4", "listener 1", "listener 2"}));

    g_log.clear();
    Mouse::click(px(110, 0));  // beside the button
    Mouse::press(px(0, 0));
    Mouse::moveTo(px(300, 0));  // released off the button: no click
    Mouse::release();
    EXPECT_TRUE(g_log.empty());
}

struct ReachCase {
    const char* name;
    void (*change)(Button* front, Transform* canvas);
    const char* clicked;  // "Front", "Back" or nothing
};

// A press on two overlapping buttons: which one clicks, and which ones block.
TEST_F(UIEvents, WhatAPressReaches) {
    const ReachCase cases[] = {
        {"the one in front", [](Button*, Transform*) {}, "Front"},
        {"not interactable: blocks, does not click", [](Button* f, Transform*) { f->interactable = false; }, nullptr},
        {"button switched off: its image still blocks", [](Button* f, Transform*) { f->setEnabled(false); }, nullptr},
        {"group not interactable", [](Button* f, Transform*) {
             f->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
         }, nullptr},
        {"group lets hits through", [](Button* f, Transform*) {
             f->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         }, "Back"},
        {"image not a raycast target", [](Button* f, Transform*) { f->GetComponent<Image>()->raycastTarget = false; },
         "Back"},
        {"image switched off", [](Button* f, Transform*) { f->GetComponent<Image>()->setEnabled(false); }, "Back"},
        {"scaled to nothing", [](Button* f, Transform*) { f->transform()->setLocalScale({0, 0, 0}); }, "Back"},
        {"z scale 0 is harmless", [](Button* f, Transform*) { f->transform()->setLocalScale({1, 1, 0}); }, "Front"},
        {"inactive", [](Button* f, Transform*) { f->gameObject()->SetActive(false); }, "Back"},
        {"outside its parent's rect mask", [](Button* f, Transform* canvas) {
             RectTransform* clip = makeRect("Clip", canvas, {100, 100}, {150, 0});
             clip->gameObject()->AddComponent<RectMask2D>();
             f->transform()->SetParent(clip);  // keeps its place on screen, now outside the mask
         }, "Back"},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::get().reset();
        g_log.clear();
        Canvas* canvas = overlayCanvas();
        makeButton("Back", canvas->transform(), {300, 300});
        Button* front = makeButton("Front", canvas->transform(), {100, 100});
        c.change(front, canvas->transform());
        Mouse::click(px(10, 10));
        std::vector<std::string> want;
        if (c.clicked) want.push_back(std::string(c.clicked) + " clicked");
        EXPECT_EQ(g_log, want);
    }
}

struct SwipeCase {
    int steps;
    float stepPx;
    bool clicks;
    float contentMoves;
};

// A tap on a button in a scroll view that turns into a swipe scrolls instead of clicking.
TEST_F(UIEvents, TapTurnedSwipeInsideAScrollViewDoesNotClick) {
    const SwipeCase cases[] = {
        {0, 0, true, 0},
        {1, 5, true, 0},
        {3, 3, true, 0},   // 9 px: under the drag threshold
        {8, 5, false, 30}, // the drag begins at 10 px; the content follows from there
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps of " << c.stepPx << " px");
        Engine::get().reset();
        g_log.clear();
        Canvas* canvas = overlayCanvas();
        RectTransform* view = makeRect("Scroll", canvas->transform(), {400, 200});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        RectTransform* content = makeRect("Content", view, {1200, 200});
        scroll->content = content;
        scroll->vertical = false;
        scroll->inertia = false;  // no glide after the release: the content stays where the finger left it
        Button* item = makeButton("Item", content, {100, 100});
        auto* probe = item->gameObject()->AddComponent<UiProbe>();
        probe->listen = true;

        Mouse::press(px(0, 0));
        for (int i = 1; i <= c.steps; ++i) Mouse::moveTo(px(c.stepPx * i, 0));
        bool upBeforeRelease = std::find(g_log.begin(), g_log.end(), "Item.up") != g_log.end();
        Mouse::release();
        bool clicked = std::find(g_log.begin(), g_log.end(), "Item clicked") != g_log.end();
        EXPECT_EQ(clicked, c.clicks);
        EXPECT_EQ(upBeforeRelease, !c.clicks);  // a swipe lets the button go when it starts
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Item.up"), 1);
        EXPECT_NEAR(content->anchoredPosition().x, c.contentMoves, 0.5f);
    }
}

// A slider built as scene data: the track jumps to the press, the handle keeps its grab point,
// and every real change notifies the wired calls (with the value, or their constant) and listeners.
TEST_F(UIEvents, Slider) {
    build(R"({"objects": [
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Slider", "rect": {"sizeDelta": [200, 20]}, "components": [
           {"type": "Image"},
           {"type": "Slider", "fields": {"fillRect": {"ref": 3}, "handleRect": {"ref": 5},
              "onValueChanged": [{"target": {"ref": 11}, "method": "Volume", "dynamic": true},
                                 {"target": {"ref": 11}, "method": "Pick", "arg": 7}]}}],
         "children": [
           {"name": "Fill Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "children": [{"name": "Fill", "id": 3, "rect": {"sizeDelta": [0, 0]}, "components": [{"type": "Image"}]}]},
           {"name": "Handle Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "children": [{"name": "Handle", "id": 5, "rect": {"sizeDelta": [20, 20]}, "components": [{"type": "Image"}]}]}
         ]}]},
      {"name": "Probe", "components": [{"type": "UiProbe", "id": 11}]}]})");
    auto* slider = GameObject::Find("Slider")->GetComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    RectTransform* handle = rectOf(GameObject::Find("Handle"));
    RectTransform* fill = rectOf(GameObject::Find("Fill"));

    Mouse::press(px(50, 0));  // three quarters along the track
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Probe.Volume 0.75", "Probe.Pick 7"}));
    EXPECT_EQ(heard, (std::vector<float>{0.75f}));
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.75f);
    EXPECT_NEAR(handle->position().x, px(50, 0).x, 1e-3f);

    Mouse::moveTo(px(54, 0));  // the slider drags at once: no threshold
    EXPECT_FLOAT_EQ(slider->value(), 0.77f);
    Mouse::moveTo(px(60, 40));  // off the track still counts
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
    Mouse::moveTo(px(400, 0));
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Mouse::moveTo(px(500, 0));  // no change, no call
    Mouse::release();
    EXPECT_EQ(heard, (std::vector<float>{0.75f, 0.77f, 0.8f, 1.0f}));

    // A press on the handle, off its centre, keeps the grab point: no jump.
    slider->setValue(0.5f);
    Mouse::press(px(6, 4));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    Mouse::moveTo(px(56, 4));
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    Mouse::release();

    // Whole numbers round, script changes notify only on a real change, a silent set stays silent.
    slider->setMaxValue(10);
    slider->setWholeNumbers(true);
    heard.clear();
    Mouse::click(px(-34, 0));
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->setValue(3.2f);  // rounds to 3: no change
    slider->SetValueWithoutNotify(9);
    slider->setValue(42);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(heard, (std::vector<float>{3.0f, 10.0f}));
    EXPECT_NEAR(slider->normalizedValue(), 1.0f, 1e-6f);
}

// Pointer down and up wired from scene data, pressed by two fingers at once.
TEST_F(UIEvents, WiredPointerEventsPerFinger) {
    build(R"({"objects": [
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Left", "rect": {"sizeDelta": [100, 100], "anchoredPosition": [-200, 0]}, "components": [
          {"type": "Image"},
          {"type": "EventTrigger", "fields": {"triggers": [
            {"eventID": 2, "callback": [{"target": {"ref": 11}, "method": "Move", "arg": -1}]},
            {"eventID": 3, "callback": [{"target": {"ref": 11}, "method": "Stop"}]}]}}]},
        {"name": "Right", "rect": {"sizeDelta": [100, 100], "anchoredPosition": [200, 0]}, "components": [
          {"type": "Image"},
          {"type": "EventTrigger", "fields": {"triggers": [
            {"eventID": 2, "callback": [{"target": {"ref": 11}, "method": "Move", "arg": 1}]}]}}]}]},
      {"name": "Player", "components": [{"type": "UiProbe", "id": 11}]}]})");
    InputSystem& in = InputSystem::get();
    in.pushTouch(0, TouchPhase::Began, px(-200, 0));
    in.pushTouch(1, TouchPhase::Began, px(200, 10));
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Player.Move -1", "Player.Move 1"}));
    g_log.clear();
    in.pushTouch(0, TouchPhase::Ended, px(-200, 0));
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Player.Stop"}));
    GameObject::Find("Right")->GetComponent<EventTrigger>()->AddListener(EventTriggerType::PointerUp,
                                                                        [] { g_log.push_back("right up"); });
    g_log.clear();
    in.pushTouch(1, TouchPhase::Ended, px(200, 10));
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"right up"}));
}

// The game pauses by setting the time scale to 0; its menus must still work.
TEST_F(UIEvents, EverythingWorksAtTimeScaleZero) {
    Canvas* canvas = overlayCanvas();
    makeButton("Resume", canvas->transform(), {100, 100}, {-300, 0});
    RectTransform* view = makeRect("Scroll", canvas->transform(), {400, 200}, {200, 0});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = makeRect("Content", view, {2000, 200});
    scroll->content = content;
    frame();
    Time::setTimeScale(0);
    frame();
    ASSERT_EQ(Time::deltaTime(), 0.0f);

    Mouse::click(px(-300, 0));
    EXPECT_EQ(g_log, (std::vector<std::string>{"Resume clicked"}));

    Mouse::press(px(200, 0));
    for (int i = 1; i <= 5; ++i) Mouse::moveTo(px(200 - 30 * i, 0));
    Mouse::release();
    float afterRelease = content->anchoredPosition().x;
    EXPECT_LT(afterRelease, -100);
    frame();
    frame();
    EXPECT_LT(content->anchoredPosition().x, afterRelease);  // still gliding on unscaled time
    EXPECT_LT(scroll->velocity().x, 0);
}

}  // namespace

namespace {

// Records hover and drag events on its object.
struct HoverDragProbe : Component,
                        IPointerEnterHandler,
                        IPointerExitHandler,
                        IBeginDragHandler,
                        IDragHandler,
                        IEndDragHandler,
                        IDropHandler {
    void note(const char* what) {
        std::string entry = name() + "." + what;
        if (entry.ends_with(".drag") && !g_log.empty() && g_log.back() == entry) return;  // one per run of frames
        g_log.push_back(entry);
    }
    void OnPointerEnter(const PointerEventData&) override { note("enter"); }
    void OnPointerExit(const PointerEventData&) override { note("exit"); }
    void OnBeginDrag(const PointerEventData&) override { note("beginDrag"); }
    void OnDrag(const PointerEventData&) override { note("drag"); }
    void OnEndDrag(const PointerEventData&) override { note("endDrag"); }
    void OnDrop(const PointerEventData&) override { note("drop"); }
};
PW_REGISTER(HoverDragProbe) {}

TEST_F(UIEvents, HoverAndDragDropOrder) {
    Canvas* canvas = overlayCanvas();
    Image* panel = makeImage("Panel", canvas->transform(), {400, 400});
    Image* card = makeImage("Card", panel->transform(), {100, 100}, {-100, 0});
    Image* slot = makeImage("Slot", panel->transform(), {100, 100}, {100, 0});
    for (Image* i : {panel, card, slot}) i->gameObject()->AddComponent<HoverDragProbe>();
    using V = std::vector<std::string>;

    Mouse::moveTo(px(-100, 0));
    EXPECT_EQ(g_log, (V{"Card.enter", "Panel.enter"}));  // the object, then up to what it shares with the last
    g_log.clear();
    Mouse::moveTo(px(100, 0));
    EXPECT_EQ(g_log, (V{"Card.exit", "Slot.enter"}));  // the panel stays entered
    g_log.clear();
    Mouse::moveTo(px(300, 300));
    EXPECT_EQ(g_log, (V{"Slot.exit", "Panel.exit"}));
    g_log.clear();

    // Drag the card onto the slot: begin past the threshold, drags, the drop under the pointer, then the end.
    Mouse::press(px(-100, 0));
    Mouse::moveTo(px(-95, 0));  // under the threshold
    EXPECT_EQ(g_log, (V{"Card.enter", "Panel.enter"}));
    for (int x = -80; x <= 100; x += 20) Mouse::moveTo(px(float(x), 0));
    Mouse::release();
    EXPECT_EQ(g_log, (V{"Card.enter", "Panel.enter", "Card.beginDrag", "Card.drag", "Card.exit", "Card.drag",
                        "Slot.enter", "Card.drag", "Slot.drop", "Card.endDrag"}));
}

}  // namespace
