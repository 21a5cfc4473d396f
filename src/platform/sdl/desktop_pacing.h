// Frame pacing for the window loop: with a present that waits for the display the loop runs
// free; without one (or when that wait turns out not to happen) frames are held to 60 per second.
// Pure arithmetic on timestamps, so it can be checked without a display.
#pragma once

namespace mb {

class FramePacer {
  public:
    static constexpr double CAP_INTERVAL = 1.0 / 60.0;
    // A display faster than this is not believed: the present is not waiting.
    static constexpr double FASTEST_VSYNC_INTERVAL = 1.0 / 300.0;
    static constexpr int PROBE_FRAMES = 60;

    explicit FramePacer(bool presentWaitsForVsync) : vsync_(presentWaitsForVsync) {}

    // Call once per frame after presenting, with a monotonic time in seconds. Returns how long to
    // sleep before the next frame (0: go on at once).
    double AfterPresent(double now);
    // The loop paused (minimised): the next frame starts a fresh schedule.
    void Reset() { started_ = false; }

    // Whether frames are being held to 60 per second by the timer.
    bool Capped() const { return !vsync_; }

  private:
    bool vsync_;
    bool started_ = false;
    double deadline_ = 0;  // capped: when the next frame is due
    double probeStart_ = 0;
    int probeFrames_ = 0;
};

// When the window makes pictures ahead of need (Renderer::WarmUp): never in the first second
// after the first frame (start-up and its memory are measured there), and only after a frame
// that kept to the display's rate, for a few milliseconds.
class WarmUpPacer {
  public:
    static constexpr double SETTLE = 1.0;
    static constexpr double BUDGET = 0.002;
    // A frame that took longer than this missed the display's refresh: no time to spare.
    static constexpr double LATE = FramePacer::CAP_INTERVAL + 0.0005;

    // Call once a frame after drawing, with a monotonic time in seconds and how long the last
    // frame took from its start to its present's return, sleeps between frames left out (0: none
    // yet). Returns how many seconds warming may take now (0: none).
    double Allowance(double now, double lastFrame);

  private:
    double firstFrame_ = -1;
};

}  // namespace mb
