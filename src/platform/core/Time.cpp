/*
 * Reads the engine's clocks for game code, narrowed to float, and draws random numbers from one
 * generator shared by all the Random calls. Equal results need the same seed and the same order of
 * draws.
 */
#include "platform/core/Time.h"

#include <random>

#include "platform/core/Engine.h"

namespace pw {

float Time::time() { return float(Engine::get().time()); }
float Time::deltaTime() { return float(Engine::get().deltaTime()); }
float Time::unscaledTime() { return float(Engine::get().unscaledTime()); }
float Time::unscaledDeltaTime() { return float(Engine::get().unscaledDeltaTime()); }
float Time::realtimeSinceStartup() { return float(Engine::get().realtime()); }
float Time::fixedDeltaTime() { return float(Engine::get().fixedDeltaTime()); }
float Time::fixedTime() { return float(Engine::get().fixedTime()); }
int Time::frameCount() { return Engine::get().frameCount(); }
float Time::timeScale() { return Engine::get().timeScale(); }
void Time::setTimeScale(float s) { Engine::get().setTimeScale(s); }

namespace {
std::mt19937& rng() {
    static std::mt19937 r(12345u);
    return r;
}
}  // namespace

void Random::InitState(unsigned seed) { rng().seed(seed); }

int Random::Range(int lo, int hi) {
    // An empty range returns before drawing, so it leaves the sequence where it was.
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(rng());
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * value();
}

// The shift leaves 0 to 16777215, which float holds exactly; dividing by 16777215 gives 0 up to
// and including 1.
float Random::value() {
    // 24 bits of mantissa so both ends can come up.
    return float(rng()() >> 8) / float((1u << 24) - 1);
}

}  // namespace pw
