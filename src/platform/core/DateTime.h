#pragma once
// Dates and times as the preferences keep them: the decimal text of one signed 64-bit value whose
// low 62 bits hold ticks (100 ns since 1 January of year 1, 00:00, proleptic Gregorian) and whose
// top 2 bits hold the kind (0 unspecified, 1 universal, 2 local). A local time is packed as its
// universal instant and read back in the device's time zone at that instant, so it survives a
// change of zone; the other two kinds keep their ticks as written.
//
// "Now" comes from the wall clock, which tests and headless runs can pin: a pinned clock moves on
// with the engine's real clock and keeps its place across engine resets (a restart of the app),
// since a device's clock does not stop when the app does.
#include <cstdint>
#include <optional>
#include <string>

namespace pw {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    int64_t ticks = 0;  // the date and time as written, in its own kind
    DateTimeKind kind = DateTimeKind::Unspecified;

    // Empty for a date that does not exist or lies outside years 1..9999.
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime Now();     // local
    static DateTime UtcNow();

    int64_t ToBinary() const;
    // Empty for kind 3 or ticks past the last day of year 9999.
    static std::optional<DateTime> FromBinary(int64_t packed);
    std::string ToBinaryText() const { return std::to_string(ToBinary()); }
    // The whole text must be a signed 64-bit decimal number holding a valid packed value.
    static std::optional<DateTime> FromBinaryText(const std::string& text);

    DateTime addSeconds(int64_t seconds) const { return {ticks + seconds * kTicksPerSecond, kind}; }
    bool operator==(const DateTime&) const = default;
};

// Whole seconds from `from` to `to`, rounded down; the kinds are not compared (wall times).
int64_t wholeSecondsBetween(const DateTime& from, const DateTime& to);

class WallClock {
public:
    // Universal ticks now, and the local zone's offset from universal time at a universal instant.
    static int64_t utcTicks();
    static int64_t localOffsetTicks(int64_t utcTicks);

    // Pins the clock at a universal instant with a fixed zone offset (tests, headless runs).
    static void pin(int64_t utcTicks, int64_t offsetSeconds = 0);
    // The device's clock moves on while the app is not running.
    static void advance(double seconds);
    static void unpin();
    static bool pinned();
};

}  // namespace pw
