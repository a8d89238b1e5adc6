#pragma once
// The engine's debug log: levelled lines sent to one sink (standard error by
// default). Tests capture the sink with LogCapture. Formats are printf-style
// literals checked by the compiler; data text is only ever an argument.
// Process-wide; the sink may be swapped at any time from the game thread.

#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

using LogSink = std::function<void(LogLevel, const std::string&)>;

namespace log {

// Replaces the sink; an empty function restores standard error. Returns the old one.
LogSink setSink(LogSink sink);
// Lines below this level are dropped (default Info; the program may lower it).
void setMinLevel(LogLevel level);
// Sends one formatted line.
void write(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

}  // namespace log

// Captures every log line for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // The captured lines, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // Whether some captured line contains the text.
    bool contains(const std::string& text) const;

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace eng

#define ENG_LOGD(...) ::eng::log::write(::eng::LogLevel::Debug, __VA_ARGS__)
#define ENG_LOGI(...) ::eng::log::write(::eng::LogLevel::Info, __VA_ARGS__)
#define ENG_LOGW(...) ::eng::log::write(::eng::LogLevel::Warn, __VA_ARGS__)
#define ENG_LOGE(...) ::eng::log::write(::eng::LogLevel::Error, __VA_ARGS__)
