// The game killed mid-play: a child runs the engine's frame loop, writing a batch of preferences every
// frame the way game code does, and is killed with SIGKILL at random moments, again and again on
// the same database. After every kill the file is sound, no frame is half there, at most one frame
// is lost, and the game's own open takes it back without moving it aside.
//
// Replay with PW_KILL_SEED=<seed> (printed on failure); PW_KILLS sets how many kills.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/EnvNumber.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

constexpr int kKeysPerFrame = 5;
// Each frame also deletes the keys of the frame this far back: the file keeps reusing freed pages
// instead of only growing, and a frame's deletes must be as atomic as its writes.
constexpr int kWindow = 40;

using testkit::envNumber;

std::string key(int frame, int j) { return "k." + std::to_string(frame) + "." + std::to_string(j); }

// What frame N stores under k.N.j: every type, and now and then a string long enough to spill
// onto overflow pages.
nlohmann::json expected(int frame, int j) {
    switch (j) {
        case 0: return {{"type", "int"}, {"value", frame}};
        case 1: return {{"type", "int"}, {"value", -frame * 7 - 1}};
        case 2: return {{"type", "float"}, {"value", float(frame) * 0.5f}};
        case 3: return {{"type", "string"}, {"value", "frame " + std::to_string(frame)}};
        default: return {{"type", "string"}, {"value", std::string(size_t(frame % 97) * 61, char('a' + frame % 26))}};
    }
}

void writeFrame(PrefsStore& s, int frame) {
    for (int j = 0; j < kKeysPerFrame; ++j) {
        const nlohmann::json e = expected(frame, j);
        if (e["type"] == "int") s.setInt(key(frame, j), e["value"].get<int>());
        else if (e["type"] == "float") s.setFloat(key(frame, j), e["value"].get<float>());
        else s.setString(key(frame, j), e["value"].get<std::string>());
    }
    for (int j = 0; j < kKeysPerFrame; ++j) s.deleteKey(key(frame - kWindow, j));
    s.setInt("last", frame);
}

// Game code: writes the next frame's batch in Update; the engine commits it at the frame's end.
struct FrameWriter : Component {
    int frame = 0;
    void Start() override { frame = PrefsStore::global().getInt("last", -1) + 1; }
    void Update() override { writeFrame(PrefsStore::global(), frame++); }
};
PW_REGISTER(FrameWriter) {}

// The child: never returns into the test runner, only ends by the kill (or _exit on trouble).
[[noreturn]] void runChild(const std::string& dataDir, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    Engine::get().reset();
    PlatformOptions o;
    o.assetsDir = PW_ASSETS_DIR;
    o.dataDir = dataDir;
    initPlatform(o);
    if (!PrefsStore::global().isOpen()) _exit(20);
    FrameWriter* w = GameObject::Create("writer")->AddComponent<FrameWriter>();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        Engine::get().runFrame(1.0 / 60);
        if (PrefsStore::global().pendingCount() != 0) _exit(21);  // the frame's commit did not go through
        int32_t done = w->frame - 1;
        if (::write(reportFd, &done, sizeof done) != sizeof done) _exit(22);
    }
    _exit(23);
}

// Everything a store holds, as its json dump, for a run whose last stored frame is `last`.
nlohmann::json modelFor(int last) {
    nlohmann::json m = nlohmann::json::object();
    if (last < 0) return m;
    for (int f = std::max(0, last - kWindow + 1); f <= last; ++f)
        for (int j = 0; j < kKeysPerFrame; ++j) m[key(f, j)] = expected(f, j);
    m["last"] = {{"type", "int"}, {"value", last}};
    return m;
}

// The first difference, named by key, or "".
std::string firstDifference(const nlohmann::json& got, const nlohmann::json& want) {
    for (const auto& [k, v] : want.items()) {
        if (!got.contains(k)) return "missing " + k;
        if (got[k] != v) return k + " is " + got[k].dump().substr(0, 80) + ", not " + v.dump().substr(0, 80);
    }
    for (const auto& [k, v] : got.items()) {
        if (!want.contains(k)) return "unexpected " + k + " = " + v.dump().substr(0, 80);
    }
    return "";
}

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot open: ") + sqlite3_errmsg(db);
    } else {
        // A throwaway copy: closing need not write the journal back into it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
            result = std::string("cannot check: ") + sqlite3_errmsg(db);
        } else {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* line = sqlite3_column_text(st, 0);
                result += (result.empty() ? "" : "; ") + std::string(line ? reinterpret_cast<const char*>(line) : "");
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// The database and its journal as the killed child left them, into a folder of its own: checks
// open their copy, and the next child recovers the original itself.
void copyDatabase(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const char* suffix : {"", "-wal", "-journal"}) {
        fs::path f = from / (std::string("prefs.db") + suffix);
        if (fs::exists(f)) fs::copy_file(f, to / f.filename());
    }
}

std::vector<std::string> corruptCopies(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& f : fs::directory_iterator(dir))
        if (f.path().filename().string().find(".corrupt") != std::string::npos) out.push_back(f.path().string());
    return out;
}

// Reads every frame number the child has reported so far; false once the pipe is closed.
bool drain(int fd, int& reported) {
    int32_t buf[256];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            reported = buf[size_t(n) / sizeof buf[0] - 1];  // writes of one number are atomic on a pipe
            continue;
        }
        return n < 0 && errno == EAGAIN;
    }
}

class KillTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        Engine::get().reset();
        // The child opens the store itself; a connection carried across fork() is not allowed.
        PrefsStore::global().close();
        dir = fs::temp_directory_path() / ("pw_kill_" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        Engine::get().reset();
        fs::remove_all(dir);
    }
};

TEST_F(KillTest, PreferencesSurviveKillsAtRandomMoments) {
    const uint64_t seed = envNumber("PW_KILL_SEED", 7243);
    const int kills = int(envNumber("PW_KILLS", 40));
    SCOPED_TRACE("PW_KILL_SEED=" + std::to_string(seed));
    std::mt19937_64 rng(seed);
    const fs::path data = dir / "data", scratch = dir / "check";

    int stored = -1;  // the last frame on disk, as the previous check found it
    int startupKills = 0, lostOne = 0, aheadOne = 0;
    double startupSeconds = 0.002;  // fork to first report, learnt from the runs
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", resuming after frame " + std::to_string(stored));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const auto forked = std::chrono::steady_clock::now();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            runChild(data.string(), fds[1]);
        }
        ::close(fds[1]);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);

        // One kill in five lands while the child is still opening the file; the rest some frames
        // in, at a random point inside a frame.
        const bool duringStartup = kill > 0 && rng() % 5 == 0;
        const int framesIn = int(rng() % 150);
        const auto spin = std::chrono::microseconds(rng() % 400);
        const auto startupDelay = std::chrono::duration<double>(startupSeconds * double(rng() % 1000) / 1000.0);
        int reported = stored;
        bool open = true, first = true;
        const auto deadline = forked + std::chrono::seconds(10);
        while (open) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the child got only " << reported - stored << " frames done in 10 s";
                break;
            }
            if (duringStartup) {
                if (std::chrono::steady_clock::now() - forked >= startupDelay) break;
            } else if (reported >= stored + 1 + framesIn) {
                for (auto until = std::chrono::steady_clock::now() + spin; std::chrono::steady_clock::now() < until;) {
                }
                break;
            }
            pollfd p{fds[0], POLLIN, 0};
            ::poll(&p, 1, duringStartup ? 0 : 5);
            int before = reported;
            open = drain(fds[0], reported);
            if (first && reported != before) {
                first = false;
                startupSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - forked).count();
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        drain(fds[0], reported);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        if (reported == stored) ++startupKills;

        ASSERT_TRUE(corruptCopies(data).empty()) << corruptCopies(data)[0];
        copyDatabase(data, scratch / "raw");
        EXPECT_EQ(integrityCheck((scratch / "raw" / "prefs.db").string()), "ok");

        copyDatabase(data, scratch / "store");
        Log::clear();
        nlohmann::json got;
        {
            PrefsStore s;
            ASSERT_TRUE(s.open((scratch / "store" / "prefs.db").string()));
            got = s.toJson();
        }
        EXPECT_EQ(Log::count(LogLevel::Error), 0) << (Log::entries().empty() ? "" : Log::entries().back().text);
        ASSERT_TRUE(corruptCopies(scratch / "store").empty()) << corruptCopies(scratch / "store")[0];

        const int last = got.contains("last") ? got["last"]["value"].get<int>() : -1;
        ASSERT_EQ(firstDifference(got, modelFor(last)), "") << "stored last frame " << last;
        ASSERT_GE(last, reported - 1) << "committed frames lost";
        ASSERT_LE(last, reported + 1) << "frames on disk the child never finished";
        ASSERT_GE(last, stored) << "frames of an earlier run lost";
        lostOne += last == reported - 1;
        aheadOne += last == reported + 1;
        stored = last;
    }
    std::printf("[ kill     ] %d kills (%d before a frame was reported), %d frames stored; last frame one behind "
                "the report %d times, one ahead %d times\n",
                kills, startupKills, stored + 1, lostOne, aheadOne);
}

}  // namespace
