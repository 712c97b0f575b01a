/*
 * Runs every particle emitter from one shared list that constructors join and destructors leave. A
 * static initializer hooks stepAll into the engine's animation phase and draw into the renderer.
 * Each step, simulate ages and moves particles, removes the expired ones, then emits new ones
 * through Emit and emitOne. Play, Stop and Pause touch no particles: they set the flags and cycle
 * counters that simulate reads.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"

namespace pw {

PW_REGISTER(ParticleSystem) { ParticleSystem::reflect(t); }

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    using PS = ParticleSystem;
    // Play, Stop and Clear are overloaded, so the casts pick the no-argument forms, which also
    // reach child systems.
    t.field("playOnAwake", &PS::playOnAwake)
        .field("duration", &PS::duration)
        .field("looping", &PS::looping)
        .field("startLifetime", &PS::startLifetime)
        .field("startSpeed", &PS::startSpeed)
        .field("startSize", &PS::startSize)
        .field("startColor", &PS::startColor)
        .field("emissionRate", &PS::emissionRate)
        .field("maxParticles", &PS::maxParticles)
        .field("gravityModifier", &PS::gravityModifier)
        .field("sortingOrder", &PS::sortingOrder)
        .state("isPlaying", [](const PS& p) { return p.isPlaying(); })
        .state("isPaused", [](const PS& p) { return p.isPaused(); })
        .state("particleCount", [](const PS& p) { return p.particleCount(); })
        .method("Play", static_cast<void (PS::*)()>(&PS::Play))
        .method("Stop", static_cast<void (PS::*)()>(&PS::Stop))
        .method("Clear", static_cast<void (PS::*)()>(&PS::Clear))
        .method("Pause", &PS::Pause)
        .method("Emit", &PS::Emit);
}

namespace {

// The vector is allocated on first use and never freed, so systems built or destroyed during
// static start-up and shutdown still find a valid list.
std::vector<ParticleSystem*>& systems() {
    static auto* v = new std::vector<ParticleSystem*>();
    return *v;
}

// Whatever the scene says, a system never holds more than this.
constexpr int kParticleCap = 100000;

// Infinity would pass the std::max guards used further down, so non-finite scene values are
// replaced first.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void ParticleSystem::draw(DrawList& out) {
    for (ParticleSystem* s : systems()) {
        if (s->particles().empty() || !s->isActiveAndEnabled()) continue;
        const Affine2& m = s->transform()->localToWorld();
        for (const auto& p : s->particles()) {
            // Both centre and half size go through the object's matrix, so a particle of size 1 on
            // an object scaled by 2 is drawn 2 units wide.
            float h = p.size * 0.5f;
            DrawItem d;
            d.kind = DrawKind::Rect;
            d.owner = s->gameObject();
            d.sortingOrder = s->sortingOrder;
            d.color = p.color;
            Vec2 c = p.position;
            d.corners[0] = m.apply(Vec3(c.x - h, c.y - h, 0));
            d.corners[1] = m.apply(Vec3(c.x - h, c.y + h, 0));
            d.corners[2] = m.apply(Vec3(c.x + h, c.y + h, 0));
            d.corners[3] = m.apply(Vec3(c.x + h, c.y - h, 0));
            out.push_back(std::move(d));
        }
    }
}

namespace {

// The variable only gives the registration a place to run: initializing it adds both callbacks
// once per program.
const bool hooked = [] {
    // Particles run on game time, after Update like the animators.
    Engine::get().addHook(Hook::Animation, [] { ParticleSystem::stepAll(Engine::get().deltaTime()); });
    addDrawProvider(&ParticleSystem::draw);
    return true;
}();

}  // namespace

ParticleSystem::ParticleSystem() { systems().push_back(this); }

ParticleSystem::~ParticleSystem() {
    auto& v = systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Applies f to this system first, then to those below it. The child list can include this system,
// so it is skipped there to keep f from running on it twice.
template <class F> void ParticleSystem::forTree(bool withChildren, F f) {
    f(this);
    if (!withChildren || !gameObject()) return;
    for (ParticleSystem* c : GetComponentsInChildren<ParticleSystem>())
        if (c != this) f(c);
}

void ParticleSystem::Play() { Play(true); }
void ParticleSystem::Stop() { Stop(true); }
void ParticleSystem::Clear() { Clear(true); }

void ParticleSystem::Play(bool withChildren) {
    forTree(withChildren, [](ParticleSystem* s) {
        if (!s->gameObject() || !s->isActiveAndEnabled()) return;
        // Resuming keeps the cycle counters: a system paused 3 s into its cycle goes on from 3 s.
        if (s->paused_) {
            s->paused_ = false;
            return;
        }
        // A one-shot whose cycle has ended still counts as playing while its last particles live,
        // but no longer emits; Play then starts a new cycle.
        if (s->playing_ && s->emitting_) return;
        s->playing_ = s->emitting_ = true;
        s->cycleTime_ = 0;
        s->emitCarry_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    forTree(withChildren, [](ParticleSystem* s) {
        // Clearing paused_ too lets the particles left over from a paused system age and die,
        // since simulate skips paused ones.
        s->playing_ = s->emitting_ = s->paused_ = false;
        s->cycleTime_ = 0;
        s->emitCarry_ = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    forTree(withChildren, [](ParticleSystem* s) { s->particles_.clear(); });
}

void ParticleSystem::Pause() {
    // An idle, empty system ignores Pause; otherwise the next Play would take it for a resume and
    // return without starting emission.
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Emit(int count) {
    // With maxParticles 1000 and 990 alive, Emit(25) adds 10. A full system or a negative count
    // leaves count at or below 0, and the loop does not run.
    count = std::min(count, std::clamp(maxParticles, 0, kParticleCap) - int(particles_.size()));
    for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
    int cap = std::clamp(maxParticles, 0, kParticleCap);
    float life = finiteOr(startLifetime, 0.0f);
    // These checks come before the random draw, so a refused particle uses up no random number and
    // leaves a seeded sequence unchanged.
    if (int(particles_.size()) >= cap || life <= 0.0f) return;
    float angle = Random::value() * 2.0f * std::numbers::pi_v<float>;
    float speed = finiteOr(startSpeed, 0.0f);
    Particle p;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = life;
    p.size = std::max(0.0f, finiteOr(startSize, 0.0f));
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::simulate(double dt) {
    // Written as a negation so that a NaN dt is rejected as well.
    if (paused_ || !(dt > 0)) return;
    const float fdt = float(dt);
    // Gravity is a fixed 9.81 down the object's local y axis; Physics2D's gravity setting has no
    // effect here.
    const float g = -9.81f * finiteOr(gravityModifier, 0.0f);
    for (auto& p : particles_) {
        p.age += fdt;
        p.velocity.y += g * fdt;
        p.position += p.velocity * fdt;
    }
    // Removing the dead before emitting frees their room under the cap for this step's new
    // particles, which stay at age 0 until the next step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (playing_ && emitting_) {
        const double rate = std::max(0.0f, finiteOr(emissionRate, 0.0f));
        // The 0.05 s minimum keeps the fmod divisor below above zero.
        const double cycle = std::max(0.05f, finiteOr(duration, 5.0f));
        // A cycle that ends inside this frame emits only up to its end.
        const double step = looping ? dt : std::max(0.0, std::min(dt, cycle - cycleTime_));
        // Fractions carry over between steps: at 10 a second and 60 steps a second each adds about
        // 0.167, so one particle appears every sixth step. The 1e-9 slack counts a sum that
        // rounding left just short of a whole number, and the max stops the remainder going
        // negative.
        emitCarry_ += rate * step;
        const double whole = std::floor(emitCarry_ + 1e-9);
        emitCarry_ = std::max(0.0, emitCarry_ - whole);
        Emit(int(std::min(whole, double(kParticleCap))));
        cycleTime_ += step;
        if (cycleTime_ >= cycle - 1e-9) {
            if (looping) {
                // Keeps the overshoot: with a 5 s cycle, 4.9 + 0.2 wraps to 0.1, not 0.
                cycleTime_ = std::fmod(cycleTime_, cycle);
            } else {
                cycleTime_ = cycle;
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::stepAll(double dt) {
    if (!(dt > 0)) return;  // time scale 0 freezes every system
    std::vector<ParticleSystem*> list = systems();
    for (ParticleSystem* s : list)
        if (s->gameObject() && s->isActiveAndEnabled()) s->simulate(dt);
}

void ParticleSystem::OnEnable() {
    // Children are left out because each child system makes its own playOnAwake choice when it is
    // enabled.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Stop alone would keep the live particles, so Clear follows and a system enabled again starts
    // empty.
    Stop(false);
    Clear(false);
}

}  // namespace pw
