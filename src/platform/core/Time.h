#pragma once
// Game clocks. Kept in double by the engine and shown to game code as float.
namespace pw {

struct Time {
    static float time();               // scaled; inside a physics step it reads the fixed clock
    static float deltaTime();          // scaled frame delta; inside a physics step the fixed step
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static int frameCount();
    static float timeScale();
    static void setTimeScale(float s);  // takes effect from the next frame's clocks
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
};

// Seedable random source; the headless runner seeds it from --seed.
struct Random {
    static void InitState(unsigned seed);
    static int Range(int minInclusive, int maxExclusive);  // min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
};

}  // namespace pw
