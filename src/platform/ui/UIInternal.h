#pragma once
// Helpers shared by the UI components (not game-facing).
#include <cmath>
#include <string>

#include "platform/core/Math.h"

namespace pw {

class Object;
class RectTransform;

namespace ui {

inline Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline bool finite(float v) { return std::isfinite(v); }
inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline float axis(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
inline void setAxis(Vec2& v, int a, float x) { (a == 0 ? v.x : v.y) = x; }

// Logs `text` once per object and topic until the engine resets, so a bad value written
// every frame does not flood the log.
void warnOnce(const Object* o, const char* topic, const std::string& text);
void clearWarnings();

}  // namespace ui
}  // namespace pw
