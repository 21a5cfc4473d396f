#include "platform/sdl/desktop_window.h"

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/engine/log.h"
#include "platform/sdl/app_icon.h"

namespace mb {

DesktopWindow::~DesktopWindow() {
    Close();
}

bool GlDrawsOnTheCpu(std::string_view glRenderer) {
    // Mesa's rasterizers, and the one Windows falls back to without a GPU driver.
    for (std::string_view name :
         {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "Microsoft Basic Render Driver"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

namespace {

// What a GL context on `window` names itself, or "" when none can be made.
std::string GlRendererOf(SDL_Window* window) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return "";
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    std::string result = name ? reinterpret_cast<const char*>(name) : "";
    SDL_GL_DeleteContext(context);
    return result;
}

}  // namespace

bool DesktopWindow::Open(const std::string& title, int width, int height, std::string& error) {
    Close();
    // A GL that draws on the CPU fills every pixel of every frame again; the game's own
    // renderer redraws only what changed and costs a fraction of it there. A bare GL context
    // tells which GL this is for much less than a GL renderer would cost (it compiles its
    // shaders). Unless the player asked for a driver by name.
#ifdef __EMSCRIPTEN__
    const bool choose = false;  // a page's canvas takes one GL context, and the browser's GPU
#else
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool choose = !asked || !*asked;
#endif
    // Hidden until the renderer exists: a GL renderer named by the player makes SDL replace a
    // plain window with one of another visual, and the replaced one should never show.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (choose)
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, flags | SDL_WINDOW_OPENGL);
    // Without GL at all (or with a driver named), a plain window.
    if (!window_)
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, flags);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    bool inMemory = false;
    if (choose && (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL)) {
        if (const std::string gl = GlRendererOf(window_); GlDrawsOnTheCpu(gl)) {
            Log("desktop: GL draws on the CPU here ({}); the game draws its own pixels", gl);
            inMemory = true;
        }
    }
    if (!CreateRenderer(inMemory, error)) return false;
    if (SDL_Surface* icon = CreateAppIconSurface(64)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    SDL_ShowWindow(window_);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name ? info.name : "";
        // Pixels in memory are shown by the window system at once, whatever the flag says,
        // unless a GL renderer was asked to show them after all.
        const bool shownByGl = SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_FALSE);
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                 (rendererName_ != "software" || shownByGl);
    }
    return true;
}

bool DesktopWindow::CreateRenderer(bool inMemory, std::string& error) {
    // Best first: a driver that waits for the display, then any driver, then pixels in memory.
    // SDL_RENDER_DRIVER in the environment still picks the driver. Pixels drawn in memory go to
    // the window as they are: by default SDL would upload them through a second, GL renderer
    // every frame, which loads a whole GL driver (on a machine without a GPU, ~90 MiB and 90 ms
    // of start-up for a copy) and costs CPU at every present.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                            SDL_RENDERER_PRESENTVSYNC, 0, SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : tries) {
        if (inMemory && flags != SDL_RENDERER_SOFTWARE) continue;
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (renderer_) return true;
    }
    error = SDL_GetError();
    Close();
    return false;
}

void DesktopWindow::Close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    vsync_ = false;
}

void DesktopWindow::Present(std::span<const PixelBox> changed) {
    if (rendererName_ != "software") return PresentAll();
    SDL_RenderFlush(renderer_);
    if (changed.empty()) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(changed.size());
    for (const PixelBox& b : changed) rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
        PresentAll();
}

void DesktopWindow::PresentAll() {
    SDL_RenderPresent(renderer_);
}

WindowSizes DesktopWindow::Sizes() const {
    WindowSizes s;
    if (!window_) return s;
    SDL_GetWindowSize(window_, &s.windowWidth, &s.windowHeight);
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &s.pixelWidth, &s.pixelHeight) != 0) {
        s.pixelWidth = s.windowWidth;
        s.pixelHeight = s.windowHeight;
    }
    return s;
}

void DesktopWindow::ToggleFullscreen() {
    if (!window_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log("desktop: full screen switch failed: {}", SDL_GetError());
}

}  // namespace mb
