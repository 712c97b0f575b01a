// The monkey: seeded random taps, holds, drags, scrolls and two- or three-finger touches over every
// shipped scene, with a good share of taps aimed at the buttons and colliders on screen so menus
// open and scenes switch the way a child drives them. No engine fault, no logged error, no frame
// that hangs, and the preferences on disk afterwards holding what the run left in memory.
//
// Replay a failure with the seed it prints: PW_MONKEY_SEED=<base> and the scene's test filter.
// PW_MONKEY_EVENTS sets the input events per scene for longer runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/EnvNumber.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

#if defined(__SANITIZE_ADDRESS__)
#define PW_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PW_MONKEY_ASAN 1
#endif
#endif
#ifdef PW_MONKEY_ASAN
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

using namespace pw;
namespace fs = std::filesystem;

namespace {

constexpr uint64_t kDefaultSeed = 20240611;
constexpr long kDefaultEvents = 4000;
#ifdef PW_MONKEY_ASAN
constexpr double kSlowFrameSeconds = 5.0;
#else
constexpr double kSlowFrameSeconds = 2.0;
#endif
// A frame that has not returned after this long is a hang: nothing else can report it.
constexpr double kHungFrameSeconds = 3 * kSlowFrameSeconds;

using testkit::envNumber;

// Scenes get unrelated seeds from one base, so each replays alone.
uint64_t sceneSeed(uint64_t base, size_t index) {
    uint64_t z = base + 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Read from the file, not the engine: tests are listed before any engine state exists.
std::vector<std::string> shippedScenes() {
    nlohmann::json j;
    std::string err;
    if (!readJsonFile(std::string(PW_ASSETS_DIR) + "/build.json", j, err)) return {};
    std::vector<std::string> out;
    for (const auto& s : j.value("scenes", nlohmann::json::array()))
        if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

std::string scenesTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

// ---------------- what a crash, a sanitizer or a hang must still say ----------------

// Written only by the test thread; read by the watchdog and by crash handlers, which cannot format
// anything, hence the fixed text and the atomics.
struct ReplayNote {
    char text[384] = {};
    std::atomic<long> event{0};
    std::atomic<long> frame{0};
    std::atomic<int> scene{-1};  // build index of the active scene
    const std::vector<std::string>* scenes = nullptr;
};
ReplayNote g_note;

void writeAll(const char* s) {
    size_t n = std::strlen(s);
    while (n > 0) {
        ssize_t k = ::write(STDERR_FILENO, s, n);
        if (k <= 0) return;
        s += k;
        n -= size_t(k);
    }
}

void writeNumber(long v) {
    char buf[24];
    int i = sizeof buf - 1;
    buf[i] = '\0';
    bool neg = v < 0;
    unsigned long u = neg ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
        buf[--i] = char('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (neg) buf[--i] = '-';
    writeAll(buf + i);
}

void writeNote() {
    writeAll("\n");
    writeAll(g_note.text);
    writeAll(", at event ");
    writeNumber(g_note.event.load());
    writeAll(", frame ");
    writeNumber(g_note.frame.load());
    int s = g_note.scene.load();
    if (g_note.scenes && s >= 0 && size_t(s) < g_note.scenes->size()) {
        writeAll(", in scene '");
        writeAll((*g_note.scenes)[size_t(s)].c_str());
        writeAll("'");
    }
    writeAll("\n");
}

#ifdef PW_MONKEY_ASAN
void onSanitizerDeath() { writeNote(); }

void setDeathCallbacks(void (*f)()) {
    __sanitizer_set_death_callback(f);
    // GCC links UBSan as a runtime of its own, which dies through its own callback.
    if (void* ubsan = dlopen("libubsan.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
        using Set = void (*)(void (*)());
        if (auto set = reinterpret_cast<Set>(dlsym(ubsan, "__sanitizer_set_death_callback"))) set(f);
        dlclose(ubsan);
    }
}
#else
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_oldActions[std::size(kCrashSignals)];

void onCrashSignal(int sig) {
    writeNote();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
#endif

// While it lives, a crash or a hang prints the replay note.
class CrashWatch {
public:
    CrashWatch() {
#ifdef PW_MONKEY_ASAN
        setDeathCallbacks(onSanitizerDeath);
#else
        struct sigaction sa {};
        sa.sa_handler = onCrashSignal;
        sigemptyset(&sa.sa_mask);
        for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &sa, &g_oldActions[i]);
#endif
        watchdog_ = std::thread([this] {
            while (!stop_.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                int64_t began = frameBegan_.load();
                if (began && seconds(now() - began) > kHungFrameSeconds) {
                    writeAll("\nmonkey: a frame has not returned for ");
                    writeNumber(long(kHungFrameSeconds));
                    writeAll(" s");
                    writeNote();
                    ::signal(SIGABRT, SIG_DFL);  // said it already
                    std::abort();
                }
            }
        });
    }
    ~CrashWatch() {
        stop_.store(true);
        watchdog_.join();
#ifdef PW_MONKEY_ASAN
        setDeathCallbacks(nullptr);
#else
        for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &g_oldActions[i], nullptr);
#endif
    }
    // Runs one frame under the watchdog; returns its wall time in seconds.
    double frame(double dt) {
        int64_t t0 = now();
        frameBegan_.store(t0);
        Engine::get().runFrame(dt);
        frameBegan_.store(0);
        return seconds(now() - t0);
    }

private:
    static int64_t now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }
    static double seconds(int64_t ticks) {
        return std::chrono::duration<double>(std::chrono::steady_clock::duration(ticks)).count();
    }
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> frameBegan_{0};
    std::thread watchdog_;
};

// ---------------- where a child would tap ----------------

struct Targets {
    std::vector<Vec2> buttons;    // interactable selectables and scroll views
    std::vector<Vec2> colliders;  // what taps and drags pick up
};

// The camera a tap on this object is seen through: its canvas's event camera (null, pixels, for an
// overlay), else the main camera.
bool screenPoint(GameObject* go, Vec3 world, Vec2& out) {
    const Camera* cam = nullptr;
    if (Canvas* canvas = go->GetComponentInParent<Canvas>()) {
        if (Canvas* root = canvas->rootCanvas()) cam = root->eventCamera();
    } else if (!(cam = Camera::main())) {
        return false;
    }
    out = RectTransformUtility::WorldToScreenPoint(cam, world);
    return std::isfinite(out.x) && std::isfinite(out.y) && out.x >= 0 && out.y >= 0 &&
           out.x < float(Screen::width()) && out.y < float(Screen::height());
}

Targets findTargets() {
    Targets t;
    for (Component* c : Engine::get().components()) {
        if (!c || !c->isActiveAndEnabled() || c->isMarkedForDestroy()) continue;
        GameObject* go = c->gameObject();
        Vec2 p;
        auto* sel = dynamic_cast<Selectable*>(c);
        if ((sel && sel->IsInteractable()) || dynamic_cast<ScrollRect*>(c)) {
            auto* rt = dynamic_cast<RectTransform*>(go->transform());
            if (!rt) continue;
            Vec3 corners[4];
            rt->GetWorldCorners(corners);
            if (screenPoint(go, Vec3::Lerp(corners[0], corners[2], 0.5f), p)) t.buttons.push_back(p);
        } else if (auto* col = dynamic_cast<Collider2D*>(c)) {
            if (!col->hasShape()) continue;
            Vec2 off = col->offset();
            if (screenPoint(go, go->transform()->TransformPoint({off.x, off.y, 0}), p)) t.colliders.push_back(p);
        }
    }
    return t;
}

// Lines game code writes at error level as progress markers, not as errors.
bool gameMarker(const LogEntry& e) { return e.level == LogLevel::Error && e.text == "Change"; }

// Error lines written since the last call: the log only grows between resets (or drops its oldest
// half when full, and is then read again).
class ErrorLines {
public:
    std::vector<LogEntry> fresh() {
        const auto& all = Log::entries();
        if (all.size() < seen_) seen_ = 0;
        std::vector<LogEntry> out;
        for (; seen_ < all.size(); ++seen_)
            if (all[seen_].level == LogLevel::Error && !gameMarker(all[seen_])) out.push_back(all[seen_]);
        return out;
    }

private:
    size_t seen_ = 0;
};

// ---------------- the monkey ----------------

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "canceled";
    }
    return "?";
}

std::string describe(const RawInput& e) {
    std::ostringstream o;
    switch (e.kind) {
        case RawInput::Kind::MouseMove: o << "mouse move " << e.v.x << "," << e.v.y; break;
        case RawInput::Kind::MouseButton: o << "mouse " << e.code << (e.down ? " down" : " up"); break;
        case RawInput::Kind::Touch:
            o << "finger " << e.code << " " << phaseName(e.phase) << " " << e.v.x << "," << e.v.y;
            break;
        case RawInput::Kind::Scroll: o << "scroll " << e.v.x << "," << e.v.y; break;
        case RawInput::Kind::Key: o << "key " << e.code << (e.down ? " down" : " up"); break;
    }
    return o.str();
}

// One pointer's gesture, planned when it starts and played one frame at a time.
struct Stroke {
    int id = -1;  // finger id; -1 the mouse
    Vec2 from{}, to{};
    int frame = 0, length = 1;  // ends (lifts) at frame == length
    bool jitter = false;
    bool cancel = false;  // a touch the system takes away
    Vec2 at() const {
        return Vec2::Lerp(from, to, length > 0 ? std::min(1.0f, float(frame) / float(length)) : 1.0f);
    }
};

class Monkey {
public:
    explicit Monkey(uint64_t seed) : rng_(seed) {}

    // Pushes this frame's events.
    void play() {
        if (--modeLeft_ <= 0) {
            int r = pick(100);
            mode_ = r < 45 ? Mode::Mouse : r < 90 ? Mode::Touch : Mode::Both;
            modeLeft_ = 60 + pick(340);
        }
        if (idleLeft_ > 0) --idleLeft_;
        else if (chance(0.003)) idleLeft_ = 20 + pick(130);  // let fades, loads and timers run
        const bool startNew = idleLeft_ == 0;
        const bool mouseOk = startNew && mode_ != Mode::Touch, touchOk = startNew && mode_ != Mode::Mouse;

        if (mouse_) advance(*mouse_);
        if (mouse_ && mouse_->frame > mouse_->length) mouse_.reset();
        if (!mouse_ && mouseOk && chance(0.25)) beginMouse();

        for (Stroke& f : fingers_) advance(f);
        std::erase_if(fingers_, [](const Stroke& f) { return f.frame > f.length; });
        if (touchOk && fingers_.size() < 3) {
            if (fingers_.empty() && chance(0.08)) {
                int n = 2 + pick(2);  // several fingers landing together
                for (int i = 0; i < n; ++i) beginFinger();
            } else if (chance(fingers_.empty() ? 0.25 : 0.1)) {
                beginFinger();
            }
        }
        if (startNew && chance(0.01)) in().pushScroll({0, float(pick(7) - 3)});
    }

    // Lifts every pointer (the run is over).
    void release() {
        if (mouse_) in().pushMouseButton(0, false);
        for (const Stroke& f : fingers_) in().pushTouch(f.id, TouchPhase::Ended, f.at());
        mouse_.reset();
        fingers_.clear();
    }

    // Mostly a steady 60 Hz, with the odd slow frame and hitch a device has.
    double nextDt() {
        int r = pick(100);
        if (r < 90) return 1.0 / 60;
        if (r < 97) return 1.0 / 30;
        return 0.1 + 0.3 * double(unit());
    }

private:
    enum class Mode { Mouse, Touch, Both };
    static InputSystem& in() { return InputSystem::get(); }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float unit() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    Vec2 anywhere() {
        const float w = float(Screen::width()), h = float(Screen::height());
        if (chance(0.03)) return {pick(2) ? 0.0f : w - 1, pick(2) ? 0.0f : h - 1};  // corners
        return {unit() * w, unit() * h};
    }
    Vec2 oneOf(const std::vector<Vec2>& v) { return v[size_t(pick(int(v.size())))]; }
    // Buttons first: they are what moves a child on through menus and places.
    Vec2 aimed(int buttonShare) {
        Targets t = findTargets();
        int r = pick(100);
        if (r < buttonShare && !t.buttons.empty()) return oneOf(t.buttons);
        if (r < buttonShare + 30 && !t.colliders.empty()) return oneOf(t.colliders);
        return anywhere();
    }
    Vec2 near(Vec2 p, float radius) { return p + Vec2{(unit() - 0.5f) * radius, (unit() - 0.5f) * radius}; }

    Stroke plan(int id) {
        Stroke s;
        s.id = id;
        int kind = pick(100);
        if (kind < 40) {  // tap, most on a button
            s.from = s.to = aimed(70);
            s.length = 1 + pick(3);
        } else if (kind < 55) {  // hold
            s.from = aimed(40);
            s.to = near(s.from, 6);
            s.length = 20 + pick(100);
            s.jitter = true;
        } else if (kind < 90) {  // drag, often an item onto something
            s.from = aimed(20);
            s.to = chance(0.5) ? aimed(30) : anywhere();
            s.length = 4 + pick(90);
            s.jitter = chance(0.5);
        } else {  // flick across the screen
            s.from = anywhere();
            s.to = anywhere();
            s.length = 2 + pick(3);
        }
        if (id < 0 && chance(0.05))  // a mouse dragged off the window
            s.to = s.to + Vec2{float(pick(201) - 100), float(pick(201) - 100)};
        s.cancel = id >= 0 && chance(0.1);
        return s;
    }

    void beginMouse() {
        mouse_ = plan(-1);
        in().pushMouseMove(mouse_->from);
        in().pushMouseButton(0, true);
    }

    void beginFinger() {
        // Devices hand out the lowest free id, and hand it out again right after a lift.
        int id = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Stroke& f) { return f.id == id; })) ++id;
        Stroke s = plan(id);
        in().pushTouch(id, TouchPhase::Began, s.from);
        fingers_.push_back(s);
    }

    void advance(Stroke& s) {
        ++s.frame;
        Vec2 p = s.at();
        if (s.jitter) p = near(p, 8);
        if (s.id < 0) {
            if (s.from != s.to || s.jitter) in().pushMouseMove(p);
            if (s.frame >= s.length) in().pushMouseButton(0, false);
        } else if (s.frame >= s.length) {
            in().pushTouch(s.id, s.cancel ? TouchPhase::Canceled : TouchPhase::Ended, p);
        } else if (s.from != s.to || s.jitter || chance(0.3)) {
            in().pushTouch(s.id, chance(0.1) ? TouchPhase::Stationary : TouchPhase::Moved, p);
        }
        if (s.frame >= s.length) s.frame = s.length + 1;
    }

    std::mt19937_64 rng_;
    Mode mode_ = Mode::Mouse;
    int modeLeft_ = 0;
    int idleLeft_ = 0;
    std::optional<Stroke> mouse_;
    std::vector<Stroke> fingers_;
};

// ---------------- the test ----------------

class RandomInput : public ::testing::TestWithParam<std::string> {
protected:
    fs::path dir;

    void SetUp() override {
        Engine::get().reset();
        PrefsStore::global().close();
        dir = fs::temp_directory_path() /
              ("pw_monkey_" + std::to_string(::getpid()) + "_" + scenesTestName({GetParam(), 0}));
        fs::remove_all(dir);
    }
    void TearDown() override {
        InputSystem::get().setRawInputTap(nullptr);
        shutdownPlatform();
        Engine::get().reset();
        fs::remove_all(dir);
    }
};

TEST_P(RandomInput, SurvivesSeededPlay) {
    static const std::vector<std::string> scenes = shippedScenes();
    const std::string& start = GetParam();
    const size_t index = size_t(std::find(scenes.begin(), scenes.end(), start) - scenes.begin());
    const uint64_t base = envNumber("PW_MONKEY_SEED", kDefaultSeed);
    const long budget = long(envNumber("PW_MONKEY_EVENTS", kDefaultEvents));
    const uint64_t seed = sceneSeed(base, index);

    PlatformOptions o;
    o.assetsDir = PW_ASSETS_DIR;
    o.dataDir = (dir / "data").string();
    o.seed = unsigned(seed);
    initPlatform(o);
    ASSERT_EQ(Engine::get().scenes().buildList(), scenes);
    // One value of each kind the game never writes, so the check has something to find even if
    // no tap happens to set a preference.
    PrefsStore::global().setInt("test.random.int", -7);
    PrefsStore::global().setFloat("test.random.float", 0.375f);
    PrefsStore::global().setString("test.random.string", "kept");
    ASSERT_TRUE(Engine::get().scenes().loadNow(start).ok) << start;

    const std::string replay = "PW_MONKEY_SEED=" + std::to_string(base) + " (scene seed " + std::to_string(seed) +
                               ") starting in '" + start + "'";
    SCOPED_TRACE(replay);
    std::snprintf(g_note.text, sizeof g_note.text, "monkey: %s", replay.c_str());
    g_note.scenes = &scenes;
    g_note.event = 0;
    g_note.frame = 0;
    g_note.scene = int(index);

    // Every event that reaches the queue, for the count and for the tail a failure prints.
    long events = 0;
    std::deque<std::pair<long, RawInput>> recent;
    InputSystem::get().setRawInputTap([&](const RawInput& e) {
        g_note.event = ++events;
        recent.emplace_back(long(Engine::get().frameCount()) + 1, e);
        if (recent.size() > 16) recent.pop_front();
    });

    std::vector<std::string> visited{start};
    double slowest = 0;
    std::string failure;
    {
        CrashWatch watch;
        Monkey monkey(seed);
        ErrorLines errorLines;
        auto check = [&](double wall) {
            Scene* active = Engine::get().scenes().active();
            const std::string now = active ? active->name : "";
            g_note.scene = Engine::get().scenes().buildIndexOf(now);
            if (now != visited.back()) visited.push_back(now);
            slowest = std::max(slowest, wall);
            const std::vector<LogEntry> errors = errorLines.fresh();
            const bool slow = wall > kSlowFrameSeconds;
            if (!slow && errors.empty() && Engine::get().faultCount() == 0) return true;
            std::ostringstream msg;
            if (slow) msg << "frame took " << wall << " s\n";
            msg << Engine::get().faultCount() << " engine fault(s)" << (errors.empty() ? "\n" : ", errors logged:\n");
            for (const LogEntry& e : errors) msg << "  frame " << e.frame << ": " << e.text << "\n";
            msg << "in scene '" << now << "' at event " << events << ", frame " << Engine::get().frameCount()
                << "; the last events (frame: event):\n";
            for (const auto& [frame, e] : recent) msg << "  " << frame << ": " << describe(e) << "\n";
            failure = msg.str();
            return false;
        };
        bool ok = true;
        while (ok && events < budget) {
            g_note.frame = Engine::get().frameCount() + 1;
            monkey.play();
            ok = check(watch.frame(monkey.nextDt()));
        }
        monkey.release();
        for (int i = 0; ok && i < 30; ++i) ok = check(watch.frame(1.0 / 60));
    }
    ASSERT_TRUE(failure.empty()) << failure;

    std::string shown;
    for (const std::string& s : scenes)
        if (long n = std::count(visited.begin(), visited.end(), s))
            shown += (shown.empty() ? "" : ", ") + s + " x" + std::to_string(n);
    std::printf("[ monkey   ] %s: %ld events over %d frames, slowest frame %.3f s; %zu scene switches, in %s\n",
                start.c_str(), events, Engine::get().frameCount(), slowest, visited.size() - 1, shown.c_str());

    PrefsStore& store = PrefsStore::global();
    EXPECT_EQ(store.getInt("test.random.int"), -7);
    EXPECT_EQ(store.getFloat("test.random.float"), 0.375f);
    EXPECT_EQ(store.getString("test.random.string"), "kept");
    store.commit();
    const nlohmann::json inMemory = store.toJson();
    PrefsStore reopened;
    EXPECT_TRUE(reopened.open((dir / "data" / "prefs.db").string()));
    // open() also succeeds on a damaged file by starting afresh, so the values and the folder tell.
    EXPECT_EQ(reopened.toJson(), inMemory);
    for (const auto& f : fs::directory_iterator(dir / "data"))
        EXPECT_EQ(f.path().filename().string().find(".corrupt"), std::string::npos) << f.path();
}

INSTANTIATE_TEST_SUITE_P(Shipped, RandomInput, ::testing::ValuesIn(shippedScenes()), scenesTestName);

}  // namespace
