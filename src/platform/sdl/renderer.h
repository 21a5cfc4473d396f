// Draws a frame of the game with an SDL_Renderer: the 3D world of every camera, then the canvases,
// then dark bars where the window is wider or taller than the portrait canvas, then what the ad
// networks show. Works on the
// software renderer too (only SDL_RenderGeometry, fills and texture copies are used). The
// Renderer keeps textures made with its SDL_Renderer: destroy it before that renderer.
#pragma once

#include <memory>

#include "platform/engine/engine.h"
#include "platform/runner/frame_stats.h"

struct SDL_Renderer;

namespace mb {

class TextPainter;
class TextureCache;
class WorldPainter;
class CanvasPainter;
class AdPainter;

// Outside the canvas area.
inline constexpr Color LETTERBOX_COLOR{0.09f, 0.105f, 0.14f, 1};

class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the engine's current state over the whole target; the caller presents it.
    void DrawFrame(Engine& engine, int pixelWidth, int pixelHeight);
    // Over a drawn frame: the whole target dimmed and "Paused" in the middle.
    void DrawPausedMark(int pixelWidth, int pixelHeight);
    // Over a drawn frame: a small panel in the top-left corner with the figures of `sample`.
    void DrawStatsOverlay(const FrameSample& sample, int pixelWidth, int pixelHeight);

    // Whether sky and ground are kept between frames (on by default; off draws them every frame).
    void SetBackdropCaching(bool on);
    bool BackdropReused() const;
    // The renderer lost its target textures (a device reset): kept pictures are drawn again.
    void DropKeptPictures();

    // What the last frame drew, for tests and benchmarks.
    size_t WorldTriangles() const;
    // Draw calls of the world plus canvas items drawn.
    size_t Draws() const;
    bool TextReady() const;

  private:
    SDL_Renderer* renderer_;
    std::unique_ptr<TextPainter> text_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<WorldPainter> world_;
    std::unique_ptr<CanvasPainter> canvas_;
    std::unique_ptr<AdPainter> ads_;
};

}  // namespace mb
