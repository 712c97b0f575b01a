#pragma once
// A simple particle emitter: particles spawn at the object at `emissionRate` a second,
// fly off in a random direction at `startSpeed`, fall with `gravityModifier` and die after
// `startLifetime`. It runs on game time (frozen at time scale 0), draws its particles as
// small quads, and draws its randomness from the engine's Random, so a seeded run repeats.
// Particles live in the object's local space and move with it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace pw {

template <class T> class TypeBuilder;

class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Scene data.
    bool playOnAwake = true;
    float duration = 5.0f;  // seconds of one cycle
    bool looping = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float emissionRate = 10.0f;  // particles a second
    int maxParticles = 1000;
    float gravityModifier = 0.0f;
    int sortingOrder = 0;

    void setStartColor(Color c) { startColor = c; }

    // Plays this system and those on its active children. Playing a system that plays does nothing.
    void Play();
    void Play(bool withChildren);
    // Stops emitting; the particles already out live their lifetime.
    void Stop();
    void Stop(bool withChildren);
    void Clear();
    void Clear(bool withChildren);
    void Pause();
    // Emits `count` particles at once (up to maxParticles).
    void Emit(int count);

    // True from Play until it stops and its last particle has died.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return float(cycleTime_); }

    struct Particle {
        Vec2 position;  // local to the object
        Vec2 velocity;
        float age = 0, lifetime = 1, size = 1;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;

    // ----- engine side -----
    void simulate(double dt);
    static void stepAll(double dt);
    // The quads of every active system's particles (the renderer asks each frame).
    static void draw(DrawList& out);

    static void reflect(TypeBuilder<ParticleSystem>& t);

private:
    template <class F> void forTree(bool withChildren, F f);
    void emitOne();
    bool playing_ = false, emitting_ = false, paused_ = false;
    double cycleTime_ = 0;
    double emitCarry_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace pw
