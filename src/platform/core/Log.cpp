#include "platform/core/Log.h"

#include <cstdio>

namespace pw {

int currentFrameForLog();  // defined by the engine (0 before the first frame)

namespace {
std::vector<LogEntry>& store() {
    static std::vector<LogEntry> s;
    return s;
}
// The lowest level echoed; past Error means none.
int& echoFrom() {
    static int e = int(LogLevel::Error) + 1;
    return e;
}
// Keep memory bounded in long runs: drop the oldest half past this size.
constexpr size_t kMaxEntries = 200000;
}  // namespace

void Log::write(LogLevel level, const std::string& text) {
    auto& s = store();
    if (s.size() >= kMaxEntries) s.erase(s.begin(), s.begin() + kMaxEntries / 2);
    s.push_back({level, text, currentFrameForLog()});
    if (int(level) >= echoFrom()) {
        const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "log";
        std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
    }
}
void Log::info(const std::string& text) { write(LogLevel::Info, text); }
void Log::warning(const std::string& text) { write(LogLevel::Warning, text); }
void Log::error(const std::string& text) { write(LogLevel::Error, text); }
const std::vector<LogEntry>& Log::entries() { return store(); }
void Log::clear() { store().clear(); }
void Log::setEcho(bool echo) { echoFrom() = echo ? int(LogLevel::Info) : int(LogLevel::Error) + 1; }
void Log::setEchoFrom(LogLevel lowest) { echoFrom() = int(lowest); }
int Log::count(LogLevel level) {
    int n = 0;
    for (auto& e : store()) n += e.level == level;
    return n;
}
bool Log::contains(const std::string& needle) {
    for (auto& e : store())
        if (e.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace pw
