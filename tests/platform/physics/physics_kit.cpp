/*
 * Implements the contact log, the object builders and the fixture. Contacts are stored as text in
 * arrival order, so tests compare plain strings. The builders place objects in world space, even
 * under a parent.
 */
#include "PhysicsKit.h"
#include "platform/core/Registry.h"

#include <algorithm>

namespace physkit {

std::vector<std::string>& events() {
    static std::vector<std::string> v;
    return v;
}

int count(const std::string& e) { return int(std::count(events().begin(), events().end(), e)); }

// The colon is part of the prefix, so "ball" doesn't pick up events of "ball2". The result keeps
// "Kind:other" in order.
std::vector<std::string> eventsOf(const std::string& receiver) {
    std::vector<std::string> out;
    for (auto& e : events())
        if (e.rfind(receiver + ":", 0) == 0) out.push_back(e.substr(receiver.size() + 1));
    return out;
}

void PhysRecorder::note(const std::string& kind, Collider2D* other) {
    events().push_back(name() + ":" + kind + ":" + (other ? other->name() : std::string("null")));
    // Runs after the event is logged, so a handler already sees it in events().
    if (onEvent) onEvent(kind, other);
}

GameObject* boxObject(const std::string& name, Vec2 pos, Vec2 size, Transform* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->setPosition(Vec3(pos, 0));
    g->AddComponent<BoxCollider2D>()->setSize(size);
    return g;
}

GameObject* circleObject(const std::string& name, Vec2 pos, float radius, Transform* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->setPosition(Vec3(pos, 0));
    g->AddComponent<CircleCollider2D>()->setRadius(radius);
    return g;
}

Rigidbody2D* addBody(GameObject* g, RigidbodyType2D t) {
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->setBodyType(t);
    return rb;
}

int warnings() { return Log::count(LogLevel::Warning); }

void PhysicsTest::SetUp() {
    Engine::get().reset();
    Log::clear();
    events().clear();
    // Comes after the reset, which brings back the project's gravity.
    Physics2D::setGravity({0, 0});
}

void PhysicsTest::TearDown() { EXPECT_EQ(Engine::get().faultCount(), 0); }

PW_REGISTER(PhysRecorder) {}

}  // namespace physkit
