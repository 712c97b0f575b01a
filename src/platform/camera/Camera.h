#pragma once
// A camera looks along +z from its object's position. Orthographic by default:
// orthographicSize is half the view height in world units. `rect` is the normalised
// viewport on the screen; pixel coordinates have a bottom-left origin.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

enum class CameraClearFlags { SolidColor = 0, Skybox = 1, Depth = 2, Nothing = 3 };

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float d) const { return origin + direction * d; }
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // Scene data.
    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;  // vertical, degrees
    float depth = 0.0f;         // cameras draw (and take taps) in ascending depth
    Rect rect{0, 0, 1, 1};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    int clearFlags = static_cast<int>(CameraClearFlags::Skybox);
    int cullingMask = -1;
    int eventMask = -1;

    // The viewport in screen pixels (the normalised rect clipped to the screen).
    Rect pixelRect() const;
    float aspect() const;  // pixelRect width / height
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    // Clears to a colour or the sky (so a camera behind it shows nothing through).
    bool clearsColor() const;

    // screen: pixels, with z the distance in front of the camera; world z = camera z + z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;  // z: distance in front of the camera
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec3 screen) const;  // starts on the near plane

    // The first enabled camera on an active object tagged "MainCamera" (creation order); null if none.
    static Camera* main();
    // Enabled cameras on active objects, ascending depth (creation order on ties).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool viewportOk(const Rect& px) const;  // warns once for a degenerate or non-finite view
    Vec2 toLocal(Vec2 worldOffset) const;   // undoes the camera's z rotation
    Vec2 toWorld(Vec2 localOffset) const;
    mutable bool warned_ = false;
};

}  // namespace pw
