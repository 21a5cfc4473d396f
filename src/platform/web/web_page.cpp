// The game in a browser page: one GameSession on the canvas, its frames paced by the browser.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/sdl/desktop_input.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/web/web_frontend.h"
#include "platform/web/web_notifier.h"

namespace mb {

namespace {

// Everything one page runs on. The browser calls Frame() once per animation frame for as long as
// the page is open, so nothing here is ever torn down.
class WebPage {
  public:
    WebPage(const SessionOptions& options, const SceneSetup& setup, WindowSizes sizes,
            DesktopWindow& window)
        : window_(window),
          sizes_(sizes),
          session_(SessionOptionsFor(options, sizes), WithSound(setup)),
          engine_(session_.GetEngine()),
          renderer_(window.Renderer()),
          input_(engine_) {
        input_.SetSizes(sizes.windowWidth, sizes.windowHeight, sizes.pixelWidth, sizes.pixelHeight);
        engine_.Module<Notifications>().SetPresenter(
            [](const Notification& n) { ShowWebNotification(n); });
        last_ = emscripten_get_now() / 1000;
    }

    void Frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Dispatch(event);
        if (backPressed_) {
            backPressed_ = false;
            engine_.Module<Input>().QueueBackKey();
        }
        Screen& screen = engine_.Module<Screen>();
        if (WindowSizes now = window_.Sizes(); !(now == sizes_)) {
            sizes_ = now;
            input_.SetSizes(now.windowWidth, now.windowHeight, now.pixelWidth, now.pixelHeight);
            screen.SetSize(now.pixelWidth, now.pixelHeight);
        }
        Advance();
        renderer_.DrawFrame(engine_, screen.width, screen.height);
        const bool standing = !engine_.HasFocus();
        if (standing) renderer_.DrawPausedMark(screen.width, screen.height);
        audio_.SetPaused(standing);
        SDL_RenderPresent(window_.Renderer());
        if (!presented_) {
            presented_ = true;
            // Counted from the page's start, as the bare page counts its own.
            Log("web: first frame presented {:.0f} ms after the page started ({}x{})",
                emscripten_get_now(), screen.width, screen.height);
        }
    }

    // The page's visibility, told at once: a hidden page gets no frames, and the record must be
    // saved before the browser may drop it.
    void SetPageVisible(bool visible) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = visible ? SDL_WINDOWEVENT_SHOWN : SDL_WINDOWEVENT_HIDDEN;
        Dispatch(event);
        // A hidden page gets no animation frames, but its reminders still fall due: a timer
        // (the browser runs it at least once a minute) keeps the standing session going.
        if (hiddenTimer_) emscripten_clear_interval(*hiddenTimer_);
        hiddenTimer_.reset();
        if (visible) {
            last_ = emscripten_get_now() / 1000;
        } else {
            hiddenTimer_ = emscripten_set_interval(
                [](void* page) { static_cast<WebPage*>(page)->Advance(); }, 1000, this);
        }
    }

    void PressBack() { backPressed_ = true; }

  private:
    void Advance() {
        const double now = emscripten_get_now() / 1000;
        session_.Frame(static_cast<float>(now - last_));
        last_ = now;
    }

    static SessionOptions SessionOptionsFor(SessionOptions options, WindowSizes sizes) {
        options.headless = false;
        options.screenWidth = sizes.pixelWidth;
        options.screenHeight = sizes.pixelHeight;
        return options;
    }
    // Asked before the game registers its clips, so they can be made playable.
    static SceneSetup WithSound(SceneSetup setup) {
        return [setup](Engine& e) {
            auto& clips = e.Module<AudioClips>();
            clips.withSamples = true;
            clips.sampleRate = SdlAudio::CLIP_SAMPLE_RATE;
            if (setup) setup(e);
        };
    }

    void Dispatch(const SDL_Event& event) {
        // Browsers let a page make sound only after the player has touched it.
        const bool gesture = event.type == SDL_FINGERDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                             event.type == SDL_KEYDOWN;
        if (gesture && !audio_.IsOpen() && !audioTried_) {
            audioTried_ = true;
            audio_.Open(engine_.Module<AudioSystem>());
        }
        // The page cannot be closed from inside and has no full screen of its own to switch.
        input_.Handle(event);
    }

    DesktopWindow& window_;
    WindowSizes sizes_;
    GameSession session_;
    Engine& engine_;
    Renderer renderer_;
    DesktopInput input_;
    SdlAudio audio_;
    bool audioTried_ = false;
    bool presented_ = false;
    bool backPressed_ = false;
    double last_ = 0;
    std::optional<long> hiddenTimer_;
};

WebPage* thePage = nullptr;

void RunFrame(void* page) {
    static_cast<WebPage*>(page)->Frame();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (thePage) thePage->SetPageVisible(!event->hidden);
    return EM_FALSE;
}

}  // namespace

// The page's back button (shell.html keeps one history entry to catch it).
extern "C" EMSCRIPTEN_KEEPALIVE void meadowby_back() {
    if (thePage) thePage->PressBack();
}

namespace {

// SDL on the page's canvas, kept for the page's life (a closed canvas would go black).
DesktopWindow* OpenCanvas(int width, int height) {
    static DesktopWindow window;
    if (window.Window()) return &window;
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log("web: cannot start SDL video: {}", SDL_GetError());
        return nullptr;
    }
    std::string error;
    if (!window.Open("Meadowby", width, height, error)) {
        Log("web: cannot open the canvas: {}", error);
        return nullptr;
    }
    return &window;
}

}  // namespace

int RunWebPage(const SessionOptions& options, const SceneSetup& setup, int width, int height) {
    DesktopWindow* window = OpenCanvas(width, height);
    if (!window) return 1;
    // The browser owns the loop from here on.
    thePage = new WebPage(options, setup, window->Sizes(), *window);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_main_loop_arg(RunFrame, thePage, 0, 1);
    return 0;
}

int RunWebScript(const SessionOptions& options, const SceneSetup& setup, const ParsedScript& script,
                 int width, int height, const Screenshotter& screenshot) {
    DesktopWindow* window = OpenCanvas(width, height);
    if (!window) {
        std::cerr << "meadowby: no canvas for the script\n";
        return 2;
    }
    const WindowSizes sizes = window->Sizes();
    SessionOptions scriptOptions = options;
    scriptOptions.screenWidth = sizes.pixelWidth;
    scriptOptions.screenHeight = sizes.pixelHeight;
    Renderer renderer(window->Renderer());
    PlayDriver driver(scriptOptions, setup, std::cout, std::cerr);
    driver.SetScreenshotter(screenshot);
    // The page shows only the last frame (the run holds the browser until it ends), and that
    // one stays on the canvas after.
    driver.SetFrameHook([&](Engine& engine) -> std::optional<std::string> {
        const Screen& screen = engine.Module<Screen>();
        renderer.DrawFrame(engine, screen.width, screen.height);
        SDL_RenderPresent(window->Renderer());
        return std::nullopt;
    });
    return driver.Run(script);
}

}  // namespace mb
