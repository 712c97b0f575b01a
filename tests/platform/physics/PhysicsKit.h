/*
 * Builds small physics scenes and logs the contacts they cause. Test objects carry a PhysRecorder,
 * whose callbacks all go through note() into the one list behind events(), which count() and
 * eventsOf() then read. That list is shared by the whole test program, so PhysicsTest empties it
 * in SetUp.
 */
#pragma once
// Shared helpers for the physics tests: small scenes built in code and a recorder of contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Physics2D.h"

namespace physkit {

using namespace pw;

// Every contact callback a recorder received, as "receiver:Kind:other".
std::vector<std::string>& events();
int count(const std::string& e);
std::vector<std::string> eventsOf(const std::string& receiver);

struct PhysRecorder : Component {
    // Set on enter and stay but not on exit, so after a separation it still holds the last
    // touching contact.
    Collision2D lastCollision;
    std::function<void(const std::string& kind, Collider2D* other)> onEvent;
    void OnTriggerEnter2D(Collider2D* o) override { note("TriggerEnter", o); }
    void OnTriggerStay2D(Collider2D* o) override { note("TriggerStay", o); }
    void OnTriggerExit2D(Collider2D* o) override { note("TriggerExit", o); }
    void OnCollisionEnter2D(const Collision2D& c) override { lastCollision = c; note("CollisionEnter", c.collider); }
    void OnCollisionStay2D(const Collision2D& c) override { lastCollision = c; note("CollisionStay", c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { note("CollisionExit", c.collider); }
    void note(const std::string& kind, Collider2D* other);
};

GameObject* boxObject(const std::string& name, Vec2 pos, Vec2 size = {1, 1}, Transform* parent = nullptr);
GameObject* circleObject(const std::string& name, Vec2 pos, float radius = 0.5f, Transform* parent = nullptr);
Rigidbody2D* addBody(GameObject* g, RigidbodyType2D t);
int warnings();

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // 0.02 s is the length of one physics step, so 50 frames make one second.
    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
};

}  // namespace physkit
