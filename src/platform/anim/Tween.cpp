/*
 * Runs the tweens that game code creates, from one global list in creation order. A factory checks
 * its input and adds a shared TweenCore, and the returned Tween handle edits that same core. Once
 * a frame the engine hook calls Tweens::Update, which sends live tweens through advance: wait out
 * the delay, capture the start value, count loops, then compute and write the value. Ending a
 * tween just marks it dead, and Update removes dead ones after its pass. Relative and speed-based
 * options must be set before the start value and duration are fixed.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/anim/TweenPath.h"
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pw {

namespace detail {

// The state of one tween, owned jointly by g_tweens and the handles to it. A handle can thus still
// read a tween that has ended and left the list.
struct TweenCore {
    uint64_t order = 0;
    int createdFrame = 0;
    TweenKind kind = TweenKind::Custom;
    Handle<Object> target;
    Handle<GameObject> owner;
    bool hasTarget = false, hasOwner = false;
    // Handle keys stored at creation, so lookups by target compare numbers.
    uint64_t targetKey = 0, ownerKey = 0;

    // Values: n channels; for the three-axis transform kinds `mask` says which axes are driven.
    int n = 1;
    // Bit 0 is x, bit 1 is y and bit 2 is z: 3 drives x and y and leaves z to others.
    unsigned mask = 0xF;
    // `arg` is the end value as the caller gave it. `from` and `to` mean nothing until `captured`
    // is set.
    float arg[4]{}, from[4]{}, to[4]{};
    TweenGet get;
    TweenSet set;

    // Shakes and punches.
    float strength = 0, randomness = 90, elasticity = 1;
    // Shakes multiply this by the duration to get their number of segments; punches take it as the
    // number of half swings over the whole tween.
    int vibrato = 10;
    bool fadeOut = true;
    Vec3 punch{};
    std::vector<Vec3> shake;  // offsets at evenly spaced times, 0 at both ends

    // Paths.
    std::vector<Vec3> pathIn;
    std::string pathName;
    PathType pathType = PathType::Linear;
    bool pathLocal = false, pathClosed = false;
    // The path as straight pieces. `cum` has the same length, and cum[i] is the distance along the
    // path to poly[i].
    std::vector<Vec3> poly;
    std::vector<float> cum;

    // Timing.
    double duration = 0, delay = 0, delayLeft = 0, elapsed = 0;
    // loopsDone is also the index of the loop now running, which Yoyo and Incremental depend on.
    int loops = 1, loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    float p1 = 0, p2 = 0;
    bool speedBased = false, unscaled = false, paused = false, relative = false;
    // `captured` says the start value is fixed, and `durationKnown` that a speed has been turned
    // into seconds. `dead` is final: nothing here clears it.
    bool captured = false, durationKnown = false, dead = false, complete = false;
    std::function<void()> onComplete, onUpdate, onStep;
};

}  // namespace detail

using detail::TweenCore;

namespace {

// May hold dead tweens until the next sweep in Update, so code that walks it has to test `dead`.
std::vector<std::shared_ptr<TweenCore>> g_tweens;
uint64_t g_order = 0;

const char* kindName(TweenKind k) {
    // Indexed by the enum value, so the order must match TweenKind.
    static const char* const names[] = {"Move", "LocalMove", "Rotate", "LocalRotate", "Scale", "AnchorPos",
                                        "Color", "Fade", "Fill", "Path", "ShakePosition", "ShakeRotation",
                                        "ShakeScale", "PunchPosition", "PunchRotation", "PunchScale", "Custom"};
    return names[int(k)];
}

nlohmann::json dumpTweens() {
    nlohmann::json out = nlohmann::json::array();
    for (auto& t : g_tweens) {
        if (t->dead) continue;
        Object* target = t->target.get();
        out.push_back({{"kind", kindName(t->kind)},
                       {"target", target ? nlohmann::json(target->describe()) : nlohmann::json(nullptr)},
                       {"elapsed", t->elapsed},
                       {"duration", t->duration},
                       {"delayLeft", t->delayLeft},
                       {"loops", t->loops},
                       {"loopsDone", t->loopsDone},
                       {"paused", t->paused}});
    }
    return out;
}

// The global instance below does the registration during static initialization. Reset also puts
// g_order back to 0, so the same sequence of shakes gets the same seeds after a reset.
struct HookRegistrar {
    HookRegistrar() {
        Engine::get().addHook(Hook::Tweens, [] { Tweens::Update(); });
        Engine::get().addHook(Hook::Reset, [] {
            g_tweens.clear();
            g_order = 0;
        });
        registerDumpSection("tweens", dumpTweens);
    }
} g_hooks;

bool finite(float v) { return std::isfinite(v); }

// Brings an angle into 0..360. fmod keeps the sign, so -90 stays -90 and the added 360 makes it
// 270.
float norm360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    return r;
}

// Kinds that read and write a Transform directly; the others go through their get and set
// functions. A new kind without a Transform target must be excluded here, because transformOf
// casts without checking.
bool isTransformKind(TweenKind k) { return k != TweenKind::Custom && k != TweenKind::AnchorPos && k != TweenKind::Color && k != TweenKind::Fade && k != TweenKind::Fill; }

Transform* transformOf(const TweenCore& t) { return static_cast<Transform*>(t.target.get()); }

// Where callbacks of this tween are reported when they fault.
const Component* site(const TweenCore& t) {
    // Prefers the target itself when it is a component, then the transform of the owner; null when
    // neither exists.
    if (auto* c = dynamic_cast<Component*>(t.target.get())) return c;
    if (GameObject* g = t.owner.get()) return g->transform();
    return nullptr;
}

void call(const TweenCore& t, const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    auto copy = fn;  // the callback may replace itself
    Engine::get().guard(site(t), what, copy);
}

// Reads the current value into the first channels of `out` and leaves the rest alone, so callers
// zero the array first. Returns false when there is no getter or the transform is gone.
bool read(const TweenCore& t, float* out) {
    if (!isTransformKind(t.kind)) {
        if (!t.get) return false;
        t.get(out);
        return true;
    }
    Transform* tr = transformOf(t);
    if (!tr) return false;
    auto put3 = [&](Vec3 v) { out[0] = v.x, out[1] = v.y, out[2] = v.z; };
    switch (t.kind) {
        case TweenKind::Move: put3(tr->position()); break;
        case TweenKind::LocalMove:
        case TweenKind::ShakePosition:
        case TweenKind::PunchPosition: put3(tr->localPosition()); break;
        case TweenKind::Path: put3(t.pathLocal ? tr->localPosition() : tr->position()); break;
        case TweenKind::Rotate: out[0] = tr->rotationZ(); break;
        case TweenKind::LocalRotate:
        case TweenKind::ShakeRotation:
        case TweenKind::PunchRotation: out[0] = tr->localRotationZ(); break;
        case TweenKind::Scale:
        case TweenKind::ShakeScale:
        case TweenKind::PunchScale: put3(tr->localScale()); break;
        default: return false;
    }
    return true;
}

void write(const TweenCore& t, const float* v) {
    if (!isTransformKind(t.kind)) {
        if (t.set) t.set(v);
        return;
    }
    Transform* tr = transformOf(t);
    if (!tr) return;
    // Axes outside the mask are read again at each write and put back unchanged. That lets a MoveX
    // and a MoveY run on one object together, or game code drive the free axis.
    auto merge = [&](Vec3 cur) {
        if (t.mask & 1) cur.x = v[0];
        if (t.mask & 2) cur.y = v[1];
        if (t.mask & 4) cur.z = v[2];
        return cur;
    };
    switch (t.kind) {
        case TweenKind::Move: tr->setPosition(merge(tr->position())); break;
        case TweenKind::LocalMove:
        case TweenKind::ShakePosition:
        case TweenKind::PunchPosition: tr->setLocalPosition(merge(tr->localPosition())); break;
        case TweenKind::Path:
            if (t.pathLocal) tr->setLocalPosition({v[0], v[1], v[2]});
            else tr->setPosition({v[0], v[1], v[2]});
            break;
        case TweenKind::Rotate: tr->setRotationZ(v[0]); break;
        case TweenKind::LocalRotate:
        case TweenKind::ShakeRotation:
        case TweenKind::PunchRotation: tr->setLocalRotationZ(v[0]); break;
        case TweenKind::Scale:
        case TweenKind::ShakeScale:
        case TweenKind::PunchScale: tr->setLocalScale(merge(tr->localScale())); break;
        default: break;
    }
}

// The mask counts for three-channel tweens; with another channel count each channel is driven.
bool driven(const TweenCore& t, int i) { return t.n != 3 || (t.mask >> i) & 1; }

// A xorshift step. The state must not be 0, because it would then stay 0.
uint32_t nextRandom(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
// Keeps 24 bits, which a float holds exactly, so the result covers 0 to 1 with both ends possible.
float random01(uint32_t& s) { return float(nextRandom(s) & 0xFFFFFF) / float(0xFFFFFF); }

// Lays out offsets at even times with zeros at both ends. A vibrato of 10 over 0.5 seconds gives 5
// segments and 6 points. The minimum of 2 segments guarantees one point in the middle that moves.
void buildShake(TweenCore& t) {
    int segs = std::max(2, int(std::lround(double(t.vibrato) * t.duration)));
    t.shake.assign(size_t(segs) + 1, Vec3{});
    // Seeded from the creation order, so different tweens shake differently yet a repeated run
    // shakes the same. The | 1 keeps the seed from being 0.
    uint32_t seed = uint32_t(t.order * 2654435761u) | 1u;
    float angle = random01(seed) * 360.0f;
    float sign = random01(seed) < 0.5f ? -1.0f : 1.0f;
    for (int i = 1; i < segs; ++i) {
        float fade = t.fadeOut ? 1.0f - float(i) / float(segs) : 1.0f;
        float mag = t.strength * fade;
        if (t.kind == TweenKind::ShakeRotation) {
            t.shake[i] = {sign * mag * (0.6f + 0.4f * random01(seed)), 0, 0};
            sign = -sign;
        } else {
            // Turns about half a circle from point to point so the object swings across its rest
            // position. A randomness of 90 varies that turn by up to 45 degrees either way.
            angle += 180.0f + (random01(seed) - 0.5f) * t.randomness;
            float r = angle * Mathf::Deg2Rad;
            t.shake[i] = {mag * std::cos(r), mag * std::sin(r), 0};
        }
    }
}

Vec3 shakeAt(const TweenCore& t, float p) {
    p = Mathf::Clamp01(p);
    float x = p * float(t.shake.size() - 1);
    // Capped at the last segment, so i + 1 stays inside the array at p = 1. With 6 points, p = 0.5
    // gives x = 2.5, halfway between points 2 and 3.
    size_t i = std::min(size_t(x), t.shake.size() - 2);
    float f = x - float(i);
    return Vec3::Lerp(t.shake[i], t.shake[i + 1], f);
}

// A sine that fades out linearly and is 0 at both ends. With a vibrato of 10, p = 0.05 gives 0.95,
// and p = 0.15 gives -0.85 times the elasticity. An elasticity of 0 therefore removes the swing to
// the far side.
float punchAt(const TweenCore& t, float p) {
    p = Mathf::Clamp01(p);
    float k = (1.0f - p) * std::sin(p * float(std::max(1, t.vibrato)) * Mathf::PI);
    return k < 0 ? k * t.elasticity : k;
}

// The spline between p1 and p2: it gives p1 at u = 0 and p2 at u = 1, while p0 and p3 shape the
// tangents.
Vec3 catmull(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

// Puts the object's position in front of the given points, so poly is never empty afterwards. A
// curve needs at least three points and otherwise stays straight. Three points make two spans of
// 16 pieces, 33 entries in all.
void buildPath(TweenCore& t, Vec3 start) {
    std::vector<Vec3> pts{start};
    pts.insert(pts.end(), t.pathIn.begin(), t.pathIn.end());
    if (t.pathClosed) pts.push_back(start);
    t.poly.clear();
    if (t.pathType == PathType::CatmullRom && pts.size() > 2) {
        const int sub = 16;
        t.poly.push_back(pts[0]);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            // The first and last spans lack an outer neighbour and use their own end point in its
            // place.
            Vec3 p0 = i > 0 ? pts[i - 1] : pts[i];
            Vec3 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1];
            for (int s = 1; s <= sub; ++s) t.poly.push_back(catmull(p0, pts[i], pts[i + 1], p3, float(s) / float(sub)));
            t.poly.back() = pts[i + 1];  // land exactly on each point
        }
    } else {
        t.poly = pts;
    }
    t.cum.assign(t.poly.size(), 0.0f);
    for (size_t i = 1; i < t.poly.size(); ++i) t.cum[i] = t.cum[i - 1] + Vec3::Distance(t.poly[i - 1], t.poly[i]);
}

// Finds the point by distance, so speed along the path does not depend on how far apart the points
// are. With cum = 0, 1, 4 and p = 0.5, s is 2, which lies a third of the way along the second
// piece.
Vec3 pathAt(const TweenCore& t, float p) {
    if (t.poly.empty()) return {};
    if (p <= 0.0f) return t.poly.front();
    // A path without length has nothing to divide up and gives its last point. Shares outside 0..1
    // stop at the ends, so an overshooting ease does not leave the path.
    if (p >= 1.0f || t.cum.back() <= 0.0f) return t.poly.back();
    float s = p * t.cum.back();
    size_t i = size_t(std::upper_bound(t.cum.begin(), t.cum.end(), s) - t.cum.begin());
    if (i == 0) return t.poly.front();
    if (i >= t.poly.size()) return t.poly.back();
    float seg = t.cum[i] - t.cum[i - 1];
    float f = seg > 0 ? (s - t.cum[i - 1]) / seg : 1.0f;
    return Vec3::Lerp(t.poly[i - 1], t.poly[i], f);
}

bool isAbsoluteRotation(const TweenCore& t) {
    return (t.kind == TweenKind::Rotate || t.kind == TweenKind::LocalRotate) && !t.relative;
}

// Until this runs, a speed-based tween keeps its speed in `duration`. A distance of 6 at speed 3
// becomes 2 seconds. It needs the ends or the path built first, and the flag stops the result from
// being converted again. A speed of 0 gives a duration of 0.
void resolveDuration(TweenCore& t) {
    if (t.durationKnown) return;
    t.durationKnown = true;
    if (!t.speedBased) return;
    double speed = t.duration;
    double dist = 0;
    if (t.kind == TweenKind::Path) {
        dist = t.cum.empty() ? 0 : t.cum.back();
    } else {
        for (int i = 0; i < t.n; ++i)
            if (driven(t, i)) dist += double(t.to[i] - t.from[i]) * double(t.to[i] - t.from[i]);
        dist = std::sqrt(dist);
    }
    t.duration = speed > 0 ? dist / speed : 0.0;
}

// Reads the start value (after the delay, so a delayed tween starts from where the object is then).
bool capture(TweenCore& t) {
    // From() fixes the ends early, but the duration may still be open at this point.
    if (t.captured) {
        resolveDuration(t);
        return true;
    }
    float cur[4] = {0, 0, 0, 0};
    if (!read(t, cur)) return false;
    t.captured = true;
    switch (t.kind) {
        case TweenKind::Path:
            buildPath(t, {cur[0], cur[1], cur[2]});
            break;
        case TweenKind::ShakePosition:
        case TweenKind::ShakeRotation:
        case TweenKind::ShakeScale:
            // Shakes and punches are offsets around the captured value, so both ends are that
            // value.
            std::copy(cur, cur + 4, t.from);
            std::copy(cur, cur + 4, t.to);
            buildShake(t);
            break;
        case TweenKind::PunchPosition:
        case TweenKind::PunchRotation:
        case TweenKind::PunchScale:
            std::copy(cur, cur + 4, t.from);
            std::copy(cur, cur + 4, t.to);
            break;
        default:
            // An absolute turn starts from an angle in 0..360. From -10 to 90 it runs from 350
            // down to 90.
            if (isAbsoluteRotation(t)) cur[0] = norm360(cur[0]);
            for (int i = 0; i < 4; ++i) {
                t.from[i] = cur[i];
                // Channels that are not driven get equal ends, so they hold still. A relative
                // tween at 2 with an argument of 3 ends at 5.
                t.to[i] = driven(t, i) && i < t.n ? (t.relative ? cur[i] + t.arg[i] : t.arg[i]) : cur[i];
            }
            break;
    }
    resolveDuration(t);
    return true;
}

// 0 loops count as one, and a negative number stands for endless.
int totalLoops(const TweenCore& t) { return t.loops < 0 ? INT_MAX : std::max(1, t.loops); }

// Value at eased progress p of the current loop.
void valueAt(const TweenCore& t, float p, float* v) {
    switch (t.kind) {
        case TweenKind::Path: {
            Vec3 q = pathAt(t, p);
            v[0] = q.x, v[1] = q.y, v[2] = q.z;
            return;
        }
        case TweenKind::ShakePosition:
        case TweenKind::ShakeRotation:
        case TweenKind::ShakeScale: {
            Vec3 o = shakeAt(t, p);
            if (t.kind == TweenKind::ShakeRotation) {
                v[0] = t.from[0] + o.x;
            } else if (t.kind == TweenKind::ShakeScale) {
                // The same offset goes to x and y, and z keeps its captured value.
                v[0] = t.from[0] + o.x, v[1] = t.from[1] + o.x, v[2] = t.from[2];
            } else {
                v[0] = t.from[0] + o.x, v[1] = t.from[1] + o.y, v[2] = t.from[2];
            }
            return;
        }
        case TweenKind::PunchPosition:
        case TweenKind::PunchRotation:
        case TweenKind::PunchScale: {
            float k = punchAt(t, p);
            if (t.kind == TweenKind::PunchRotation) {
                v[0] = t.from[0] + t.punch.z * k;
            } else {
                v[0] = t.from[0] + t.punch.x * k, v[1] = t.from[1] + t.punch.y * k, v[2] = t.from[2] + t.punch.z * k;
            }
            return;
        }
        default: {
            // Incremental shifts the whole range by one full change per finished loop. From 0 to
            // 10 with two loops done, p = 0.5 gives 0 + 20 + 5 = 25.
            float inc = t.loopType == LoopType::Incremental ? float(t.loopsDone) : 0.0f;
            for (int i = 0; i < 4; ++i) {
                float ch = t.to[i] - t.from[i];
                v[i] = t.from[i] + ch * inc + ch * p;
            }
            return;
        }
    }
}

bool backwards(const TweenCore& t, int loop) { return t.loopType == LoopType::Yoyo && (loop % 2) == 1; }

void applyAt(TweenCore& t, double u) {
    float uf = float(u);
    // Reversed before easing, so a Yoyo return follows the outward curve backwards.
    if (backwards(t, t.loopsDone)) uf = 1.0f - uf;
    float v[4];
    valueAt(t, EaseValue(t.ease, uf, t.p1, t.p2), v);
    write(t, v);
}

// Writes the exact end of the last loop, then calls OnComplete.
void finish(TweenCore& t, bool callComplete = true) {
    // Keeps OnComplete from being called a second time.
    if (t.dead) return;
    if (t.captured) {
        float v[4];
        // loopsDone selects the loop whose end is written, so advance sets it to the last index
        // first. Two Yoyo loops end with loopsDone = 1, a return run, and so at the start value.
        bool back = backwards(t, t.loopsDone);
        switch (t.kind) {
            case TweenKind::Path: {
                Vec3 q = back ? t.poly.front() : t.poly.back();
                v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = 0;
                break;
            }
            default:
                if (t.kind >= TweenKind::ShakePosition && t.kind <= TweenKind::PunchScale) {
                    std::copy(t.from, t.from + 4, v);
                } else {
                    float inc = t.loopType == LoopType::Incremental ? float(t.loopsDone) : 0.0f;
                    for (int i = 0; i < 4; ++i) {
                        float ch = t.to[i] - t.from[i];
                        // Uses `to` itself where possible, because from + ch can miss it by
                        // rounding. Three Incremental loops from 0 to 10 finish with loopsDone = 2
                        // at 10 + 20 = 30.
                        v[i] = back ? t.from[i] + ch * inc : (inc == 0.0f ? t.to[i] : t.to[i] + ch * inc);
                    }
                }
                break;
        }
        write(t, v);
    }
    // Both flags are set before the callback, so the tween already counts as finished inside it
    // and a Kill from there does nothing.
    t.complete = true;
    t.dead = true;
    if (callComplete) call(t, t.onComplete, "tween OnComplete");
}

// An owner that is inactive or about to be destroyed ends the tween for good; it does not pause
// it.
bool stillWanted(const TweenCore& t) {
    if (t.hasTarget && !t.target.get()) return false;
    if (t.hasOwner) {
        GameObject* g = t.owner.get();
        if (!g || !g->activeInHierarchy() || g->isMarkedForDestroy()) return false;
    }
    return true;
}

void advance(TweenCore& t, double dt) {
    if (t.delayLeft > 0) {
        t.delayLeft -= dt;
        if (t.delayLeft > 1e-6) return;  // the same rounding allowance as timed waits
        // The part of the frame left after the delay goes to the tween: with 0.01 left and a dt of
        // 0.016, it starts 0.006 seconds in.
        dt = -t.delayLeft;
        t.delayLeft = 0;
    }
    if (!capture(t)) {
        t.dead = true;
        return;
    }
    const int total = totalLoops(t);
    const double D = t.duration;
    // A zero duration cannot be divided by. A finite tween jumps to its last loop and finishes in
    // this frame, without OnStepComplete or OnUpdate.
    if (D <= 1e-9) {
        if (t.loops < 0) {  // an endless zero-length loop: one loop a frame
            applyAt(t, 1.0);
            ++t.loopsDone;
            call(t, t.onStep, "tween OnStepComplete");
            return;
        }
        t.loopsDone = total - 1;
        finish(t);
        return;
    }
    t.elapsed += dt;
    // The small allowance lets a loop end on the intended frame when summed frame times fall just
    // short of D.
    if (t.elapsed >= D - 1e-6) {
        double k = std::floor((t.elapsed + 1e-6) / D);  // loops ended this frame
        // Loops that may still end without ending the tween. With 3 in total and none done this is
        // 2, so k = 3 finishes it. A single loop has 0 left and finishes at k = 1.
        int left = total - 1 - t.loopsDone;
        if (k > double(left)) {
            t.loopsDone = total - 1;
            finish(t);
            return;
        }
        t.loopsDone += int(k);
        // Keeps the surplus for the next loop: D = 1 and elapsed 2.3 leave 0.3. The max covers a
        // loop counted slightly early. OnStepComplete runs once here, even if several loops ended
        // in the frame.
        t.elapsed = std::max(0.0, t.elapsed - k * D);
        call(t, t.onStep, "tween OnStepComplete");
        // The callback may have killed the tween, and a dead tween must not write again.
        if (t.dead) return;
    }
    // The value is written first, so OnUpdate sees the new one.
    applyAt(t, t.elapsed / D);
    call(t, t.onUpdate, "tween OnUpdate");
}

uint64_t keyOf(const Object* o) { return o ? Handle<Object>(const_cast<Object*>(o)).key() : 0; }

bool matches(const TweenCore& t, const Object* target, uint64_t key) {
    if (!target || t.dead) return false;
    // A tween is found by its exact target, or by its owner when the caller passes a GameObject.
    // Passing a GameObject thus also reaches tweens on its components, while passing a component
    // finds that component's own.
    if (t.hasTarget && t.targetKey == key) return true;
    return t.hasOwner && t.ownerKey == key && dynamic_cast<const GameObject*>(target);
}

template <class F> int forTarget(const Object* target, F&& f) {
    if (!target) return 0;
    uint64_t key = keyOf(target);
    // Matches are collected first, because `f` may run callbacks that add tweens and so move the
    // list's storage. The shared pointers keep the cores alive meanwhile.
    std::vector<std::shared_ptr<TweenCore>> hit;
    for (auto& t : g_tweens)
        if (matches(*t, target, key)) hit.push_back(t);
    for (auto& t : hit) f(*t);
    return int(hit.size());
}

// Completing needs a live target and a captured value, so a tween still in its delay is captured
// here. If either is missing it ends silently, with no write and no OnComplete.
void killCore(TweenCore& t, bool complete) {
    if (t.dead) return;
    if (complete && stillWanted(t) && (t.captured || capture(t))) {
        finish(t);
        return;
    }
    t.dead = true;
}

Tween transformTween(const char* what, TweenKind kind, Transform* tr, int n, unsigned mask, const float* end,
                     float duration) {
    // The check must come before tr->gameObject(), which needs a non-null transform. A failed
    // check returns an empty handle, on which the option and control methods do nothing.
    if (!detail::tweenInputOk(tr, true, what, end, n, duration)) return {};
    Tween tw = Tween::make(kind, tr, tr->gameObject(), n, end, duration);
    tw.core()->mask = mask;
    return tw;
}

}  // namespace

// ---------------- input checks ----------------

namespace detail {

// Refuses null targets and NaN or infinite numbers with a warning, so they never reach a
// transform. The sign of the duration is handled in make().
bool tweenInputOk(const Object* target, bool needTarget, const char* what, const float* v, int n, float duration) {
    if (needTarget && !target) {
        Log::warning(std::string("Tween.") + what + ": the target is null; no tween made");
        return false;
    }
    for (int i = 0; i < n; ++i)
        if (!finite(v[i])) {
            Log::warning(std::string("Tween.") + what + ": the end value is not a number; no tween made");
            return false;
        }
    if (!finite(duration)) {
        Log::warning(std::string("Tween.") + what + ": the duration is not a number; no tween made");
        return false;
    }
    return true;
}

GameObject* ownerOf(Object* target) {
    if (!target) return nullptr;
    if (auto* g = dynamic_cast<GameObject*>(target)) return g;
    if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject();
    return nullptr;
}

}  // namespace detail

// ---------------- factories ----------------

Tween Tween::make(TweenKind kind, Object* target, GameObject* owner, int n, const float* end, float duration,
                  detail::TweenGet get, detail::TweenSet set) {
    // Trusts its caller for finite values; tweenInputOk is the place for that check. The tween is
    // live as soon as it is in the list, though Update leaves it alone during the frame it was
    // made in.
    auto c = std::make_shared<TweenCore>();
    c->order = ++g_order;
    c->createdFrame = Engine::get().frameCount();
    c->kind = kind;
    c->target = target;
    c->hasTarget = target != nullptr;
    c->targetKey = keyOf(target);
    c->owner = owner;
    c->hasOwner = owner != nullptr;
    c->ownerKey = keyOf(owner);
    c->n = n;
    // All n channels at first: n = 3 gives 7. Axis-specific factories narrow it afterwards.
    c->mask = (1u << n) - 1;
    if (end) std::copy(end, end + n, c->arg);
    if (duration < 0) {
        Log::warning("Tween: negative duration " + std::to_string(duration) + " taken as 0");
        duration = 0;
    }
    c->duration = duration;
    c->get = std::move(get);
    c->set = std::move(set);
    g_tweens.push_back(c);
    return Tween(c);
}

Tween Tween::MoveTo(Transform* t, Vec3 p, float d) {
    float e[3] = {p.x, p.y, p.z};
    return transformTween("MoveTo", TweenKind::Move, t, 3, 7, e, d);
}
// Mask 3 drives x and y. The 0 for z is a filler that passes the number check and is never
// written, as in the single-axis factories below.
Tween Tween::MoveXY(Transform* t, Vec2 p, float d) {
    float e[3] = {p.x, p.y, 0};
    return transformTween("MoveXY", TweenKind::Move, t, 3, 3, e, d);
}
Tween Tween::MoveX(Transform* t, float x, float d) {
    float e[3] = {x, 0, 0};
    return transformTween("MoveX", TweenKind::Move, t, 3, 1, e, d);
}
Tween Tween::MoveY(Transform* t, float y, float d) {
    float e[3] = {0, y, 0};
    return transformTween("MoveY", TweenKind::Move, t, 3, 2, e, d);
}
Tween Tween::MoveZ(Transform* t, float z, float d) {
    float e[3] = {0, 0, z};
    return transformTween("MoveZ", TweenKind::Move, t, 3, 4, e, d);
}
Tween Tween::LocalMoveTo(Transform* t, Vec3 p, float d) {
    float e[3] = {p.x, p.y, p.z};
    return transformTween("LocalMoveTo", TweenKind::LocalMove, t, 3, 7, e, d);
}
Tween Tween::LocalMoveXY(Transform* t, Vec2 p, float d) {
    float e[3] = {p.x, p.y, 0};
    return transformTween("LocalMoveXY", TweenKind::LocalMove, t, 3, 3, e, d);
}
Tween Tween::LocalMoveX(Transform* t, float x, float d) {
    float e[3] = {x, 0, 0};
    return transformTween("LocalMoveX", TweenKind::LocalMove, t, 3, 1, e, d);
}
Tween Tween::LocalMoveY(Transform* t, float y, float d) {
    float e[3] = {0, y, 0};
    return transformTween("LocalMoveY", TweenKind::LocalMove, t, 3, 2, e, d);
}
Tween Tween::LocalMoveZ(Transform* t, float z, float d) {
    float e[3] = {0, 0, z};
    return transformTween("LocalMoveZ", TweenKind::LocalMove, t, 3, 4, e, d);
}
Tween Tween::RotateTo(Transform* t, float z, float d) { return transformTween("RotateTo", TweenKind::Rotate, t, 1, 1, &z, d); }
Tween Tween::LocalRotateTo(Transform* t, float z, float d) {
    return transformTween("LocalRotateTo", TweenKind::LocalRotate, t, 1, 1, &z, d);
}
// Relative, so the start angle is not wrapped and 720 makes two full turns. The empty handle of a
// refused tween must not be dereferenced.
Tween Tween::RotateBy(Transform* t, float dz, float d) {
    Tween tw = transformTween("RotateBy", TweenKind::LocalRotate, t, 1, 1, &dz, d);
    if (tw) tw.c_->relative = true;
    return tw;
}
Tween Tween::ScaleTo(Transform* t, Vec3 s, float d) {
    float e[3] = {s.x, s.y, s.z};
    return transformTween("ScaleTo", TweenKind::Scale, t, 3, 7, e, d);
}
Tween Tween::ScaleTo(Transform* t, float s, float d) {
    // A uniform scale leaves z as it is; pass a Vec3 to change all three.
    float e[3] = {s, s, 0};
    return transformTween("ScaleTo", TweenKind::Scale, t, 3, 3, e, d);
}
Tween Tween::ScaleXY(Transform* t, Vec2 s, float d) {
    float e[3] = {s.x, s.y, 0};
    return transformTween("ScaleXY", TweenKind::Scale, t, 3, 3, e, d);
}
Tween Tween::ScaleX(Transform* t, float x, float d) {
    float e[3] = {x, 0, 0};
    return transformTween("ScaleX", TweenKind::Scale, t, 3, 1, e, d);
}
Tween Tween::ScaleY(Transform* t, float y, float d) {
    float e[3] = {0, y, 0};
    return transformTween("ScaleY", TweenKind::Scale, t, 3, 2, e, d);
}
Tween Tween::ScaleZ(Transform* t, float z, float d) {
    float e[3] = {0, 0, z};
    return transformTween("ScaleZ", TweenKind::Scale, t, 3, 4, e, d);
}

Tween Tween::Path(Transform* t, std::vector<Vec3> points, float d, PathType type, bool local) {
    for (const Vec3& p : points)
        if (!finite(p.x) || !finite(p.y) || !finite(p.z)) {
            Log::warning("Tween.Path: a point is not a number; no tween made");
            return {};
        }
    // A path has no single end value; these zeros just satisfy the shared number check.
    float none[3] = {0, 0, 0};
    Tween tw = transformTween("Path", TweenKind::Path, t, 3, 7, none, d);
    if (!tw) return tw;
    if (points.empty()) Log::warning("Tween.Path: no points; the object stays where it is");
    tw.c_->pathIn = std::move(points);
    tw.c_->pathType = type;
    tw.c_->pathLocal = local;
    return tw;
}

Tween Tween::Path(Transform* t, const std::string& pathName, float d) {
    TweenPath* p = TweenPath::Find(pathName);
    if (!p) {
        Log::warning("Tween.Path: no path named \"" + pathName + "\"; no tween made");
        return {};
    }
    // The points are taken in world space at this moment, so moving the path afterwards does not
    // change a tween already made.
    Tween tw = Path(t, p->worldPoints(), d, p->pathType, false);
    if (tw) {
        tw.c_->pathClosed = p->closed;
        tw.c_->pathName = pathName;
    }
    return tw;
}

static Tween shakeTween(const char* what, TweenKind kind, Transform* t, float d, float strength, int vibrato,
                        float randomness, bool fadeOut) {
    // Packed into an array just to share the number check. The real settings go into the core
    // below, and no end value is passed.
    float s[3] = {strength, randomness, float(vibrato)};
    int n = kind == TweenKind::ShakeRotation ? 1 : 3;
    if (!detail::tweenInputOk(t, true, what, s, 3, d)) return {};
    Tween tw = Tween::make(kind, t, t->gameObject(), n, nullptr, d);
    auto& c = *tw.core();
    c.strength = strength;
    c.vibrato = std::max(1, vibrato);
    c.randomness = randomness;
    c.fadeOut = fadeOut;
    // Overrides the default ease, which would crowd the swings towards the start. A later SetEase
    // still replaces it.
    c.ease = Ease::Linear;
    c.mask = n == 3 ? 7 : 1;
    return tw;
}

Tween Tween::ShakePosition(Transform* t, float d, float s, int v, float r, bool f) {
    return shakeTween("ShakePosition", TweenKind::ShakePosition, t, d, s, v, r, f);
}
Tween Tween::ShakeRotation(Transform* t, float d, float s, int v, float r, bool f) {
    return shakeTween("ShakeRotation", TweenKind::ShakeRotation, t, d, s, v, r, f);
}
Tween Tween::ShakeScale(Transform* t, float d, float s, int v, float r, bool f) {
    return shakeTween("ShakeScale", TweenKind::ShakeScale, t, d, s, v, r, f);
}

static Tween punchTween(const char* what, TweenKind kind, Transform* t, Vec3 punch, float d, int vibrato,
                        float elasticity) {
    float s[4] = {punch.x, punch.y, punch.z, elasticity};
    int n = kind == TweenKind::PunchRotation ? 1 : 3;
    if (!detail::tweenInputOk(t, true, what, s, 4, d)) return {};
    Tween tw = Tween::make(kind, t, t->gameObject(), n, nullptr, d);
    auto& c = *tw.core();
    c.punch = punch;
    // At least one half swing, and elasticity held to 0..1 so the far swing cannot grow beyond the
    // near one.
    c.vibrato = std::max(1, vibrato);
    c.elasticity = Mathf::Clamp01(elasticity);
    c.ease = Ease::Linear;
    c.mask = n == 3 ? 7 : 1;
    return tw;
}

Tween Tween::PunchPosition(Transform* t, Vec3 p, float d, int v, float e) {
    return punchTween("PunchPosition", TweenKind::PunchPosition, t, p, d, v, e);
}
Tween Tween::PunchRotation(Transform* t, float z, float d, int v, float e) {
    return punchTween("PunchRotation", TweenKind::PunchRotation, t, Vec3{0, 0, z}, d, v, e);
}
Tween Tween::PunchScale(Transform* t, Vec3 p, float d, int v, float e) {
    return punchTween("PunchScale", TweenKind::PunchScale, t, p, d, v, e);
}

// ---------------- options ----------------

Tween& Tween::SetEase(Ease e, float a, float p) {
    if (c_) {
        c_->ease = e;
        // A parameter that is not finite becomes 0, which EaseValue reads as its default.
        c_->p1 = finite(a) ? a : 0.0f;
        c_->p2 = finite(p) ? p : 0.0f;
    }
    return *this;
}

Tween& Tween::SetDelay(float s) {
    if (!c_) return *this;
    if (!finite(s)) {
        Log::warning("Tween.SetDelay: the delay is not a number; no delay");
        s = 0;
    }
    c_->delay = std::max(0.0f, s);
    // The wait is set again just for a tween that has not moved yet, including one fixed early by
    // From(). For a running one the new delay is kept for Restart.
    if (!c_->captured || c_->elapsed == 0) c_->delayLeft = c_->delay;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (c_) {
        c_->loops = loops < 0 ? -1 : loops;
        c_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool on) {
    // Ignored once the duration is known, because the field then holds seconds and no longer the
    // caller's number.
    if (c_ && !c_->durationKnown) c_->speedBased = on;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (c_) c_->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool on) {
    if (c_ && !c_->captured) c_->relative = on;
    return *this;
}

// Swaps the roles: the current value becomes the end and the given one the start. MoveX to 10 with
// From() on an object at 5 jumps to 10 at once, before any delay, and runs back to 5. With
// `relative` it starts at 15.
Tween& Tween::From(bool relative) {
    if (!c_ || c_->dead || c_->captured) return *this;
    TweenCore& t = *c_;
    if (t.kind == TweenKind::Path || (t.kind >= TweenKind::ShakePosition && t.kind <= TweenKind::PunchScale)) {
        Log::warning("Tween.From: paths, shakes and punches have no start value to come from");
        return *this;
    }
    float cur[4] = {0, 0, 0, 0};
    if (!read(t, cur)) return *this;
    for (int i = 0; i < 4; ++i) {
        bool d = driven(t, i) && i < t.n;
        t.to[i] = cur[i];
        t.from[i] = d ? (relative ? cur[i] + t.arg[i] : t.arg[i]) : cur[i];
    }
    // The argument is already worked into `from`, and `captured` stops capture() from overwriting
    // these ends later.
    t.relative = false;
    t.captured = true;
    write(t, t.from);
    return *this;
}

// Ends the others without callbacks and leaves them at their present value. Axes are not told
// apart: a MoveX replaces a MoveY on the same transform, as both are of kind Move.
Tween& Tween::ReplaceSameKind() {
    if (!c_ || !c_->hasTarget) return *this;
    for (auto& t : g_tweens)
        if (t != c_ && !t->dead && t->kind == c_->kind && t->hasTarget && t->targetKey == c_->targetKey) t->dead = true;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (c_) c_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (c_) c_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (c_) c_->onStep = std::move(fn);
    return *this;
}

// ---------------- control ----------------

void Tween::Pause() {
    if (c_) c_->paused = true;
}
void Tween::Play() {
    if (c_) c_->paused = false;
}
// Goes back to the start value captured the first time, not to where the object is now. A dead
// tween cannot be restarted. loopsDone must be 0 before valueAt, or an Incremental tween would
// start shifted.
void Tween::Restart() {
    if (!c_ || c_->dead) return;
    TweenCore& t = *c_;
    t.elapsed = 0;
    t.loopsDone = 0;
    t.delayLeft = t.delay;
    t.paused = false;
    if (t.captured && stillWanted(t)) {
        float v[4];
        valueAt(t, 0.0f, v);
        write(t, v);
    }
}
void Tween::Kill(bool complete) {
    if (c_) killCore(*c_, complete);
}

bool Tween::IsActive() const { return c_ && !c_->dead; }
bool Tween::IsPlaying() const { return c_ && !c_->dead && !c_->paused; }
bool Tween::IsComplete() const { return c_ && c_->complete; }
float Tween::Elapsed() const { return c_ ? float(c_->elapsed) : 0.0f; }
// Gives 0 while a speed-based tween still holds its speed in the field.
float Tween::Duration() const { return c_ && (!c_->speedBased || c_->durationKnown) ? float(c_->duration) : 0.0f; }
int Tween::CompletedLoops() const { return c_ ? c_->loopsDone : 0; }
TweenKind Tween::kind() const { return c_ ? c_->kind : TweenKind::Custom; }

// ---------------- the service ----------------

int Tweens::Kill(const Object* target, bool complete) {
    return forTarget(target, [&](TweenCore& t) { killCore(t, complete); });
}
int Tweens::Pause(const Object* target) {
    return forTarget(target, [](TweenCore& t) { t.paused = true; });
}
int Tweens::Play(const Object* target) {
    return forTarget(target, [](TweenCore& t) { t.paused = false; });
}
bool Tweens::IsTweening(const Object* target, bool countPaused) {
    if (!target) return false;
    uint64_t key = keyOf(target);
    // Also tests stillWanted, so a tween whose object has just gone inactive no longer counts,
    // even before Update marks it.
    for (auto& t : g_tweens)
        if (matches(*t, target, key) && (countPaused || !t->paused) && stillWanted(*t)) return true;
    return false;
}
int Tweens::KillAll(bool complete) {
    // Works on a copy because completion callbacks may add tweens; those new ones survive. The
    // dead test inside the loop skips tweens that an earlier callback has killed.
    auto copy = g_tweens;
    int n = 0;
    for (auto& t : copy)
        if (!t->dead) {
            killCore(*t, complete);
            ++n;
        }
    return n;
}
int Tweens::PauseAll() {
    int n = 0;
    for (auto& t : g_tweens)
        if (!t->dead) t->paused = true, ++n;
    return n;
}
int Tweens::PlayAll() {
    int n = 0;
    for (auto& t : g_tweens)
        if (!t->dead) t->paused = false, ++n;
    return n;
}
// Dead tweens wait in the list for the next sweep, so its size is not the answer.
int Tweens::Count() {
    int n = 0;
    for (auto& t : g_tweens) n += !t->dead;
    return n;
}
int Tweens::PlayingCount() {
    int n = 0;
    for (auto& t : g_tweens) n += !t->dead && !t->paused;
    return n;
}

void Tweens::Update() {
    Engine& e = Engine::get();
    const int frame = e.frameCount();
    const double scaled = e.deltaTime(), unscaled = e.unscaledDeltaTime();
    const size_t n = g_tweens.size();  // tweens made by callbacks wait for the next frame
    bool anyDead = false;
    for (size_t i = 0; i < n; ++i) {
        // Fetched by index each time, because a callback that adds tweens can move the vector's
        // storage.
        TweenCore* t = g_tweens[i].get();
        if (t->dead) {
            anyDead = true;
            continue;
        }
        if (t->createdFrame >= frame) continue;  // made this frame: starts next frame
        if (!stillWanted(*t)) {
            t->dead = true;  // target gone or inactive: silently, no callback
            anyDead = true;
            continue;
        }
        if (t->paused) continue;
        double dt = t->unscaled ? unscaled : scaled;
        // With game time stopped, a scaled tween does not count down its delay or capture its
        // start, and even a zero-length one waits. Unscaled tweens go on.
        if (dt <= 0) continue;
        std::shared_ptr<TweenCore> keep = g_tweens[i];  // a callback may clear the list
        try {
            advance(*t, dt);  // game getters and setters run in here
        } catch (const std::exception& ex) {
            // One throwing getter or setter ends its own tween and the rest of the list still
            // runs.
            e.reportFault(site(*t), "tween", ex.what());
            t->dead = true;
        }
        // Callbacks otherwise just append or mark dead, so a shorter list means it was cleared and
        // the remaining indexes are no longer valid.
        if (g_tweens.size() < n) return;  // the list was reset by a callback
        anyDead |= t->dead;
    }
    // Removal waits until the pass is over, so indexes stay steady during it. remove_if keeps the
    // order, so later tweens go on writing after earlier ones.
    if (anyDead)
        g_tweens.erase(std::remove_if(g_tweens.begin(), g_tweens.end(), [](const auto& t) { return t->dead; }),
                       g_tweens.end());
}

}  // namespace pw
