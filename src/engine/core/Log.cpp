#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
bool g_enabled = true;
LogLevel g_minimum = LogLevel::Debug;
// Held while the sink runs, so a sink being replaced (a capture going away) is never still running
// on another thread; recursive for a sink that logs.
std::recursive_mutex g_sinkMutex;
Log::Sink g_sink;
const char* Tag(LogLevel l)
{
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::SetEnabled(bool enabled) { std::lock_guard lock(g_mutex); g_enabled = enabled; }
bool Log::IsEnabled() { std::lock_guard lock(g_mutex); return g_enabled; }
void Log::SetMinimumLevel(LogLevel level) { std::lock_guard lock(g_mutex); g_minimum = level; }
void Log::SetSink(Sink sink)
{
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void Log::Write(LogLevel level, std::string_view message)
{
    {
        std::lock_guard lock(g_mutex);
        if (level < g_minimum) return;
        if (!g_enabled && level < LogLevel::Warning) return;
    }
    {
        std::lock_guard lock(g_sinkMutex);
        if (g_sink) {
            g_sink(level, message);
            return;
        }
    }
    std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(message.size()), message.data());
}

LogCapture::LogCapture() : _wasEnabled(Log::IsEnabled())
{
    Log::SetEnabled(true);
    Log::SetSink([this](LogLevel l, std::string_view m) {
        std::lock_guard lock(_mutex);
        _lines.push_back({l, std::string(m)});
    });
}

LogCapture::~LogCapture()
{
    Log::SetSink({});
    Log::SetEnabled(_wasEnabled);
}

std::vector<LogCapture::Line> LogCapture::Lines() const
{
    std::lock_guard lock(_mutex);
    return _lines;
}

void LogCapture::Clear()
{
    std::lock_guard lock(_mutex);
    _lines.clear();
}

bool LogCapture::Contains(std::string_view text, LogLevel atLeast) const
{
    std::lock_guard lock(_mutex);
    for (const auto& l : _lines)
        if (l.level >= atLeast && l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const
{
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const auto& l : _lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
