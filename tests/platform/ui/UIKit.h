#pragma once
// Helpers for the UI tests: canvases and rects built in code or from scene JSON, and the
// mouse or a finger driven through the input module, one 0.02 s frame per step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/core/Registry.h"

namespace uikit {

using namespace pw;

inline RectTransform* rectOf(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

// A rect under `parent`, anchored at the parent's centre.
inline RectTransform* makeRect(const std::string& name, Transform* parent, Vec2 size, Vec2 pos = {}) {
    RectTransform* r = rectOf(CreateUIObject(name, parent));
    r->setSizeDelta(size);
    r->setAnchoredPosition(pos);
    return r;
}

inline Image* makeImage(const std::string& name, Transform* parent, Vec2 size, Vec2 pos = {}) {
    return makeRect(name, parent, size, pos)->gameObject()->AddComponent<Image>();
}

// An overlay canvas: with scale factor 1 its units are screen pixels, origin at the screen centre.
inline Canvas* overlayCanvas(const std::string& name = "Canvas") {
    return CreateUIObject(name)->AddComponent<Canvas>();
}

inline Camera* makeCamera(Vec3 pos, float orthoSize = 5.0f) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->setPosition(pos);
    Camera* c = go->AddComponent<Camera>();
    c->orthographicSize = orthoSize;
    return c;
}

// Builds objects from scene JSON into the running scene, as a scene load does.
inline std::vector<GameObject*> build(const std::string& text) {
    auto roots = SceneBuilder::build(nlohmann::json::parse(text), "test scene", &SceneManager::GetActiveScene());
    for (GameObject* g : roots)
        if (g->activeSelf()) SceneBuilder::activateTree(g);
    Engine::get().runHooks(Hook::SceneLoaded);
    return roots;
}

inline void frame() { Engine::get().runFrame(0.02); }

// The mouse, one frame per call. Positions are screen pixels, bottom-left origin.
struct Mouse {
    static void press(Vec2 p) {
        InputSystem::get().pushMouseMove(p);
        InputSystem::get().pushMouseButton(0, true);
        frame();
    }
    static void moveTo(Vec2 p) {
        InputSystem::get().pushMouseMove(p);
        frame();
    }
    static void release() {
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    static void click(Vec2 p) {
        press(p);
        release();
    }
};

// Screen pixel of a canvas-unit point on a 1280×720 overlay canvas at scale factor 1.
inline Vec2 px(float x, float y) { return {640.0f + x, 360.0f + y}; }

}  // namespace uikit
