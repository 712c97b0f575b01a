/*
 * Mirrors rigidbodies and colliders into a Box2D world and turns the contacts it finds into
 * collision and trigger callbacks. A step first syncs poses, shapes and layers that game code
 * changed, applies pending forces and runs Box2D; it then compares the touching pairs with those
 * of the last step to queue enter, stay and exit events, and writes moved poses back to the
 * transforms. Delivery is a separate pass over that queue, so game callbacks do not run inside the
 * solver. Components are kept in flat lists and store their own index there, which makes removal a
 * swap with the last entry. Change stamps, epochs and dirty lists let a sync skip what has not
 * changed.
 */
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
// Friction of a collider without a material. It equals the default friction in PhysicsMaterial2D,
// so a collider with no material and one with a default material grip alike as long as both values
// change together.
constexpr float kFriction = 0.4f;

bool finite2(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// The tolerance is 1e-5 for values up to 1 and grows with size beyond that: near 200 it is 0.002.
// A NaN on either side compares false, so it counts as a change.
bool close(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }

b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Lets a lambda serve as a Box2D query callback. The lambda's result is passed on: true goes on to
// the next fixture, false ends the query.
template <class F> struct QueryFn : b2QueryCallback {
    F f;
    explicit QueryFn(F fn) : f(std::move(fn)) {}
    bool ReportFixture(b2Fixture* fx) override { return f(fx); }
};
// Reports candidates only, since Box2D compares padded broad-phase boxes. A caller that needs a
// real overlap has to test the shapes itself.
template <class F> void queryAABB(const b2World& w, const b2AABB& box, F f) {
    QueryFn<F> q(std::move(f));
    w.QueryAABB(&q, box);
}

// Box2D reports hits in no useful order along the ray, so raycast sorts them by distance
// afterwards.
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
    // A combination of shapes that none of the branches below takes leaves m untouched, so this
    // zero is what makes the function return 0 for it.
    m.pointCount = 0;
    bool flip = false;
    auto circ = [](const b2Shape* s) { return static_cast<const b2CircleShape*>(s); };
    auto poly = [](const b2Shape* s) { return static_cast<const b2PolygonShape*>(s); };
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle) {
        b2CollideCircles(&m, circ(sa), xa, circ(sb), xb);
    } else if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_circle) {
        b2CollidePolygonAndCircle(&m, poly(sa), xa, circ(sb), xb);
    } else if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_polygon) {
        // Box2D has this test only with the polygon first, so the arguments trade places. Its
        // normal then points from the polygon (B) to the circle (A); flip makes the code below
        // pass the transforms and radii in the same swapped order and negate the normal, which
        // restores A to B.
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
    // points needs room for two entries, the most a Box2D manifold holds. It is written only when
    // there is contact, so callers must go by the returned count.
    for (int i = 0; i < m.pointCount; ++i) points[i] = {wm.points[i].x, wm.points[i].y};
    return m.pointCount;
}

// How far a resting body may stray from where it came to rest and still count as resting: the
// solver's noise (a few bits of the coordinate, and the tiny rocking it settles into), never a creep.
bool nearRest(float now, float rest) { return std::fabs(now - rest) <= 1e-5f + 2.5e-7f * std::fabs(rest); }
bool nearRestAngle(float now, float rest) { return std::fabs(now - rest) <= 1e-4f; }

// A root has depth 0, its child 1. The write-back sorts by this to move parents before their
// children.
int depthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// sideHandlers joins the handlers of all components on an object, the collider itself included. If
// these types had handlers, each pair would count as heard and produce events for nobody.
static_assert(detail::contactHandlersOfType<BoxCollider2D>() == 0 && detail::contactHandlersOfType<CircleCollider2D>() == 0,
              "engine colliders hear no contacts of their own");

struct Hooks {
    Hooks() {
        Engine& e = Engine::get();
        e.addHook(Hook::PhysicsStep, [] { PhysicsWorld::get().step(); });
        e.addHook(Hook::ContactDispatch, [] { PhysicsWorld::get().dispatch(); });
        e.addHook(Hook::Reset, [] { PhysicsWorld::get().reset(); });
    }
};
// Built during static initialisation, so Engine::get() has to work that early. The world is
// fetched only when a hook runs.
const Hooks g_hooks;

}  // namespace

// The result is a bit mask of the kCollision and kTrigger flags. sideHandlers joins these masks to
// decide whether an event is made at all, and deliverSide tests a single bit to pass over a
// component.
uint8_t PhysicsWorld::contactHandlersOf(const Component* c) {
    if (!c) return 0;
    // Every component on an object was added under its registered type; one not yet added is
    // taken to hear everything.
    return c->gameObject() ? c->typeInfo().contactHandlers : uint8_t(kAllHandlers);
}

// ---------------- world and settings ----------------

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::get() {
    static PhysicsWorld* w = new PhysicsWorld();  // never freed: components may outlive static teardown
    return *w;
}

// Made on first use, and again after reset has dropped it. Gravity set while there is no world
// waits in gravity_ and is handed over here.
b2World& PhysicsWorld::world() {
    if (!world_) {
        world_ = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));
        world_->SetAllowSleeping(true);
        // With continuous physics off, only the poses at each step count: a body moving 50 units a
        // second at a step of 0.02 advances 1 unit at a time and does not meet a thinner collider
        // that lies between two poses.
        world_->SetContinuousPhysics(false);
        world_->SetContactFilter(&filter_);
        world_->SetContactListener(&listener_);
    }
    return *world_;
}

// A fixture whose user data leads to no collider collides with nothing.
bool PhysicsWorld::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Collider2D* ca = colliderOf(a);
    Collider2D* cb = colliderOf(b);
    if (!ca || !cb) return false;
    // Box2D asks only inside a step, after the sync has taken every layer change: a fixture's
    // collider holds its object's layer then.
    return PhysicsWorld::get().layersCollide(ca->layer_, cb->layer_);
}

void PhysicsWorld::setGravity(Vec2 g) {
    if (!finite2(g)) {
        Log::warning("Physics2D.gravity: ignoring a non-finite value");
        return;
    }
    // Box2D does not integrate sleeping bodies, so a new gravity must wake them all or they would
    // hang where they are. The comparison comes before the assignment so that setting the same
    // value each frame does not keep everything awake.
    bool changed = g.x != gravity_.x || g.y != gravity_.y;
    gravity_ = g;
    if (world_) world_->SetGravity({g.x, g.y});
    if (changed) wakeAll();
}

// Bit b of ignore_[a] set means the two layers pass through each other. Layers outside 0..31 have
// no bit, so they collide with everything, and the check also keeps the shift within the 32 bits
// of a row.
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
    // Both rows are written so that layersCollide gives the same answer in either order. Ignoring
    // layers 3 and 5 sets bit 5 in row 3 and bit 3 in row 5.
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    // Only fixtures on one of the two layers can gain or lose a pair. Refilter flags their present
    // contacts for another ShouldCollide and touches their broad-phase entries, so that newly
    // allowed pairs are searched for.
    for (Collider2D* c : colliders_) {
        int l = c->gameObject()->layer();
        if (c->fixture_ && (l == a || l == b)) {
            // Box2D ends a refused pair even asleep, waking it; a pair allowed anew needs the bodies awake.
            wakeAroundLater(c->fixture_->GetBody());
            c->fixture_->Refilter();
        }
    }
}

// Overwrites gravity and layer rules set at run time with the project's own. As any row may have
// changed, all fixtures are filtered again, not just those of certain layers.
void PhysicsWorld::applySettings() {
    setGravity(projectGravity_);
    for (int a = 0; a < 32; ++a) ignore_[a] = projectIgnore_[a];
    for (Collider2D* c : colliders_)
        if (c->fixture_) {
            wakeAroundLater(c->fixture_->GetBody());
            c->fixture_->Refilter();
        }
}

void PhysicsWorld::useDefaultSettings() {
    projectGravity_ = {0.0f, -9.81f};
    for (auto& row : projectIgnore_) row = 0;
    applySettings();
}

// Values are gathered in locals and committed together at the end. A missing file, a missing key
// or a malformed gravity leaves the default for what is concerned, while an exception puts both
// settings back to their defaults.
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
                // Finiteness is tested after the conversion to float, because a number such as
                // 1e300 is valid JSON but does not fit a float.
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
                            // Only the faulty pair is skipped and the rest of the list still
                            // counts: [[1, 2], [3, 99]] keeps layers 1 and 2 apart and warns once.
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
            // The exception may come after one of the settings was already taken from the file, so
            // both are put back rather than mixing file values with defaults.
            g = {0.0f, -9.81f};
            for (auto& row : ign) row = 0;
        }
    }
    projectGravity_ = g;
    for (int a = 0; a < 32; ++a) projectIgnore_[a] = ign[a];
    applySettings();
}

// Clears all that points into the Box2D world before the world itself goes. The component lists
// and pose slots stay, and so do pending forces, so components that outlive the reset need not
// register again.
void PhysicsWorld::reset() {
    // Anything still alive keeps its registration and rebuilds its Box2D side on the next sync.
    for (Rigidbody2D* rb : bodies_) {
        rb->body_ = nullptr;
        rb->massDirty_ = true;
        rb->massListed_ = false;
        rb->awakeIndex_ = SIZE_MAX;
    }
    // Makes the next sync visit all registered bodies, where ensureBody gives each live one a new
    // Box2D body.
    bodiesPending_ = !bodies_.empty();
    for (Collider2D* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->body_ = nullptr;
        c->pairHead_ = kNone;
        c->epoch_ = 0;
        c->listenGen_ = 0;
        c->shapeDirty_ = true;
        c->syncListed_ = false;
    }
    dirtyColliders_.clear();
    syncedEpoch_ = 0;  // every collider looks for its body and builds its shape again
    walkAll_ = true;
    massDirty_.clear();
    wakeLater_.clear();
    awake_.clear();
    pairs_.clear();
    freePairs_.clear();
    dirty_.clear();
    map_.clear();
    mapUsed_ = mapLive_ = 0;
    stays_.clear();
    staysStale_ = false;
    queue_.clear();
    extra_.clear();
    extraPairs_.clear();
    dispatching_ = false;
    // This frees the bodies and fixtures along with the world, which is why the loops above only
    // null their pointers instead of destroying them one by one.
    world_.reset();
    gravity_ = projectGravity_;
    for (int a = 0; a < 32; ++a) ignore_[a] = projectIgnore_[a];
    Physics2D::rankProvider = nullptr;
}

// ---------------- waking ----------------

void PhysicsWorld::noteAwake(Rigidbody2D* rb) {
    // A body is listed at most once, as awakeIndex_ records its place. One that is not registered
    // is refused, so an unregistered component cannot enter the list.
    if (rb->awakeIndex_ != SIZE_MAX || rb->listIndex_ == SIZE_MAX) return;
    rb->awakeIndex_ = awake_.size();
    awake_.push_back(rb);
}

// Static bodies are left out because the write-back has nothing to do for them. A Box2D body made
// for a lone collider carries no user data and is passed over as well.
void PhysicsWorld::noteAwake(b2Body* b) {
    if (b->GetType() == b2_staticBody) return;
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer)) noteAwake(rb);
}

// Waking goes through here so that the body also enters awake_. The write-back looks only at that
// list, so a body woken behind its back could move without its transform following.
void PhysicsWorld::wake(b2Body* b) {
    if (!b || b->GetType() == b2_staticBody) return;
    b->SetAwake(true);
    noteAwake(b);
}

// Reaches the body and its direct contact neighbours only. Box2D itself spreads waking through
// touching bodies when it solves the step.
void PhysicsWorld::wakeAround(b2Body* b) {
    if (!b) return;
    wake(b);
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) wake(e->other);
}

// The waking waits until the step has looked for new contacts, so that it also reaches neighbours
// a moved or new fixture has only just met. The list holds plain pointers, so a body must be
// erased from it before it is destroyed, as destroyBody and dropShape do.
void PhysicsWorld::wakeAroundLater(b2Body* b) {
    if (b && std::find(wakeLater_.begin(), wakeLater_.end(), b) == wakeLater_.end()) wakeLater_.push_back(b);
}

void PhysicsWorld::wakeAll() {
    for (Rigidbody2D* rb : bodies_) wake(rb->body_);
}

// One slot serves all bodies and colliders on an object, so a sync reads its transform once
// however many components use it. The two counters track the users, and leavePose gives the slot
// up when both reach zero.
void PhysicsWorld::joinPose(GameObject* go, uint32_t& index, bool collider) {
    // Share the slot of another registered body or collider on the same object.
    for (Component* comp : go->components()) {
        uint32_t other = kNone;
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp)) other = rb->poseIndex_;
        else if (auto* c = dynamic_cast<Collider2D*>(comp)) other = c->poseIndex_;
        if (other != kNone) {
            index = other;
            break;
        }
    }
    if (index == kNone) {
        index = uint32_t(poses_.size());
        poses_.push_back({go->transform(), go, 0, -1, 0, 0});
    }
    PoseSlot& p = poses_[index];
    ++(collider ? p.colliders : p.bodies);
    p.stamp = 0;  // looked at again by the next sync
    p.layer = -1;
}

// Clears the caller's index before anything else, then frees the slot if this was its last user.
// Calling it again with kNone does nothing.
void PhysicsWorld::leavePose(uint32_t& index, bool collider) {
    if (index == kNone) return;
    uint32_t i = index;
    index = kNone;
    PoseSlot& p = poses_[i];
    --(collider ? p.colliders : p.bodies);
    if (p.bodies || p.colliders) return;
    uint32_t last = uint32_t(poses_.size() - 1);
    // The last slot moves into the hole and its users are told the new number: with five slots and
    // slot 1 freed, slot 4 becomes slot 1 and components that held 4 now hold 1. Entries in hot_
    // are not corrected; syncAll notices them because the transform in the slot no longer matches.
    if (i != last) {
        poses_[i] = poses_[last];
        for (Component* comp : poses_[i].go->components()) {
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp); rb && rb->poseIndex_ == last) rb->poseIndex_ = i;
            else if (auto* c = dynamic_cast<Collider2D*>(comp); c && c->poseIndex_ == last) c->poseIndex_ = i;
        }
    }
    poses_.pop_back();
}

// ---------------- bodies ----------------

void PhysicsWorld::addBody(Rigidbody2D* rb) {
    // A body that is already registered skips this and only gets its Box2D body made if it lacks
    // one. The two calls at the end need listIndex_ to be set, since they refuse unregistered
    // bodies.
    if (rb->listIndex_ == SIZE_MAX) {
        rb->listIndex_ = bodies_.size();
        bodies_.push_back(rb);
        joinPose(rb->gameObject(), rb->poseIndex_, false);
        if (rb->constraints_ & FreezePosition) constraintsChanged(rb);
        if (rb->fullKinematic_) fullKinematicChanged(rb);
    }
    // Makes the colliders search for their body again: one on this object or below it may have
    // stood on its own static body until now.
    ++epoch_;
    ensureBody(rb);
}

// Builds the Box2D body from the component's stored values and does nothing if there is one.
// Values Box2D could not work with are replaced in the component too, with a warning for most, so
// that what game code reads back matches what is simulated.
void PhysicsWorld::ensureBody(Rigidbody2D* rb) {
    if (rb->body_) return;
    Transform* t = rb->transform();
    Vec3 p = t->position();
    float angle = t->rotationZ() * Mathf::Deg2Rad;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
        Log::warning("Rigidbody2D on '" + rb->name() + "': the object's pose is not finite; the body starts at the origin");
        p = {};
        angle = 0;
        // While this is set, syncCollider lays out no shape on the body. syncBody clears it once
        // the object is moved to a finite pose.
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
    // Drops bits that are not known constraints.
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
    bd.allowSleep = false;  // until it is seen resting
    bd.awake = true;
    bd.enabled = rb->simulated_;
    // Box2D copies these velocities from the definition even for a static body, though it ignores
    // later attempts to set them, so they are cleared here.
    if (bd.type == b2_staticBody) {
        bd.linearVelocity = {0, 0};
        bd.angularVelocity = 0;
    }
    // The way back from a Box2D body to its component. noteAwake depends on it, and a zero there
    // marks a body that belongs to a lone collider.
    bd.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = world().CreateBody(&bd);
    if (bd.type == b2_staticBody) wakeAroundLater(rb->body_);
    else noteAwake(rb);
    // Records the pose just handed over as known. syncBody then does not teleport the body to
    // where it already is, and the write-back can tell whether the step moved it.
    rb->stamp_ = t->userStamp();
    rb->lastX_ = p.x;
    rb->lastY_ = p.y;
    rb->lastAngle_ = angle;
    // The body has no fixtures yet, so its mass is left to the end of the sync, when its colliders
    // have been attached.
    rb->massDirty_ = true;
    if (!rb->massListed_) {
        rb->massListed_ = true;
        massDirty_.push_back(rb);
    }
}

void PhysicsWorld::destroyBody(Rigidbody2D* rb) {
    if (!rb->body_) return;
    b2Body* b = rb->body_;
    // Velocity lives in the Box2D body while there is one. It is saved here so that ensureBody can
    // start a later body with the same motion.
    rb->velocity_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    rb->angularVelocity_ = b->GetAngularVelocity();
    // Box2D frees the fixtures together with the body, so their colliders must let go of them
    // first. They are marked dirty to be built again on whatever body they then belong to.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = colliderOf(f)) {
            c->fixture_ = nullptr;
            c->shapeDirty_ = true;
            markColliderDirty(c);
        }
    wakeLater_.erase(std::remove(wakeLater_.begin(), wakeLater_.end(), b), wakeLater_.end());
    world().DestroyBody(b);
    rb->body_ = nullptr;
}

void PhysicsWorld::removeBody(Rigidbody2D* rb) {
    // This must come before the removal from awake_: dropping the contacts calls EndContact, which
    // can put rb into that list again while it is still registered.
    destroyBody(rb);
    if (rb->awakeIndex_ != SIZE_MAX) {
        // Swap removal. If rb is itself the last entry, it is written to its own slot and popped,
        // which works because its index is cleared only afterwards.
        Rigidbody2D* last = awake_.back();
        awake_[rb->awakeIndex_] = last;
        last->awakeIndex_ = rb->awakeIndex_;
        awake_.pop_back();
        rb->awakeIndex_ = SIZE_MAX;
    }
    if (rb->listIndex_ != SIZE_MAX) {
        Rigidbody2D* last = bodies_.back();
        bodies_[rb->listIndex_] = last;
        last->listIndex_ = rb->listIndex_;
        bodies_.pop_back();
        rb->listIndex_ = SIZE_MAX;
        leavePose(rb->poseIndex_, false);
    }
    if (rb->frozenListed_) {
        rb->frozenListed_ = false;
        frozen_.erase(std::remove(frozen_.begin(), frozen_.end(), rb), frozen_.end());
    }
    if (rb->fullKinematicListed_) {
        rb->fullKinematicListed_ = false;
        fullKinematic_.erase(std::remove(fullKinematic_.begin(), fullKinematic_.end(), rb), fullKinematic_.end());
    }
    // The colliders that used this body have to search again, and may find another one further up
    // the hierarchy.
    ++epoch_;
}

// Goes further than removeBody, which leaves colliders pointing at the component and leaves it in
// forced_ and massDirty_. Here the last references to rb in those places are removed, so that the
// component can go away. Setting a collider's epoch_ to 0 makes it search for a body at the next
// sync.
void PhysicsWorld::forgetBody(Rigidbody2D* rb) {
    removeBody(rb);
    for (Collider2D* c : colliders_)
        if (c->body_ == rb) {
            setAttached(c, nullptr);
            c->epoch_ = 0;
            markColliderDirty(c);
        }
    if (rb->forced_) forced_.erase(std::remove(forced_.begin(), forced_.end(), rb), forced_.end());
    if (rb->massListed_) massDirty_.erase(std::remove(massDirty_.begin(), massDirty_.end(), rb), massDirty_.end());
    rb->forced_ = rb->massListed_ = false;
}

void PhysicsWorld::bodyChanged(Rigidbody2D* rb) { wake(rb->body_); }

// Lists the body once however many forces are added before the next step, which applies
// pendingForce_ as a whole.
void PhysicsWorld::forceAdded(Rigidbody2D* rb) {
    if (!rb->forced_) {
        rb->forced_ = true;
        forced_.push_back(rb);
    }
}

// Keeps one rule: a body is in frozen_ exactly when it is registered and has a position axis
// frozen. It can be called at any time, since it does nothing when the listing already agrees. A
// step then visits only those bodies for the axis locks.
void PhysicsWorld::constraintsChanged(Rigidbody2D* rb) {
    bool want = (rb->constraints_ & FreezePosition) != 0 && rb->listIndex_ != SIZE_MAX;
    if (want == rb->frozenListed_) return;
    rb->frozenListed_ = want;
    if (want) frozen_.push_back(rb);
    else frozen_.erase(std::remove(frozen_.begin(), frozen_.end(), rb), frozen_.end());
}

// The same rule for fullKinematic_. The list ignores the body type, so collectFullKinematic still
// has to check that a listed body is kinematic.
void PhysicsWorld::fullKinematicChanged(Rigidbody2D* rb) {
    bool want = rb->fullKinematic_ && rb->listIndex_ != SIZE_MAX;
    if (want == rb->fullKinematicListed_) return;
    rb->fullKinematicListed_ = want;
    if (want) fullKinematic_.push_back(rb);
    else fullKinematic_.erase(std::remove(fullKinematic_.begin(), fullKinematic_.end(), rb), fullKinematic_.end());
}

void PhysicsWorld::applyMass(Rigidbody2D* rb) {
    // Cleared before the early return, so a body that is not dynamic is not left marked.
    rb->massDirty_ = false;
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Mass is the body's own value; only its distribution comes from the shapes.
    float area = 0, inertia = 0;
    // Sums over the shapes at density 1, with inertia taken about the body's origin: each shape
    // adds its own inertia plus area times its squared distance. Overlapping shapes count twice
    // where they overlap.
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
    // With no shapes the mass still holds, the centre lies at the origin and the inertia is 0,
    // which Box2D takes as a body that contacts cannot turn.
    md.mass = rb->mass_;
    md.center.SetZero();
    md.I = 0;
    if (area > 0 && std::isfinite(area) && std::isfinite(inertia)) {
        // Dividing by the area makes the sums independent of density, and the real mass then
        // scales them. A single 2 by 1 box at the origin has area 2 and inertia 2 * 5 / 12 =
        // 0.833, so a mass of 3 gives 0.833 / 2 * 3 = 1.25. For shapes off the origin, the offset
        // term is first taken out to get the inertia about the centroid, then added back, because
        // Box2D expects it about the origin.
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

// Carries a move made by game code over to Box2D. The stamp tells whether there was one, so an
// unmoved body costs a single comparison.
void PhysicsWorld::syncBody(Rigidbody2D* rb) {
    if (!rb->live_) return;
    ensureBody(rb);
    Transform* t = rb->transform();
    uint64_t st = t->userStamp();
    if (st == rb->stamp_) return;
    // Taken before the pose is checked, so that a non-finite pose is looked at once and not at
    // each sync until the object moves again.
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
    // The stamp can change while the pose comes out the same, and then the body should neither be
    // teleported nor woken. The comparison is exact because both sides come from the same float
    // computation.
    if (b->GetPosition().x != p.x || b->GetPosition().y != p.y || b->GetAngle() != angle) {
        b->SetTransform({p.x, p.y}, angle);  // a teleport: velocity is kept
        // Box2D leaves a teleported body asleep, and never updates a static body's contacts with sleeping ones.
        if (b->GetType() == b2_staticBody) wakeAroundLater(b);
        else wake(b);
    }
    rb->lastX_ = p.x;
    rb->lastY_ = p.y;
    rb->lastAngle_ = angle;
}

// ---------------- colliders ----------------

void PhysicsWorld::addCollider(Collider2D* c) {
    // A collider added again while still registered keeps its place in the list. The lines below
    // run in both cases and make the next sync find its body, build its shape and work out anew
    // who listens.
    if (c->listIndex_ == SIZE_MAX) {
        c->listIndex_ = colliders_.size();
        colliders_.push_back(c);
        joinPose(c->gameObject(), c->poseIndex_, true);
    }
    c->epoch_ = 0;
    c->shapeDirty_ = true;
    c->listenGen_ = 0;
    markColliderDirty(c);
}

// Each collider is listed once. One without a place in colliders_ is refused, so dirtyColliders_
// does not gather pointers to colliders that have been removed.
void PhysicsWorld::markColliderDirty(Collider2D* c) {
    if (c->syncListed_ || c->listIndex_ == SIZE_MAX) return;
    c->syncListed_ = true;
    dirtyColliders_.push_back(c);
}

void PhysicsWorld::shapeChanged(Collider2D* c) { markColliderDirty(c); }

// Marks the pairs so that the next afterStep judges them again. There the changed kindEpoch_ or
// trigger flag ends the old touch with an exit and begins a new one.
void PhysicsWorld::kindChanged(Collider2D* c) {
    forEachPairOf(c, [&](uint32_t i) { markPairDirty(i); });
    // What rests on a collider that turns into a trigger must fall through, asleep or not.
    if (c->fixture_) wakeAround(c->fixture_->GetBody());
}

void PhysicsWorld::setAttached(Collider2D* c, Rigidbody2D* rb) {
    if (c->body_ == rb) return;
    c->body_ = rb;
    c->listenGen_ = 0;  // the body's object hears this collider's contacts too
    // A different body can bring or take away listeners, so the list of pairs that get stay events
    // has to be worked out again.
    if (c->pairHead_ != kNone) staysStale_ = true;
}

void PhysicsWorld::destroyFixture(Collider2D* c) {
    // Box2D wakes both bodies of every touching contact it drops, and says so (EndContact).
    c->fixture_->GetBody()->DestroyFixture(c->fixture_);
    c->fixture_ = nullptr;
}

// Takes the collider out of Box2D entirely, with its fixture and its own static body if it has
// one. Registration, body_ and pairs are left to the caller.
void PhysicsWorld::dropShape(Collider2D* c) {
    if (c->fixture_) {
        b2Body* b = c->fixture_->GetBody();
        destroyFixture(c);
        // Box2D has just reset the mass from density: put ours back at once.
        if (c->body_ && c->body_->body_ == b) applyMass(c->body_);
    }
    // This body carries no fixture but the collider's own, so nobody else needs it. It leaves
    // wakeLater_ first because that list holds plain pointers.
    if (c->ownBody_) {
        wakeLater_.erase(std::remove(wakeLater_.begin(), wakeLater_.end(), c->ownBody_), wakeLater_.end());
        world().DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    }
}

// The shape goes first, while the collider is still registered; the pairs it had are marked by
// EndContact. listIndex_ is cleared before the dirty listing is dropped, so that markColliderDirty
// refuses the collider from then on.
void PhysicsWorld::removeCollider(Collider2D* c) {
    dropShape(c);
    setAttached(c, nullptr);
    if (c->listIndex_ != SIZE_MAX) {
        Collider2D* last = colliders_.back();
        colliders_[c->listIndex_] = last;
        last->listIndex_ = c->listIndex_;
        colliders_.pop_back();
        c->listIndex_ = SIZE_MAX;
        leavePose(c->poseIndex_, true);
    }
    if (c->syncListed_) {
        c->syncListed_ = false;
        dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), c), dirtyColliders_.end());
    }
}

// Pairs go first, so that the EndContact calls set off by removing the shape find none to mark and
// no pair is left pointing at the collider. No exit events come from here: takeContactsOf has to
// be called beforehand if they are wanted.
void PhysicsWorld::forgetCollider(Collider2D* c) {
    forEachPairOf(c, [&](uint32_t i) { freePair(i); });
    removeCollider(c);
}

// Returns the nearest body, starting at the collider's own object and going up through its
// parents. A body that is gone is passed over, but one that is merely not live still claims the
// collider, which then has no shape until that body returns.
Rigidbody2D* PhysicsWorld::findBody(const Collider2D* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        for (Component* comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp); rb && !rb->gone_) return rb;
    return nullptr;
}

// Brings one collider's body, layer and shape up to date in Box2D. It searches for the body, drops
// what stood on the wrong one, works out the shape in the body's frame and rebuilds the fixture
// only if that shape really changed.
void PhysicsWorld::syncCollider(Collider2D* c) {
    if (!c->live_) return;
    GameObject* go = c->gameObject();
    Transform* t = go->transform();
    uint64_t st = t->userStamp();
    if (c->fixture_ && go->layer() != c->layer_) {
        c->layer_ = go->layer();
        // The pair is re-judged at the next step: Box2D ends a refused one even asleep, waking it; a
        // pair allowed anew needs the bodies awake.
        wakeAroundLater(c->fixture_->GetBody());
        c->fixture_->Refilter();
    }
    bool moved = c->stamp_ != st;
    if (!moved && c->epoch_ == epoch_ && !c->shapeDirty_) return;

    // The hierarchy is searched only after a move or an epoch change. For a change of shape alone
    // the known body still stands.
    Rigidbody2D* rb = (moved || c->epoch_ != epoch_) ? findBody(c) : c->body_;
    c->epoch_ = epoch_;
    c->stamp_ = st;
    // The shape has to move house in four cases: its body is another one, it has no body and no
    // static one of its own yet, it gained a body but still has its own, or its body was made anew
    // and the fixture sits elsewhere.
    if (rb != c->body_ || (!rb && !c->ownBody_) || (rb && c->ownBody_) ||
        (rb && c->fixture_ && c->fixture_->GetBody() != rb->body_)) {
        dropShape(c);
        setAttached(c, rb);
        c->shapeDirty_ = true;
    }
    b2Body* target = nullptr;
    if (rb) {
        syncBody(rb);  // the shape is laid out in the body's frame: the body must be where its object is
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
        // A collider without a rigidbody stands on a static body of its own, placed at the
        // object's pose. It is kept and moved rather than made again, so that its fixture can
        // stay.
        if (!c->ownBody_) {
            b2BodyDef bd;
            bd.type = b2_staticBody;
            bd.position = {p.x, p.y};
            bd.angle = angle;
            c->ownBody_ = world().CreateBody(&bd);
        } else if (c->ownBody_->GetPosition().x != p.x || c->ownBody_->GetPosition().y != p.y ||
                   c->ownBody_->GetAngle() != angle) {
            c->ownBody_->SetTransform({p.x, p.y}, angle);
            wakeAroundLater(c->ownBody_);  // Box2D never updates a static body's contacts with sleeping ones
        }
        target = c->ownBody_;
    }

    Collider2D::WorldShape ws;
    bool ok = c->worldShape(ws);
    // A shape that cannot be built takes the fixture away, and the mass is spread over the shapes
    // that remain. Clearing shapeDirty_ below keeps it from being tried again before something
    // changes.
    if (!ok) {
        if (c->fixture_) {
            destroyFixture(c);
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
    // World to body frame. With the body at (10, 0) turned by 90 degrees, a shape centre at (10,
    // 2) in the world is at (2, 0) in the body.
    b2Vec2 lc = b2MulT(xf, b2Vec2(ws.center.x, ws.center.y));
    Collider2D::WorldShape local = ws;
    local.center = {lc.x, lc.y};
    local.angleDeg = ws.angleDeg - target->GetAngle() * Mathf::Rad2Deg;
    const auto& old = c->built_;
    // When an object moves together with its body, the local shape comes out equal up to rounding,
    // hence close() instead of an exact test. Keeping the fixture matters because replacing it
    // would drop its contacts.
    bool same = c->fixture_ && !c->shapeDirty_ && old.circle == local.circle && close(old.center.x, local.center.x) &&
                close(old.center.y, local.center.y) &&
                (local.circle ? close(old.radius, local.radius)
                              : close(old.half.x, local.half.x) && close(old.half.y, local.half.y) &&
                                    close(old.angleDeg, local.angleDeg));
    c->shapeDirty_ = false;
    if (same) return;

    if (c->fixture_) destroyFixture(c);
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
    // Box2D computes a mass from this density as soon as the fixture is made. The value only has
    // to be above zero, as applyMass replaces the result with the body's own mass later in the
    // sync.
    fd.density = 1.0f;
    fd.friction = c->material_ ? c->material_->friction : kFriction;
    fd.restitution = c->material_ ? c->material_->bounciness : 0.0f;
    fd.isSensor = c->isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = target->CreateFixture(&fd);
    // built_ is what the next sync compares against and what applyMass sums over, so it must match
    // the fixture just made. layer_ is likewise the copy that the contact filter reads.
    c->built_ = local;
    c->layer_ = go->layer();
    // A moving body finds its new contacts itself; a static one must wake what it now touches.
    if (target->GetType() == b2_staticBody) wakeAroundLater(target);
    else wake(target);
    if (rb) {
        rb->massDirty_ = true;
        if (!rb->massListed_) {
            rb->massListed_ = true;
            massDirty_.push_back(rb);
        }
    }
}

// Passes a changed slot on to the components that use it. In a step an object can come by twice,
// once for its pose and once for its layer; the stamp check in syncBody makes the second visit
// harmless, and colliders are listed once anyway.
void PhysicsWorld::poseChanged(uint32_t i) {
    PoseSlot& p = poses_[i];
    for (Component* comp : p.go->components()) {
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp); rb && rb->listIndex_ != SIZE_MAX) changedBodies_.push_back(rb);
        else if (auto* c = dynamic_cast<Collider2D*>(comp); c && c->listIndex_ != SIZE_MAX) markColliderDirty(c);
    }
}

void PhysicsWorld::syncAll(bool forStep) {
    // Game code moves, enables and resizes things freely between steps; catch Box2D up here. A
    // query between steps only needs the poses and shapes; a step also takes the layers.
    uint64_t changed = Transform::userChangeCount() - changesAtMark_;  // transforms moved since the last sync
    // An epoch change means that a body was added or removed, which can affect a collider anywhere
    // below it, so all of them are visited.
    bool everyCollider = syncedEpoch_ != epoch_;
    if (!forStep && !changed && !walkAll_ && !everyCollider && !bodiesPending_ && dirtyColliders_.empty() &&
        massDirty_.empty())
        return;
    changedBodies_.clear();
    // Most frames move one or two things, the same as last frame (a carried item): when those
    // account for every transform moved, only they are looked at. Otherwise each transform (and,
    // for a step, each object's layer) is read once.
    size_t seen = 0;
    for (const HotPose& h : hot_)
        if (h.slot < poses_.size() && poses_[h.slot].t == h.t && h.t->userStamp() > markStamp_) ++seen;
    // The hot list suffices only if it explains the whole count. With 3 transforms changed and 2
    // of them in hot_, the third could be any, so all slots are walked. A moved object without
    // physics is not in hot_ either and forces the walk too.
    if ((changed && seen != changed) || walkAll_) {
        walkAll_ = false;
        hot_.clear();
        for (uint32_t i = 0; i < poses_.size(); ++i) {
            PoseSlot& p = poses_[i];
            uint64_t st = p.t->userStamp();
            // A query leaves the stored layer as it is, so the next step still sees the
            // difference. Slots without colliders have no use for a layer.
            int layer = forStep && p.colliders ? p.go->layer() : p.layer;
            if (st == p.stamp && layer == p.layer) continue;
            // The movers found here are the guess for the next sync. Beyond kHotPoses the rest are
            // left out; if they all move again the count falls short and the walk is repeated.
            if (st != p.stamp && hot_.size() < kHotPoses) hot_.push_back({i, p.t});
            p.stamp = st;
            p.layer = layer;
            poseChanged(i);
        }
    } else {
        for (const HotPose& h : hot_) {
            if (h.slot >= poses_.size() || poses_[h.slot].t != h.t) continue;
            PoseSlot& p = poses_[h.slot];
            uint64_t st = p.t->userStamp();
            if (st == p.stamp) continue;
            p.stamp = st;
            poseChanged(h.slot);
        }
        // Layer changes are not part of the transform count, so a step compares the layer of each
        // slot that has colliders even when the hot list covered all moves.
        if (forStep)
            for (uint32_t i = 0; i < poses_.size(); ++i) {
                PoseSlot& p = poses_[i];
                if (!p.colliders || p.go->layer() == p.layer) continue;
                p.layer = p.go->layer();
                poseChanged(i);
            }
    }
    markStamp_ = Transform::markUserChanges();
    changesAtMark_ = Transform::userChangeCount();
    if (bodiesPending_) {
        bodiesPending_ = false;
        // Replaces what the walk collected with the full list, which is already in list order and
        // needs no sorting.
        changedBodies_.assign(bodies_.begin(), bodies_.end());
    } else if (changedBodies_.size() > 1) {
        // List order makes the result independent of whether the hot list or the full walk found
        // the bodies.
        std::sort(changedBodies_.begin(), changedBodies_.end(),
                  [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->listIndex_ < y->listIndex_; });
    }
    // Bodies come before colliders, because a shape is laid out in the frame of its body and needs
    // that body in place.
    for (Rigidbody2D* rb : changedBodies_) syncBody(rb);
    if (everyCollider) {
        syncedEpoch_ = epoch_;
        // All colliders are about to be visited, so the pending entries are taken off the list
        // with their flags reset. A flag left set would keep a collider from being listed again.
        for (Collider2D* c : dirtyColliders_) c->syncListed_ = false;
        dirtyColliders_.clear();
        for (size_t i = 0; i < colliders_.size(); ++i) syncCollider(colliders_[i]);
    } else if (!dirtyColliders_.empty()) {
        // In list order, as Box2D's contact order (and so the solver's) follows the order fixtures are made in.
        std::sort(dirtyColliders_.begin(), dirtyColliders_.end(),
                  [](const Collider2D* x, const Collider2D* y) { return x->listIndex_ < y->listIndex_; });
        for (Collider2D* c : dirtyColliders_) c->syncListed_ = false;
        for (size_t i = 0; i < dirtyColliders_.size(); ++i) syncCollider(dirtyColliders_[i]);
        dirtyColliders_.clear();
    }
    // Done after all colliders, so a body that gained five shapes in this sync has its mass worked
    // out once, from the complete set.
    if (!massDirty_.empty()) {
        for (Rigidbody2D* rb : massDirty_) {
            rb->massListed_ = false;
            if (rb->massDirty_) applyMass(rb);
        }
        massDirty_.clear();
    }
}

// ---------------- stepping ----------------

void PhysicsWorld::step() {
    b2World& w = world();
    syncAll(true);
    // Forces wait in the component until a step has a body to push. A missing or disabled body
    // keeps its force for later, while one that is not dynamic has it discarded.
    for (size_t k = 0; k < forced_.size();) {
        Rigidbody2D* rb = forced_[k];
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled()) {
            ++k;  // kept for the step that sees the body again
            continue;
        }
        if (b->GetType() == b2_dynamicBody && (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0)) {
            b->ApplyForceToCenter({rb->pendingForce_.x, rb->pendingForce_.y}, true);
            noteAwake(rb);
        }
        rb->pendingForce_ = {};
        rb->forced_ = false;
        // The last entry takes this place, so k stays where it is and that entry is looked at
        // next.
        forced_[k] = forced_.back();
        forced_.pop_back();
    }
    // Runs after the sync and before Box2D moves anything, so these overlaps are measured at the
    // poses the step starts from.
    collectFullKinematic();
    // Pairs made by teleports, type changes and refilters are judged at this step's start poses.
    const_cast<b2ContactManager&>(w.GetContactManager()).FindNewContacts();
    // The search for new contacts has just filled the contact lists that wakeAround follows. Any
    // earlier, neighbours met through a teleport or a new fixture would be missed.
    for (b2Body* b : wakeLater_) wakeAround(b);
    wakeLater_.clear();
    // A sleeping body's velocity is zero (Box2D zeroes it as the body falls asleep, and kept zero
    // since), so only the awake ones need taking.
    for (Rigidbody2D* rb : awake_)
        if (b2Body* b = rb->body_) rb->preStepVelocity_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    // Comes after the velocities for the events were taken, so those still show the motion along a
    // frozen axis that is removed here.
    for (Rigidbody2D* rb : frozen_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() != b2_dynamicBody) continue;
        // Box2D has no per-axis lock: hold the frozen coordinates across the step.
        rb->frozenAt_ = {b->GetPosition().x, b->GetPosition().y};
        b2Vec2 v = b->GetLinearVelocity();
        if (rb->constraints_ & FreezePositionX) v.x = 0;
        if (rb->constraints_ & FreezePositionY) v.y = 0;
        b->SetLinearVelocity(v);
    }
    // Runs 8 velocity and 3 position iterations. The listener is called from within and only notes
    // pairs and awake bodies; no game code runs here, because Box2D does not allow its world to be
    // changed during a step.
    w.Step(static_cast<float>(Engine::get().fixedDeltaTime()), 8, 3);
    afterStep();  // reads the step's start velocities, which the write-back clears for bodies gone to sleep
    writeBack();
}

void PhysicsWorld::writeBack() {
    // The solver may still have pushed a body along a frozen axis, so the coordinate saved before
    // the step is put back. With x frozen at 3 and solved to 3.02, x returns to 3 and its speed to
    // 0, while y and the angle keep what the solver gave them. This comes before the loop below,
    // which then sees the corrected pose.
    for (Rigidbody2D* rb : frozen_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() != b2_dynamicBody) continue;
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
    // Only bodies that were awake, were woken, or were solved this step can have moved.
    moved_.clear();
    const bool gravity = gravity_.x != 0 || gravity_.y != 0;
    size_t kept = 0;
    // Goes through the awake list once, decides for each body whether it may sleep, collects those
    // that moved, and closes the gaps left by bodies that drop out.
    for (size_t k = 0; k < awake_.size(); ++k) {
        Rigidbody2D* rb = awake_[k];
        b2Body* b = rb->body_;
        bool live = b && b->GetType() != b2_staticBody && b->IsEnabled();
        if (live) {
            const b2Vec2& p = b->GetPosition();
            if (b->IsAwake()) {
                // Box2D lets a body sleep once it is merely slow, even while it creeps or the position
                // solver still lifts it out of an overlap, and zeroes its velocity. Here a body may
                // sleep only while it stays where it came to rest, and is either stopped exactly or
                // resting against gravity, where the velocity left is noise. A body floating free
                // keeps its velocity however small, so it stays awake.
                const b2Vec2& v = b->GetLinearVelocity();
                bool calm = (v.x == 0 && v.y == 0 && b->GetAngularVelocity() == 0) ||
                            (gravity && b->GetType() == b2_dynamicBody && b->GetGravityScale() != 0);
                bool resting = calm && rb->atRest_ && nearRest(p.x, rb->restX_) && nearRest(p.y, rb->restY_) &&
                               nearRestAngle(b->GetAngle(), rb->restAngle_);
                if (!resting) {
                    // Where it stands now is where it may come to rest.
                    rb->atRest_ = calm;
                    rb->restX_ = p.x;
                    rb->restY_ = p.y;
                    rb->restAngle_ = b->GetAngle();
                }
                // Called only on a change, since forbidding sleep also wakes the body and restarts
                // its timer. Box2D counts rest time only while sleep is allowed, so a body has to
                // stay at its resting pose for Box2D's usual delay before it falls asleep.
                if (resting != b->IsSleepingAllowed()) b->SetSleepingAllowed(resting);
            }
            if (p.x != rb->lastX_ || p.y != rb->lastY_ || b->GetAngle() != rb->lastAngle_) moved_.push_back(rb);
        }
        // kept is at most k, so entries move forward over ones already handled. awakeIndex_
        // follows each move, and SIZE_MAX lets noteAwake list the body again later.
        if (live && b->IsAwake()) {
            rb->awakeIndex_ = kept;
            awake_[kept++] = rb;
        } else {
            rb->awakeIndex_ = SIZE_MAX;
            // step() refreshes this velocity only for bodies in awake_. Without the reset, later
            // events would report the speed from the last step this body was awake.
            if (b && !b->IsAwake()) rb->preStepVelocity_ = {};
        }
    }
    awake_.resize(kept);
    // Parents first, so a child body's own pose is the last word on it; else in list order.
    if (moved_.size() > 1) {
        depths_.clear();
        // Sorted as pairs, depth first and list index second: a root at index 7 comes before a
        // child at index 2. The index then leads back to the body through bodies_.
        for (Rigidbody2D* rb : moved_) depths_.push_back({depthOf(rb->transform()), rb->listIndex_});
        std::sort(depths_.begin(), depths_.end());
        for (size_t k = 0; k < depths_.size(); ++k) moved_[k] = bodies_[depths_[k].second];
    }
    for (Rigidbody2D* rb : moved_) {
        b2Body* b = rb->body_;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        // The last good pose is restored in Box2D and the transform is not touched, so a
        // non-finite value does not spread to the object or its children.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(a)) {
            if (!rb->badPoseWarned_) Log::warning("Rigidbody2D on '" + rb->name() + "' blew up; it is put back and stopped");
            rb->badPoseWarned_ = true;
            b->SetTransform({rb->lastX_, rb->lastY_}, rb->lastAngle_);
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
            continue;
        }
        rb->lastX_ = p.x;
        rb->lastY_ = p.y;
        rb->lastAngle_ = a;
        Transform* t = rb->transform();
        t->setWorldPoseFromPhysics(p.x, p.y, a * Mathf::Rad2Deg);
        // Whatever stamp the transform has after the write is taken as known. Otherwise the next
        // syncBody could mistake the solver's own result for a move by game code.
        rb->stamp_ = t->userStamp();
    }
}

// Box2D makes contacts only where at least one body is dynamic. For kinematic bodies that ask for
// full contacts, overlaps with static and other kinematic bodies are found here by hand and stored
// in extra_, which afterStep merges with Box2D's own contacts.
void PhysicsWorld::collectFullKinematic() {
    extra_.clear();
    for (Rigidbody2D* rb : fullKinematic_) {
        if (!rb->fullKinematic_ || rb->bodyType_ != RigidbodyType2D::Kinematic || !rb->body_ || !rb->body_->IsEnabled())
            continue;
        for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* ca = colliderOf(f);
            if (!ca) continue;
            // Returning true from the lambda only means to go on with the next candidate, so the
            // early returns are skips and do not end the search.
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
                // The query compared padded boxes, so the shapes themselves are tested before
                // anything is recorded.
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(), gb->GetTransform()))
                    return true;
                Touch t{ca, cb, f->IsSensor() || g->IsSensor(), {}, {}, 0};
                if (!t.trigger) t.pointCount = manifoldOf(f, g, t.normal, t.points);
                // The collider with the lower id comes first, as in Pair. If the ids are 12 and 7,
                // the ends trade places and the normal is turned round, so that it still points
                // from a to b.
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

// ---------------- the touching set ----------------

namespace {
// Not symmetric in a and b, so callers have to pass the lower id first. The last line folds the
// high bits down, because the table uses only the low ones.
inline size_t pairHash(uint64_t a, uint64_t b) {
    uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return size_t(h ^ (h >> 31));
}
}  // namespace

// Linear probing in a table whose size is a power of two, so the mask wraps the index: after slot
// 63 of 64 comes slot 0. Erased slots are stepped over and an empty one ends the search. There is
// an empty one to find because mapInsert keeps at least a quarter of the table unused.
uint32_t PhysicsWorld::findPair(const Collider2D* x, const Collider2D* y) const {
    if (map_.empty()) return kNone;
    uint64_t a = x->instanceId(), b = y->instanceId();
    if (b < a) std::swap(a, b);
    size_t mask = map_.size() - 1;
    for (size_t h = pairHash(a, b) & mask;; h = (h + 1) & mask) {
        const MapEntry& e = map_[h];
        if (e.state == MapEntry::Empty) return kNone;
        if (e.state == MapEntry::Live && e.a == a && e.b == b) return e.index;
    }
}

void PhysicsWorld::mapGrow() {
    // Takes the smallest power of two from 64 up that leaves the table at most half full: 40 live
    // entries ask for 82 slots and get 128. Erased slots are not carried over, so with many of
    // them and few live entries the size can stay the same. Half full is also below the limit in
    // mapInsert, so the inserts below do not call back into here.
    size_t want = 64;
    while (want < (mapLive_ + 1) * 2) want *= 2;
    std::vector<MapEntry> old;
    old.swap(map_);
    map_.assign(want, MapEntry{});
    mapUsed_ = mapLive_ = 0;
    for (const MapEntry& e : old)
        if (e.state == MapEntry::Live) mapInsert(e.a, e.b, e.index);
}

// The pair must not be in the table yet, since nothing here looks for a duplicate.
void PhysicsWorld::mapInsert(uint64_t a, uint64_t b, uint32_t index) {
    // Limits used slots to three quarters: a table of 64 takes 48 and is rebuilt before the 49th.
    // An empty table has size 0 and grows at the first insert.
    if ((mapUsed_ + 1) * 4 > map_.size() * 3) mapGrow();
    size_t mask = map_.size() - 1;
    for (size_t h = pairHash(a, b) & mask;; h = (h + 1) & mask) {
        MapEntry& e = map_[h];
        if (e.state == MapEntry::Live) continue;
        // mapUsed_ counts live and erased slots together, as both lengthen a search. Filling an
        // erased slot therefore leaves it unchanged.
        if (e.state == MapEntry::Empty) ++mapUsed_;
        e = {a, b, index, MapEntry::Live};
        ++mapLive_;
        return;
    }
}

void PhysicsWorld::mapErase(uint64_t a, uint64_t b) {
    if (map_.empty()) return;
    size_t mask = map_.size() - 1;
    for (size_t h = pairHash(a, b) & mask;; h = (h + 1) & mask) {
        MapEntry& e = map_[h];
        if (e.state == MapEntry::Empty) return;
        if (e.state == MapEntry::Live && e.a == a && e.b == b) {
            // The slot is marked as erased and not as empty, because an empty slot would cut off
            // searches for entries that were placed further along past this one.
            e.state = MapEntry::Erased;
            --mapLive_;
            return;
        }
    }
}

// Stores the collider with the lower id as a, takes a slot from the free list or the end, and
// links it into the pair lists of both colliders. The two must not have a pair already; callers
// ask findPair first.
uint32_t PhysicsWorld::addPair(Collider2D* x, Collider2D* y) {
    Collider2D* a = x->instanceId() < y->instanceId() ? x : y;
    Collider2D* b = a == x ? y : x;
    uint32_t i;
    if (!freePairs_.empty()) {
        i = freePairs_.back();
        freePairs_.pop_back();
    } else {
        i = uint32_t(pairs_.size());
        // This can move the whole array, so a reference to a Pair does not outlive an addPair
        // call. Indices stay valid.
        pairs_.emplace_back();
    }
    Pair& p = pairs_[i];
    p = Pair{};
    p.a = a;
    p.b = b;
    Collider2D* ends[2] = {a, b};
    // Each pair sits in two linked lists at once: next[0] and prev[0] belong to a's list, next[1]
    // and prev[1] to b's. A neighbour may hold the shared collider at its other end, so its side
    // is looked up each time.
    for (int s = 0; s < 2; ++s) {
        Collider2D* c = ends[s];
        p.next[s] = c->pairHead_;
        if (c->pairHead_ != kNone) {
            Pair& h = pairs_[c->pairHead_];
            h.prev[h.a == c ? 0 : 1] = i;
        }
        c->pairHead_ = i;
    }
    mapInsert(a->instanceId(), b->instanceId(), i);
    return i;
}

// Unlinks the pair from both lists without a search. The map entry is found through the colliders'
// ids, so both colliders must still exist at this point.
void PhysicsWorld::freePair(uint32_t i) {
    Pair& p = pairs_[i];
    Collider2D* ends[2] = {p.a, p.b};
    for (int s = 0; s < 2; ++s) {
        Collider2D* c = ends[s];
        uint32_t n = p.next[s], pv = p.prev[s];
        if (pv != kNone) {
            Pair& q = pairs_[pv];
            q.next[q.a == c ? 0 : 1] = n;
        } else {
            c->pairHead_ = n;
        }
        if (n != kNone) {
            Pair& q = pairs_[n];
            q.prev[q.a == c ? 0 : 1] = pv;
        }
    }
    mapErase(p.a->instanceId(), p.b->instanceId());
    // A null a marks the slot as free. Its index may remain in dirty_, extraPairs_ or stays_,
    // which is why their readers check the dirty flag, a or seq before they use the slot.
    p = Pair{};
    freePairs_.push_back(i);
}

void PhysicsWorld::markPairDirty(uint32_t i) {
    Pair& p = pairs_[i];
    if (p.dirty) return;
    p.dirty = true;
    dirty_.push_back(i);
}

template <class F> void PhysicsWorld::forEachPairOf(const Collider2D* c, F f) {
    for (uint32_t i = c->pairHead_; i != kNone;) {
        const Pair& p = pairs_[i];
        // Read before the call, because f may free the pair and wipe its links.
        uint32_t next = p.next[p.a == c ? 0 : 1];
        f(i);  // may free pair i, never another
        i = next;
    }
}

void PhysicsWorld::Listener::BeginContact(b2Contact* k) {
    Collider2D* a = colliderOf(k->GetFixtureA());
    Collider2D* b = colliderOf(k->GetFixtureB());
    if (!a || !b) return;
    PhysicsWorld& w = get();
    // The pair can exist already, for instance when a fixture was rebuilt since the last step. It
    // then keeps its seq, so the touch goes on without a second enter.
    uint32_t i = w.findPair(a, b);
    if (i == kNone) i = w.addPair(a, b);
    w.pairs_[i].contact = k;
    w.markPairDirty(i);
    w.noteAwake(k->GetFixtureA()->GetBody());  // Box2D wakes both bodies of a solid contact that begins or ends
    w.noteAwake(k->GetFixtureB()->GetBody());
}

void PhysicsWorld::Listener::PostSolve(b2Contact* k, const b2ContactImpulse*) {
    // Solved, so both bodies were awake in this step, woken by it perhaps.
    PhysicsWorld& w = get();
    w.noteAwake(k->GetFixtureA()->GetBody());
    w.noteAwake(k->GetFixtureB()->GetBody());
}

void PhysicsWorld::Listener::EndContact(b2Contact* k) {
    Collider2D* a = colliderOf(k->GetFixtureA());
    Collider2D* b = colliderOf(k->GetFixtureB());
    if (!a || !b) return;
    PhysicsWorld& w = get();
    w.noteAwake(k->GetFixtureA()->GetBody());
    w.noteAwake(k->GetFixtureB()->GetBody());
    uint32_t i = w.findPair(a, b);
    if (i == kNone) return;  // the pair was taken out already (its collider is leaving)
    // Cleared only if k is still the contact on record, so that the end of an older one does not
    // wipe out its successor. This can also run outside a step, when a fixture or body is
    // destroyed; the mark then waits for the next afterStep.
    if (w.pairs_[i].contact == k) w.pairs_[i].contact = nullptr;
    w.markPairDirty(i);
}

// ---------------- who listens ----------------

uint64_t PhysicsWorld::listenerGeneration() {
    // Components only come through the engine's creation-order list, so its length and newest
    // member change whenever one has been added.
    const std::vector<Component*>& all = Engine::get().components();
    size_t n = all.size();
    uint64_t back = n && all.back() ? all.back()->instanceId() : 0;
    // Both values are needed: removing one component and adding another leaves the length as it
    // was, but the newest id differs.
    if (n != sigCount_ || back != sigBack_) {
        sigCount_ = n;
        sigBack_ = back;
        ++listenGen_;
        staysStale_ = true;
    }
    return listenGen_;
}

// Joins the handlers on the collider's object and, if it is a different one, on its body's object,
// as deliverSide visits both. The result is cached until the generation changes; setAttached
// resets listenGen_ because a change of body does not alter the generation.
uint8_t PhysicsWorld::sideHandlers(Collider2D* c) {
    uint64_t gen = listenerGeneration();
    if (c->listenGen_ == gen) return c->listen_;
    uint8_t m = 0;
    GameObject* own = c->gameObject();
    for (Component* comp : own->components()) m |= contactHandlersOf(comp);
    if (c->body_ && c->body_->gameObject() != own)
        for (Component* comp : c->body_->gameObject()->components()) m |= contactHandlersOf(comp);
    c->listen_ = m;
    c->listenGen_ = gen;
    return m;
}

// One interested side is enough, as a single event serves both. deliverSide then passes over the
// side that does not listen.
bool PhysicsWorld::listens(const Pair& p, uint8_t triggerBit, uint8_t collisionBit) {
    return ((sideHandlers(p.a) | sideHandlers(p.b)) & (p.trigger ? triggerBit : collisionBit)) != 0;
}

// Works out from scratch which touching pairs have a stay listener. Sorting by seq puts them in
// the order in which the touches began, as slot numbers are reused and say nothing about age.
void PhysicsWorld::rebuildStays() {
    staysStale_ = false;
    stays_.clear();
    for (uint32_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        p.inStays = p.a && p.seq != 0 && listens(p, kTriggerStay, kCollisionStay);
        if (p.inStays) stays_.push_back({i, p.seq});
    }
    std::sort(stays_.begin(), stays_.end(), [](const StayRef& x, const StayRef& y) { return x.seq < y.seq; });
}

// ---------------- contact events ----------------

PhysicsWorld::Event PhysicsWorld::makeEvent(Event::Phase ph, const Pair& p, bool stepVelocity) const {
    // All that delivery needs is copied into the event, because the pair may be freed or reused
    // before the event is dispatched. The bodies are recorded too, so an exit still reaches the
    // body the collider belonged to at that time.
    Event e;
    e.phase = ph;
    e.trigger = p.trigger;
    e.seq = p.seq;
    e.a = p.a;
    e.b = p.b;
    e.bodyA = p.a->body_;
    e.bodyB = p.b->body_;
    // Events of a step use the speeds from before it, since the solver has already changed the
    // current ones by the impact. Exits made between steps use the current velocity. A collider
    // without a body counts as standing still.
    auto vel = [&](Rigidbody2D* rb) { return rb ? (stepVelocity ? rb->preStepVelocity_ : rb->velocity()) : Vec2{}; };
    e.velA = vel(p.a->body_);
    e.velB = vel(p.b->body_);
    return e;
}

void PhysicsWorld::fillManifold(Event& e, const Pair& p) const {
    if (p.trigger) return;
    // A Box2D contact takes precedence. Otherwise the points come from extra_, whose index is good
    // only if the pair was found in this very step, because the list is refilled each time.
    // Triggers carry no points at all.
    if (p.contact) {
        int n = p.contact->GetManifold()->pointCount;
        if (n <= 0) return;
        b2WorldManifold wm;
        p.contact->GetWorldManifold(&wm);
        // Box2D's normal points from its fixture A; ours from the pair's first collider.
        float s = colliderOf(p.contact->GetFixtureA()) == p.a ? 1.0f : -1.0f;
        e.normal = {s * wm.normal.x, s * wm.normal.y};
        e.pointCount = n;
        for (int i = 0; i < n; ++i) e.points[i] = {wm.points[i].x, wm.points[i].y};
    } else if (p.extraStep == stepMark_) {
        const Touch& t = extra_[p.extraIndex];
        e.normal = t.normal;
        e.pointCount = t.pointCount;
        for (int i = 0; i < t.pointCount; ++i) e.points[i] = t.points[i];
    }
}

void PhysicsWorld::afterStep() {
    // A new number for each step, so extraStep and enterStep can be compared with it and need no
    // clearing.
    ++stepMark_;
    // Who listens is taken as the step's contacts are collected: a pair nobody hears makes no event.
    listenerGeneration();
    if (staysStale_) rebuildStays();

    // Pairs our own overlap tests find (Box2D makes no contact for them), and those they found last step.
    extraSeen_.swap(extraPairs_);
    extraPairs_.clear();
    for (uint32_t k = 0; k < extra_.size(); ++k) {
        const Touch& t = extra_[k];
        uint32_t i = findPair(t.a, t.b);
        if (i == kNone) i = addPair(t.a, t.b);
        Pair& p = pairs_[i];
        if (p.extraStep == stepMark_) continue;  // the same pair twice in one step
        p.extraStep = stepMark_;
        p.extraIndex = k;
        markPairDirty(i);
        extraPairs_.push_back(i);
    }
    for (uint32_t i : extraSeen_)
        if (i < pairs_.size() && pairs_[i].a && pairs_[i].extraStep != stepMark_) markPairDirty(i);

    // Only pairs Box2D began or ended, or whose kind may have changed, can enter or exit.
    exits_.clear();
    enters_.clear();
    fresh_.clear();
    recheck_.clear();
    for (uint32_t i : dirty_) {
        Pair& p = pairs_[i];
        // A slot that was freed and reused can be listed twice. The first visit clears the flag
        // and the second ends here.
        if (!p.dirty) continue;
        p.dirty = false;
        bool viaContact = p.contact != nullptr;
        bool viaExtra = p.extraStep == stepMark_;
        // Stricter than Box2D's own view: both colliders must be live and their present layers
        // must allow the pair.
        bool touching = (viaContact || viaExtra) && p.a->live_ && p.b->live_ &&
                        layersCollide(p.a->gameObject()->layer(), p.b->gameObject()->layer());
        bool trigger = viaContact ? p.contact->GetFixtureA()->IsSensor() || p.contact->GetFixtureB()->IsSensor()
                                  : viaExtra && extra_[p.extraIndex].trigger;
        // A nonzero seq means that this pair has entered and not yet exited. Comparing that with
        // touching gives the outcomes: exit, a change of kind, a new touch, or nothing left to
        // keep the pair for.
        if (p.seq != 0) {
            if (!touching) {
                // The event is made before seq is cleared, because it copies that number and is
                // sorted by it.
                if (listens(p, kTriggerExit, kCollisionExit)) exits_.push_back(makeEvent(Event::Exit, p, true));
                p.seq = 0;
                p.inStays = false;
                if (viaContact || viaExtra) recheck_.push_back(i);
                else freePair(i);
            } else if (p.trigger != trigger || p.kindA != p.a->kindEpoch_ || p.kindB != p.b->kindEpoch_) {
                // A trigger flag changed while touching: the old contact ends, a new one begins.
                if (listens(p, kTriggerExit, kCollisionExit)) exits_.push_back(makeEvent(Event::Exit, p, true));
                p.trigger = trigger;
                p.seq = 0;
                p.inStays = false;
                fresh_.push_back(i);
            }
        } else if (touching) {
            p.trigger = trigger;
            fresh_.push_back(i);
        } else if (viaContact || viaExtra) {
            recheck_.push_back(i);  // touching in Box2D but not for us: judged again at the next step
        } else {
            freePair(i);
        }
    }
    dirty_.clear();
    // Has to follow the clear above, or the marks would be lost with the old list and the pairs
    // would not be judged at the next step.
    for (uint32_t i : recheck_) markPairDirty(i);

    // Orders new touches by id, so that enter events do not depend on the order in which Box2D
    // reported the contacts: (3, 9), (3, 12), (5, 6).
    std::sort(fresh_.begin(), fresh_.end(), [&](uint32_t x, uint32_t y) {
        const Pair& px = pairs_[x];
        const Pair& py = pairs_[y];
        if (px.a->instanceId() != py.a->instanceId()) return px.a->instanceId() < py.a->instanceId();
        return px.b->instanceId() < py.b->instanceId();
    });
    for (uint32_t i : fresh_) {
        Pair& p = pairs_[i];
        // Numbers are given after sorting and start at 1, which leaves 0 to mean not touching. The
        // kind epochs are noted so that a later change of either collider shows up.
        p.seq = ++seq_;
        p.kindA = p.a->kindEpoch_;
        p.kindB = p.b->kindEpoch_;
        p.enterStep = stepMark_;
        if (listens(p, kTriggerEnter, kCollisionEnter)) {
            enters_.push_back(makeEvent(Event::Enter, p, true));
            fillManifold(enters_.back(), p);
        }
        p.inStays = listens(p, kTriggerStay, kCollisionStay);
        // The new seq is higher than those given before, so appending keeps stays_ in order
        // without another sort.
        if (p.inStays) stays_.push_back({i, p.seq});
    }
    auto bySeq = [](const Event& x, const Event& y) { return x.seq < y.seq; };
    // Exits are queued ahead of enters, so a pair whose kind changed ends as a trigger before it
    // begins as a collision, or the other way round.
    std::sort(exits_.begin(), exits_.end(), bySeq);
    for (auto* group : {&exits_, &enters_})
        for (Event& e : *group) queue_.push_back(std::move(e));

    // Stays, sleeping pairs included, in order of first touching; none in the step of the enter.
    size_t kept = 0;
    // Out-of-date entries are dropped here and not when a pair ends: the slot may be free, may
    // hold another touch with a different seq, or may no longer have a listener. The survivors
    // close up in place and keep their order.
    for (const StayRef& r : stays_) {
        const Pair& p = pairs_[r.pair];
        if (!p.a || p.seq != r.seq || !p.inStays) continue;
        stays_[kept++] = r;
        if (p.enterStep == stepMark_) continue;
        queue_.push_back(makeEvent(Event::Stay, p, true));
        fillManifold(queue_.back(), p);
    }
    stays_.resize(kept);
}

// For a collider that leaves between steps: returns the exits that are due and frees its pairs at
// once, so a later EndContact finds nothing and no second exit is made. The caller hands the list
// to emit. With destroying set, objects marked for destruction do not hear the event.
std::vector<PhysicsWorld::Event> PhysicsWorld::takeContactsOf(Collider2D* c, bool destroying) {
    std::vector<Event> evs;
    forEachPairOf(c, [&](uint32_t i) {
        Pair& p = pairs_[i];
        if (p.seq != 0 && listens(p, kTriggerExit, kCollisionExit)) {
            evs.push_back(makeEvent(Event::Exit, p, false));
            evs.back().destroying = destroying;
        }
        freePair(i);
    });
    return evs;
}

// The same for all colliders attached to a body. A body keeps no list of its colliders, so the
// full list is searched.
std::vector<PhysicsWorld::Event> PhysicsWorld::takeContactsOfBody(Rigidbody2D* rb) {
    std::vector<Event> evs;
    for (Collider2D* c : colliders_)
        if (c->body_ == rb)
            forEachPairOf(c, [&](uint32_t i) {
                Pair& p = pairs_[i];
                if (p.seq != 0 && listens(p, kTriggerExit, kCollisionExit))
                    evs.push_back(makeEvent(Event::Exit, p, false));
                freePair(i);
            });
    return evs;
}

// Queues events made outside a step in the order in which their touches began, and delivers them
// right away unless a dispatch is running. The events are moved out, so evs should not be read
// afterwards.
void PhysicsWorld::emit(std::vector<Event>& evs) {
    if (evs.empty()) return;
    std::sort(evs.begin(), evs.end(), [](const Event& x, const Event& y) { return x.seq < y.seq; });
    for (Event& e : evs) queue_.push_back(std::move(e));
    if (!dispatching_) dispatch();  // otherwise the running dispatch gets to them
}

void PhysicsWorld::dispatch() {
    if (dispatching_) return;
    dispatching_ = true;
    // The destructor empties the queue and lifts the flag even if an exception leaves the loop.
    // Otherwise dispatching_ would stay set and no event would be delivered again until a reset.
    struct Done {
        PhysicsWorld& w;
        ~Done() {
            w.queue_.clear();
            w.dispatching_ = false;
        }
    } done{*this};
    // The size is read on each turn, so events appended by callbacks are delivered in the same
    // run. The event is moved out first, because an append can reallocate the queue underneath it.
    for (size_t i = 0; i < queue_.size(); ++i) {
        Event e = std::move(queue_[i]);  // callbacks may append to the queue
        deliver(e);
    }
}

// Tells a's side first, then b's. The event's normal points from a to b, and each side gets it
// pointing towards itself: with a to the left of b the normal is (1, 0), so a receives (-1, 0) and
// b receives (1, 0).
void PhysicsWorld::deliver(const Event& e) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) return;
    deliverSide(e, a, b, e.bodyA.get(), e.bodyB.get(), -e.normal, e.velA, e.velB);
    // Callbacks on the first side may have destroyed either collider, so the handles are read
    // again before the second side is told.
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) return;
    deliverSide(e, b, a, e.bodyB.get(), e.bodyA.get(), e.normal, e.velB, e.velA);
}

void PhysicsWorld::deliverSide(const Event& e, Collider2D* self, Collider2D* other, Rigidbody2D* selfBody,
                               Rigidbody2D* otherBody, Vec2 normal, Vec2 selfVel, Vec2 otherVel) {
    static constexpr uint8_t kBits[2][3] = {{kCollisionEnter, kCollisionStay, kCollisionExit},
                                            {kTriggerEnter, kTriggerStay, kTriggerExit}};
    // The shortcut that follows uses the cached mask, which covers the collider's present body. If
    // the event was made for another body, the mask does not apply and each component is asked
    // below.
    const uint8_t bit = kBits[e.trigger][e.phase];
    // Often only one side of a pair hears it: the other is passed over without a look at its components.
    if (selfBody == self->body_ && !(sideHandlers(self) & bit)) return;
    // The collider's own object hears the event first, then its body's object if that is another
    // one. Handles are used because a callback on the first may destroy the second.
    Handle<GameObject> targets[2] = {self->gameObject(), nullptr};
    if (selfBody && selfBody->gameObject() != self->gameObject()) targets[1] = selfBody->gameObject();
    Collision2D& col = collision_;  // deliveries never nest: one record serves them all
    bool colMade = false;
    // Filled in only when the first component that handles this collision is reached, and then
    // shared by the rest of this side. Triggers do not need it.
    auto makeCollision = [&] {
        colMade = true;
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = otherBody;
        col.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
        col.transform = col.gameObject->transform();
        // Velocity of the other as seen from this side: moving at (2, 0) towards something at rest
        // gives (-2, 0).
        col.relativeVelocity = otherVel - selfVel;
        col.contacts.clear();
        for (int i = 0; i < e.pointCount; ++i) col.contacts.push_back({e.points[i], normal});
    };
    Handle<Collider2D> otherH(other);
    Engine& en = Engine::get();
    std::vector<Handle<Component>>& comps = scratch_;  // deliveries never nest: reuse one list
    for (auto& h : targets) {
        GameObject* g = h.get();
        // Checked again for each target, since an earlier callback may have deactivated this
        // object or destroyed the other collider.
        if (!g || !g->activeInHierarchy() || !otherH) continue;
        if (e.destroying && g->isMarkedForDestroy()) continue;
        // Works on a copy, because callbacks may add or remove components on the object while the
        // loop runs. The handles show which of them are gone.
        comps.assign(g->components().begin(), g->components().end());
        for (auto& ch : comps) {
            Component* c = ch.get();
            if (!c || !g->activeInHierarchy()) continue;
            if (!(contactHandlersOf(c) & bit)) continue;  // it would only run the empty default
            if (!e.trigger && !colMade) makeCollision();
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
    // Accepts only colliders that take part in the simulation now. The null check lets callers
    // pass on what they got from a fixture unchecked.
    if (!c || !c->live_ || !c->fixture_ || !c->fixture_->GetBody()->IsEnabled()) return false;
    int layer = c->gameObject()->layer();
    // The cast makes the shift well defined for layer 31 and for negative masks: -1 takes in all
    // layers, 5 takes in layers 0 and 2.
    if (layer < 0 || layer > 31 || ((static_cast<uint32_t>(mask) >> layer) & 1u) == 0) return false;
    return c->gameObject()->activeInHierarchy();
}

// Looks at Box2D as it stands, without syncing, so the caller has to sync first if objects may
// have moved. The tiny box only gathers candidates and TestPoint decides. The result has no
// particular order.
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

// shape must be given in world coordinates, as it is tested with an identity transform, and box
// must enclose it or overlaps are missed. Like overlapPoint, this does not sync.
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
// A provider takes the place of the usual render rank while it is set; reset removes it.
int rankOf(const Collider2D* c) {
    return Physics2D::rankProvider ? Physics2D::rankProvider(c->gameObject()) : renderRankOf(c->gameObject());
}
}  // namespace

// Orders by ascending z, then by higher rank, then by higher id, which puts the newer object
// first. Ranks are looked up only within runs of equal z: for depths -1, 0, 0 the first collider
// is placed without one.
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
    // Brings the distance into 0..kRayLimit: a negative one becomes 0 and finds only what covers
    // the origin, an infinite one becomes 1e5.
    float len = std::min(std::max(distance, 0.0f), kRayLimit);
    Vec2 d{};
    if (finite2(dir)) d = dir.normalized();
    else Log::warning("Physics2D.Raycast: infinite direction; only colliders at the origin are hit");
    bool along = (d.x != 0 || d.y != 0) && len > 0;

    // A Box2D ray does not report a shape it starts inside, so these are found by a point test and
    // listed at the origin with the normal facing back along the ray. The callback below leaves
    // them out, so that no collider is listed twice.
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
        // Far from the origin a short ray can vanish in rounding: near 1e6 floats are 0.0625
        // apart, so adding 0.01 changes nothing. Box2D asserts on a ray of zero length.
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
                // For a ray of 1e5 units, neighbouring fractions near 0.5 lie about 6e-8 apart, or
                // 0.006 units. The second cast ends one unit past the rough hit, so that the
                // surface lies within it. If it misses, the rough values stay.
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
        // Hits at the same distance, such as all those at the origin, are ordered like equal
        // depths in sortByDepth: higher rank first, then higher id.
        if (j - i > 1) {
            std::vector<std::pair<int, size_t>> keyed;
            for (size_t k = i; k < j; ++k) keyed.push_back({rankOf(hits[k].collider), k});
            // keyed refers to positions in hits, so the new order is put together in a copy.
            // Writing into hits directly would overwrite entries that are still to be read.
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
        // Filled in last for all hits alike. The transform is the body's if there is one, so a hit
        // on a child collider leads to the object that moves.
        h.rigidbody = h.collider->body_;
        h.transform = h.rigidbody ? h.rigidbody->transform() : h.collider->transform();
    }
    return hits;
}

}  // namespace pw
