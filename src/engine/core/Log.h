// The one log of the process: levels, an off switch for diagnostics, and a sink tests can read.
#pragma once

#include <functional>
#include <sstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Off silences debug and info messages; warnings and errors always pass, since they report bad
    /// input and failed services that must stay visible.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SetMinimumLevel(LogLevel level);
    /// Replaces where messages go (stderr by default); an empty sink restores stderr.
    static void SetSink(Sink sink);

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
    static void Info(std::string_view m) { Write(LogLevel::Info, m); }
    static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    static void Error(std::string_view m) { Write(LogLevel::Error, m); }

    /// Concatenates its arguments with operator<<: Log::Format("level ", 3) == "level 3".
    template <class... A>
    static std::string Format(const A&... a)
    {
        std::ostringstream s;
        (s << ... << a);
        return s.str();
    }
};

/// Records every message while alive (tests): `LogCapture cap; ...; cap.Contains("Unknown")`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Debug) const;
    int Count(std::string_view text) const;
    struct Line { LogLevel level; std::string text; };
    /// A copy: services' threads may log while the test reads.
    std::vector<Line> Lines() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    bool _wasEnabled;
};

}  // namespace engine
