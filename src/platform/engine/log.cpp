/*
 * Sends a log line to stderr and then to one process-wide sink; the quiet variable silences stderr
 * alone.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <cstdlib>

namespace mb {
namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
bool Quiet() {
    // Read once, at the first line logged; later changes to the environment have no effect.
    static const bool quiet = std::getenv("MEADOWBY_QUIET_LOG") != nullptr;
    return quiet;
}
}  // namespace

LogSink SetLogSink(LogSink sink) {
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void LogLine(const std::string& line) {
    if (!Quiet()) std::fprintf(stderr, "[meadowby] %s\n", line.c_str());
    if (Sink()) Sink()(line);
}

}  // namespace mb
