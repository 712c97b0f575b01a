// The countdown: the mm:ss display, the packed "StartHour" forms (kinds, the default, texts that
// cannot be read), TimeLeft() at its edges in 64 bits, and a countdown that goes on across a
// restart of the app.
#include <cmath>
#include <cstdint>
#include <string>

#include "SettingsRoom.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"
#include "shell/timers.h"

using namespace settingsroom;

namespace {

// From 1 March 1922 to the pinned moment in local time (28 December 2026, 11:00): past 2^31.
constexpr int64_t kSince1922 = 3'308'122'800;

class Countdown : public SettingsRoom {
protected:
    static timers* timer() { return find("Countdown")->GetComponent<timers>(); }
    static std::string shown() { return find("CountdownText")->GetComponent<Text>()->text; }
    static void startAt(const DateTime& d) { PlayerPrefs::SetString("StartHour", d.ToBinaryText()); }
    static DateTime localAgo(int64_t s) { return DateTime::Now().addSeconds(-s); }
};

}  // namespace

TEST_F(Countdown, TimeFormatAndTheDisplay) {
    const struct {
        int temp;
        const char* text;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {3599, "59:59"}, {3600, "00:00"}, {3661, "01:01"}};
    for (const auto& c : cases) EXPECT_EQ(timers::TimeFormat(c.temp), c.text) << c.temp;

    EXPECT_EQ(shown(), "01:15") << "temp 75 from the scene data";
    timer()->temp = -5;
    frame();
    EXPECT_EQ(shown(), "00:00");
    timer()->StartTimer = false;
    timer()->temp = 120;
    frame();
    EXPECT_EQ(shown(), "00:00") << "the display runs only while StartTimer is set";
    EXPECT_EQ(timers::instance.get(), timer());
}

TEST_F(Countdown, PackedStartHourValues) {
    // The packed form itself: ticks in the low 62 bits, the kind in the top two; a local time
    // packs its universal instant, so the pinned 11:00 in a zone one hour ahead packs 10:00.
    const DateTime localPin = DateTime::Now();
    EXPECT_EQ(timers::defaultStart().ToBinaryText(), "606259296000000000");
    DateTime local11 = *DateTime::FromCivil(2026, 12, 28, 11, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(local11.ToBinaryText(), "-8584031548854775808");
    EXPECT_EQ(DateTime::FromBinaryText("-8584031548854775808"), local11);
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 28, 10, 0, 0, DateTimeKind::Utc)->ToBinaryText(),
              std::to_string(639340488000000000LL | (1LL << 62)));
    EXPECT_EQ(localPin.kind, DateTimeKind::Local);

    const int64_t base = kSince1922 + int64_t(Engine::get().realtime());
    struct Case {
        const char* what;
        bool stored;
        std::string text;
        int64_t elapsed;
        bool warns;
    };
    const DateTime utcAgo = DateTime::UtcNow().addSeconds(-10);
    const DateTime wallAgo{localAgo(10).ticks, DateTimeKind::Unspecified};
    const Case cases[] = {
        {"missing: 1 March 1922", false, "", base, false},
        {"1 March 1922 written out", true, "606259296000000000", base, false},
        {"local, 10 s ago", true, localAgo(10).ToBinaryText(), 10, false},
        {"unspecified wall time, 10 s ago", true, wallAgo.ToBinaryText(), 10, false},
        // Now is local and the kinds are not compared: a universal start counts the zone's hour.
        {"universal, 10 s ago", true, utcAgo.ToBinaryText(), 3610, false},
        {"empty text", true, "", base, true},
        {"not a number", true, "abc", base, true},
        {"trailing space", true, "606259296000000000 ", base, true},
        {"past 64 bits", true, "99999999999999999999", base, true},
        {"kind 3", true, "-1", base, true},
        {"past the year 9999", true, "3155378976000000000", base, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clear();
        if (c.stored) PlayerPrefs::SetString("StartHour", c.text);
        else PlayerPrefs::DeleteKey("StartHour");
        EXPECT_EQ(timer()->GetTimeInSeconds(), c.elapsed - 1);
        EXPECT_EQ(timer()->RemaingTime, c.elapsed);
        EXPECT_EQ(Log::count(LogLevel::Warning), c.warns ? 1 : 0);
    }
    // A start stored with another type than text reads as missing.
    PlayerPrefs::SetInt("StartHour", 5);
    EXPECT_EQ(timer()->GetTimeInSeconds(), base - 1);
    EXPECT_EQ(faults(), 0);
}

TEST_F(Countdown, TimeLeftAtItsEdges) {
    struct Case {
        const char* what;
        float hours;
        int64_t ago;  // seconds; negative: a start still to come
        int64_t remaining;
    };
    // 0.016 h is 57.600002 s in single precision.
    const Case cases[] = {
        {"just started", 0.016f, 0, 57},
        {"10 s in", 0.016f, 10, 47},
        {"the last whole second", 0.016f, 57, 0},
        {"run out", 0.016f, 58, -1},
        {"long over", 0.016f, 86400 * 400, 57 - 86400 * 400},
        {"a start 10 s ahead", 0.016f, -10, 67},
        {"an hour, 10 s in", 1.0f, 10, 3590},
        {"no length", 0.0f, 0, 0},
        {"a length that is not a number counts as none", std::nanf(""), 10, -10},
        {"a length past any date", 1e30f, 0, INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timer()->TotalTimeInHours = c.hours;
        startAt(localAgo(c.ago));
        EXPECT_EQ(timer()->TimeLeft(), c.remaining - 1);
        EXPECT_EQ(timer()->RemaingTime, c.remaining);
    }
    // No start stored: counted from 1922, a large negative number that no int holds.
    timer()->TotalTimeInHours = 0.016f;
    PlayerPrefs::DeleteKey("StartHour");
    const int64_t since = kSince1922 + int64_t(Engine::get().realtime());
    EXPECT_EQ(timer()->TimeLeft(), 57 - since - 1);
    EXPECT_LT(timer()->RemaingTime, -int64_t(3'000'000'000));
}

TEST_F(Countdown, ARestartDuringTheCountdownLeavesTheTimeRunning) {
    startAt(localAgo(10));
    auto timeLeftByName = [] {
        EXPECT_TRUE(callMethod(timer(), "TimeLeft", {}, "test"));
        return timer()->RemaingTime;
    };
    EXPECT_EQ(timeLeftByName(), 47);
    runFor(5.0);
    EXPECT_EQ(timeLeftByName(), 42);

    restart();  // 15.02 s after the start
    EXPECT_TRUE(PlayerPrefs::HasKey("StartHour"));
    EXPECT_EQ(timeLeftByName(), 42);
    runFor(1.0);
    EXPECT_EQ(timeLeftByName(), 41);

    // The app stays closed for 30 s: the countdown has run out when it comes back.
    Engine::get().reset();
    PrefsStore::global().close();
    WallClock::advance(30.0);
    load();
    frame();
    EXPECT_EQ(timeLeftByName(), 11);  // 46.04 s in
}
