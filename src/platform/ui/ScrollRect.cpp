/*
 * Moves a content rect inside a view rect by dragging, wheel and leftover velocity. The pointer
 * handlers move the content as events arrive; LateUpdate then springs it back, lets it glide, or
 * measures the speed of a drag. They share viewBounds_ and contentBounds_, both in the view's
 * local space, which updateBounds must refresh before calculateOffset reads them. Movement goes
 * through setContentAnchoredPosition, which obeys the axis switches, except for the normalized
 * setters, which write the position directly.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/UIInternal.h"
#include "platform/ui/UISystem.h"

namespace pw {

namespace {

// The critically damped spring, without a speed limit.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smooth time is 0.
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for positive steps, so a long frame cannot
    // make the spring blow up.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0.0f) == (out > target)) {  // overshot: stop on the target
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// Resistance grows with the stretch and the result stays below viewSize: in a view of 100, a
// stretch of 100 yields about 35.5.
float rubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0)) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}


}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::usable() const { return isActiveAndEnabled() && content.get() && viewRect(); }

void ScrollRect::setVelocity(Vec2 v) {
    if (!ui::finite(v)) {
        ui::warnOnce(this, "velocity", "ScrollRect on '" + name() + "': ignored a non-finite velocity");
        return;
    }
    velocity_ = v;
}

// The content's corners pass through world space into view space, so its scale and rotation count
// towards the bounds.
void ScrollRect::updateBounds() const {
    RectTransform* view = viewRect();
    RectTransform* ct = content.get();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    if (!ct) {
        contentBounds_ = {};
        return;
    }
    Vec3 corners[4];
    ct->GetWorldCorners(corners);
    Affine2 toView = view->localToWorld().inverse();
    // Starts inside out, so the first corner sets both limits.
    Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, mx = -mn;
    for (const Vec3& c : corners) {
        Vec2 p = toView.apply(c).xy();
        mn = {std::fmin(mn.x, p.x), std::fmin(mn.y, p.y)};
        mx = {std::fmax(mx.x, p.x), std::fmax(mx.y, p.y)};
    }
    // Content smaller than the view counts as view-sized; its pivot decides where the slack goes.
    Vec2 size = mx - mn, center = (mn + mx) * 0.5f, viewSize = viewBounds_.size(), pivot = ct->pivot();
    // Example on y: view 0..100, content 60..100, pivot 1. The excess of 60 lowers the centre from
    // 80 to 50, so the bounds become 0..100 and the content rests at the top.
    Vec2 excess = viewSize - size;
    if (excess.x > 0) {
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewSize.x;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewSize.y;
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns what must be added to the position, once moved by delta, to close a gap at an edge. As
// updateBounds pads the content to at least the view's size, it cannot fall short on both sides of
// an axis at once.
Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
    Vec2 off{};
    if (movementType == MovementType::Unrestricted) return off;
    Vec2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    // Only an axis that may move has an offset, so a switched-off axis never springs back.
    if (horizontal) {
        // With view 0..100 and content 10..310, minOff is -10: the content must go back 10 to the
        // left.
        float maxOff = viewBounds_.max.x - mx.x, minOff = viewBounds_.min.x - mn.x;
        if (minOff < -0.001f) off.x = minOff;
        else if (maxOff > 0.001f) off.x = maxOff;
    }
    if (vertical) {
        float maxOff = viewBounds_.max.y - mx.y, minOff = viewBounds_.min.y - mn.y;
        if (maxOff > 0.001f) off.y = maxOff;
        else if (minOff < -0.001f) off.y = minOff;
    }
    return off;
}

void ScrollRect::setContentAnchoredPosition(Vec2 p) {
    RectTransform* ct = content.get();
    if (!ct) return;
    Vec2 cur = ct->anchoredPosition();
    // The only place the axis switches act: a switched-off axis keeps its value.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p == cur) return;
    ct->setAnchoredPosition(p);
    // Later offset calculations in the same frame must see the moved content.
    updateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != 0) return;
    // Stops a running glide at the press, before any drag has begun.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (e.button != 0 || !usable()) return;
    updateBounds();
    pointerStartLocal_ = {};
    ui::screenToLocalOnRect(viewRect(), e.position, pointerStartLocal_);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    if (e.button != 0) return;
    // The velocity is kept, so LateUpdate can carry on the movement. No usable() test here: a drag
    // must end even if the content has gone.
    dragging_ = false;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || e.button != 0 || !usable()) return;
    Vec2 local;
    if (!ui::screenToLocalOnRect(viewRect(), e.position, local)) return;
    updateBounds();
    // Measured from the start of the drag rather than added up per event, so after an overstretch
    // the content lines up with the pointer again.
    Vec2 pos = contentStart_ + (local - pointerStartLocal_);
    // The bounds describe where the content is now, hence the difference from its current
    // position.
    Vec2 off = calculateOffset(pos - content->anchoredPosition());
    // Puts the content back on the edge; the elastic branch then gives back a part of the
    // overstretch.
    pos += off;
    if (movementType == MovementType::Elastic) {
        if (off.x != 0) pos.x -= rubberDelta(off.x, viewBounds_.size().x);
        if (off.y != 0) pos.y -= rubberDelta(off.y, viewBounds_.size().y);
    }
    setContentAnchoredPosition(pos);
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (!usable()) return;
    updateBounds();
    Vec2 delta = e.scrollDelta;
    delta.y = -delta.y;  // wheel up shows what is above
    // With one axis on, the stronger wheel direction drives it, so a sideways wheel also scrolls a
    // vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 cur = content->anchoredPosition();
    Vec2 pos = cur + delta * scrollSensitivity;
    // Elastic movement may pass the edge here; LateUpdate pulls it back, with a three times longer
    // smooth time while scrolling_ is set.
    if (movementType == MovementType::Clamped) pos += calculateOffset(pos - cur);
    scrolling_ = true;
    setContentAnchoredPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* ct = content.get();
    if (!ct || !viewRect()) return;
    updateBounds();
    // Unscaled: the view keeps gliding and springing while the game is paused.
    float dt = static_cast<float>(Engine::get().unscaledDeltaTime());
    Vec2 offset = calculateOffset({});
    // A zero step is skipped, since the drag speed below divides by dt.
    if (dt > 0.0f) {
        if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
            Vec2 cur = ct->anchoredPosition();
            Vec2 pos = cur;
            for (int a = 0; a < 2; ++a) {
                float v = ui::axis(velocity_, a);
                if (movementType == MovementType::Elastic && ui::axis(offset, a) != 0) {
                    float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
                    // The target is the current position plus the offset, which is the edge; v
                    // carries the spring's speed to the next frame.
                    ui::setAxis(pos, a, smoothDamp(ui::axis(cur, a), ui::axis(cur, a) + ui::axis(offset, a), v,
                                                   smoothTime, dt));
                    if (std::fabs(v) < 1.0f) v = 0.0f;
                } else if (inertia) {
                    // Also on a switched-off axis: the velocity decays there while the position stays.
                    v *= std::pow(decelerationRate, dt);
                    // Raising the rate to the power dt makes the decay independent of frame rate:
                    // at a rate of 0.25, a speed of 400 falls to 200 in half a second. Speeds
                    // below 1 become 0 so that the glide ends.
                    if (std::fabs(v) < 1.0f) v = 0.0f;
                    ui::setAxis(pos, a, ui::axis(pos, a) + v * dt);
                } else {
                    v = 0.0f;
                }
                ui::setAxis(velocity_, a, v);
            }
            if (movementType == MovementType::Clamped) pos += calculateOffset(pos - cur);
            setContentAnchoredPosition(pos);
        }
        if (dragging_ && inertia) {
            // Blends in the speed the content really had since the last frame; at dt 0.02 it takes
            // a fifth of the new value. Holding the pointer still before release thus drains the
            // glide.
            Vec2 fresh = (ct->anchoredPosition() - prevPosition_) / dt;
            velocity_ = Vec2::Lerp(velocity_, fresh, Mathf::Clamp01(dt * 10.0f));
        }
    }
    // Updated on every frame, dragging or not, so the first speed of a drag spans one frame and
    // not an older jump.
    prevPosition_ = ct->anchoredPosition();
    scrolling_ = false;
}

// Without this reset, enabling the component again would resume the old drag or glide.
void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

float ScrollRect::normalizedPosition(int a) const {
    if (!content.get() || !viewRect()) return 0.0f;
    updateBounds();
    float cs = ui::axis(contentBounds_.size(), a), vs = ui::axis(viewBounds_.size(), a);
    float vmin = ui::axis(viewBounds_.min, a), cmin = ui::axis(contentBounds_.min, a);
    // Content that fits has no range to scroll, so the answer is just 0 or 1.
    if (cs <= vs) return vmin > cmin ? 1.0f : 0.0f;
    // With view 0..100 and content -50..250 this is 50 / 200 = 0.25.
    return (vmin - cmin) / (cs - vs);
}

void ScrollRect::setNormalizedPosition(float v, int a) {
    RectTransform* ct = content.get();
    if (!ct || !viewRect()) return;
    if (!ui::finite(v)) {
        ui::warnOnce(this, "normalized", "ScrollRect on '" + name() + "': ignored a non-finite position");
        return;
    }
    updateBounds();
    float hidden = ui::axis(contentBounds_.size(), a) - ui::axis(viewBounds_.size(), a);
    // The inverse of the getter: in that example, 0.5 wants the content's lower edge at -100, so
    // it moves by -50. Values outside 0..1 are not clamped.
    float wantMin = ui::axis(viewBounds_.min, a) - v * hidden;
    Vec2 pos = ct->anchoredPosition();
    float next = ui::axis(pos, a) + wantMin - ui::axis(contentBounds_.min, a);
    // Tiny differences are ignored, so writing back a value just read does not stop a glide.
    if (std::fabs(ui::axis(pos, a) - next) > 0.01f) {
        ui::setAxis(pos, a, next);
        ct->setAnchoredPosition(pos);
        ui::setAxis(velocity_, a, 0.0f);
        updateBounds();
    }
}

float ScrollRect::horizontalNormalizedPosition() const { return normalizedPosition(0); }
void ScrollRect::setHorizontalNormalizedPosition(float v) { setNormalizedPosition(v, 0); }
float ScrollRect::verticalNormalizedPosition() const { return normalizedPosition(1); }
void ScrollRect::setVerticalNormalizedPosition(float v) { setNormalizedPosition(v, 1); }

// Only settings are registered; the velocity and drag state are run-time values.
PW_REGISTER(ScrollRect) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace pw
