// The engine's debug log: one line per call, to stderr and to an optional sink tests can read.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>

namespace mb {

using LogSink = std::function<void(const std::string& line)>;

// Replaces the sink (empty restores stderr only). Returns the previous sink.
LogSink SetLogSink(LogSink sink);
void LogLine(const std::string& line);

template <class... Args>
void Log(fmt::format_string<Args...> format, Args&&... args) {
    LogLine(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace mb
