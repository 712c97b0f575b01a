#pragma once
// A value between minValue and maxValue set by dragging along a track. A press on the track
// jumps to the pointer; a press on the handle keeps its grab offset. onValueChanged fires
// whenever the value actually changes, by pointer or by script.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueCallList.h"

namespace pw {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    FloatCallList onValueChanged;

    float value() const;
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);
    float minValue() const { return minValue_; }
    void setMinValue(float v);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);

    void OnPointerDown(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override;
    void Start() override;
    static void describeFields(TypeBuilder<Slider>& t);

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void updateDrag(const PointerEventData& e);
    bool mayDrag(const PointerEventData& e) const;
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Vec2 grabOffset_{};
};

}  // namespace pw
