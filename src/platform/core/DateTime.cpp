/*
 * Converts between calendar dates, tick counts and a packed 64-bit form, and supplies the current
 * time. Ticks are 100 nanoseconds counted from the start of year 1. Every reading goes through
 * WallClock, which uses the system clock unless pin has fixed a base; a pinned clock still moves
 * on with the engine's real clock and uses one fixed offset. That pinned state is shared by the
 * whole program and has no lock.
 */
#include "platform/core/DateTime.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/Engine.h"

namespace pw {

namespace {

constexpr int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00
constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;

// Rounds down where plain division rounds towards zero: -5 by 3 gives -2, not -1.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end and needs no special case. For
    // 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

struct Pinned {
    bool on = false;
    int64_t baseTicks = 0;   // universal ticks at `since`
    double since = 0;        // the engine's real clock when the base was taken
    int64_t offsetTicks = 0;
};

// Built on first use, so calls made during static start-up find it ready.
Pinned& pinState() {
    static Pinned p;
    return p;
}

int64_t pinnedNow() {
    const Pinned& p = pinState();
    const double run = Engine::get().realtime() - p.since;
    return p.baseTicks + static_cast<int64_t>(std::llround(run * double(DateTime::kTicksPerSecond)));
}

// An engine reset is a new run of the app: the real clock starts again from 0, the wall clock
// does not, so the time run so far moves into the base.
const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] {
        Pinned& p = pinState();
        if (!p.on) return;
        // pinnedNow reads since, so the base must be taken before since is cleared.
        p.baseTicks = pinnedNow();
        p.since = 0;
    });
    return true;
}();

}  // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    // February has 29 days in 2024 and 2000 but 28 in 1900.
    const int inMonth = kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
    if (day > inMonth || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const int64_t days = daysFromCivil(year, month, day) - daysFromCivil(1, 1, 1);
    const int64_t secs = int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
    return DateTime{days * kTicksPerDay + secs * kTicksPerSecond, kind};
}

DateTime DateTime::UtcNow() { return {WallClock::utcTicks(), DateTimeKind::Utc}; }

DateTime DateTime::Now() {
    const int64_t utc = WallClock::utcTicks();
    return {utc + WallClock::localOffsetTicks(utc), DateTimeKind::Local};
}

int64_t DateTime::ToBinary() const {
    int64_t t = ticks;
    if (kind == DateTimeKind::Local) {
        // The offset of the instant itself: taken at the first guess of it, good but for the
        // hour a clock change repeats.
        t = ticks - WallClock::localOffsetTicks(ticks - WallClock::localOffsetTicks(ticks));
        // Early local times east of Greenwich would fall below 0 and spill into the kind bits, so
        // the result is held in range.
        if (t < 0) t = 0;
        if (t > kMaxTicks) t = kMaxTicks;
    }
    // The top two bits hold the kind and the lower 62 the ticks, which are universal time when the
    // kind is Local.
    const uint64_t bits = (uint64_t(kind) << 62) | (uint64_t(t) & kTicksMask);
    return static_cast<int64_t>(bits);
}

std::optional<DateTime> DateTime::FromBinary(int64_t packed) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    const int k = int(bits >> 62);
    const int64_t t = int64_t(bits & kTicksMask);
    // Two bits can hold 3, which is no kind, and 62 bits can exceed the last valid tick; both are
    // refused.
    if (k == 3 || t > kMaxTicks) return std::nullopt;
    if (k != int(DateTimeKind::Local)) return DateTime{t, DateTimeKind(k)};
    const int64_t local = t + WallClock::localOffsetTicks(t);
    if (local < 0 || local > kMaxTicks) return std::nullopt;
    return DateTime{local, DateTimeKind::Local};
}

std::optional<DateTime> DateTime::FromBinaryText(const std::string& text) {
    int64_t v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [end, ec] = std::from_chars(b, e, v);
    // The whole text must be one number that fits 64 bits: spaces, a leading plus or trailing
    // characters give no value.
    if (ec != std::errc{} || end != e || text.empty()) return std::nullopt;
    return FromBinary(v);
}

int64_t wholeSecondsBetween(const DateTime& from, const DateTime& to) {
    // Half a second backwards counts as -1, not 0. The kinds aren't compared, so both times should
    // be of the same one.
    return floorDiv(to.ticks - from.ticks, DateTime::kTicksPerSecond);
}

int64_t WallClock::utcTicks() {
    if (pinState().on) return pinnedNow();
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return kUnixEpochTicks + ns / 100;
}

int64_t WallClock::localOffsetTicks(int64_t utcTicks) {
    if (pinState().on) return pinState().offsetTicks;
    const std::time_t t = static_cast<std::time_t>(floorDiv(utcTicks - kUnixEpochTicks, DateTime::kTicksPerSecond));
    std::tm tm{};
    // An instant the system can't convert is treated as having no offset.
    if (!localtime_r(&t, &tm)) return 0;
    return int64_t(tm.tm_gmtoff) * DateTime::kTicksPerSecond;
}

void WallClock::pin(int64_t utcTicks, int64_t offsetSeconds) {
    Pinned& p = pinState();
    p.on = true;
    p.baseTicks = utcTicks;
    // Elapsed time is measured from here, so the clock reads exactly utcTicks at the moment of
    // pinning.
    p.since = Engine::get().realtime();
    p.offsetTicks = offsetSeconds * DateTime::kTicksPerSecond;
}

void WallClock::advance(double seconds) {
    if (!pinState().on) return;
    // Moves only the base, so time already run since the pin still counts on top.
    pinState().baseTicks += static_cast<int64_t>(std::llround(seconds * double(DateTime::kTicksPerSecond)));
}

void WallClock::unpin() { pinState() = Pinned{}; }

bool WallClock::pinned() { return pinState().on; }

}  // namespace pw
