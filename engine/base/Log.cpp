/*
 * Formats each log line and hands it to a replaceable sink, or prints it to standard error when
 * none is set. Sink and threshold are process-wide behind one mutex, released before delivery.
 * LogCapture swaps in a collecting sink and restores the previous one when destroyed.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace eng {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

LogLevel& minLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

namespace log {

LogSink setSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void setMinLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(logMutex());
    minLevel() = level;
}

void write(LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, on a copy, because vsnprintf uses up the va_list that the
    // second pass needs.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    va_end(args);

    LogSink sink;
    {
        // The threshold applies only without a sink; an installed sink gets Debug lines too. It is
        // copied so it runs unlocked and may itself log.
        std::lock_guard<std::mutex> lock(logMutex());
        if (level < minLevel() && !currentSink()) return;
        sink = currentSink();
    }
    if (sink) {
        sink(level, text);
    } else {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
    }
}

}  // namespace log

LogCapture::LogCapture() {
    // The sink holds this object's address, so nested captures must end in reverse order.
    previous_ = log::setSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { log::setSink(std::move(previous_)); }

bool LogCapture::contains(const std::string& text) const {
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace eng
