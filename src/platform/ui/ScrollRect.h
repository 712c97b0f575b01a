#pragma once
// A scroll view: dragging moves `content` (by its anchoredPosition) inside the view rect, with
// rubber-banding past the edges, inertia after release and a spring back, all on unscaled time
// so it keeps working while the game is paused. `horizontal`/`vertical` only decide whether an
// axis may move; velocity on a switched-off axis keeps decaying and resumes when it is on again.
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace pw {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // null: this object's rect is the view
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v);  // zero stops the glide
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }
    // 0 shows the left (bottom) end of the content, 1 the right (top) end.
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min{}, max{};
        Vec2 size() const { return max - min; }
        Vec2 center() const { return (min + max) * 0.5f; }
    };
    RectTransform* viewRect() const;
    bool usable() const;
    void updateBounds() const;
    Vec2 calculateOffset(Vec2 delta) const;
    void setContentAnchoredPosition(Vec2 p);
    float normalizedPosition(int axis) const;
    void setNormalizedPosition(float v, int axis);

    Vec2 velocity_{};
    bool dragging_ = false;
    bool scrolling_ = false;
    Vec2 pointerStartLocal_{};
    Vec2 contentStart_{};
    Vec2 prevPosition_{};
    mutable Bounds viewBounds_, contentBounds_;
};

}  // namespace pw
