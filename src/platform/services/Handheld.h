#pragma once
// Device vibration; there is no motor here, so each request is only recorded.
namespace pw {

struct Handheld {
    static void Vibrate();  // the device's default buzz
    // 1..10000 ms; anything else is refused with a warning.
    static void Vibrate(int milliseconds);
};

}  // namespace pw
