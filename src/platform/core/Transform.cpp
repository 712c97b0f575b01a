/*
 * Keeps each object's local pose and derives its world pose on demand, caching the matrix until
 * something above or on the object changes. Pose setters write local values and then call
 * markDirty, which invalidates the whole subtree and stamps it so that other systems can notice
 * the change. Hierarchy edits go through detachFromParent and attachTo, which keep the sibling
 * lists, or the scene's root list for objects with no parent, in step. SetParent ties these
 * together and also moves the subtree between scenes and switches it on or off. The stamps and the
 * change count are shared by all transforms.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace pw {

// The product applies o first and this second, so a world matrix is parent * local. The z axis
// stays apart from the 2D part.
Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.sz = sz * o.sz;
    r.tz = sz * o.tz + tz;
    return r;
}

Affine2 Affine2::inverse() const {
    Affine2 r;
    // Example: scale 2 and tx 10 give r.a = 0.5 and r.tx = -5, so x = 14 goes back to 2.
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        // A flattened parent (scale 0): map everything onto its origin rather than divide by zero.
        r.a = r.b = r.c = r.d = 0;
        r.tx = r.ty = 0;
    } else {
        float inv = 1.0f / det;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
    }
    // z is inverted on its own, so a z scale of 0 leaves x and y invertible.
    if (std::fabs(sz) < 1e-12f) {
        r.sz = 0;
        r.tz = 0;
    } else {
        r.sz = 1.0f / sz;
        r.tz = -tz / sz;
    }
    return r;
}

Transform::Transform() = default;
Transform::~Transform() = default;

static uint64_t g_stamp = 1;
static uint64_t g_userChanges = 0;
static uint64_t g_mark = 1;  // a new transform's userStamp is 1: its first change counts

uint64_t Transform::userChangeCount() { return g_userChanges; }

// Example: with g_stamp at 5 the mark is 5. The next change stamps its transform 6 and counts it;
// a second change stamps it 7 but is not counted, since 6 is already above the mark.
uint64_t Transform::markUserChanges() {
    g_mark = g_stamp;
    return g_mark;
}

// Walks the subtree even where it is already dirty, because the stamps must be renewed too. One
// call gives the same stamp to the whole subtree.
void Transform::markDirty(bool user) {
    ++g_stamp;
    // Iterative walk: deep hierarchies must not blow the stack.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->worldDirty_ = true;
        t->anyStamp_ = g_stamp;
        // With user false only the starting transform escapes a user stamp. Its descendants were
        // carried along, so for them it is a change from outside.
        if (user || t != this) {
            if (t->userStamp_ <= g_mark) ++g_userChanges;  // its first change since the mark
            t->userStamp_ = g_stamp;
        }
        for (Transform* ch : t->children_) stack.push_back(ch);
    }
}

void Transform::setLocalPosition(Vec3 p) {
    localPos_ = p;
    markDirty(true);
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty(true);
}
void Transform::setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    markDirty(true);
}
void Transform::setLocalRotationZ(float deg) {
    localEuler_.z = deg;
    markDirty(true);
}

// Rebuilds dirty ancestors first by recursion, then caches. The reference points to that cache, so
// its contents change at the next rebuild; copy it to keep an old pose.
const Affine2& Transform::localToWorld() const {
    if (worldDirty_) {
        float rad = localEuler_.z * Mathf::Deg2Rad;
        float cs = std::cos(rad), sn = std::sin(rad);
        Affine2 local;
        // Scale comes before rotation: with 90 degrees and scale (2, 1), the point (1, 0) lands on
        // about (0, 2).
        local.a = cs * localScale_.x;
        local.b = sn * localScale_.x;
        local.c = -sn * localScale_.y;
        local.d = cs * localScale_.y;
        local.tx = localPos_.x;
        local.ty = localPos_.y;
        local.tz = localPos_.z;
        local.sz = localScale_.z;
        world_ = parent_ ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    const Affine2& m = localToWorld();
    return {m.tx, m.ty, m.tz};
}

void Transform::setPosition(Vec3 p) {
    // Under a parent flattened to scale 0 the inverse yields 0 for x and y, so the requested
    // position cannot be reached.
    localPos_ = parent_ ? parent_->localToWorld().inverse().apply(p) : p;
    markDirty(true);
}

// Adds up the angles without wrapping, so 350 under a parent at 20 reads 370. Mirroring by a
// negative scale is not taken into account.
float Transform::rotationZ() const {
    float r = localEuler_.z;
    for (Transform* t = parent_; t; t = t->parent_) r += t->localEuler_.z;
    return r;
}

void Transform::setRotationZ(float deg) {
    float parentRot = parent_ ? parent_->rotationZ() : 0.0f;
    localEuler_.z = deg - parentRot;
    markDirty(true);
}

void Transform::setEulerAngles(Vec3 e) {
    // x and y are stored as local values; only z is converted from world. setRotationZ marks the
    // change for all three.
    localEuler_.x = e.x;
    localEuler_.y = e.y;
    setRotationZ(e.z);
}

// Multiplies axis by axis and ignores rotation, so it is approximate when a rotated child sits
// under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* t = parent_; t; t = t->parent_) {
        s.x *= t->localScale_.x;
        s.y *= t->localScale_.y;
        s.z *= t->localScale_.z;
    }
    return s;
}

void Transform::setWorldPoseFromPhysics(float x, float y, float rotZDeg) {
    // The world z is read before localPos_ is overwritten, so physics moves only x, y and the
    // angle.
    Vec3 world{x, y, position().z};
    localPos_ = parent_ ? parent_->localToWorld().inverse().apply(world) : world;
    float parentRot = parent_ ? parent_->rotationZ() : 0.0f;
    localEuler_.z = rotZDeg - parentRot;
    markDirty(false);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount())
        throw IndexOutOfRange("child index " + std::to_string(i) + " out of range on '" + name() + "'");
    return children_[i];
}

// Walks one path segment per level: "a/b" looks for "a" here, then "b" under it. The first match
// is final; if a second "a" holds the "b", the result is still null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* ch : cur->children_)
            if (ch->gameObject()->name == seg && !ch->gameObject()->isMarkedForDestroy()) {
                next = ch;
                break;
            }
        // A child marked for destruction is used only when no other child has the name, so a fresh
        // replacement wins over the one it replaces.
        if (!next) {
            for (Transform* ch : cur->children_)  // still alive until the flush
                if (ch->gameObject()->name == seg) {
                    next = ch;
                    break;
                }
        }
        if (!next || slash == std::string::npos) return const_cast<Transform*>(next);
        cur = next;
        start = slash + 1;
    }
    return nullptr;
}

// A root counts its place among the scene's roots; a root without a scene reports 0.
int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& v = parent_->children_;
        return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
    }
    Scene* s = gameObject()->scene();
    if (!s) return 0;
    auto& v = s->roots;
    return static_cast<int>(std::find(v.begin(), v.end(), gameObject()) - v.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::find(v.begin(), v.end(), this));
        // The clamp comes after the erase, so the limit is the number of other siblings. Moving A
        // to 2 in A, B, C leaves two entries and gives B, C, A.
        i = std::clamp(i, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + i, this);
    } else if (Scene* s = gameObject()->scene()) {
        auto& v = s->roots;
        auto it = std::find(v.begin(), v.end(), gameObject());
        if (it == v.end()) return;
        v.erase(it);
        i = std::clamp(i, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + i, gameObject());
    }
    ++g_stamp;
    // Order affects drawing but not the pose, so only anyStamp_ moves and the world matrix stays
    // cached.
    anyStamp_ = g_stamp;
    detail::hierarchyChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Counts a transform as its own child, which also makes SetParent refuse to parent an object to
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// For a root this looks in the object's current scene, so it must run before the scene pointer
// changes.
void Transform::detachFromParent() {
    if (parent_) {
        auto& v = parent_->children_;
        auto it = std::find(v.begin(), v.end(), this);
        if (it != v.end()) v.erase(it);
        parent_ = nullptr;
    } else if (Scene* s = gameObject()->scene()) {
        auto& v = s->roots;
        auto it = std::find(v.begin(), v.end(), gameObject());
        if (it != v.end()) v.erase(it);
    }
    detail::hierarchyChanged();
}

// An index below 0 or past the end appends. With p null the object joins the roots of its current
// scene, which must already be the target.
void Transform::attachTo(Transform* p, int index) {
    parent_ = p;
    if (p) {
        auto& v = p->children_;
        if (index < 0 || index > static_cast<int>(v.size())) index = static_cast<int>(v.size());
        v.insert(v.begin() + index, this);
    } else if (Scene* s = gameObject()->scene()) {
        auto& v = s->roots;
        if (index < 0 || index > static_cast<int>(v.size())) index = static_cast<int>(v.size());
        v.insert(v.begin() + index, gameObject());
    }
    detail::hierarchyChanged();
}

void Transform::setSceneRecursive(Scene* s) {
    gameObject()->scene_ = s;
    for (Transform* ch : children_) ch->setSceneRecursive(s);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p && p->IsChildOf(this)) {
        Log::error("SetParent: '" + name() + "' cannot become a child of its own descendant");
        return;
    }
    // World values are read while the old parent is still linked; after the detach they could no
    // longer be derived.
    Vec3 wp = position();
    float wr = rotationZ();
    Vec3 ws = lossyScale();
    GameObject* go = gameObject();
    bool wasActive = go->activeInHierarchy();
    detachFromParent();
    // A child takes its parent's scene. An object made a root stays in its own scene if that is
    // live, and otherwise goes to the active scene.
    Scene* target = p ? p->gameObject()->scene() : (go->scene() && go->scene()->live ? go->scene() : nullptr);
    if (!target) target = Engine::get().scenes().active();
    if (target != go->scene()) setSceneRecursive(target);
    attachTo(p, -1);
    if (worldPositionStays) {
        Vec3 ps = p ? p->lossyScale() : Vec3{1, 1, 1};
        localPos_ = p ? p->localToWorld().inverse().apply(wp) : wp;
        localEuler_.z = wr - (p ? p->rotationZ() : 0.0f);
        // Turns world scale into local: 4 under a parent of 2 becomes 2. A parent scale of 0 keeps
        // the world value instead of dividing.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    markDirty(true);
    onParentChanged();
    // Moving under an inactive parent (or out of one) switches the subtree.
    bool nowActive = go->activeSelf() && (p ? p->gameObject()->activeInHierarchy() : (go->scene() && go->scene()->live));
    // A root can be active only in a live scene. The callbacks run last, when links, scene and
    // pose are already settled.
    if (nowActive != wasActive) {
        if (nowActive) SceneBuilder::activateTree(go);
        else SceneBuilder::deactivateTree(go);
    }
}

PW_REGISTER(Transform) {}

}  // namespace pw
