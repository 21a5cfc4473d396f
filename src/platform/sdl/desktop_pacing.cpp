#include "platform/sdl/desktop_pacing.h"

#include "platform/engine/log.h"

namespace mb {

double FramePacer::AfterPresent(double now) {
    if (!started_) {
        started_ = true;
        deadline_ = now;
        probeStart_ = now;
        probeFrames_ = 0;
        if (vsync_) return 0;
    } else if (vsync_) {
        // Some drivers report vsync and return at once (no compositor, hidden window): watch
        // the real rate and fall back to the timer rather than spin.
        if (++probeFrames_ < PROBE_FRAMES) return 0;
        double interval = (now - probeStart_) / probeFrames_;
        probeStart_ = now;
        probeFrames_ = 0;
        if (interval >= FASTEST_VSYNC_INTERVAL) return 0;
        Log("desktop: presents do not wait for the display ({:.2f} ms a frame); holding 60 fps",
            interval * 1000);
        vsync_ = false;
        deadline_ = now + CAP_INTERVAL;
    }
    // `deadline_` is when the next frame is due. Steps of a fixed interval keep the average at 60
    // even though sleeps are whole milliseconds; after a long stall the schedule restarts instead
    // of rushing to catch up.
    if (now > deadline_ + CAP_INTERVAL) deadline_ = now;
    double wait = deadline_ - now;
    deadline_ += CAP_INTERVAL;
    return wait > 0 ? wait : 0;
}

double WarmUpPacer::Allowance(double now, double lastFrame) {
    if (firstFrame_ < 0) firstFrame_ = now;
    if (now - firstFrame_ < SETTLE || lastFrame <= 0 || lastFrame > LATE) return 0;
    return BUDGET;
}

}  // namespace mb
