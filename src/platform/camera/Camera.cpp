/*
 * Keeps a shared list of enabled cameras and converts points between screen pixels, the 0 to 1
 * viewport and the world. OnEnable and OnDisable maintain the list, which main and allCameras
 * read. The conversions start from pixelRect, and those that divide by the view's size first ask
 * viewportOk, falling back to a finite point when the view is empty. Only the object's position
 * and z rotation enter the maths, so depth is a plain difference in z.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace pw {

PW_REGISTER(Camera) {
    t.field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("cullingMask", &Camera::cullingMask)
        .field("eventMask", &Camera::eventMask);
}

namespace {

// Enabled cameras on active objects, in creation order.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> v;
    return v;
}

void forget(Camera* c) { std::erase(enabledCameras(), c); }

bool finiteRect(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

Camera::Camera() = default;
// Drops the pointer even if OnDisable never ran, so the list can't hold a dead camera; erasing an
// absent one does nothing.
Camera::~Camera() { forget(this); }

void Camera::OnEnable() {
    auto& v = enabledCameras();
    if (std::find(v.begin(), v.end(), this) != v.end()) return;
    // Inserting by instance id puts a camera that is switched off and on again back in its old
    // place instead of at the end, which main and the depth ties rely on.
    auto at = std::upper_bound(v.begin(), v.end(), this,
                               [](const Camera* a, const Camera* b) { return a->instanceId() < b->instanceId(); });
    v.insert(at, this);
}

void Camera::OnDisable() { forget(this); }

Camera* Camera::main() {
    for (Camera* c : enabledCameras())
        if (c->gameObject()->activeInHierarchy() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// Returns a copy, so callers may enable or disable cameras while walking it. The stable sort keeps
// list order for equal depths.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : enabledCameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

bool Camera::clearsColor() const {
    return clearFlags == static_cast<int>(CameraClearFlags::SolidColor) ||
           clearFlags == static_cast<int>(CameraClearFlags::Skybox);
}

Rect Camera::pixelRect() const {
    if (!finiteRect(rect)) return {};
    const float w = float(Screen::width()), h = float(Screen::height());
    // Both edges are clamped, not the width: x -0.25 with width 1 gives edges 0 and 0.75, so three
    // quarters of the screen remain.
    const float x0 = Mathf::Clamp01(rect.x), x1 = Mathf::Clamp01(rect.x + rect.width);
    const float y0 = Mathf::Clamp01(rect.y), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

// Both orthographicSize and fieldOfView must be finite, whichever projection is in use. The
// warning flag is mutable because the const conversions end up here.
bool Camera::viewportOk(const Rect& px) const {
    bool ok = px.width > 0 && px.height > 0 && std::isfinite(orthographicSize) && std::isfinite(fieldOfView) &&
              (orthographic ? orthographicSize != 0 : std::fabs(std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad)) > 1e-6f);
    if (!ok && !warned_) {
        warned_ = true;
        Log::warning("Camera on '" + name() + "' has an empty view (rect, size or field of view); its points collapse");
    }
    return ok;
}

Vec2 Camera::toWorld(Vec2 v) const {
    const float deg = transform()->rotationZ();
    if (deg == 0.0f) return v;
    const float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Inverse of toWorld: the same angle with the sine's sign swapped.
Vec2 Camera::toLocal(Vec2 v) const {
    const float deg = transform()->rotationZ();
    if (deg == 0.0f) return v;
    const float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * v.x + s * v.y, -s * v.x + c * v.y};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    const Vec3 cam = transform()->position();
    const Rect r = pixelRect();
    if (!viewportOk(r)) return {cam.x, cam.y, cam.z + s.z};
    const float a = r.width / r.height;
    const float nx = (s.x - r.x) / r.width * 2.0f - 1.0f;
    const float ny = (s.y - r.y) / r.height * 2.0f - 1.0f;
    // Half the view height at this depth. An 800 by 600 view of size 5 puts pixel x 600 at nx 0.5,
    // so 0.5 * 5 * 4/3, about 3.33 units right of the camera. In perspective it grows with z: 60
    // degrees at z 10 gives about 5.77.
    const float half = orthographic ? orthographicSize : s.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vec2 off = toWorld({nx * half * a, ny * half});
    return {cam.x + off.x, cam.y + off.y, cam.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    const Vec3 cam = transform()->position();
    const Rect r = pixelRect();
    const float z = w.z - cam.z;
    if (!viewportOk(r)) return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, z};
    const float a = r.width / r.height;
    const Vec2 local = toLocal({w.x - cam.x, w.y - cam.y});
    float half = orthographicSize;
    if (!orthographic) {
        // A point in the camera's own plane has no projection; keep it finite.
        const float d = std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
        // Behind the camera d is negative, so half is too and the point comes out mirrored;
        // ScreenToWorldPoint uses the same sign, so the round trip still holds.
        half = d * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    }
    const float nx = local.x / (half * a), ny = local.y / half;
    return {r.x + (nx + 1.0f) * 0.5f * r.width, r.y + (ny + 1.0f) * 0.5f * r.height, z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Rect r = pixelRect();
    if (!viewportOk(r)) return {0.5f, 0.5f, s.z};
    return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

// Needs no viewportOk because it only multiplies; an empty rect yields its own corner.
Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const { return ScreenToWorldPoint(ViewportToScreenPoint(v)); }

Vec3 Camera::WorldToViewportPoint(Vec3 w) const { return ScreenToViewportPoint(WorldToScreenPoint(w)); }

Ray Camera::ScreenPointToRay(Vec3 s) const {
    Ray ray;
    ray.origin = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
    if (!orthographic) {
        const Vec3 cam = transform()->position();
        const Vec3 d = ray.origin - cam;
        const float m = d.magnitude();
        // With a near plane of 0 the origin is the camera itself and has no direction, so the ray
        // keeps its default +z, as orthographic rays do.
        if (m > 1e-12f && std::isfinite(m)) ray.direction = d / m;
    }
    return ray;
}

}  // namespace pw
