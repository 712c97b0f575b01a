/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle. Pointer
 * input becomes a 0..1 position along the track in updateDrag, then passes through
 * setNormalizedValue and setValue to set, the shared place where values are clamped, stored, drawn
 * and announced. OnEnable is the exception: it repairs the stored value directly.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIInternal.h"
#include "platform/ui/UISystem.h"

namespace pw {

float Slider::clampValue(float v) const {
    if (v < minValue_) v = minValue_;
    else if (v > maxValue_) v = maxValue_;
    // In the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    if (wholeNumbers_) v = std::nearbyint(v);
    return v;
}

// value_ is also a registered field, so it can be out of range before OnEnable has run; reading
// clamps it too.
float Slider::value() const { return clampValue(value_); }

void Slider::set(float v, bool notify) {
    if (!ui::finite(v)) {
        ui::warnOnce(this, "value", "Slider on '" + name() + "': ignored a non-finite value");
        return;
    }
    float nv = clampValue(v);
    // Compares after clamping: with a maximum of 1, setting 5 and then 7 stores 1 once and
    // notifies at most once.
    if (nv == value_) return;
    value_ = nv;
    updateVisuals();
    // Comes last, so a listener that reads the slider or sets it again meets a finished change.
    if (notify) onValueChanged.Invoke(nv);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::SetValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::Clamp01((value() - minValue_) / (maxValue_ - minValue_));
}

void Slider::setNormalizedValue(float n) {
    if (!ui::finite(n)) {
        ui::warnOnce(this, "value", "Slider on '" + name() + "': ignored a non-finite value");
        return;
    }
    setValue(Mathf::Lerp(minValue_, maxValue_, n));
}

void Slider::setMinValue(float v) {
    if (!ui::finite(v) || v == minValue_) return;
    minValue_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    if (!ui::finite(v) || v == maxValue_) return;
    maxValue_ = v;
    set(value_, true);
    // set returns early when the value is unchanged, but its place in the range has still moved: 5
    // in 0..10 sits at 0.5, in 0..20 at 0.25.
    updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    set(value_, true);
    updateVisuals();
}

void Slider::setDirection(Direction d) {
    direction_ = d;
    updateVisuals();
}

void Slider::updateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 amin{0, 0}, amax{1, 1};
        auto* img = fill->GetComponent<Image>();
        // A filled image keeps its full rect and is cut by its fill amount; others are resized by
        // one anchor. Reversed at n = 0.3, the lower anchor goes to 0.7, leaving the far 30
        // percent covered.
        if (img && img->type == Image::Type::Filled) img->setFillAmount(n);
        else if (reversed()) ui::setAxis(amin, a, 1.0f - n);
        else ui::setAxis(amax, a, n);
        if (!(fill->anchorMin() == amin)) fill->setAnchorMin(amin);
        if (!(fill->anchorMax() == amax)) fill->setAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 amin{0, 0}, amax{1, 1};
        float at = reversed() ? 1.0f - n : n;
        // Both anchors meet at one point along the track, so the handle moves without stretching,
        // while across the track it still spans the parent.
        ui::setAxis(amin, a, at);
        ui::setAxis(amax, a, at);
        if (!(handle->anchorMin() == amin)) handle->setAnchorMin(amin);
        if (!(handle->anchorMax() == amax)) handle->setAnchorMax(amax);
    }
}

bool Slider::mayDrag(const PointerEventData& e) const {
    return isActiveAndEnabled() && IsInteractable() && e.button == 0;
}

void Slider::updateDrag(const PointerEventData& e) {
    // The track is the handle's parent, or else the fill's.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get()) track = dynamic_cast<RectTransform*>(h->parent());
    if (!track)
        if (RectTransform* f = fillRect.get()) track = dynamic_cast<RectTransform*>(f->parent());
    if (!track) return;
    Rect r = track->rect();
    float size = ui::axis({r.width, r.height}, axis());
    // Written as a negation so that a NaN size is refused along with zero.
    if (!(size > 0)) return;
    Vec2 local;
    if (!ui::screenToLocalOnRect(track, e.position, local)) return;
    // Measures from the track's lower-left corner instead of its pivot. On a track 200 wide with a
    // centred pivot, local x -50 becomes 50, which gives 0.25.
    local -= Vec2{r.x, r.y};
    float v = Mathf::Clamp01((ui::axis(local, axis()) - ui::axis(grabOffset_, axis())) / size);
    setNormalizedValue(reversed() ? 1.0f - v : v);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!mayDrag(e)) return;
    Selectable::OnPointerDown(e);
    grabOffset_ = {};
    RectTransform* handle = handleRect.get();
    Vec2 local;
    if (handle && handle->parent() && ui::screenToLocalOnRect(handle, e.pressPosition, local) &&
        handle->rect().contains(local)) {
        grabOffset_ = local;  // a press on the handle keeps where it was grabbed
    } else {
        updateDrag(e);  // a press on the track jumps there
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(const PointerEventData& e) {
    // Asked again at each drag event, so a slider disabled in mid-drag stops following the
    // pointer.
    if (!mayDrag(e)) return;
    updateDrag(e);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Scene data may have left the value outside the range.
    value_ = ui::finite(value_) ? clampValue(value_) : minValue_;
    // The repair above bypasses set, so enabling a slider does not call onValueChanged.
    updateVisuals();
}

void Slider::Start() { updateVisuals(); }

void Slider::describeFields(TypeBuilder<Slider>& t) {
    t.base<Selectable>()
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("wholeNumbers", &Slider::wholeNumbers_)
        .field("value", &Slider::value_)
        .field("direction", &Slider::direction_)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("setValue", &Slider::setValue);
}

PW_REGISTER(Slider) { Slider::describeFields(t); }

}  // namespace pw
