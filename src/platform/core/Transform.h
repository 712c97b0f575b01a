#pragma once
// Position, z rotation and scale of an object, local to its parent. World values are
// derived (2D affine plus a z offset and z scale, so a z scale of 0 only flattens z).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class Scene;

struct Affine2 {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float tz = 0, sz = 1;  // z offset and z scale
    Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 inverse() const;  // degenerate axes map to 0 instead of dividing by zero
};

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // Local values.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localEuler_; }  // only z turns the object in 2D
    void setLocalEulerAngles(Vec3 e);
    float localRotationZ() const { return localEuler_.z; }
    void setLocalRotationZ(float deg);

    // World values.
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotationZ() const;  // world z rotation in degrees
    void setRotationZ(float deg);
    Vec3 eulerAngles() const { return {localEuler_.x, localEuler_.y, rotationZ()}; }
    void setEulerAngles(Vec3 e);
    Vec3 lossyScale() const;
    const Affine2& localToWorld() const;
    Vec3 TransformPoint(Vec3 p) const { return localToWorld().apply(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return localToWorld().inverse().apply(p); }

    // Hierarchy. Children are in sibling order; later siblings draw over earlier ones.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;  // throws IndexOutOfRange
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path "a/b/c"; inactive children included.
    Transform* Find(const std::string& nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    // Changed by anything but physics write-back, on this object or an ancestor.
    uint64_t userStamp() const { return userStamp_; }
    // Any change at all (physics included); renderers and queries use it.
    uint64_t anyStamp() const { return anyStamp_; }
    // Physics write-back: sets the world pose without counting as a user change here.
    void setWorldPoseFromPhysics(float x, float y, float rotZDeg);
    // Counts transforms given a new userStamp, each once per mark: its first change after the
    // last markUserChanges() counts, later ones do not. While the count stands still nothing has
    // moved; a rise the caller can match with transforms it watches means nothing else moved.
    static uint64_t userChangeCount();
    // Starts counting anew; transforms changed from here on get a userStamp above the value returned.
    static uint64_t markUserChanges();

    // Called when the hierarchy above changes (rect transforms relayout).
    virtual void onParentChanged() {}

protected:
    void markDirty(bool user);
    Vec3 localPos_{};
    Vec3 localScale_{1, 1, 1};
    Vec3 localEuler_{};

private:
    friend class GameObject;
    friend class Engine;
    friend struct SceneBuilder;
    friend class SceneManager;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Affine2 world_;
    mutable bool worldDirty_ = true;
    uint64_t userStamp_ = 1;
    uint64_t anyStamp_ = 1;
    void detachFromParent();
    void attachTo(Transform* p, int index);
    void setSceneRecursive(Scene* s);
};

}  // namespace pw
