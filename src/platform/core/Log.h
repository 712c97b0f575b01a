#pragma once
// The engine's debug log: every line is kept in memory (for the state dump and tests)
// and echoed to stderr from a chosen level up.
#include <string>
#include <vector>

namespace pw {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    int frame;  // frame count when the line was written
};

class Log {
public:
    static void info(const std::string& text);
    static void warning(const std::string& text);
    static void error(const std::string& text);
    static void write(LogLevel level, const std::string& text);

    static const std::vector<LogEntry>& entries();
    static void clear();
    static void setEcho(bool echo);             // every line, or none
    static void setEchoFrom(LogLevel lowest);   // lines at this level and above
    // Count of lines at a level (tests use it to check "no error logged").
    static int count(LogLevel level);
    static bool contains(const std::string& needle);
};

// Game-facing names, the way game code writes its progress markers.
struct Debug {
    static void Log(const std::string& text) { pw::Log::info(text); }
    static void LogWarning(const std::string& text) { pw::Log::warning(text); }
    static void LogError(const std::string& text) { pw::Log::error(text); }
};

}  // namespace pw
