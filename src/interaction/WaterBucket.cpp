/*
 * Mirrors its object on x with no initial delay and then every 3 s; the first call, with
 * isPositive true, sets x to -1.
 */
#include "interaction/WaterBucket.h"

#include "platform/core/Registry.h"

namespace pw {

void WaterBucket::Start() { InvokeRepeating("ChangeScale", 0.0f, 3.0f); }

void WaterBucket::ChangeScale() {
    const bool was = isPositive;
    isPositive = !isPositive;
    transform()->setLocalScale(was ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
}

PW_REGISTER(WaterBucket) {
    t.field("isPositive", &WaterBucket::isPositive).method("ChangeScale", &WaterBucket::ChangeScale);
}

}  // namespace pw
