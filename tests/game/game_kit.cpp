/*
 * Builds small worlds for the game tests and drives them with simulated mouse input. resetWorld
 * comes first, because the screen size and camera it sets are what toScreen's fixed mapping relies
 * on. The builders then add objects, and press, moveTo and release queue mouse events and run a
 * frame so that the game handles them. The log counters read what has gathered in the shared log
 * since the last clear.
 */
#include "GameKit.h"

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace gamekit {

void resetWorld() {
    Engine::get().reset();
    PrefsStore::global().close();
    Log::clear();
    InputSystem::get().setScreenSize(1000, 1000);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5.0f;
}

// Leaves the log alone, so its entries stay until the next resetWorld clears them.
void GameTest::TearDown() {
    Engine::get().reset();
    PrefsStore::global().close();
}

void frame(int n) { Engine::get().runFrames(n, 0.02); }

// An orthographic size of 5 shows 10 world units over 1000 pixels, so one unit is 100 pixels and
// the origin sits at 500: world (1, -2) gives (600, 300).
Vec2 toScreen(Vec2 world) { return {world.x * 100.0f + 500.0f, world.y * 100.0f + 500.0f}; }

void press(Vec2 world) {
    // Queued before the button, so the press happens at the new point.
    InputSystem::get().pushMouseMove(toScreen(world));
    InputSystem::get().pushMouseButton(0, true);
    frame();
}

void moveTo(Vec2 world) {
    InputSystem::get().pushMouseMove(toScreen(world));
    frame();
}

void release() {
    InputSystem::get().pushMouseButton(0, false);
    frame();
}

GameObject* item(const std::string& name, Vec2 pos, Vec2 size, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setPosition({pos.x, pos.y, 0});
    auto* body = go->AddComponent<Rigidbody2D>();
    // With no gravity the item stays where it was put while frames run.
    body->setGravityScale(0);
    go->AddComponent<BoxCollider2D>()->setSize(size);
    return go;
}

GameObject* fixedBox(const std::string& name, const std::string& tag, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform()->setPosition({pos.x, pos.y, 0});
    go->AddComponent<BoxCollider2D>()->setSize(size);
    return go;
}

DragAndDropTarvo* controller(GameObject* itemParent, ScrollRect* bar) {
    GameObject* go = GameObject::Create("DragController");
    auto* drag = go->AddComponent<DragAndDropTarvo>();
    drag->ItemParent = itemParent ? itemParent : GameObject::Create("Items");
    drag->CurrentScroll = bar;
    return drag;
}

QuillbyCharacters* character(const std::string& name, const std::string& tag, Vec2 pos, Vec3 scale) {
    GameObject* root = item(name, pos, {0.8f, 1.6f});
    root->tag = tag;
    root->transform()->setLocalScale(scale);
    GameObject* body = GameObject::Create("Body", root->transform());
    body->AddComponent<BoxCollider2D>()->setSize({0.6f, 0.6f});
    GameObject* face = GameObject::Create("Face", root->transform());
    face->AddComponent<Button>()->setEnabled(false);
    auto* ch = root->AddComponent<QuillbyCharacters>();
    ch->face = face;
    ch->inPanel = false;
    return ch;
}

int logCount(const std::string& exact) {
    int n = 0;
    // Adds 1 only when the whole text matches; a longer message containing it does not count.
    for (const auto& e : Log::entries()) n += e.text == exact;
    return n;
}

int warningCount() { return Log::count(LogLevel::Warning); }

}  // namespace gamekit
