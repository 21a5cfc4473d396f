// Frame statistics: how long frames take and what they draw, kept for the on-screen overlay, the
// driver's frame_ms query and, when asked, a CSV file with one line per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace mb {

// What the front end should measure; the session itself ignores it.
struct StatsOptions {
    bool overlay = false;           // shown on screen from the start (F3 toggles it)
    std::filesystem::path csvFile;  // empty: no file
};

struct FrameSample {
    double frameMs = 0;  // start of this frame to the start of the next (a window) or its own run
    double logicMs = 0;  // the game's frame without drawing
    double drawMs = 0;   // building and submitting the picture, present included
    size_t triangles = 0;
    size_t draws = 0;
};

class FrameStats {
  public:
    static constexpr const char* CSV_HEADER = "frame,frame_ms,logic_ms,draw_ms,triangles,draws";

    // Starts the CSV file (header line); false with the reason when it cannot be written.
    bool OpenCsv(const std::filesystem::path& file, std::string& error);
    bool WritingCsv() const { return csv_.is_open(); }

    // What the picture of the frame being measured cost; taken into the next Record.
    void NoteDraw(double drawMs, size_t triangles, size_t draws);
    // Completes one frame. Returns false once the CSV file fails (the figures are still kept).
    bool Record(double frameMs, double logicMs);

    const FrameSample& Last() const { return last_; }
    // The frame being measured, as far as it has been noted.
    const FrameSample& Pending() const { return pending_; }
    double WorstFrameMs() const { return worstMs_; }
    uint64_t Frames() const { return frames_; }
    void ResetWorst() { worstMs_ = 0; }

  private:
    FrameSample pending_;
    FrameSample last_;
    double worstMs_ = 0;
    uint64_t frames_ = 0;
    std::ofstream csv_;
};

}  // namespace mb
