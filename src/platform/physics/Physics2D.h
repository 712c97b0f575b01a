#pragma once
// 2D physics for game code: bodies, colliders, queries and the project's physics settings.
//
// Queries see every enabled collider on an active object whose body is simulated and whose
// shape is not degenerate, triggers included. Transforms moved since the last step are synced
// before each query. Ties (equal distance, equal z) go to the collider drawn on top (highest
// render rank), then to the newest collider.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw {

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;                 // of the query's distance
    Transform* transform = nullptr;     // the hit body's transform, else the collider's
    Rigidbody2D* rigidbody = nullptr;   // the hit collider's body, or null
    explicit operator bool() const { return collider != nullptr; }
};

struct Physics2D {
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << 2;

    // Nearest first. Colliders containing the origin come first with fraction 0, point = origin and
    // normal = -direction. A zero or non-finite direction returns only those; an infinite distance
    // is clamped to a large finite one.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                                int layerMask = DefaultRaycastLayers);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                int layerMask = DefaultRaycastLayers);

    // The ...All forms return every overlapping collider, ordered by world z (smallest first), then
    // render rank (highest first), then newest first; the single forms return the first of those.
    static Collider2D* OverlapPoint(Vec2 p, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 p, int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = DefaultRaycastLayers);
    // The rectangle spanned by two corners in any order.
    static Collider2D* OverlapArea(Vec2 cornerA, Vec2 cornerB, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapAreaAll(Vec2 cornerA, Vec2 cornerB, int layerMask = DefaultRaycastLayers);

    static Vec2 gravity();
    static void setGravity(Vec2 g);

    // Layer pairs that never make contact (symmetric; default: every pair collides).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // {"gravity": [0, -9.81], "ignoreLayerCollisions": [[8, 9], ...]}. These become the values an
    // engine reset returns to. A missing or bad file logs a warning and keeps the built-in defaults.
    static void loadProjectSettings(const std::string& jsonPath);
    // Forgets loaded project settings: gravity (0, -9.81), every layer pair colliding.
    static void useDefaultSettings();

    // Render rank of an object for query ties (higher = drawn on top). Empty: the renderer's
    // renderRankOf. An engine reset empties it.
    static std::function<int(const GameObject*)> rankProvider;
};

}  // namespace pw
