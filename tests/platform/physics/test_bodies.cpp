// Bodies: transform sync both ways, forces and mass, constraints, body types, time scale,
// bad input, project settings and scene data.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "PhysicsKit.h"

using namespace physkit;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Adds settings and scene files to the physics fixture, which starts each test without gravity.
class PhysicsBodies : public PhysicsTest {
protected:
    std::string writeFile(const std::string& name, const std::string& text) {
        std::string p = (std::filesystem::path(::testing::TempDir()) / name).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded right away. A file of the same name is overwritten.
        std::ofstream(p) << text;
        return p;
    }
};

}  // namespace

TEST_F(PhysicsBodies, TeleportKeepsVelocity) {
    GameObject* g = boxObject("cart", {0, 0});
    auto* rb = addBody(g, RigidbodyType2D::Dynamic);
    // Velocity 2 over one 0.02 s step moves the cart by 0.04. The same step is added again after
    // the teleport, giving 5.04.
    rb->setVelocity({2, 0});
    frame();
    EXPECT_NEAR(g->transform()->position().x, 0.04f, 1e-5f);
    g->transform()->setPosition({5, 5, 0});
    // No frame has run since the transform was set, so the body must read the pending position and
    // not its last simulated one.
    EXPECT_EQ(rb->position(), Vec2(5, 5)) << "the body reads where it is about to be";
    frame();
    EXPECT_NEAR(g->transform()->position().x, 5.04f, 1e-5f);
    EXPECT_NEAR(g->transform()->position().y, 5.0f, 1e-5f);
    EXPECT_EQ(rb->velocity(), Vec2(2, 0));
    // Re-parenting keeps the world pose and does not disturb the body.
    GameObject* shelf = GameObject::Create("shelf");
    shelf->transform()->setPosition({1, 1, 0});
    // The local position changes here but the world position does not. Taking this for a teleport
    // by the local offset would break the 5.08 below, which is 5.04 plus one more step.
    g->transform()->SetParent(shelf->transform());
    frame();
    EXPECT_NEAR(g->transform()->position().x, 5.08f, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vec2(2, 0));
}

TEST_F(PhysicsBodies, WriteBackTurnsAndMovesTheObjectAndItsChildren) {
    GameObject* cart = boxObject("cart", {0, 0});
    // Physics works in x and y only. A z other than 0 shows that write-back leaves depth alone.
    cart->transform()->setPosition({0, 0, 4});
    auto* rb = addBody(cart, RigidbodyType2D::Dynamic);
    // Drag would slow the turn, and the 90 degrees after one second need the full 90 degrees a
    // second.
    rb->setAngularDrag(0);
    rb->setVelocity({1, 0});
    rb->setAngularVelocity(90);
    GameObject* hat = GameObject::Create("hat", cart->transform());
    hat->transform()->setLocalPosition({0, 1, 0});
    // Taken after all setup writes, so any later difference could only come from the simulation.
    // If write-back counted as a user change, the body would take its own result for a teleport.
    uint64_t stamp = cart->transform()->userStamp();
    frame(50);  // one second
    Vec3 p = cart->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_EQ(p.z, 4.0f) << "world z is kept";
    EXPECT_NEAR(cart->transform()->rotationZ(), 90.0f, 0.05f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 0.05f);
    EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1e-3f);
    EXPECT_EQ(cart->transform()->userStamp(), stamp) << "physics write-back is not a user change";
    // The hat rides along: one unit "up" of the cart now points left.
    EXPECT_NEAR(hat->transform()->position().x, 0.0f, 1e-3f);
    // The hat's offset (0, 1) turned by 90 degrees becomes (-1, 0). Added to the cart at (1, 0)
    // that gives the origin.
    EXPECT_NEAR(hat->transform()->position().y, 0.0f, 1e-3f);
}

TEST_F(PhysicsBodies, ChildCollidersArePartOfTheBody) {
    GameObject* cart = boxObject("cart", {0, 0});
    auto* rb = addBody(cart, RigidbodyType2D::Dynamic);
    rb->setVelocity({1, 0});
    // The flag gets no body of its own, so its collider attaches to the one on its parent.
    GameObject* flag = boxObject("flag", {0, 2}, {0.2f, 0.2f}, cart->transform());
    frame(50);
    EXPECT_EQ(flag->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    EXPECT_NEAR(flag->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 2.0f}), flag->GetComponent<Collider2D>());
    // The old place must be empty too, or the shape would have been copied along instead of moved.
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 2.0f}), nullptr);
    // Moving the child by script moves its shape on the body.
    flag->transform()->setLocalPosition({0, -2, 0});
    // Asked without a frame in between: queries must pick up transform changes themselves. The
    // cart's own box reaches only 0.5 from its centre, so it can't be the hit.
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, -2.0f}), flag->GetComponent<Collider2D>());
    EXPECT_EQ(rb->velocity(), Vec2(1, 0));
}

TEST_F(PhysicsBodies, ABodyUnderAMovingParentFollowsIt) {
    GameObject* belt = GameObject::Create("belt");
    GameObject* box = boxObject("box", {0, 0}, {1, 1}, belt->transform());
    auto* rb = addBody(box, RigidbodyType2D::Dynamic);
    rb->setVelocity({0, 1});
    frame();
    // The belt has no body, so this is a plain transform change that shifts the box's world
    // position. The box keeps the 0.02 it rose before and adds another 0.02 in the next step.
    belt->transform()->setPosition({3, 0, 0});
    frame();
    EXPECT_NEAR(box->transform()->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(box->transform()->position().y, 0.04f, 1e-5f);
    EXPECT_EQ(rb->velocity(), Vec2(0, 1));
}

TEST_F(PhysicsBodies, ForcesAndImpulsesUseTheBodyMassNotTheArea) {
    struct Row {
        const char* what;
        ForceMode2D mode;
        Vec2 size;
        float mass;
        int adds;
        // Frame lengths in seconds, run one after the other. An empty list checks the velocity
        // before any step.
        std::vector<double> frames;
        float expectVx;
    };
    // A force adds force / mass * 0.02 per step: 10 / 2 * 0.02 = 0.1. Two frames of 0.01 s make
    // one step between them, so the force must survive the first. A 0.04 s frame makes two steps,
    // and the force may act in just one: 0.2, not 0.4. An impulse adds 10 / 4 = 2.5 with no time
    // factor.
    const Row rows[] = {
        {"force acts for one step", ForceMode2D::Force, {1, 1}, 2, 1, {0.02}, 10.0f / 2 * 0.02f},
        {"the area does not matter", ForceMode2D::Force, {3, 3}, 2, 1, {0.02}, 10.0f / 2 * 0.02f},
        {"forces add up", ForceMode2D::Force, {1, 1}, 2, 2, {0.02}, 2 * 10.0f / 2 * 0.02f},
        {"a frame without a step carries it over", ForceMode2D::Force, {1, 1}, 1, 1, {0.01, 0.01}, 10.0f * 0.02f},
        {"a frame with two steps uses it once", ForceMode2D::Force, {1, 1}, 1, 1, {0.04}, 10.0f * 0.02f},
        {"impulse changes velocity at once", ForceMode2D::Impulse, {1, 1}, 4, 1, {}, 10.0f / 4},
        {"impulse, then steps keep it", ForceMode2D::Impulse, {0.5f, 2}, 4, 1, {0.02, 0.02}, 10.0f / 4},
    };
    for (const Row& r : rows) {
        // The rows share one test, so the fixture's setup is repeated by hand to give each an
        // empty world.
        SetUp();
        SCOPED_TRACE(r.what);
        GameObject* g = boxObject("crate", {0, 0}, r.size);
        auto* rb = addBody(g, RigidbodyType2D::Dynamic);
        rb->setMass(r.mass);
        for (int i = 0; i < r.adds; ++i) rb->AddForce({10, 0}, r.mode);
        for (double dt : r.frames) Engine::get().runFrame(dt);
        EXPECT_NEAR(rb->velocity().x, r.expectVx, 1e-5f);
        EXPECT_EQ(rb->mass(), r.mass);
    }
}

TEST_F(PhysicsBodies, MassStaysExplicitThroughShapeChanges) {
    Physics2D::setGravity({0, -10});
    GameObject* g = boxObject("crate", {0, 0});
    auto* rb = addBody(g, RigidbodyType2D::Dynamic);
    rb->setMass(2);
    // From here to the type changes, each call could make the physics library work the mass out
    // again from the shapes. The 2 set above has to win every time.
    g->AddComponent<CircleCollider2D>()->setRadius(3);
    g->GetComponent<BoxCollider2D>()->setSize({4, 4});
    rb->setConstraints(FreezeRotation);
    rb->setBodyType(RigidbodyType2D::Kinematic);
    rb->setBodyType(RigidbodyType2D::Dynamic);
    // Two frames of gravity give -10 * 0.02 * 2 = -0.4. The force is added after the first, so it
    // acts in the second alone.
    frame();
    rb->AddForce({20, 0});
    frame();
    // Gravity does not depend on mass; the force does: 20 / 2 * 0.02.
    EXPECT_NEAR(rb->velocity().x, 0.2f, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, -0.4f, 1e-4f);
}

TEST_F(PhysicsBodies, GravityScaleAndBodyTypes) {
    struct Row {
        const char* what;
        RigidbodyType2D type;
        float gravityScale;
        Vec2 velocity;
        Vec2 expectPos;  // after one second
    };
    // The step updates velocity before position, so a fall of 50 steps covers 10 * 0.02 * 0.02 *
    // (1 + ... + 50) = 5.1 and not the exact 5. That is where the factor 1.02 comes from.
    const Row rows[] = {
        {"dynamic falls", RigidbodyType2D::Dynamic, 1, {0, 0}, {0, -10 * 1.02f / 2}},
        {"gravity scale 0 floats", RigidbodyType2D::Dynamic, 0, {1, 0}, {1, 0}},
        {"kinematic moves by its velocity only", RigidbodyType2D::Kinematic, 1, {1, 2}, {1, 2}},
        {"static never moves", RigidbodyType2D::Static, 1, {1, 2}, {0, 0}},
    };
    for (const Row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.what);
        Physics2D::setGravity({0, -10});
        GameObject* g = circleObject("ball", {0, 0});
        auto* rb = addBody(g, r.type);
        rb->setGravityScale(r.gravityScale);
        rb->setVelocity(r.velocity);
        frame(50);
        EXPECT_NEAR(g->transform()->position().x, r.expectPos.x, 1e-3f);
        EXPECT_NEAR(g->transform()->position().y, r.expectPos.y, 1e-3f);
    }
}

TEST_F(PhysicsBodies, TypeChangeKeepsVelocityUnlessStatic) {
    GameObject* g = circleObject("ball", {0, 0});
    auto* rb = addBody(g, RigidbodyType2D::Dynamic);
    rb->setVelocity({3, 0});
    rb->setBodyType(RigidbodyType2D::Kinematic);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->velocity(), Vec2(3, 0));
    // Clearing the kinematic flag makes the body dynamic again, and the speed has to survive this
    // way round too.
    rb->setIsKinematic(false);
    EXPECT_EQ(rb->velocity(), Vec2(3, 0));
    rb->setBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
    // The body is static now, so a velocity given to it must not move it.
    rb->setVelocity({1, 1});
    frame();
    EXPECT_EQ(g->transform()->position(), Vec3(0, 0, 0));
}

TEST_F(PhysicsBodies, ConstraintsHoldTheFrozenAxes) {
    struct Row {
        int constraints;
        bool xMoves, yMoves, turns;
    };
    // Each row frees or locks x, y and rotation separately, which catches a lock that also holds a
    // neighbouring axis.
    const Row rows[] = {
        {None, true, true, true},
        {FreezePositionX, false, true, true},
        {FreezePositionY, true, false, true},
        {FreezeRotation, true, true, false},
        {FreezeAll, false, false, false},
    };
    for (const Row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.constraints);
        Physics2D::setGravity({0, -10});
        GameObject* g = boxObject("crate", {0, 0});
        auto* rb = addBody(g, RigidbodyType2D::Dynamic);
        rb->setConstraints(r.constraints);
        rb->setVelocity({3, 3});
        rb->setAngularVelocity(90);
        // A push from a passing ball must not break the locks either.
        GameObject* ball = circleObject("ball", {-1, 0}, 0.3f);
        // The ball's edge starts 0.2 from the crate and closes in at 7 a second or more, so it
        // hits within the first few of the 10 frames.
        addBody(ball, RigidbodyType2D::Dynamic)->setVelocity({10, 0});
        frame(10);
        Vec3 p = g->transform()->position();
        // Compared with exactly 0, not with a tolerance: a locked axis may not drift even by a
        // rounding error, and a free one must have moved.
        EXPECT_EQ(p.x != 0.0f, r.xMoves);
        EXPECT_EQ(p.y != 0.0f, r.yMoves);
        EXPECT_EQ(g->transform()->rotationZ() != 0.0f, r.turns);
        if (!r.xMoves) {
            // The velocity must be 0 as well as the position. Otherwise a locked body would report
            // a speed it doesn't have, and could shoot off once unlocked.
            EXPECT_EQ(rb->velocity().x, 0.0f);
        }
        if (!r.yMoves) {
            EXPECT_EQ(rb->velocity().y, 0.0f);
        }
        EXPECT_EQ(rb->constraints(), r.constraints);
    }
}

TEST_F(PhysicsBodies, NothingMovesAtTimeScaleZero) {
    Physics2D::setGravity({0, -10});
    GameObject* g = circleObject("ball", {0, 0});
    auto* rb = addBody(g, RigidbodyType2D::Dynamic);
    rb->setVelocity({1, 0});
    // Added before time stops. Ten frames pass without a step, so the force is neither used nor
    // dropped.
    rb->AddForce({100, 0});
    Engine::get().setTimeScale(0);
    frame(10);
    EXPECT_EQ(g->transform()->position(), Vec3(0, 0, 0));
    EXPECT_EQ(rb->velocity(), Vec2(1, 0));
    Engine::get().setTimeScale(1);
    frame();
    // The mass is the default 1, so one step adds 100 * 0.02 = 2 to the velocity of 1.
    EXPECT_NEAR(rb->velocity().x, 1 + 100 * 0.02f, 1e-4f) << "the force waited for the next step";
}

TEST_F(PhysicsBodies, BadInputIsIgnoredWithOneWarning) {
    struct Row {
        const char* what;
        std::function<void(GameObject* ball, Rigidbody2D* rb)> act;
        std::function<void(GameObject* ball, Rigidbody2D* rb)> check;
    };
    // The common check: the bad call changed nothing. Ten frames at velocity 1 make 10 * 0.02 =
    // 0.2, five before the call and five after.
    auto still = [](GameObject* b, Rigidbody2D* rb) {
        EXPECT_EQ(rb->velocity(), Vec2(1, 0));
        EXPECT_NEAR(b->transform()->position().x, 0.2f, 1e-4f);
    };
    // Each act makes one bad call. Setters given a bad number keep the old value, while a size or
    // scale of zero is taken and leaves the collider without a shape. Queries given NaN find
    // nothing, but a ray with an infinite direction still hits the ball, which is at x 0.1 by then
    // and covers the ray's start.
    const Row rows[] = {
        {"NaN velocity", [](GameObject*, Rigidbody2D* rb) { rb->setVelocity({kNaN, 0}); }, still},
        {"infinite force", [](GameObject*, Rigidbody2D* rb) { rb->AddForce({kInf, 0}); }, still},
        {"NaN impulse", [](GameObject*, Rigidbody2D* rb) { rb->AddForce({0, kNaN}, ForceMode2D::Impulse); }, still},
        {"zero mass", [](GameObject*, Rigidbody2D* rb) { rb->setMass(0); },
         [](GameObject*, Rigidbody2D* rb) { EXPECT_EQ(rb->mass(), 1.0f); }},
        {"NaN mass", [](GameObject*, Rigidbody2D* rb) { rb->setMass(kNaN); },
         [](GameObject*, Rigidbody2D* rb) { EXPECT_EQ(rb->mass(), 1.0f); }},
        {"NaN gravity scale", [](GameObject*, Rigidbody2D* rb) { rb->setGravityScale(kNaN); }, still},
        {"negative drag", [](GameObject*, Rigidbody2D* rb) { rb->setLinearDrag(-1); }, still},
        {"NaN angular velocity", [](GameObject*, Rigidbody2D* rb) { rb->setAngularVelocity(kNaN); }, still},
        {"unknown body type", [](GameObject*, Rigidbody2D* rb) { rb->setBodyType(static_cast<RigidbodyType2D>(7)); },
         still},
        {"NaN world gravity", [](GameObject*, Rigidbody2D*) { Physics2D::setGravity({kNaN, 0}); }, still},
        {"NaN position", [](GameObject* b, Rigidbody2D*) { b->transform()->setPosition({kNaN, 0, 0}); },
         [](GameObject* b, Rigidbody2D* rb) {
             EXPECT_TRUE(std::isfinite(rb->velocity().x));
             // A good position after the bad one must bring the ball back into the simulation: 7
             // plus one step of 0.02.
             b->transform()->setPosition({7, 0, 0});
             frame();
             EXPECT_NEAR(b->transform()->position().x, 7.02f, 1e-4f);
         }},
        {"NaN size", [](GameObject* b, Rigidbody2D*) { b->GetComponent<BoxCollider2D>()->setSize({kNaN, 1}); },
         [](GameObject* b, Rigidbody2D*) { EXPECT_EQ(b->GetComponent<BoxCollider2D>()->size(), Vec2(1, 1)); }},
        {"NaN offset", [](GameObject* b, Rigidbody2D*) { b->GetComponent<BoxCollider2D>()->setOffset({kNaN, 1}); },
         still},
        {"zero size", [](GameObject* b, Rigidbody2D*) { b->GetComponent<BoxCollider2D>()->setSize({0, 0}); },
         [](GameObject* b, Rigidbody2D*) { EXPECT_FALSE(b->GetComponent<BoxCollider2D>()->hasShape()); }},
        {"negative size", [](GameObject* b, Rigidbody2D*) { b->GetComponent<BoxCollider2D>()->setSize({-2, -2}); },
         [](GameObject* b, Rigidbody2D*) {
             EXPECT_FALSE(b->GetComponent<BoxCollider2D>()->hasShape());
             EXPECT_TRUE(Log::contains("too small for a shape")) << "left out with a warning";
         }},
        {"zero scale", [](GameObject* b, Rigidbody2D*) { b->transform()->setLocalScale({0, 0, 0}); },
         [](GameObject* b, Rigidbody2D* rb) {
             EXPECT_FALSE(b->GetComponent<BoxCollider2D>()->hasShape());
             EXPECT_EQ(rb->velocity(), Vec2(1, 0)) << "a body with no shape still moves";
         }},
        {"NaN scale", [](GameObject* b, Rigidbody2D*) { b->transform()->setLocalScale({kNaN, 1, 1}); },
         [](GameObject* b, Rigidbody2D*) { EXPECT_FALSE(b->GetComponent<BoxCollider2D>()->hasShape()); }},
        {"NaN ray", [](GameObject*, Rigidbody2D*) { EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {kNaN, 1}).empty()); },
         still},
        {"NaN ray origin", [](GameObject*, Rigidbody2D*) { EXPECT_FALSE(Physics2D::Raycast({kNaN, 0}, {1, 0})); }, still},
        {"infinite ray direction",
         [](GameObject*, Rigidbody2D*) { EXPECT_EQ(Physics2D::RaycastAll({0.1f, 0}, {kInf, 0}).size(), 1u); }, still},
        {"NaN point", [](GameObject*, Rigidbody2D*) { EXPECT_EQ(Physics2D::OverlapPoint({kNaN, 0}), nullptr); }, still},
        {"NaN circle", [](GameObject*, Rigidbody2D*) { EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, kNaN), nullptr); },
         still},
        {"NaN area", [](GameObject*, Rigidbody2D*) { EXPECT_EQ(Physics2D::OverlapArea({0, 0}, {kNaN, 1}), nullptr); },
         still},
        {"layer out of range", [](GameObject*, Rigidbody2D*) { Physics2D::IgnoreLayerCollision(40, 1); }, still},
        {"missing settings file",
         [](GameObject*, Rigidbody2D*) { Physics2D::loadProjectSettings("/nonexistent/physics.json"); },
         [](GameObject*, Rigidbody2D*) { EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f)); }},
    };
    for (const Row& r : rows) {
        SetUp();
        SCOPED_TRACE(r.what);
        GameObject* ball = boxObject("ball", {0, 0});
        auto* rb = addBody(ball, RigidbodyType2D::Dynamic);
        // Keeps world gravity out of the ball's motion, including in rows that touch the gravity
        // setting.
        rb->setGravityScale(0);
        rb->setVelocity({1, 0});
        frame(5);
        r.act(ball, rb);
        // These frames give the bad value five chances to be reported again, so the count of 1
        // below also shows that the warning isn't repeated each step.
        frame(5);
        // The last log text is added to the failure message. The log is tested for empty first,
        // since back() on an empty container is undefined.
        EXPECT_EQ(warnings(), 1) << (Log::entries().empty() ? "" : Log::entries().back().text);
        // Runs after the warnings are counted, so a check may move the ball or step the world
        // without upsetting that count.
        r.check(ball, rb);
        EXPECT_EQ(Log::count(LogLevel::Error), 0);
        // Loaded settings outlive a reset, so they are put back here before the next row.
        Physics2D::useDefaultSettings();
    }
}

TEST_F(PhysicsBodies, ProjectSettingsLoadAndSurviveResets) {
    std::string good = writeFile("physics_good.json", R"({"gravity": [0, -2], "ignoreLayerCollisions": [[8, 9], [3, 3]]})");
    Physics2D::loadProjectSettings(good);
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -2));
    // The file lists the pair as 8, 9. Asking for 9, 8 shows that the order doesn't matter, and 8,
    // 8 below shows that listing a pair doesn't cover a layer with itself.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(3, 3));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    Engine::get().reset();
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -2)) << "a reset returns to the project's values";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));

    // Layers 8 and 9 pass through each other.
    GameObject* a = boxObject("a", {0, 0});
    a->setLayer(8);
    addBody(a, RigidbodyType2D::Dynamic);
    a->AddComponent<PhysRecorder>();
    // Boxes of side 1 set 0.5 apart overlap from the start, so only the layer rule can keep them
    // from touching.
    GameObject* b = boxObject("b", {0.5f, 0});
    b->setLayer(9);
    frame();
    EXPECT_TRUE(events().empty());
    // Layer 0 isn't in the ignore list. The boxes haven't moved apart, so the contact has to begin
    // from an overlap that was there before.
    b->setLayer(0);
    frame();
    EXPECT_EQ(count("a:CollisionEnter:b"), 1) << "a layer change applies from the next step";

    Log::clear();
    // Two faults in one file, a gravity that is text and a layer of 99, must give a warning each.
    // Gravity goes to the default -9.81 and doesn't stay at the -2 loaded earlier.
    std::string bad = writeFile("physics_bad.json", R"({"gravity": "down", "ignoreLayerCollisions": [[1, 99]]})");
    Physics2D::loadProjectSettings(bad);
    EXPECT_EQ(warnings(), 2);
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    std::string broken = writeFile("physics_broken.json", "{ not json");
    Physics2D::loadProjectSettings(broken);
    // The log isn't cleared in between, so text that can't be parsed adds exactly one warning to
    // the two before.
    EXPECT_EQ(warnings(), 3);
    // Without this the loaded values would carry over into later tests, since a reset returns to
    // them.
    Physics2D::useDefaultSettings();
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
}

TEST_F(PhysicsBodies, SceneDataSetsEveryFieldBeforeTheBodyIsBuilt) {
    // The crate checks ordinary values, the pond a trigger with an offset and no body, and the
    // ghost a bad mass, a body that isn't simulated and a collider with no fields given.
    std::string scene = writeFile("physics_scene.json", R"({"objects": [
        {"id": 1, "name": "crate", "transform": {"position": [0, 3, 0]}, "components": [
            {"type": "Rigidbody2D", "fields": {"bodyType": 0, "mass": 2, "gravityScale": 0.5, "simulated": true,
                "constraints": 4, "linearDrag": 0, "angularDrag": 0.2, "useFullKinematicContacts": false}},
            {"type": "BoxCollider2D", "fields": {"size": [0.5, 0.5], "offset": [0, 0], "isTrigger": false}}]},
        {"id": 2, "name": "pond", "components": [
            {"type": "CircleCollider2D", "fields": {"radius": 2, "isTrigger": true, "offset": [1, 0]}}]},
        {"id": 3, "name": "ghost", "transform": {"position": [9, 0, 0]}, "components": [
            {"type": "Rigidbody2D", "fields": {"bodyType": 1, "mass": -1, "simulated": false}},
            {"type": "BoxCollider2D"}]}
    ]})");
    Physics2D::setGravity({0, -10});
    LoadResult res = Engine::get().scenes().loadNow(scene);
    ASSERT_TRUE(res.ok) << res.error;
    // Set again so that the fall below uses -10 whatever the load did to it.
    Physics2D::setGravity({0, -10});
    auto* rb = GameObject::Find("crate")->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->mass(), 2.0f);
    EXPECT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_EQ(rb->constraints(), FreezeRotation);
    EXPECT_EQ(rb->angularDrag(), 0.2f);
    EXPECT_EQ(GameObject::Find("crate")->GetComponent<BoxCollider2D>()->size(), Vec2(0.5f, 0.5f));
    auto* pond = GameObject::Find("pond")->GetComponent<CircleCollider2D>();
    EXPECT_TRUE(pond->isTrigger());
    // The circle's centre is at x 1 and its radius is 2, so it reaches x 3. Without the offset it
    // would end at 2 and miss this point.
    EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 0}), pond) << "radius and offset are in place";
    frame(50);
    // Half gravity for one second gives -5. The crate falls 2.55 to y 0.45, inside the pond, and
    // keeps its speed because a trigger doesn't push.
    EXPECT_NEAR(rb->velocity().y, -5.0f, 1e-3f);
    auto* ghost = GameObject::Find("ghost")->GetComponent<Rigidbody2D>();
    EXPECT_EQ(ghost->mass(), 1.0f) << "bad scene data falls back with a warning";
    // The negative mass is the one bad value in the scene, so any second warning would mean that
    // good data was refused.
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(ghost->isKinematic());
    EXPECT_EQ(Physics2D::OverlapPoint({9, 0}), nullptr) << "not simulated: not queried";

    // A copy keeps the scene data and lives its own life.
    GameObject* copy = Instantiate(GameObject::Find("crate"), Vec3(5, 0, 0));
    EXPECT_EQ(copy->GetComponent<Rigidbody2D>()->mass(), 2.0f);
    // The original is falling at 5 a second by now. The copy takes the scene fields but not the
    // motion, and a query finds its collider before any frame has run.
    EXPECT_EQ(copy->GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0));
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), copy->GetComponent<Collider2D>());
}

TEST_F(PhysicsBodies, ResetClearsTheWorld) {
    GameObject* g = boxObject("crate", {0, 0});
    addBody(g, RigidbodyType2D::Dynamic)->setVelocity({1, 0});
    // Overlaps the crate, so the reset happens while the two are in contact.
    boxObject("wall", {0.5f, 0});
    frame();
    Engine::get().reset();
    // The mask takes in every layer, so an empty answer can't come from layer filtering.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::AllLayers), nullptr);
    EXPECT_TRUE(Physics2D::RaycastAll({-5, 0}, {1, 0}).empty());
    // The same scene is built once more to show that the world works after a reset, and that the
    // query returns the new collider.
    GameObject* again = boxObject("crate", {0, 0});
    addBody(again, RigidbodyType2D::Dynamic);
    frame();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), again->GetComponent<Collider2D>());
}
