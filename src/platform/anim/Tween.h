#pragma once
// Tweens: values driven from where they are to a target over a time, advanced once a frame
// after the components' Update. A tween runs on game time (frozen at time scale 0) unless set to
// real time, is applied in creation order (the newest write wins), and is killed silently when its
// target is destroyed or the target's object goes inactive.
//
//   Tween::LocalMoveX(panel->transform(), -250.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f);
//   Tween::RotateBy(wheel, -360.0f, 65.0f).SetSpeedBased().SetLoops(-1, LoopType::Restart).SetEase(Ease::Linear);
//   Tween::FadeTo(image, 0.0f, 2.0f).OnComplete([this] { Hide(); });
//   Tweens::Pause(gameObject());   // every tween of the object; Tweens::Kill(image) only the image's
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/anim/Ease.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace pw {

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // there and back
    Incremental,  // each loop continues from where the last ended
};

enum class PathType { Linear, CatmullRom };

// What a tween drives; ReplaceSameKind() and the dump use it.
enum class TweenKind {
    Move, LocalMove, Rotate, LocalRotate, Scale, AnchorPos, Color, Fade, Fill, Path,
    ShakePosition, ShakeRotation, ShakeScale, PunchPosition, PunchRotation, PunchScale, Custom
};

namespace detail {
struct TweenCore;
// Values travel as up to four floats; these adapt the usual types.
template <class T> struct TweenValue;
template <> struct TweenValue<float> {
    static constexpr int n = 1;
    static void put(float v, float* o) { o[0] = v; }
    static float take(const float* o) { return o[0]; }
};
template <> struct TweenValue<Vec2> {
    static constexpr int n = 2;
    static void put(Vec2 v, float* o) { o[0] = v.x, o[1] = v.y; }
    static Vec2 take(const float* o) { return {o[0], o[1]}; }
};
template <> struct TweenValue<Vec3> {
    static constexpr int n = 3;
    static void put(Vec3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
    static Vec3 take(const float* o) { return {o[0], o[1], o[2]}; }
};
template <> struct TweenValue<Color> {
    static constexpr int n = 4;
    static void put(Color v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
    static Color take(const float* o) { return {o[0], o[1], o[2], o[3]}; }
};
using TweenGet = std::function<void(float*)>;
using TweenSet = std::function<void(const float*)>;
}  // namespace detail

// A handle to one tween. Copies refer to the same tween; every call is harmless once it has
// finished or been killed (and on an empty handle, which the factories return for bad input).
class Tween {
public:
    Tween() = default;

    // ----- transforms (writes go through the transform setters, so bodies follow) -----
    static Tween MoveTo(Transform* t, Vec3 world, float duration);
    static Tween MoveXY(Transform* t, Vec2 world, float duration);  // z untouched
    static Tween MoveX(Transform* t, float x, float duration);
    static Tween MoveY(Transform* t, float y, float duration);
    static Tween MoveZ(Transform* t, float z, float duration);
    static Tween LocalMoveTo(Transform* t, Vec3 local, float duration);
    static Tween LocalMoveXY(Transform* t, Vec2 local, float duration);
    static Tween LocalMoveX(Transform* t, float x, float duration);
    static Tween LocalMoveY(Transform* t, float y, float duration);
    static Tween LocalMoveZ(Transform* t, float z, float duration);
    // Raw degrees, never the shortest way: from 0, 720 is two whole turns. The start angle is
    // read back normalised to 0..360, so rotating to 720 again spins twice again.
    static Tween RotateTo(Transform* t, float worldZ, float duration);
    static Tween LocalRotateTo(Transform* t, float localZ, float duration);
    // Relative turn about z from the current local angle (-360 is one whole turn backwards).
    static Tween RotateBy(Transform* t, float deltaZ, float duration);
    static Tween ScaleTo(Transform* t, Vec3 scale, float duration);
    static Tween ScaleTo(Transform* t, float xy, float duration);  // x and y; z untouched
    static Tween ScaleXY(Transform* t, Vec2 scale, float duration);
    static Tween ScaleX(Transform* t, float x, float duration);
    static Tween ScaleY(Transform* t, float y, float duration);
    static Tween ScaleZ(Transform* t, float z, float duration);

    // Along points (world, or the parent's space with `local`), starting from where the object is.
    static Tween Path(Transform* t, std::vector<Vec3> points, float duration, PathType type = PathType::Linear,
                      bool local = false);
    // Along a TweenPath found by its name in scene data; its own type and closed flag apply.
    static Tween Path(Transform* t, const std::string& pathName, float duration);

    // Shakes and punches work on local values and end exactly where they started.
    // vibrato: shakes per second (shake) or swings over the whole punch; randomness: degrees
    // between one shake direction and the reverse of the last.
    static Tween ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    // elasticity 0..1: how far each swing goes back past the start.
    static Tween PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchRotation(Transform* t, float punchZ, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

    // ----- UI and graphics: any component with these members (Image, SpriteRenderer, Text...) -----
    template <class RT> static Tween AnchorPosTo(RT* rect, Vec2 to, float duration);
    template <class RT> static Tween AnchorPosX(RT* rect, float x, float duration);
    template <class RT> static Tween AnchorPosY(RT* rect, float y, float duration);
    template <class G> static Tween ColorTo(G* graphic, Color to, float duration);  // public `Color color`
    template <class G> static Tween FadeTo(G* graphic, float alpha, float duration);
    template <class G> static Tween FillTo(G* image, float amount, float duration);  // fillAmount()/setFillAmount

    // ----- anything: float, Vec2, Vec3 or Color through a getter and a setter -----
    // With a target, the tween belongs to it: killed with it, and found by Tweens::Kill(target).
    template <class T, class Get, class Set>
    static Tween To(Get getter, Set setter, T end, float duration) {
        return To<T>(nullptr, std::move(getter), std::move(setter), end, duration);
    }
    template <class T, class Get, class Set>
    static Tween To(Object* target, Get getter, Set setter, T end, float duration);

    // ----- options (chainable) -----
    Tween& SetEase(Ease e, float overshootOrAmplitude = 0.0f, float period = 0.0f);
    Tween& SetDelay(float seconds);
    // loops: -1 infinite; 0 or 1 play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration given was a speed (units, degrees or scale per second): the time becomes
    // distance / speed, measured when the tween starts.
    Tween& SetSpeedBased(bool on = true);
    // true: real time (runs at time scale 0); false: game time.
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start.
    Tween& SetRelative(bool on = true);
    // Plays from the given value to the current one; jumps to the given value at once.
    Tween& From(bool relative = false);
    // Kills the other running tweens of the same target and kind (a new move replaces the old one).
    Tween& ReplaceSameKind();
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);  // end of each loop

    // ----- control -----
    void Pause();
    void Play();
    void Restart();
    // complete = true: jump to the end value and call OnComplete first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool IsActive() const;    // not finished and not killed
    bool IsPlaying() const;   // active and not paused (also while waiting out its delay)
    bool IsComplete() const;  // ran to its end
    float Elapsed() const;    // seconds into the current loop
    float Duration() const;   // one loop (known for speed-based tweens once started)
    int CompletedLoops() const;
    TweenKind kind() const;
    explicit operator bool() const { return bool(c_); }

    // Internal: factories build through this.
    static Tween make(TweenKind kind, Object* target, GameObject* owner, int n, const float* end, float duration,
                      detail::TweenGet get = {}, detail::TweenSet set = {});
    const std::shared_ptr<detail::TweenCore>& core() const { return c_; }

private:
    explicit Tween(std::shared_ptr<detail::TweenCore> c) : c_(std::move(c)) {}
    std::shared_ptr<detail::TweenCore> c_;
};

// The service: every running tween, and control by target.
// A target matches the tweens it drives; a GameObject also matches every tween of its components.
class Tweens {
public:
    static int Kill(const Object* target, bool complete = false);
    static int Pause(const Object* target);
    static int Play(const Object* target);  // resumes paused tweens
    static bool IsTweening(const Object* target, bool countPaused = false);
    static int KillAll(bool complete = false);
    static int PauseAll();
    static int PlayAll();
    // The same through a handle: a destroyed target matches nothing.
    template <class T> static int Kill(const Handle<T>& h, bool complete = false) { return Kill(h.get(), complete); }
    template <class T> static int Pause(const Handle<T>& h) { return Pause(h.get()); }
    template <class T> static int Play(const Handle<T>& h) { return Play(h.get()); }
    template <class T> static bool IsTweening(const Handle<T>& h, bool countPaused = false) {
        return IsTweening(h.get(), countPaused);
    }
    static int Count();         // active tweens
    static int PlayingCount();  // active and not paused

    // The frame step (runs at Hook::Tweens); exposed for benchmarks.
    static void Update();
};

// ----- templates -----

namespace detail {
// Checks a factory's input; logs one warning and returns false for a missing target or a non-number.
bool tweenInputOk(const Object* target, bool needTarget, const char* what, const float* v, int n, float duration);
GameObject* ownerOf(Object* target);
}  // namespace detail

template <class T, class Get, class Set>
Tween Tween::To(Object* target, Get getter, Set setter, T end, float duration) {
    using V = detail::TweenValue<T>;
    float e[4] = {0, 0, 0, 0};
    V::put(end, e);
    if (!detail::tweenInputOk(target, false, "To", e, V::n, duration)) return {};
    detail::TweenGet g = [getter = std::move(getter)](float* o) { V::put(T(getter()), o); };
    detail::TweenSet s = [setter = std::move(setter)](const float* v) { setter(V::take(v)); };
    return make(TweenKind::Custom, target, detail::ownerOf(target), V::n, e, duration, std::move(g), std::move(s));
}

template <class RT> Tween Tween::AnchorPosTo(RT* rect, Vec2 to, float duration) {
    static_assert(std::is_base_of_v<Component, RT>);
    float e[4] = {to.x, to.y, 0, 0};
    if (!detail::tweenInputOk(rect, true, "AnchorPosTo", e, 2, duration)) return {};
    Handle<RT> h(rect);
    return make(
        TweenKind::AnchorPos, rect, rect->gameObject(), 2, e, duration,
        [h](float* o) { if (RT* r = h.get()) detail::TweenValue<Vec2>::put(r->anchoredPosition(), o); },
        [h](const float* v) { if (RT* r = h.get()) r->setAnchoredPosition(detail::TweenValue<Vec2>::take(v)); });
}
template <class RT> Tween Tween::AnchorPosX(RT* rect, float x, float duration) {
    static_assert(std::is_base_of_v<Component, RT>);
    float e[4] = {x, 0, 0, 0};
    if (!detail::tweenInputOk(rect, true, "AnchorPosX", e, 1, duration)) return {};
    Handle<RT> h(rect);
    return make(
        TweenKind::AnchorPos, rect, rect->gameObject(), 1, e, duration,
        [h](float* o) { if (RT* r = h.get()) o[0] = r->anchoredPosition().x; },
        [h](const float* v) { if (RT* r = h.get()) r->setAnchoredPosition(Vec2{v[0], r->anchoredPosition().y}); });
}
template <class RT> Tween Tween::AnchorPosY(RT* rect, float y, float duration) {
    static_assert(std::is_base_of_v<Component, RT>);
    float e[4] = {y, 0, 0, 0};
    if (!detail::tweenInputOk(rect, true, "AnchorPosY", e, 1, duration)) return {};
    Handle<RT> h(rect);
    return make(
        TweenKind::AnchorPos, rect, rect->gameObject(), 1, e, duration,
        [h](float* o) { if (RT* r = h.get()) o[0] = r->anchoredPosition().y; },
        [h](const float* v) { if (RT* r = h.get()) r->setAnchoredPosition(Vec2{r->anchoredPosition().x, v[0]}); });
}
template <class G> Tween Tween::ColorTo(G* graphic, Color to, float duration) {
    static_assert(std::is_base_of_v<Component, G>);
    float e[4];
    detail::TweenValue<Color>::put(to, e);
    if (!detail::tweenInputOk(graphic, true, "ColorTo", e, 4, duration)) return {};
    Handle<G> h(graphic);
    return make(
        TweenKind::Color, graphic, graphic->gameObject(), 4, e, duration,
        [h](float* o) { if (G* g = h.get()) detail::TweenValue<Color>::put(g->color, o); },
        [h](const float* v) { if (G* g = h.get()) g->color = detail::TweenValue<Color>::take(v); });
}
template <class G> Tween Tween::FadeTo(G* graphic, float alpha, float duration) {
    static_assert(std::is_base_of_v<Component, G>);
    float e[4] = {alpha, 0, 0, 0};
    if (!detail::tweenInputOk(graphic, true, "FadeTo", e, 1, duration)) return {};
    Handle<G> h(graphic);
    return make(
        TweenKind::Fade, graphic, graphic->gameObject(), 1, e, duration,
        [h](float* o) { if (G* g = h.get()) o[0] = g->color.a; },
        [h](const float* v) { if (G* g = h.get()) g->color.a = v[0]; });
}
template <class G> Tween Tween::FillTo(G* image, float amount, float duration) {
    static_assert(std::is_base_of_v<Component, G>);
    float e[4] = {amount, 0, 0, 0};
    if (!detail::tweenInputOk(image, true, "FillTo", e, 1, duration)) return {};
    Handle<G> h(image);
    return make(
        TweenKind::Fill, image, image->gameObject(), 1, e, duration,
        [h](float* o) { if (G* g = h.get()) o[0] = g->fillAmount(); },
        [h](const float* v) { if (G* g = h.get()) g->setFillAmount(v[0]); });
}

}  // namespace pw
