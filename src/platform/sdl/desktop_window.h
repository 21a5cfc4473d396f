// The game window: a resizable SDL window with its icon and an SDL renderer (vsync where the
// driver offers it; its own pixels where GL would draw on the CPU), full-screen toggling, and the
// sizes the input and the Screen module need.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/sdl/frame_damage.h"

struct SDL_Window;
struct SDL_Renderer;

namespace mb {

struct WindowSizes {
    int windowWidth = 0, windowHeight = 0;  // SDL window units (mouse coordinates)
    int pixelWidth = 0, pixelHeight = 0;    // drawable pixels
    bool operator==(const WindowSizes&) const = default;
};

// Whether a GL driver, by the renderer name it gives, rasterizes on the CPU.
bool GlDrawsOnTheCpu(std::string_view glRenderer);

class DesktopWindow {
  public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Needs SDL's video subsystem. On failure returns false with SDL's reason in `error`.
    bool Open(const std::string& title, int width, int height, std::string& error);
    void Close();

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // Whether presenting waits for the display: then the loop needs no timer of its own.
    bool PresentWaitsForVsync() const { return vsync_; }
    const std::string& RendererName() const { return rendererName_; }

    // Shows what was drawn. Pixels drawn in memory go to the window only inside `changed` (the
    // rest of the window already shows them).
    void Present(std::span<const PixelBox> changed);
    // Shows all of it: for when the window system may have lost its picture (exposed, resized).
    void PresentAll();

    WindowSizes Sizes() const;
    // Switches between a window and borderless full screen at the desktop's resolution.
    void ToggleFullscreen();

  private:
    // `inMemory`: only SDL's software renderer.
    bool CreateRenderer(bool inMemory, std::string& error);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    std::string rendererName_;
};

}  // namespace mb
