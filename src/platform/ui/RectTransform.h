#pragma once
// A transform with a rectangle inside its parent's rectangle: anchors, pivot and size delta.
//
// localPosition stays the stored value, because game code sets it directly all the time
// ("UI positions are local positions in the canvas's units"). anchoredPosition is derived
// from it, and kept when the parent's rect changes size: the layout shifts localPosition by
// the move of the anchor reference point.
#include <string>

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace pw {

class RectTransform;

// The registered "anchoredPosition" field. Scene data and copies write it through the owner,
// so a rect's anchoredPosition wins over the object's "transform" position.
struct AnchoredPositionField {
    RectTransform* owner = nullptr;
};

template <> struct FieldCodec<AnchoredPositionField> {
    static constexpr const char* kind = "vec2";
    static void read(const json& j, AnchoredPositionField& v, ReadCtx& c);
    static json write(const AnchoredPositionField& v, const WriteCtx& w);
    static void copy(AnchoredPositionField& d, const AnchoredPositionField& s, const CopyCtx& c);
};

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();
    ~RectTransform() override;

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s);  // keeps the pivot point where it is
    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 a);  // keeps anchoredPosition and sizeDelta
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 a);
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p);  // keeps anchoredPosition: the rect shifts

    // Own rectangle in local units: x, y are its lower-left corner relative to the pivot.
    Rect rect() const;
    Vec2 offsetMin() const;  // lower-left corner relative to the lower-left anchor
    void setOffsetMin(Vec2 v);
    Vec2 offsetMax() const;  // upper-right corner relative to the upper-right anchor
    void setOffsetMax(Vec2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void setSizeWithCurrentAnchors(Axis axis, float size) { SetSizeWithCurrentAnchors(axis, size); }

    // Corners bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vec3 out[4]) const;
    void GetWorldCorners(Vec3 out[4]) const;
    // Lays this rect and everything below it out now.
    void ForceUpdateRectTransforms();

    // ----- engine side -----
    // Brings anchoredPosition and localPosition in line with the current parent rect.
    void syncLayout();
    // The same against a parent rect the caller already knows (the layout pass walks parents
    // first); returns this rect's size.
    Vec2 syncLayoutIn(Vec2 parentSize, Vec2 parentPivot);
    // Root canvases drive their rect: the size in canvas units, pivot at the centre.
    void driveRootRect(Vec2 size);
    // Size of the parent's rect (zero under a plain transform or at the root).
    Vec2 parentSize() const;
    void Awake() override;
    void onParentChanged() override;

    static void describeFields(TypeBuilder<RectTransform>& t);

private:
    friend struct FieldCodec<AnchoredPositionField>;
    struct ParentRect {
        Vec2 min{}, size{};
    };
    ParentRect parentRect() const;
    Vec2 referencePoint(const ParentRect& pr) const;
    void syncAgainst(const ParentRect& pr);
    Vec2 computeSize() const;
    void dataSetAnchored(Vec2 v);
    void relayoutChildren();
    bool rejectBad(Vec2 v, const char* what) const;
    void setLayoutPoint(Vec2& field, Vec2 v, const char* what);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    AnchoredPositionField anchoredField_;

    Vec2 anchored_{};   // valid as of the last sync
    Vec2 ref_{};        // anchor reference point used at the last sync
    Vec2 shadow_{};     // localPosition.xy at the last sync: a difference means game code moved it
    bool pending_ = true;  // anchored_ was set and localPosition must follow
};

// A new active object with a rect transform, under `parent` (keeping local values) or at the root of
// the active scene. Game and test code use it for UI built at run time.
GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);

}  // namespace pw
