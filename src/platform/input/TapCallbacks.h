#pragma once
// Taps on colliders: once a frame, after the physics steps and before Update (at any time
// scale), the primary pointer is hit-tested against 2D colliders through every camera, and
// OnMouseDown/Drag/Up/UpAsButton/Enter/Over/Exit go to the hit object's components
// (disabled ones too, like a message by name). UI does not block them.
#include <functional>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pw {

class Camera;
class Collider2D;
class GameObject;

struct TapHit {
    Collider2D* collider = nullptr;
    GameObject* target = nullptr;  // the collider's body's object, else the collider's own
    Camera* camera = nullptr;
    explicit operator bool() const { return target != nullptr; }
};

class TapCallbacks {
public:
    static TapCallbacks& get();

    // What a tap at this screen point (pixels, bottom-left origin) reaches now.
    TapHit hitAt(Vec2 screen) const;

    // The frame's dispatch (the engine runs it at the tap phase).
    void run();
    void reset();

    GameObject* downTarget() const { return down_.get(); }
    GameObject* hoverTarget() const { return hover_.get(); }

    // Render rank for colliders at the same z (higher wins). Unset: the physics queries' provider,
    // else the renderer's. Cleared by an engine reset.
    std::function<int(const GameObject*)> rankProvider;

private:
    TapCallbacks() = default;
    int rankOf(const GameObject* go) const;
    Handle<GameObject> down_, hover_;
    Handle<Camera> downCamera_, hoverCamera_;
};

}  // namespace pw
