#pragma once
// Screen orientation. There is no device to turn: the value comes from the settings and
// game code may set it (recorded).
namespace pw {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

struct Orientation {
    static ScreenOrientation current();
    static void set(ScreenOrientation o);
    static bool isLandscape();
};

const char* screenOrientationName(ScreenOrientation o);

}  // namespace pw
