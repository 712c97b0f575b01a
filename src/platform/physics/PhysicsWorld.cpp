#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"

namespace pw {

namespace {

constexpr float kRayLimit = 1.0e5f;      // an infinite ray stops here
constexpr float kRefineBeyond = 1000.0f; // long rays lose precision: hits are re-measured
constexpr float kFriction = 0.4f;

bool finite2(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool close(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }

b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

template <class F> struct QueryFn : b2QueryCallback {
    F f;
    explicit QueryFn(F fn) : f(std::move(fn)) {}
    bool ReportFixture(b2Fixture* fx) override { return f(fx); }
};
template <class F> void queryAABB(const b2World& w, const b2AABB& box, F f) {
    QueryFn<F> q(std::move(f));
    w.QueryAABB(&q, box);
}

struct RayFn : b2RayCastCallback {
    std::function<void(b2Fixture*, const b2Vec2&, const b2Vec2&, float)> f;
    float ReportFixture(b2Fixture* fx, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        f(fx, p, n, fraction);
        return 1.0f;  // keep the whole ray: we want every hit
    }
};

// Contact points and normal (from A to B) of two overlapping shapes, for pairs Box2D has no contact for.
int manifoldOf(const b2Fixture* fa, const b2Fixture* fb, Vec2& normal, Vec2* points) {
    const b2Shape* sa = fa->GetShape();
    const b2Shape* sb = fb->GetShape();
    b2Transform xa = fa->GetBody()->GetTransform(), xb = fb->GetBody()->GetTransform();
    b2Manifold m;
    m.pointCount = 0;
    bool flip = false;
    auto circ = [](const b2Shape* s) { return static_cast<const b2CircleShape*>(s); };
    auto poly = [](const b2Shape* s) { return static_cast<const b2PolygonShape*>(s); };
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle) {
        b2CollideCircles(&m, circ(sa), xa, circ(sb), xb);
    } else if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_circle) {
        b2CollidePolygonAndCircle(&m, poly(sa), xa, circ(sb), xb);
    } else if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_polygon) {
        b2CollidePolygonAndCircle(&m, poly(sb), xb, circ(sa), xa);
        flip = true;
    } else if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_polygon) {
        b2CollidePolygons(&m, poly(sa), xa, poly(sb), xb);
    }
    if (m.pointCount == 0) return 0;
    b2WorldManifold wm;
    if (flip) wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
    else wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
    normal = flip ? Vec2{-wm.normal.x, -wm.normal.y} : Vec2{wm.normal.x, wm.normal.y};
    for (int i = 0; i < m.pointCount; ++i) points[i] = {wm.points[i].x, wm.points[i].y};
    return m.pointCount;
}

int depthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

struct Hooks {
    Hooks() {
        Engine& e = Engine::get();
        e.addHook(Hook::PhysicsStep, [] { PhysicsWorld::get().step(); });
        e.addHook(Hook::ContactDispatch, [] { PhysicsWorld::get().dispatch(); });
        e.addHook(Hook::Reset, [] { PhysicsWorld::get().reset(); });
    }
};
const Hooks g_hooks;

}  // namespace

// ---------------- world and settings ----------------

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::get() {
    static PhysicsWorld* w = new PhysicsWorld();  // never freed: components may outlive static teardown
    return *w;
}

b2World& PhysicsWorld::world() {
    if (!world_) {
        world_ = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));
        world_->SetAllowSleeping(false);  // resting bodies keep their stay callbacks
        world_->SetContinuousPhysics(false);
        world_->SetContactFilter(&filter_);
    }
    return *world_;
}

bool PhysicsWorld::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Collider2D* ca = colliderOf(a);
    Collider2D* cb = colliderOf(b);
    if (!ca || !cb) return false;
    return PhysicsWorld::get().layersCollide(ca->gameObject()->layer(), cb->gameObject()->layer());
}

void PhysicsWorld::setGravity(Vec2 g) {
    if (!finite2(g)) {
        Log::warning("Physics2D.gravity: ignoring a non-finite value");
        return;
    }
    gravity_ = g;
    if (world_) world_->SetGravity({g.x, g.y});
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return ((ignore_[a] >> b) & 1u) == 0;
}

void PhysicsWorld::setIgnoreLayers(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::warning("Physics2D.IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(a) + ", " +
                     std::to_string(b) + ")");
        return;
    }
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    for (Collider2D* c : colliders_) {
        int l = c->gameObject()->layer();
        if (c->fixture_ && (l == a || l == b)) c->fixture_->Refilter();
    }
}

void PhysicsWorld::applySettings() {
    setGravity(projectGravity_);
    for (int a = 0; a < 32; ++a) ignore_[a] = projectIgnore_[a];
    for (Collider2D* c : colliders_)
        if (c->fixture_) c->fixture_->Refilter();
}

void PhysicsWorld::useDefaultSettings() {
    projectGravity_ = {0.0f, -9.81f};
    for (auto& row : projectIgnore_) row = 0;
    applySettings();
}

void PhysicsWorld::loadSettings(const std::string& path) {
    Vec2 g{0.0f, -9.81f};
    uint32_t ign[32] = {};
    std::ifstream in(path);
    if (!in) {
        Log::warning("physics settings: no file at " + path + ", using the defaults");
    } else {
        try {
            nlohmann::json j = nlohmann::json::parse(in);
            if (j.contains("gravity")) {
                const auto& gj = j["gravity"];
                if (gj.is_array() && gj.size() == 2 && gj[0].is_number() && gj[1].is_number() &&
                    std::isfinite(gj[0].get<float>()) && std::isfinite(gj[1].get<float>()))
                    g = {gj[0].get<float>(), gj[1].get<float>()};
                else
                    Log::warning("physics settings " + path + ": \"gravity\" must be [x, y]");
            }
            if (j.contains("ignoreLayerCollisions")) {
                const auto& lj = j["ignoreLayerCollisions"];
                bool bad = !lj.is_array();
                if (!bad)
                    for (const auto& p : lj) {
                        long long a = 0, b = 0;
                        if (!p.is_array() || p.size() != 2 || !intIn(p[0], 0, 31, a) || !intIn(p[1], 0, 31, b)) {
                            bad = true;
                            continue;
                        }
                        ign[a] |= 1u << b;
                        ign[b] |= 1u << a;
                    }
                if (bad)
                    Log::warning("physics settings " + path +
                                 ": \"ignoreLayerCollisions\" must be a list of [layer, layer] pairs in 0..31");
            }
        } catch (const std::exception& e) {
            Log::warning("physics settings " + path + ": " + e.what() + "; using the defaults");
            g = {0.0f, -9.81f};
            for (auto& row : ign) row = 0;
        }
    }
    projectGravity_ = g;
    for (int a = 0; a < 32; ++a) projectIgnore_[a] = ign[a];
    applySettings();
}

void PhysicsWorld::reset() {
    // Anything still alive keeps its registration and rebuilds its Box2D side on the next sync.
    for (Rigidbody2D* rb : bodies_) {
        rb->body_ = nullptr;
        rb->massDirty_ = true;
    }
    for (Collider2D* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->body_ = nullptr;
        c->touchCount_ = 0;
        c->epoch_ = 0;
        c->shapeDirty_ = true;
    }
    touching_.clear();
    queue_.clear();
    extra_.clear();
    dispatching_ = false;
    world_.reset();
    gravity_ = projectGravity_;
    for (int a = 0; a < 32; ++a) ignore_[a] = projectIgnore_[a];
    Physics2D::rankProvider = nullptr;
}

// ---------------- bodies ----------------

void PhysicsWorld::addBody(Rigidbody2D* rb) {
    if (rb->listIndex_ == SIZE_MAX) {
        rb->listIndex_ = bodies_.size();
        bodies_.push_back(rb);
    }
    ++epoch_;
    ensureBody(rb);
}

void PhysicsWorld::ensureBody(Rigidbody2D* rb) {
    if (rb->body_) return;
    Transform* t = rb->transform();
    Vec3 p = t->position();
    float angle = t->rotationZ() * Mathf::Deg2Rad;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
        Log::warning("Rigidbody2D on '" + rb->name() + "': the object's pose is not finite; the body starts at the origin");
        p = {};
        angle = 0;
        rb->badPoseWarned_ = true;
    }
    if (static_cast<int>(rb->bodyType_) < 0 || static_cast<int>(rb->bodyType_) > 2) {
        Log::warning("Rigidbody2D on '" + rb->name() + "': unknown body type " +
                     std::to_string(static_cast<int>(rb->bodyType_)) + ", using dynamic");
        rb->bodyType_ = RigidbodyType2D::Dynamic;
    }
    if (!(rb->mass_ > 0.0f) || !std::isfinite(rb->mass_)) {
        Log::warning("Rigidbody2D on '" + rb->name() + "': mass must be above 0, using 1");
        rb->mass_ = 1.0f;
    }
    auto sane = [&](float& v, float fallback, bool nonNegative, const char* what) {
        if (!std::isfinite(v) || (nonNegative && v < 0)) {
            Log::warning("Rigidbody2D on '" + rb->name() + "': bad " + what + ", using " + std::to_string(fallback));
            v = fallback;
        }
    };
    sane(rb->gravityScale_, 1.0f, false, "gravityScale");
    sane(rb->linearDrag_, 0.0f, true, "linearDrag");
    sane(rb->angularDrag_, 0.05f, true, "angularDrag");
    rb->constraints_ &= FreezeAll;
    if (!finite2(rb->velocity_)) rb->velocity_ = {};
    if (!std::isfinite(rb->angularVelocity_)) rb->angularVelocity_ = 0;

    b2BodyDef bd;
    bd.type = toB2(rb->bodyType_);
    bd.position = {p.x, p.y};
    bd.angle = angle;
    bd.linearVelocity = {rb->velocity_.x, rb->velocity_.y};
    bd.angularVelocity = (rb->constraints_ & FreezeRotation) ? 0.0f : rb->angularVelocity_;
    bd.linearDamping = rb->linearDrag_;
    bd.angularDamping = rb->angularDrag_;
    bd.gravityScale = rb->gravityScale_;
    bd.fixedRotation = (rb->constraints_ & FreezeRotation) != 0;
    bd.allowSleep = false;
    bd.awake = true;
    bd.enabled = rb->simulated_;
    if (bd.type == b2_staticBody) {
        bd.linearVelocity = {0, 0};
        bd.angularVelocity = 0;
    }
    rb->body_ = world().CreateBody(&bd);
    rb->stamp_ = t->userStamp();
    rb->lastX_ = p.x;
    rb->lastY_ = p.y;
    rb->lastAngle_ = angle;
    rb->massDirty_ = true;
    massPending_ = true;
}

void PhysicsWorld::destroyBody(Rigidbody2D* rb) {
    if (!rb->body_) return;
    b2Body* b = rb->body_;
    rb->velocity_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    rb->angularVelocity_ = b->GetAngularVelocity();
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = colliderOf(f)) {
            c->fixture_ = nullptr;
            c->shapeDirty_ = true;
        }
    world().DestroyBody(b);
    rb->body_ = nullptr;
}

void PhysicsWorld::removeBody(Rigidbody2D* rb) {
    destroyBody(rb);
    if (rb->listIndex_ != SIZE_MAX) {
        Rigidbody2D* last = bodies_.back();
        bodies_[rb->listIndex_] = last;
        last->listIndex_ = rb->listIndex_;
        bodies_.pop_back();
        rb->listIndex_ = SIZE_MAX;
    }
    ++epoch_;
}

void PhysicsWorld::forgetBody(Rigidbody2D* rb) {
    removeBody(rb);
    for (Collider2D* c : colliders_)
        if (c->body_ == rb) {
            c->body_ = nullptr;
            c->epoch_ = 0;
        }
}

void PhysicsWorld::applyMass(Rigidbody2D* rb) {
    rb->massDirty_ = false;
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Mass is the body's own value; only its distribution comes from the shapes.
    float area = 0, inertia = 0;
    b2Vec2 centroid(0, 0);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        Collider2D* c = colliderOf(f);
        if (!c) continue;
        const auto& s = c->built_;
        b2Vec2 cc(s.center.x, s.center.y);
        float a, i;
        if (s.circle) {
            a = b2_pi * s.radius * s.radius;
            i = a * (0.5f * s.radius * s.radius + b2Dot(cc, cc));
        } else {
            float w = 2 * s.half.x, h = 2 * s.half.y;
            a = w * h;
            i = a * ((w * w + h * h) / 12.0f + b2Dot(cc, cc));
        }
        area += a;
        centroid += a * cc;
        inertia += i;
    }
    b2MassData md;
    md.mass = rb->mass_;
    md.center.SetZero();
    md.I = 0;
    if (area > 0 && std::isfinite(area) && std::isfinite(inertia)) {
        centroid *= 1.0f / area;
        float offset2 = b2Dot(centroid, centroid);
        float iCenter = (inertia / area - offset2) * md.mass;
        // Box2D subtracts m*|c|^2 again and asserts on a non-positive result: keep a margin.
        iCenter = std::max(iCenter, std::max(1e-7f * md.mass, 1e-4f * md.mass * offset2));
        md.center = centroid;
        md.I = iCenter + md.mass * offset2;
    }
    b->SetMassData(&md);
}

void PhysicsWorld::syncBody(Rigidbody2D* rb) {
    if (!rb->live_) return;
    ensureBody(rb);
    Transform* t = rb->transform();
    uint64_t st = t->userStamp();
    if (st == rb->stamp_) return;
    rb->stamp_ = st;
    Vec3 p = t->position();
    float angle = t->rotationZ() * Mathf::Deg2Rad;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
        if (!rb->badPoseWarned_)
            Log::warning("Rigidbody2D on '" + rb->name() + "': the object was moved to a non-finite pose; the body stays");
        rb->badPoseWarned_ = true;
        return;
    }
    rb->badPoseWarned_ = false;
    b2Body* b = rb->body_;
    if (b->GetPosition().x != p.x || b->GetPosition().y != p.y || b->GetAngle() != angle)
        b->SetTransform({p.x, p.y}, angle);  // a teleport: velocity is kept
    rb->lastX_ = p.x;
    rb->lastY_ = p.y;
    rb->lastAngle_ = angle;
}

// ---------------- colliders ----------------

void PhysicsWorld::addCollider(Collider2D* c) {
    if (c->listIndex_ == SIZE_MAX) {
        c->listIndex_ = colliders_.size();
        colliders_.push_back(c);
    }
    c->epoch_ = 0;
    c->shapeDirty_ = true;
}

void PhysicsWorld::dropShape(Collider2D* c) {
    if (c->fixture_) {
        b2Body* b = c->fixture_->GetBody();
        b->DestroyFixture(c->fixture_);
        c->fixture_ = nullptr;
        // Box2D has just reset the mass from density: put ours back at once.
        if (c->body_ && c->body_->body_ == b) applyMass(c->body_);
    }
    if (c->ownBody_) {
        world().DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    }
}

void PhysicsWorld::removeCollider(Collider2D* c) {
    dropShape(c);
    c->body_ = nullptr;
    if (c->listIndex_ != SIZE_MAX) {
        Collider2D* last = colliders_.back();
        colliders_[c->listIndex_] = last;
        last->listIndex_ = c->listIndex_;
        colliders_.pop_back();
        c->listIndex_ = SIZE_MAX;
    }
}

void PhysicsWorld::forgetCollider(Collider2D* c) {
    if (c->touchCount_ > 0)
        for (auto it = touching_.begin(); it != touching_.end();) {
            if (it->second.a == c || it->second.b == c) {
                auto next = std::next(it);
                erasePair(it);
                it = next;
            } else {
                ++it;
            }
        }
    removeCollider(c);
}

Rigidbody2D* PhysicsWorld::findBody(const Collider2D* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        for (Component* comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp); rb && !rb->gone_) return rb;
    return nullptr;
}

void PhysicsWorld::syncCollider(Collider2D* c) {
    if (!c->live_) return;
    GameObject* go = c->gameObject();
    Transform* t = go->transform();
    uint64_t st = t->userStamp();
    if (c->fixture_ && go->layer() != c->layer_) {
        c->layer_ = go->layer();
        c->fixture_->Refilter();  // the pair is re-judged at the next step
    }
    bool moved = c->stamp_ != st;
    if (!moved && c->epoch_ == epoch_ && !c->shapeDirty_) return;

    Rigidbody2D* rb = (moved || c->epoch_ != epoch_) ? findBody(c) : c->body_;
    c->epoch_ = epoch_;
    c->stamp_ = st;
    if (rb != c->body_ || (!rb && !c->ownBody_) || (rb && c->ownBody_) ||
        (rb && c->fixture_ && c->fixture_->GetBody() != rb->body_)) {
        dropShape(c);
        c->body_ = rb;
        c->shapeDirty_ = true;
    }
    b2Body* target = nullptr;
    if (rb) {
        if (!rb->live_ || !rb->body_) return;  // its body is out of the world: so is the collider
        if (rb->badPoseWarned_) return;        // the body holds its last good pose, and so does the shape
        target = rb->body_;
    } else {
        Vec3 p = t->position();
        float angle = t->rotationZ() * Mathf::Deg2Rad;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
            p = {};
            angle = 0;
        }
        if (!c->ownBody_) {
            b2BodyDef bd;
            bd.type = b2_staticBody;
            bd.position = {p.x, p.y};
            bd.angle = angle;
            c->ownBody_ = world().CreateBody(&bd);
        } else if (c->ownBody_->GetPosition().x != p.x || c->ownBody_->GetPosition().y != p.y ||
                   c->ownBody_->GetAngle() != angle) {
            c->ownBody_->SetTransform({p.x, p.y}, angle);
        }
        target = c->ownBody_;
    }

    Collider2D::WorldShape ws;
    bool ok = c->worldShape(ws);
    if (!ok) {
        if (c->fixture_) {
            b2Body* b = c->fixture_->GetBody();
            b->DestroyFixture(c->fixture_);
            c->fixture_ = nullptr;
            if (rb) applyMass(rb);
        }
        // Hiding things by scaling them to 0 is common: say so once per collider. Non-finite
        // values are bugs: say so each time they appear.
        bool finite = std::isfinite(ws.center.x) && std::isfinite(ws.center.y) && std::isfinite(ws.half.x) &&
                      std::isfinite(ws.half.y) && std::isfinite(ws.radius) && std::isfinite(ws.angleDeg);
        if (!finite && !c->nonFiniteWarned_)
            Log::warning(c->typeName() + " on '" + go->name + "': its size, offset or transform is not finite; it touches nothing");
        else if (finite && !c->degenerateWarned_)
            Log::warning(c->typeName() + " on '" + go->name +
                         "' is too small for a shape (zero scale, or a size of zero or less); it touches nothing until it grows");
        (finite ? c->degenerateWarned_ : c->nonFiniteWarned_) = true;
        c->shapeDirty_ = false;
        return;
    }
    c->nonFiniteWarned_ = false;
    // Into the frame of the body the fixture lives on.
    const b2Transform& xf = target->GetTransform();
    b2Vec2 lc = b2MulT(xf, b2Vec2(ws.center.x, ws.center.y));
    Collider2D::WorldShape local = ws;
    local.center = {lc.x, lc.y};
    local.angleDeg = ws.angleDeg - target->GetAngle() * Mathf::Rad2Deg;
    const auto& old = c->built_;
    bool same = c->fixture_ && !c->shapeDirty_ && old.circle == local.circle && close(old.center.x, local.center.x) &&
                close(old.center.y, local.center.y) &&
                (local.circle ? close(old.radius, local.radius)
                              : close(old.half.x, local.half.x) && close(old.half.y, local.half.y) &&
                                    close(old.angleDeg, local.angleDeg));
    c->shapeDirty_ = false;
    if (same) return;

    if (c->fixture_) {
        c->fixture_->GetBody()->DestroyFixture(c->fixture_);
        c->fixture_ = nullptr;
    }
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    if (local.circle) {
        circle.m_p = {local.center.x, local.center.y};
        circle.m_radius = local.radius;
        fd.shape = &circle;
    } else {
        box.SetAsBox(local.half.x, local.half.y, {local.center.x, local.center.y}, local.angleDeg * Mathf::Deg2Rad);
        fd.shape = &box;
    }
    fd.density = 1.0f;
    fd.friction = kFriction;
    fd.restitution = 0.0f;
    fd.isSensor = c->isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = target->CreateFixture(&fd);
    c->built_ = local;
    c->layer_ = go->layer();
    if (rb) {
        rb->massDirty_ = true;
        massPending_ = true;
    }
}

void PhysicsWorld::sync() {
    // Game code moves, enables and resizes things freely between steps; catch Box2D up here.
    for (size_t i = 0; i < bodies_.size(); ++i) syncBody(bodies_[i]);
    for (size_t i = 0; i < colliders_.size(); ++i) syncCollider(colliders_[i]);
    if (massPending_) {
        massPending_ = false;
        for (Rigidbody2D* rb : bodies_)
            if (rb->massDirty_) applyMass(rb);
    }
}

// ---------------- stepping ----------------

void PhysicsWorld::step() {
    b2World& w = world();
    sync();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b) continue;
        rb->preStepVelocity_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
        if (!b->IsEnabled()) continue;
        if (b->GetType() == b2_dynamicBody) {
            if (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0)
                b->ApplyForceToCenter({rb->pendingForce_.x, rb->pendingForce_.y}, true);
            if (rb->constraints_ & FreezePosition) {
                // Box2D has no per-axis lock: hold the frozen coordinates across the step.
                rb->frozenAt_ = {b->GetPosition().x, b->GetPosition().y};
                b2Vec2 v = b->GetLinearVelocity();
                if (rb->constraints_ & FreezePositionX) v.x = 0;
                if (rb->constraints_ & FreezePositionY) v.y = 0;
                b->SetLinearVelocity(v);
            }
        }
        rb->pendingForce_ = {};
    }
    collectFullKinematic();
    // Pairs made by teleports, type changes and refilters are judged at this step's start poses.
    const_cast<b2ContactManager&>(w.GetContactManager()).FindNewContacts();
    w.Step(static_cast<float>(Engine::get().fixedDeltaTime()), 8, 3);

    std::vector<std::pair<int, Rigidbody2D*>> order;
    order.reserve(bodies_.size());
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        if (b->GetType() == b2_dynamicBody && (rb->constraints_ & FreezePosition)) {
            b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            if (rb->constraints_ & FreezePositionX) {
                p.x = rb->frozenAt_.x;
                v.x = 0;
            }
            if (rb->constraints_ & FreezePositionY) {
                p.y = rb->frozenAt_.y;
                v.y = 0;
            }
            b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        order.push_back({depthOf(rb->transform()), rb});
    }
    // Parents first, so a child body's own pose is the last word on it.
    std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [d, rb] : order) {
        b2Body* b = rb->body_;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(a)) {
            if (!rb->badPoseWarned_) Log::warning("Rigidbody2D on '" + rb->name() + "' blew up; it is put back and stopped");
            rb->badPoseWarned_ = true;
            b->SetTransform({rb->lastX_, rb->lastY_}, rb->lastAngle_);
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
            continue;
        }
        if (p.x == rb->lastX_ && p.y == rb->lastY_ && a == rb->lastAngle_) continue;
        rb->lastX_ = p.x;
        rb->lastY_ = p.y;
        rb->lastAngle_ = a;
        Transform* t = rb->transform();
        t->setWorldPoseFromPhysics(p.x, p.y, a * Mathf::Rad2Deg);
        rb->stamp_ = t->userStamp();
    }
    afterStep();
}

void PhysicsWorld::collectFullKinematic() {
    extra_.clear();
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->fullKinematic_ || rb->bodyType_ != RigidbodyType2D::Kinematic || !rb->body_ || !rb->body_->IsEnabled())
            continue;
        for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* ca = colliderOf(f);
            if (!ca) continue;
            queryAABB(*world_, f->GetAABB(0), [&](b2Fixture* g) {
                b2Body* gb = g->GetBody();
                if (gb == f->GetBody() || gb->GetType() == b2_dynamicBody || !gb->IsEnabled()) return true;
                Collider2D* cb = colliderOf(g);
                if (!cb) return true;
                // Two such bodies meet once.
                if (gb->GetType() == b2_kinematicBody && cb->body_ && cb->body_->fullKinematic_ &&
                    cb->instanceId() < ca->instanceId())
                    return true;
                if (!layersCollide(ca->gameObject()->layer(), cb->gameObject()->layer())) return true;
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(), gb->GetTransform()))
                    return true;
                Touch t{ca, cb, f->IsSensor() || g->IsSensor(), {}, {}, 0};
                if (!t.trigger) t.pointCount = manifoldOf(f, g, t.normal, t.points);
                if (cb->instanceId() < ca->instanceId()) {
                    std::swap(t.a, t.b);
                    t.normal = -t.normal;
                }
                extra_.push_back(t);
                return true;
            });
        }
    }
}

PhysicsWorld::Event PhysicsWorld::makeEvent(Event::Phase ph, const PairRec& r, const Touch* t, bool stepVelocity) const {
    Event e;
    e.phase = ph;
    e.trigger = r.trigger;
    e.seq = r.seq;
    e.a = r.a;
    e.b = r.b;
    e.bodyA = r.a->body_;
    e.bodyB = r.b->body_;
    auto vel = [&](Rigidbody2D* rb) { return rb ? (stepVelocity ? rb->preStepVelocity_ : rb->velocity()) : Vec2{}; };
    e.velA = vel(r.a->body_);
    e.velB = vel(r.b->body_);
    if (t && !t->trigger) {
        e.normal = t->normal;
        e.pointCount = t->pointCount;
        for (int i = 0; i < t->pointCount; ++i) e.points[i] = t->points[i];
    }
    return e;
}

void PhysicsWorld::erasePair(std::unordered_map<PairKey, PairRec, PairHash>::iterator it) {
    --it->second.a->touchCount_;
    --it->second.b->touchCount_;
    touching_.erase(it);
}

void PhysicsWorld::afterStep() {
    ++stepMark_;
    std::vector<Touch> cur;
    cur.reserve(touching_.size() + 16);
    for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching() || !k->IsEnabled()) continue;
        b2Fixture* fa = k->GetFixtureA();
        b2Fixture* fb = k->GetFixtureB();
        Collider2D* a = colliderOf(fa);
        Collider2D* b = colliderOf(fb);
        if (!a || !b || !a->live_ || !b->live_) continue;
        if (!layersCollide(a->gameObject()->layer(), b->gameObject()->layer())) continue;
        Touch t{a, b, fa->IsSensor() || fb->IsSensor(), {}, {}, 0};
        if (!t.trigger) {
            int n = k->GetManifold()->pointCount;
            if (n > 0) {
                b2WorldManifold wm;
                k->GetWorldManifold(&wm);
                t.normal = {wm.normal.x, wm.normal.y};
                t.pointCount = n;
                for (int i = 0; i < n; ++i) t.points[i] = {wm.points[i].x, wm.points[i].y};
            }
        }
        if (b->instanceId() < a->instanceId()) {
            std::swap(t.a, t.b);
            t.normal = -t.normal;
        }
        cur.push_back(t);
    }
    cur.insert(cur.end(), extra_.begin(), extra_.end());

    std::vector<Event> exits, enters, stays;
    std::vector<const Touch*> fresh;
    for (const Touch& t : cur) {
        PairKey key{t.a->instanceId(), t.b->instanceId()};
        auto it = touching_.find(key);
        if (it == touching_.end()) {
            fresh.push_back(&t);
            continue;
        }
        PairRec& r = it->second;
        if (r.mark == stepMark_) continue;
        r.mark = stepMark_;
        if (r.trigger == t.trigger && r.kindA == r.a->kindEpoch_ && r.kindB == r.b->kindEpoch_) {
            stays.push_back(makeEvent(Event::Stay, r, &t, true));
        } else {
            // A trigger flag changed while touching: the old contact ends, a new one begins.
            exits.push_back(makeEvent(Event::Exit, r, nullptr, true));
            r.trigger = t.trigger;
            r.seq = 0;
            fresh.push_back(&t);
        }
    }
    std::sort(fresh.begin(), fresh.end(), [](const Touch* x, const Touch* y) {
        if (x->a->instanceId() != y->a->instanceId()) return x->a->instanceId() < y->a->instanceId();
        return x->b->instanceId() < y->b->instanceId();
    });
    for (const Touch* t : fresh) {
        PairKey key{t->a->instanceId(), t->b->instanceId()};
        auto [it, inserted] = touching_.try_emplace(key);
        PairRec& r = it->second;
        if (inserted) {
            r.a = t->a;
            r.b = t->b;
            r.trigger = t->trigger;
            ++t->a->touchCount_;
            ++t->b->touchCount_;
        } else if (r.seq != 0) {
            continue;  // the same pair twice in one step
        }
        r.mark = stepMark_;
        r.seq = ++seq_;
        r.kindA = r.a->kindEpoch_;
        r.kindB = r.b->kindEpoch_;
        enters.push_back(makeEvent(Event::Enter, r, t, true));
    }
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second.mark != stepMark_) {
            exits.push_back(makeEvent(Event::Exit, it->second, nullptr, true));
            auto next = std::next(it);
            erasePair(it);
            it = next;
        } else {
            ++it;
        }
    }
    auto bySeq = [](const Event& x, const Event& y) { return x.seq < y.seq; };
    std::sort(exits.begin(), exits.end(), bySeq);
    std::sort(enters.begin(), enters.end(), bySeq);
    std::sort(stays.begin(), stays.end(), bySeq);
    queue_.reserve(queue_.size() + exits.size() + enters.size() + stays.size());
    for (auto* group : {&exits, &enters, &stays})
        for (Event& e : *group) queue_.push_back(std::move(e));
}

// ---------------- contact events ----------------

std::vector<PhysicsWorld::Event> PhysicsWorld::takeContactsOf(Collider2D* c, bool destroying) {
    std::vector<Event> evs;
    if (c->touchCount_ <= 0) return evs;
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second.a == c || it->second.b == c) {
            evs.push_back(makeEvent(Event::Exit, it->second, nullptr, false));
            evs.back().destroying = destroying;
            auto next = std::next(it);
            erasePair(it);
            it = next;
        } else {
            ++it;
        }
    }
    return evs;
}

std::vector<PhysicsWorld::Event> PhysicsWorld::takeContactsOfBody(Rigidbody2D* rb) {
    std::vector<Event> evs;
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second.a->body_ == rb || it->second.b->body_ == rb) {
            evs.push_back(makeEvent(Event::Exit, it->second, nullptr, false));
            auto next = std::next(it);
            erasePair(it);
            it = next;
        } else {
            ++it;
        }
    }
    return evs;
}

void PhysicsWorld::emit(std::vector<Event>& evs) {
    if (evs.empty()) return;
    std::sort(evs.begin(), evs.end(), [](const Event& x, const Event& y) { return x.seq < y.seq; });
    for (Event& e : evs) queue_.push_back(std::move(e));
    if (!dispatching_) dispatch();  // otherwise the running dispatch gets to them
}

void PhysicsWorld::dispatch() {
    if (dispatching_) return;
    dispatching_ = true;
    struct Done {
        PhysicsWorld& w;
        ~Done() {
            w.queue_.clear();
            w.dispatching_ = false;
        }
    } done{*this};
    for (size_t i = 0; i < queue_.size(); ++i) {
        Event e = std::move(queue_[i]);  // callbacks may append to the queue
        deliver(e);
    }
}

void PhysicsWorld::deliver(const Event& e) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) return;
    deliverSide(e, a, b, e.bodyA.get(), e.bodyB.get(), -e.normal, e.velA, e.velB);
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) return;
    deliverSide(e, b, a, e.bodyB.get(), e.bodyA.get(), e.normal, e.velB, e.velA);
}

void PhysicsWorld::deliverSide(const Event& e, Collider2D* self, Collider2D* other, Rigidbody2D* selfBody,
                               Rigidbody2D* otherBody, Vec2 normal, Vec2 selfVel, Vec2 otherVel) {
    Handle<GameObject> targets[2] = {self->gameObject(), nullptr};
    if (selfBody && selfBody->gameObject() != self->gameObject()) targets[1] = selfBody->gameObject();
    Collision2D col;
    if (!e.trigger) {
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = otherBody;
        col.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
        col.transform = col.gameObject->transform();
        col.relativeVelocity = otherVel - selfVel;
        col.contacts.reserve(e.pointCount);
        for (int i = 0; i < e.pointCount; ++i) col.contacts.push_back({e.points[i], normal});
    }
    Handle<Collider2D> otherH(other);
    Engine& en = Engine::get();
    std::vector<Handle<Component>>& comps = scratch_;  // deliveries never nest: reuse one list
    for (auto& h : targets) {
        GameObject* g = h.get();
        if (!g || !g->activeInHierarchy() || !otherH) continue;
        if (e.destroying && g->isMarkedForDestroy()) continue;
        comps.assign(g->components().begin(), g->components().end());
        for (auto& ch : comps) {
            Component* c = ch.get();
            if (!c || !g->activeInHierarchy()) continue;
            if (e.trigger) {
                switch (e.phase) {
                    case Event::Enter: en.guard(c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); }); break;
                    case Event::Stay: en.guard(c, "OnTriggerStay2D", [&] { c->OnTriggerStay2D(other); }); break;
                    case Event::Exit: en.guard(c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(other); }); break;
                }
            } else {
                switch (e.phase) {
                    case Event::Enter: en.guard(c, "OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(col); }); break;
                    case Event::Stay: en.guard(c, "OnCollisionStay2D", [&] { c->OnCollisionStay2D(col); }); break;
                    case Event::Exit: en.guard(c, "OnCollisionExit2D", [&] { c->OnCollisionExit2D(col); }); break;
                }
            }
        }
    }
}

// ---------------- queries ----------------

bool PhysicsWorld::queryable(const Collider2D* c, int mask) const {
    if (!c || !c->live_ || !c->fixture_ || !c->fixture_->GetBody()->IsEnabled()) return false;
    int layer = c->gameObject()->layer();
    if (layer < 0 || layer > 31 || ((static_cast<uint32_t>(mask) >> layer) & 1u) == 0) return false;
    return c->gameObject()->activeInHierarchy();
}

std::vector<Collider2D*> PhysicsWorld::overlapPoint(Vec2 p, int mask) {
    std::vector<Collider2D*> out;
    if (!world_) return out;
    b2AABB box;
    box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
    box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
    b2Vec2 bp(p.x, p.y);
    queryAABB(*world_, box, [&](b2Fixture* f) {
        Collider2D* c = colliderOf(f);
        if (queryable(c, mask) && f->TestPoint(bp)) out.push_back(c);
        return true;
    });
    return out;
}

std::vector<Collider2D*> PhysicsWorld::overlapShape(const b2Shape& shape, const b2AABB& box, int mask) {
    std::vector<Collider2D*> out;
    if (!world_) return out;
    b2Transform id;
    id.SetIdentity();
    queryAABB(*world_, box, [&](b2Fixture* f) {
        Collider2D* c = colliderOf(f);
        if (queryable(c, mask) && b2TestOverlap(&shape, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform()))
            out.push_back(c);
        return true;
    });
    return out;
}

namespace {
int rankOf(const Collider2D* c) {
    return Physics2D::rankProvider ? Physics2D::rankProvider(c->gameObject()) : renderRankOf(c->gameObject());
}
}  // namespace

void PhysicsWorld::sortByDepth(std::vector<Collider2D*>& v) const {
    struct Item {
        Collider2D* c;
        float z;
        int rank;
    };
    std::vector<Item> items;
    items.reserve(v.size());
    for (Collider2D* c : v) items.push_back({c, c->transform()->position().z, 0});
    std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.z < y.z; });
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && items[j].z == items[i].z) ++j;
        if (j - i > 1) {
            for (size_t k = i; k < j; ++k) items[k].rank = rankOf(items[k].c);
            std::sort(items.begin() + i, items.begin() + j, [](const Item& x, const Item& y) {
                if (x.rank != y.rank) return x.rank > y.rank;
                return x.c->instanceId() > y.c->instanceId();
            });
        }
        i = j;
    }
    for (size_t i = 0; i < items.size(); ++i) v[i] = items[i].c;
}

std::vector<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 dir, float distance, int mask) {
    std::vector<RaycastHit2D> hits;
    if (!finite2(origin) || std::isnan(dir.x) || std::isnan(dir.y) || std::isnan(distance)) {
        Log::warning("Physics2D.Raycast: origin, direction or distance is not a number; nothing is hit");
        return hits;
    }
    sync();
    float len = std::min(std::max(distance, 0.0f), kRayLimit);
    Vec2 d{};
    if (finite2(dir)) d = dir.normalized();
    else Log::warning("Physics2D.Raycast: infinite direction; only colliders at the origin are hit");
    bool along = (d.x != 0 || d.y != 0) && len > 0;

    std::vector<Collider2D*> inside = overlapPoint(origin, mask);
    for (Collider2D* c : inside) {
        RaycastHit2D h;
        h.collider = c;
        h.point = origin;
        h.normal = -d;
        hits.push_back(h);
    }
    if (along && world_) {
        b2Vec2 p1(origin.x, origin.y), p2(origin.x + d.x * len, origin.y + d.y * len);
        if ((p2 - p1).LengthSquared() > 0) {
            RayFn fn;
            fn.f = [&](b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) {
                Collider2D* c = colliderOf(f);
                if (!queryable(c, mask) || std::find(inside.begin(), inside.end(), c) != inside.end()) return;
                RaycastHit2D h;
                h.collider = c;
                h.point = {p.x, p.y};
                h.normal = {n.x, n.y};
                h.distance = fraction * len;
                h.fraction = fraction;
                if (len > kRefineBeyond) {
                    // Re-measure along a short ray: fractions of a huge ray are coarse.
                    float reach = h.distance + 1.0f;
                    b2RayCastInput in{p1, b2Vec2(origin.x + d.x * reach, origin.y + d.y * reach), 1.0f};
                    b2RayCastOutput outp;
                    if (f->RayCast(&outp, in, 0)) {
                        h.distance = outp.fraction * reach;
                        h.fraction = h.distance / len;
                        h.point = origin + d * h.distance;
                        h.normal = {outp.normal.x, outp.normal.y};
                    }
                }
                hits.push_back(h);
            };
            world_->RayCast(&fn, p1, p2);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.distance < y.distance; });
    for (size_t i = 0; i < hits.size();) {
        size_t j = i + 1;
        while (j < hits.size() && hits[j].distance == hits[i].distance) ++j;
        if (j - i > 1) {
            std::vector<std::pair<int, size_t>> keyed;
            for (size_t k = i; k < j; ++k) keyed.push_back({rankOf(hits[k].collider), k});
            std::vector<RaycastHit2D> run(hits.begin() + i, hits.begin() + j);
            std::sort(keyed.begin(), keyed.end(), [&](auto& x, auto& y) {
                if (x.first != y.first) return x.first > y.first;
                return hits[x.second].collider->instanceId() > hits[y.second].collider->instanceId();
            });
            for (size_t k = 0; k < keyed.size(); ++k) run[k] = hits[keyed[k].second];
            std::copy(run.begin(), run.end(), hits.begin() + i);
        }
        i = j;
    }
    for (auto& h : hits) {
        h.rigidbody = h.collider->body_;
        h.transform = h.rigidbody ? h.rigidbody->transform() : h.collider->transform();
    }
    return hits;
}

}  // namespace pw
