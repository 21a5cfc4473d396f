#include "platform/sdl/desktop.h"

#include <SDL.h>

#include <iostream>
#include <string>

#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/rest_rate.h"
#include "platform/engine/screen.h"
#include "platform/sdl/desktop_input.h"
#include "platform/sdl/desktop_pacing.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/frontend.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_audio.h"

namespace mb {
namespace {

// SDL_Quit runs after everything that used SDL is gone: declare this first.
struct SdlLifetime {
    bool started = false;
    ~SdlLifetime() {
        if (started) SDL_Quit();
    }
};

class Stopwatch {
  public:
    Stopwatch() : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
    double Seconds() const { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_; }

  private:
    double frequency_;
};

// Starts SDL's video and opens the game window; false with the reason logged.
bool OpenGameWindow(SdlLifetime& sdl, DesktopWindow& window, int width, int height) {
    SDL_SetHint(SDL_HINT_APP_NAME, "Meadowby");
    // Leave the desktop compositor running: this is a windowed game, not a full-screen one.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log("desktop: cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    sdl.started = true;
    std::string error;
    if (!window.Open("Meadowby", width, height, error)) {
        Log("desktop: cannot open a window: {}", error);
        return false;
    }
    return true;
}

// In a frame with time to spare, after its picture is drawn and before it is shown: pictures the
// canvases will soon need (a shop page waiting to turn in) are made while the clock allows.
void WarmUpAfterDrawing(Renderer& renderer, Engine& engine, const Screen& screen,
                        WarmUpPacer& pacer, const Stopwatch& clock, double lastFrameMs) {
    const double now = clock.Seconds();
    const double allowance = pacer.Allowance(now, lastFrameMs / 1000);
    if (allowance <= 0) return;
    const double until = now + allowance;
    renderer.WarmUp(engine, screen.width, screen.height,
                    [&](size_t) { return clock.Seconds() < until; });
}

// Shows the drawn frame: all of it when the window system may have lost its picture, else what
// changed.
void ShowFrame(DesktopWindow& window, const Renderer& renderer, bool whole) {
    if (whole)
        window.PresentAll();
    else
        window.Present(renderer.ChangedBoxes());
}

// The software renderer keeps the frame in its own pixels. On GL a kept frame is a render
// target, which costs the drivers tens of megabytes and, on Mesa's software rasteriser, a copy of
// the whole target at every switch; they draw whole frames (still none when nothing changed). A
// script in a window draws as the game does.
void KeepFrameWhereItPays(Renderer& renderer, const DesktopWindow& window) {
    renderer.KeepFrame(window.RendererName() == "software");
}

}  // namespace

int RunDesktop(const SessionOptions& options, const SceneSetup& setup, int width, int height) {
    const Stopwatch clock;
    const double started = clock.Seconds();

    SdlLifetime sdl;
    DesktopWindow window;
    if (!OpenGameWindow(sdl, window, width, height)) return 1;
    const double windowOpen = clock.Seconds();
    WindowSizes sizes = window.Sizes();

    SessionOptions sessionOptions = options;
    sessionOptions.headless = false;
    sessionOptions.screenWidth = sizes.pixelWidth;
    sessionOptions.screenHeight = sizes.pixelHeight;
    // Asked before the game registers its clips: they are rendered playable only when there is
    // a device to play them on. Closed by hand before the session goes (it plays the session's
    // sounds).
    SdlAudio audio;
    const bool sound = audio.OpenDevice();
    SceneSetup withSound = [&setup, sound](Engine& e) {
        auto& clips = e.Module<AudioClips>();
        clips.withSamples = sound;
        clips.sampleRate = SdlAudio::CLIP_SAMPLE_RATE;
        if (setup) setup(e);
    };
    GameSession session(sessionOptions, withSound);
    Engine& engine = session.GetEngine();
    Screen& screen = engine.Module<Screen>();
    const double gameBuilt = clock.Seconds();

    Renderer renderer(window.Renderer());
    KeepFrameWhereItPays(renderer, window);
    // A returning player's first frame takes the sprites drawn on earlier runs.
    if (!options.dataDir.empty()) renderer.UseSpriteStore(options.dataDir / "sprites.cache");
    FrameStats stats;
    bool showStats = options.stats.overlay;
    if (std::string error;
        !options.stats.csvFile.empty() && !stats.OpenCsv(options.stats.csvFile, error))
        Log("desktop: no frame statistics file: {}", error);
    bool presented = false;
    // Set when the picture on screen may be gone (exposed, resized, dimmed): the next frame
    // presents even when nothing in the game changed.
    bool mustPresent = true;
    bool presentedThisFrame = false;
    WarmUpPacer warmUp;
    // The last presented frame from its start to its present's return: what it took, without the
    // loop's sleeps at the rest rate (a resting frame has the most time to spare).
    double frameStartedAt = 0, lastFrameMs = 0;
    engine.renderHook = [&] {
        const double drawStart = clock.Seconds();
        const bool wholePicture = mustPresent;
        // The overlay's figures change every frame, so it needs every frame shown.
        if (mustPresent || showStats) {
            renderer.DrawFrame(engine, screen.width, screen.height);
            presentedThisFrame = true;
        } else {
            presentedThisFrame = renderer.DrawFrameIfChanged(engine, screen.width, screen.height);
        }
        if (!presentedThisFrame) return;
        mustPresent = false;
        if (showStats) renderer.DrawStatsOverlay(stats.Last(), screen.width, screen.height);
        stats.NoteDraw((clock.Seconds() - drawStart) * 1000, renderer.WorldTriangles(),
                       renderer.Draws());
        WarmUpAfterDrawing(renderer, engine, screen, warmUp, clock, lastFrameMs);
        ShowFrame(window, renderer, wholePicture);
        lastFrameMs = (clock.Seconds() - frameStartedAt) * 1000;
        if (!presented) {
            presented = true;
            const double now = clock.Seconds();
            Log("desktop: first frame presented {:.0f} ms after start (window {:.0f}, game "
                "{:.0f}, first frame {:.0f} ms; {}{}, {}x{})",
                (now - started) * 1000, (windowOpen - started) * 1000,
                (gameBuilt - windowOpen) * 1000, (now - gameBuilt) * 1000, window.RendererName(),
                window.PresentWaitsForVsync() ? ", vsync" : "", screen.width, screen.height);
        }
    };

    DesktopInput input(engine);
    input.SetSizes(sizes.windowWidth, sizes.windowHeight, sizes.pixelWidth, sizes.pixelHeight);

    audio.Attach(engine.Module<AudioSystem>());

    FramePacer pacer(window.PresentWaitsForVsync());
    double last = clock.Seconds();
    double logicMs = -1;  // of the frame before; none yet, or it was followed by a pause
    bool csvFailed = false;
    // After a pause the game goes on from where it stood, and the pause is no frame interval.
    auto restartTiming = [&] {
        last = clock.Seconds();
        logicMs = -1;
        pacer.Reset();
    };
    bool exposed = false;  // the window's picture has to be drawn again
    bool running = true;
    double lastInput = clock.Seconds();
    auto dispatch = [&](const SDL_Event& event) {
        if (DesktopInput::FromPlayer(event)) lastInput = clock.Seconds();
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            exposed = true;
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
            renderer.DropKeptPictures();
        switch (input.Handle(event)) {
            case DesktopInput::Action::Quit:
                running = false;
                break;
            case DesktopInput::Action::ToggleFullscreen:
                window.ToggleFullscreen();
                break;
            case DesktopInput::Action::ToggleStats:
                showStats = !showStats;
                break;
            case DesktopInput::Action::None:
                break;
        }
    };

    bool pausedShown = false;  // the dimmed picture of the standing game is on screen
    while (running) {
        SDL_Event event;
        if (input.Paused()) {
            // Minimised or hidden: nothing to show and nothing runs, so sleep until the window
            // system has news instead of waking on a timer.
            if (SDL_WaitEvent(&event)) dispatch(event);
            while (running && SDL_PollEvent(&event)) dispatch(event);
            pausedShown = false;
            restartTiming();
            continue;
        }
        while (running && SDL_PollEvent(&event)) dispatch(event);
        if (!running) break;

        // Asked every frame rather than on resize events: full-screen switches and moves to a
        // display of another density change the drawable without a size event of their own.
        if (WindowSizes now = window.Sizes(); !(now == sizes)) {
            sizes = now;
            input.SetSizes(sizes.windowWidth, sizes.windowHeight, sizes.pixelWidth,
                           sizes.pixelHeight);
            screen.SetSize(sizes.pixelWidth, sizes.pixelHeight);
            exposed = true;
        }
        if (exposed) mustPresent = true;

        // Without focus the game stands still: its last frame shows dimmed and silent, drawn
        // once and again only when the window system lost the picture, and the loop sleeps on
        // the event queue.
        if (!engine.HasFocus()) {
            audio.SetPaused(true);
            if (!pausedShown || exposed) {
                renderer.DrawFrame(engine, screen.width, screen.height);
                renderer.DrawPausedMark(screen.width, screen.height);
                window.PresentAll();
                pausedShown = true;
                exposed = false;
            }
            mustPresent = true;  // the dimmed picture is on screen
            if (SDL_WaitEvent(&event)) dispatch(event);
            restartTiming();
            continue;
        }
        pausedShown = false;
        exposed = false;
        audio.SetPaused(false);

        const double frameStart = clock.Seconds();
        frameStartedAt = frameStart;
        if (logicMs >= 0 && !stats.Record((frameStart - last) * 1000, logicMs) && !csvFailed) {
            csvFailed = true;
            Log("desktop: the frame statistics file could not be written");
        }
        presentedThisFrame = false;
        session.Frame(static_cast<float>(frameStart - last));
        last = frameStart;
        logicMs = (clock.Seconds() - frameStart) * 1000 - stats.Pending().drawMs;

        // Left alone in a scene that allows it, the loop draws at the scene's rest rate; the
        // first touch or key wakes it at once.
        const float restRate = screen.restFrameRate;
        const bool resting =
            restRate > 0 && !input.Holding() && frameStart - lastInput >= RestRate::REST_AFTER;
        if (!presentedThisFrame || resting) {
            // No present paced the loop (nothing changed) or the rest rate is slower than the
            // display's: sleep on the event queue until the next frame is due.
            pacer.Reset();
            const double interval = resting ? 1.0 / restRate : FramePacer::CAP_INTERVAL;
            const double due = frameStart + interval - clock.Seconds();
            if (due > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(due * 1000) + 1))
                dispatch(event);
            continue;
        }
        double wait = pacer.AfterPresent(clock.Seconds());
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }

    session.Quit();
    if (std::string error; !renderer.SaveSprites(error))
        Log("desktop: the drawn sprites are not kept for the next start: {}", error);
    audio.Close();
    engine.renderHook = nullptr;
    return 0;
}

int RunDesktopScript(const SessionOptions& options, const SceneSetup& setup,
                     const ParsedScript& script, int width, int height,
                     const Screenshotter& screenshot) {
    SdlLifetime sdl;
    DesktopWindow window;
    if (!OpenGameWindow(sdl, window, width, height)) {
        std::cerr << "meadowby: no window for the script\n";
        return 2;
    }
    const WindowSizes sizes = window.Sizes();
    SessionOptions scriptOptions = options;
    scriptOptions.screenWidth = sizes.pixelWidth;
    scriptOptions.screenHeight = sizes.pixelHeight;

    // Declared after the renderer so the sessions go first.
    Renderer renderer(window.Renderer());
    KeepFrameWhereItPays(renderer, window);
    PlayDriver driver(scriptOptions, setup, std::cout, std::cerr);
    driver.SetScreenshotter(screenshot);
    const Stopwatch clock;
    bool wholePicture = true;  // the window's first picture, or one the window system lost
    WarmUpPacer warmUp;
    driver.SetFrameHook([&](Engine& engine) -> std::optional<std::string> {
        const Screen& screen = engine.Module<Screen>();
        const double drawStart = clock.Seconds();
        renderer.DrawFrame(engine, screen.width, screen.height);
        FrameStats& stats = driver.Stats();
        if (options.stats.overlay)
            renderer.DrawStatsOverlay(stats.Last(), screen.width, screen.height);
        stats.NoteDraw((clock.Seconds() - drawStart) * 1000, renderer.WorldTriangles(),
                       renderer.Draws());
        WarmUpAfterDrawing(renderer, engine, screen, warmUp, clock, stats.Last().frameMs);
        ShowFrame(window, renderer, wholePicture);
        wholePicture = false;
        // The queue is drained so the window stays responsive; only a close is acted on, the
        // script being the one source of input.
        SDL_Event event;
        bool closed = false;
        while (SDL_PollEvent(&event)) {
            closed |= event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT &&
                                                 event.window.event == SDL_WINDOWEVENT_CLOSE);
            wholePicture |= event.type == SDL_WINDOWEVENT &&
                            (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                             event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
        }
        if (closed) return "the window was closed before the script ended";
        return std::nullopt;
    });
    return driver.Run(script);
}

}  // namespace mb
