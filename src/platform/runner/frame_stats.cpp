/*
 * A frame's figures build up in a pending sample: NoteDraw fills in the drawing cost, then Record
 * adds the times, publishes the sample and appends a CSV row when a file is open.
 */
#include "platform/runner/frame_stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace mb {

bool FrameStats::OpenCsv(const std::filesystem::path& file, std::string& error) {
    csv_.close();
    csv_.clear();
    csv_.open(file, std::ios::out | std::ios::trunc);
    if (!csv_) {
        error = "cannot write " + file.string() + ": " + std::generic_category().message(errno);
        return false;
    }
    csv_ << CSV_HEADER << '\n';
    return static_cast<bool>(csv_);
}

void FrameStats::NoteDraw(double drawMs, size_t triangles, size_t draws) {
    pending_.drawMs = drawMs;
    pending_.triangles = triangles;
    pending_.draws = draws;
}

bool FrameStats::Record(double frameMs, double logicMs) {
    pending_.frameMs = frameMs;
    pending_.logicMs = logicMs;
    last_ = pending_;
    // A frame with no NoteDraw before its Record thus reports zero drawing cost, not the previous
    // frame's.
    pending_ = FrameSample{};
    worstMs_ = std::max(worstMs_, frameMs);
    ++frames_;
    if (!csv_.is_open()) return true;
    csv_ << fmt::format("{},{:.3f},{:.3f},{:.3f},{},{}\n", frames_, last_.frameMs, last_.logicMs,
                        last_.drawMs, last_.triangles, last_.draws);
    // The stream buffers rows, so a full disk may show only some frames later.
    return static_cast<bool>(csv_);
}

}  // namespace mb
