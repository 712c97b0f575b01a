#pragma once
// A mm:ss countdown display, and two measures against the start stored under "StartHour": the
// seconds since it and the seconds left of a countdown of `TotalTimeInHours` that began then.
// Elapsed times are whole seconds in 64 bits: the default start (1 March 1922) lies over 3e9 s
// back, past what an int holds.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Text.h"

namespace pw {

template <class T> class TypeBuilder;

class timers : public Component {
public:
    // Declared and kept for the scene data's sake; nothing reads them.
    DateTime oldDate, oldDate1, currentDate, currentDate1;
    int64_t difference = 0;  // ticks

    float TotalTimeInHours = 0.016f;
    bool StartTimer = false;
    Handle<Text> TimerText;
    int temp = 0;
    static Handle<timers> instance;
    int64_t RemaingTime = 0;

    void Awake() override;
    void Update() override;

    static std::string TimeFormat(int temp);
    int64_t GetTimeInSeconds();
    int64_t TimeLeft();

    // The start the measures count from: the stored one, or the default when it is missing or
    // cannot be read.
    DateTime storedStart();
    static DateTime defaultStart();

private:
    int64_t elapsedSeconds();
    void callGetTimeInSeconds() { GetTimeInSeconds(); }
    void callTimeLeft() { TimeLeft(); }
    std::optional<std::string> warnedText_;  // the unreadable "StartHour" text last reported
    bool warnedNoText_ = false;
    bool warnedLength_ = false;

public:
    static void reflect(TypeBuilder<timers>& t);
};

}  // namespace pw
