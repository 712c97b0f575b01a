/*
 * Sends mouse messages such as OnMouseDown, OnMouseDrag and OnMouseEnter to the game object under
 * the pointer. Engine hooks call run(), which reads the frame's input snapshot, asks hitAt() for
 * the object hit and compares it with the pressed and hovered objects remembered from earlier
 * frames. Those are kept as handles, because a callback may destroy objects between two sends. The
 * engine's reset hook forgets them again.
 */
#include "platform/input/TapCallbacks.h"

#include <cmath>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/DrawList.h"

namespace pw {

namespace {

// Bit 2, so objects on layer 2 are masked out for every camera.
constexpr int kIgnoreRaycast = 1 << 2;

// The constructor of the global below registers the hooks during static initialisation, so no
// other code has to call this file.
struct Hooks {
    Hooks() {
        Engine::get().addHook(Hook::TapCallbacks, [] { TapCallbacks::get().run(); });
        Engine::get().addHook(Hook::Reset, [] { TapCallbacks::get().reset(); });
    }
} const g_hooks;

// Message-by-name delivery: every component, disabled ones too; an inactive object gets nothing.
void send(GameObject* go, void (Component::*fn)(), const char* name) {
    if (!go || !go->activeInHierarchy()) return;
    // A copy of the list as handles: a callback may add, remove or destroy components while the
    // loop runs, and a handle whose component is gone yields null and is skipped.
    std::vector<Handle<Component>> comps(go->components().begin(), go->components().end());
    for (auto& h : comps)
        if (Component* c = h.get()) Engine::get().guard(c, name, [&] { (c->*fn)(); });
}

// Candidates under the pointer for one camera, before the z filter.
std::vector<Collider2D*> candidates(const Camera& cam, Vec2 screen, int mask, std::vector<float>& zs) {
    // out and zs grow together, so zs[i] is the z of out[i]. The caller passes zs in empty.
    std::vector<Collider2D*> out;
    const float camZ = cam.transform()->position().z;
    // Depth is measured along world z from the camera: at z -10 with planes 1 and 100, colliders
    // from -9 to 90 pass.
    auto inClip = [&](float z) { return z - camZ >= cam.nearClipPlane && z - camZ <= cam.farClipPlane; };
    if (cam.orthographic) {
        Vec3 w = cam.ScreenToWorldPoint({screen.x, screen.y, 0});
        if (!std::isfinite(w.x) || !std::isfinite(w.y)) return out;
        for (Collider2D* c : Physics2D::OverlapPointAll(w.xy(), mask)) {
            float z = c->transform()->position().z;
            if (!inClip(z)) continue;
            out.push_back(c);
            zs.push_back(z);
        }
        return out;
    }
    // Perspective: the ray meets each collider in the plane of its own z.
    Ray ray = cam.ScreenPointToRay({screen.x, screen.y, 0});
    // A ray almost parallel to the z planes never meets them at a usable distance, and the
    // division below would blow up. Written as a negation, the test also rejects NaN.
    if (!(std::fabs(ray.direction.z) > 1e-6f)) return out;
    for (Collider2D* c : FindObjectsOfType<Collider2D>()) {
        // No physics query is used here, so the enabled state and layer are checked by hand; layer
        // 3 needs bit 8 in the mask.
        if (!c->enabled() || !((mask >> c->gameObject()->layer()) & 1)) continue;
        float z = c->transform()->position().z;
        if (!inClip(z)) continue;
        // From origin z -10 with direction z 0.5, a collider at z 0 is met at t 20. A negative t
        // would lie behind the ray's origin.
        float t = (z - ray.origin.z) / ray.direction.z;
        if (t < 0) continue;
        Vec3 p = ray.GetPoint(t);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !c->OverlapPoint(p.xy())) continue;
        out.push_back(c);
        zs.push_back(z);
    }
    return out;
}

}  // namespace

TapCallbacks& TapCallbacks::get() {
    // Never deleted, so the reference stays valid even while other statics are destroyed at exit.
    static TapCallbacks* t = new TapCallbacks();
    return *t;
}

// Sends no up or exit messages; the remembered objects are simply forgotten.
void TapCallbacks::reset() {
    rankProvider = nullptr;
    down_ = nullptr;
    hover_ = nullptr;
    downCamera_ = nullptr;
    hoverCamera_ = nullptr;
}

int TapCallbacks::rankOf(const GameObject* go) const {
    if (rankProvider) return rankProvider(go);
    if (Physics2D::rankProvider) return Physics2D::rankProvider(go);
    return renderRankOf(go);
}

// Cameras are tried in list order and a later hit replaces an earlier one. A later camera that
// finds nothing keeps the earlier hit unless it clears the colour.
TapHit TapCallbacks::hitAt(Vec2 screen) const {
    TapHit hit;
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return hit;
    for (Camera* cam : Camera::allCameras()) {
        if (cam->eventMask == 0 || !cam->pixelRect().contains(screen)) continue;
        const int mask = cam->cullingMask & cam->eventMask & ~kIgnoreRaycast;
        std::vector<float> zs;
        std::vector<Collider2D*> found = candidates(*cam, screen, mask, zs);
        // Nearest the camera in z; then drawn on top; then newest. Ranks only settle equal z, so
        // they are asked for only then.
        Collider2D* best = nullptr;
        float bestZ = 0;
        int bestRank = 0;
        // Tells whether bestRank belongs to the current best. For z 5, 2, 2 the second collider
        // wins on z alone and leaves this false; the third ties, so both are ranked and the higher
        // rank wins, or the higher instance id if ranks match.
        bool bestRanked = false;
        for (size_t i = 0; i < found.size(); ++i) {
            Collider2D* c = found[i];
            float z = zs[i];
            if (best && z > bestZ) continue;
            if (best && z == bestZ) {
                if (!bestRanked) bestRank = rankOf(best->gameObject());
                int rank = rankOf(c->gameObject());
                bestRanked = true;
                if (rank < bestRank || (rank == bestRank && c->instanceId() < best->instanceId())) continue;
                bestRank = rank;
            } else {
                bestRanked = false;
            }
            best = c;
            bestZ = z;
        }
        if (best) {
            Rigidbody2D* rb = best->attachedRigidbody();
            hit.collider = best;
            // Colliders attached to a rigidbody report the body's object, so a body with several
            // colliders acts as one target.
            hit.target = rb ? rb->gameObject() : best->gameObject();
            hit.camera = cam;
        } else if (cam->clearsColor()) {
            hit = {};  // a camera that paints over everything behind it hides the earlier hit
        }
    }
    return hit;
}

void TapCallbacks::run() {
    const Vec2 pointer = Input::mousePosition().xy();
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    const TapHit hit = hitAt(pointer);
    // Handles replace the raw pointers before any message goes out, since a callback may destroy
    // the target or camera.
    Handle<GameObject> target = hit.target;
    Handle<Camera> camera = hit.camera;

    if (pressed) {
        if (hit) {
            down_ = target;
            downCamera_ = camera;
            send(target.get(), &Component::OnMouseDown, "OnMouseDown");
        }
    } else if (!held) {
        if (down_ != nullptr) {
            Handle<GameObject> was = down_;
            bool sameCamera = downCamera_.get() == camera.get();
            // State is cleared before the sends, and the local copy carries the target through
            // both.
            down_ = nullptr;
            downCamera_ = nullptr;
            // Counts as a click only if the release is over the pressed object, seen by the same
            // camera. OnMouseUp follows wherever the pointer is.
            if (hit && target == was && sameCamera) send(was.get(), &Component::OnMouseUpAsButton, "OnMouseUpAsButton");
            send(was.get(), &Component::OnMouseUp, "OnMouseUp");
        }
    } else if (down_ != nullptr) {
        // Goes to the pressed object on each held frame after the press, even if the pointer has
        // left it or stands still.
        send(down_.get(), &Component::OnMouseDrag, "OnMouseDrag");
    }

    // Hover, whatever the buttons do. The previous target is kept by handle even while inactive.
    if (target.get() && target == hover_) {
        send(target.get(), &Component::OnMouseOver, "OnMouseOver");
    } else {
        // Moving from one object to another in a single frame gives exit on the old, then enter
        // and over on the new.
        if (GameObject* old = hover_.get()) send(old, &Component::OnMouseExit, "OnMouseExit");
        if (target.get()) {
            send(target.get(), &Component::OnMouseEnter, "OnMouseEnter");
            send(target.get(), &Component::OnMouseOver, "OnMouseOver");
        }
    }
    // An empty target is stored too, so coming back to the same object later sends enter again.
    hover_ = target;
    hoverCamera_ = camera;
}

}  // namespace pw
