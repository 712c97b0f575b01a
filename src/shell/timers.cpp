/*
 * Two jobs share this component: while StartTimer is on, Update shows temp as minutes and seconds,
 * and the two measures compare the stored start with the present time. The measures leave their
 * result in RemaingTime, not in temp, and return one second less than they store. The component
 * that wakes last becomes the static instance.
 */
#include "shell/timers.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

Handle<timers> timers::instance;

namespace {

// "{0:D2}": at least two digits, the sign in front.
std::string d2(long long v) {
    // The sign is set aside so that padding counts digits alone: -5 becomes "-05".
    const long long a = std::llabs(v);
    std::string s = std::to_string(a);
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

}  // namespace

void timers::Awake() { instance = this; }

void timers::Update() {
    if (!StartTimer) return;
    Text* t = TimerText.get();
    if (!t) {
        if (!warnedNoText_) Log::warning("timers on '" + name() + "': no TimerText to show the time on");
        warnedNoText_ = true;
        return;
    }
    t->text = TimeFormat(temp <= 0 ? 0 : temp);
}

std::string timers::TimeFormat(int temp) {
    // Whole hours drop out: 3725 leaves 125, shown as "02:05". The remainder keeps the sign, so
    // -65 would give "-01:-05"; Update passes nothing below 0.
    const long long t = temp % 3600;
    return d2(t / 60) + ":" + d2(t % 60);
}

DateTime timers::defaultStart() { return *DateTime::FromCivil(1922, 3, 1); }

DateTime timers::storedStart() {
    const DateTime fallback = defaultStart();
    // The default is handed over as packed text, so a missing key takes the same parsing path as a
    // stored one.
    const std::string text = PlayerPrefs::GetString("StartHour", fallback.ToBinaryText());
    if (auto d = DateTime::FromBinaryText(text)) return *d;
    // Compared with the last reported text, so repeated calls warn once until the stored text
    // changes.
    if (warnedText_ != text)
        Log::warning("timers on '" + name() + "': \"StartHour\" holds \"" + text +
                     "\", not a packed date and time; counting from 1 March 1922");
    warnedText_ = text;
    return fallback;
}

int64_t timers::elapsedSeconds() { return wholeSecondsBetween(storedStart(), DateTime::Now()); }

int64_t timers::GetTimeInSeconds() {
    RemaingTime = elapsedSeconds();
    return RemaingTime - 1;
}

// With 0.016 h and 10 s elapsed, 57.6 - 10 is floored to 47 for RemaingTime and 46 is returned.
// Once the time is up, the results go negative.
int64_t timers::TimeLeft() {
    const int64_t elapsed = elapsedSeconds();
    // The countdown's length stays single precision (0.016 h is 57.600002 s); the difference is
    // taken in double so that a start decades back still comes out exact.
    float total = TotalTimeInHours * 3600.0f;
    // Even a finite number of hours can overflow to infinity when multiplied by 3600.
    if (!std::isfinite(total)) {
        if (!warnedLength_) Log::warning("timers on '" + name() + "': TotalTimeInHours is not a finite number; 0 used");
        warnedLength_ = true;
        total = 0.0f;
    }
    // A length far beyond any date stops at the ends of 64 bits.
    const double left = std::floor(double(total) - double(elapsed));
    // Converting a double outside the 64-bit range is undefined, so both ends are cut off just
    // inside it. The low end is INT64_MIN + 1 to leave room for the subtraction below.
    RemaingTime = left >= 9.2e18 ? INT64_MAX : left <= -9.2e18 ? INT64_MIN + 1 : static_cast<int64_t>(left);
    return RemaingTime - 1;
}

PW_REGISTER(timers) { timers::reflect(t); }

void timers::reflect(TypeBuilder<timers>& t) {
    using T = timers;
    auto date = [](DateTime T::*m) { return [m](const T& c) { return (c.*m).ToBinaryText(); }; };
    t.state("oldDate", date(&T::oldDate))
        .state("oldDate1", date(&T::oldDate1))
        .state("currentDate", date(&T::currentDate))
        .state("currentDate1", date(&T::currentDate1))
        .state("difference", [](const T& c) { return c.difference; })
        .field("TotalTimeInHours", &T::TotalTimeInHours)
        .field("StartTimer", &T::StartTimer)
        .field("TimerText", &T::TimerText)
        .field("temp", &T::temp)
        .state("instance", [](const T&) { return WriteCtx{}.ref(T::instance.get()); })
        .state("RemaingTime", [](const T& c) { return c.RemaingTime; })
        .method("GetTimeInSeconds", &T::callGetTimeInSeconds)
        .method("TimeLeft", &T::callTimeLeft);
}

}  // namespace pw
