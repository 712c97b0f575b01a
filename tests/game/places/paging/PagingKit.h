#pragma once
// Paging lists from tests/fixtures/places/paging: "wardrobe" holds a four-page list with buttons,
// dots and the drag controller; "loose" holds lists set up loosely and no drag controller. The
// canvases are overlays, so a point's world position is its screen pixel. Frames are 0.02 s
// unless a test says otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "places/home_town/ScrollSnapRect.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "support/FixtureRun.h"

namespace paging {

using namespace pw;

class PagingKit : public pw::testkit::FixtureRun {
protected:
    // The scene is loaded and has run its first frame (every Start done).
    void open(const std::string& scene) {
        beginRun("pw_paging");
        startPlatform("places/paging");
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
    }

    static void frame(int n = 1, double dt = 0.02) { Engine::get().runFrames(n, dt); }
    // Frames until the list comes to rest (or a few seconds pass).
    static void settle(ScrollSnapRect* s) {
        for (int i = 0; i < 300 && s->gliding(); ++i) frame();
    }

    // A missing object or component fails the test, not the run.
    template <class T> static T* part(const std::string& n) {
        GameObject* g = find(n);
        T* c = g ? g->GetComponent<T>() : nullptr;
        if (g && !c) ADD_FAILURE() << n << " lacks a component the test reads";
        return c;
    }
    static ScrollSnapRect* snap(const std::string& list) { return part<ScrollSnapRect>(list); }
    static RectTransform* content(const std::string& list) {
        ScrollRect* s = part<ScrollRect>(list);
        RectTransform* c = s ? s->content.get() : nullptr;
        if (s && !c) ADD_FAILURE() << list << " has no content";
        return c;
    }
    static Vec2 at(const std::string& list) {
        RectTransform* c = content(list);
        return c ? c->anchoredPosition() : Vec2{NAN, NAN};
    }
    static Vec2 anchored(const std::string& objectName) {
        GameObject* g = find(objectName);
        auto* r = g ? dynamic_cast<RectTransform*>(g->transform()) : nullptr;
        return r ? r->anchoredPosition() : Vec2{NAN, NAN};
    }
    static bool colliderOn(const std::string& objectName) {
        BoxCollider2D* b = part<BoxCollider2D>(objectName);
        return b && b->enabled();
    }
    static std::string spriteOf(const std::string& objectName) {
        Image* i = part<Image>(objectName);
        return i && i->sprite ? i->sprite->name : "";
    }
    static int clicks() {
        int n = 0;
        for (const auto& e : AudioSystem::get().events()) n += e.kind == "play" && e.object == "Sounds";
        return n;
    }
    static int logged(const std::string& needle) {
        int n = 0;
        for (const auto& e : Log::entries()) n += e.text.find(needle) != std::string::npos;
        return n;
    }

    // Press at a screen point, cross the drag threshold, move the content by `delta` over the
    // following frames and release `seconds` after the first drag event.
    static void swipe(Vec2 from, Vec2 delta, float seconds) {
        const Vec2 unit = delta * (1.0f / std::sqrt(delta.sqrMagnitude()));
        InputSystem::get().pushMouseMove(from);
        InputSystem::get().pushMouseButton(0, true);
        frame();
        Vec2 p = from + unit * 12.0f;  // past the 10-pixel threshold: the drag begins here
        InputSystem::get().pushMouseMove(p);
        frame();
        const int held = std::max(static_cast<int>(std::lround(seconds / 0.02f)) - 1, 1);
        for (int i = 0; i < held; ++i) {
            p = p + delta * (1.0f / static_cast<float>(held));
            InputSystem::get().pushMouseMove(p);
            frame();
        }
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    static Vec2 screenOf(const std::string& objectName) {
        GameObject* g = find(objectName);
        return g ? g->transform()->position().xy() : Vec2{};
    }
    static void tap(const std::string& objectName) {
        InputSystem::get().pushMouseMove(screenOf(objectName));
        InputSystem::get().pushMouseButton(0, true);
        frame();
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
};

}  // namespace paging
