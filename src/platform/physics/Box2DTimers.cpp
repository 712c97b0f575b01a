// Box2D times every step, island and phase with gettimeofday for its b2Profile, which nothing of
// ours reads. The shared library calls its timer through the PLT, so these definitions in the
// program take the place of its own: no clock is read, and every reading is 0.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
