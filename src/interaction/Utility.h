#pragma once
// Static single-touch helpers. The values they read are kept in statics shared by every caller
// of the frame: each call overwrites them.
#include <cstdint>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"
#include "platform/input/Input.h"

namespace pw {

class Collider2D;

class Utility {
public:
    static RunStatic<bool> status;
    static RunStatic<TouchPhase> touchPhase;
    static RunStatic<Vec2> previousPositionVector2;
    static RunStatic<int64_t> previousTimeInMilliSeconds;
    static RunStatic<Vec2> vector2D_getPositonVector2;
    static RunStatic<Vec2> vector2D_getDeltaPositonVector2;

    static bool isClicked_2D(Collider2D* collider2D);
    static bool isClicked_2Dlayer(Collider2D* collider2D, int layerToDetect);
    static bool isTouched();
    static Vec2 getPositionVector2();
    static Vec2 getDeltaPositionVector2();
    // The caller makes sure touch number `touchedIndex` exists.
    static TouchPhase getTouched_Phase2D(int touchedIndex);
    static Collider2D* getCollider2DFromOverlapArea(Collider2D* pCollider2D, int layerToDetect);

private:
    static bool clicked(Collider2D* collider2D, int layers);
};

}  // namespace pw
