// Draws a frame of the game with an SDL_Renderer: the 3D world of every camera, then the canvases,
// then dark bars where the window is wider or taller than the portrait canvas, then what the ad
// networks show. Works on the software renderer too (only SDL_RenderGeometry, fills and texture
// copies are used). The Renderer keeps textures made with its SDL_Renderer: destroy it before
// that renderer.
//
// The picture is kept between frames: each frame only the boxes where something came, went or
// changed are drawn again (everything in them, clipped). The software renderer keeps it in its
// own target, whose pixels stay after a present; others keep it in a texture copied to the
// target. A frame in which nothing changed needs no drawing at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/runner/frame_stats.h"
#include "platform/sdl/frame_damage.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace mb {

class TextPainter;
class TextureCache;
class WorldPainter;
class CanvasPainter;
class AdPainter;
class SpriteStore;
struct CanvasMapping;

// Outside the canvas area.
inline constexpr Color LETTERBOX_COLOR{0.09f, 0.105f, 0.14f, 1};

class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the engine's current state over the whole target; the caller presents it. Returns
    // whether the picture changed since the last frame drawn.
    bool DrawFrame(Engine& engine, int pixelWidth, int pixelHeight);
    // The same, but when nothing changed the target is left alone and false returned (so a
    // window need not present).
    bool DrawFrameIfChanged(Engine& engine, int pixelWidth, int pixelHeight);
    // Over a drawn frame: the whole target dimmed and "Paused" in the middle.
    void DrawPausedMark(int pixelWidth, int pixelHeight);
    // Over a drawn frame: a small panel in the top-left corner with the figures of `sample`.
    void DrawStatsOverlay(const FrameSample& sample, int pixelWidth, int pixelHeight);

    // In a frame with time to spare: makes pictures and texts the canvases will soon show (see
    // CanvasPainter::WarmUp), asking `more` with the count made before each. Returns the count.
    size_t WarmUp(Engine& engine, int pixelWidth, int pixelHeight,
                  const std::function<bool(size_t made)>& more);
    // Canvas pictures and text textures made, and texts laid out, so far.
    size_t PicturesMade() const;
    size_t TextsArranged() const;

    // Whether pictures are kept between frames (on by default; off draws all of every frame).
    void KeepPictures(bool on);
    // Whether the whole frame is kept in a texture so that only changed boxes are drawn again
    // (on by default). Off, a frame in which anything changed is drawn whole, straight to the
    // target; one in which nothing changed is still skipped.
    void KeepFrame(bool on);
    // Whether the last frame copied the kept sky and ground, and how many boxes it drew again
    // (0: nothing changed; one box the size of the target: all of it).
    bool BackdropReused() const;
    const std::vector<PixelBox>& RedrawnBoxes() const { return redrawn_; }
    // Where the target changed since the last frame: the boxes drawn again and what was drawn
    // over them since (the paused mark, the statistics panel).
    std::vector<PixelBox> ChangedBoxes() const;
    // The renderer lost its target textures (a device reset): kept pictures are drawn again.
    void DropKeptPictures();

    // Canvas sprites drawn on earlier runs are read from `file` (in the data folder), and the
    // ones drawn since written there by SaveSprites.
    void UseSpriteStore(const std::filesystem::path& file);
    bool SaveSprites(std::string& error);

    // What the last frame drew, for tests and benchmarks.
    size_t WorldTriangles() const;
    // Of those, the ones taken from the kept picture of what stands still.
    size_t KeptTriangles() const;
    // Draw calls of the world plus canvas items drawn.
    size_t Draws() const;
    bool TextReady() const;

  private:
    bool Draw(Engine& engine, int width, int height, bool always);
    // Everything, inside `box` when given.
    void DrawPass(Engine& engine, const CanvasMapping& mapping, const PixelBox* box);
    bool FrameTexture(int width, int height);
    // Something was drawn over the frame in `box` from outside: the next frame draws it again.
    void Overdrawn(PixelBox box);

    SDL_Renderer* renderer_;
    std::unique_ptr<TextPainter> text_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<WorldPainter> world_;
    std::unique_ptr<CanvasPainter> canvas_;
    std::unique_ptr<AdPainter> ads_;
    std::unique_ptr<FrameDamage> damage_;
    std::unique_ptr<SpriteStore> spriteStore_;
    bool keep_ = true;
    bool keepFrame_ = true;
    bool drawnBefore_ = false;
    // The software renderer draws into pixels of ours that stay as they are after a present
    // (the window's surface, or a surface in memory): the kept frame is the target itself.
    bool inPlace_ = false;
    int keptWidth_ = 0, keptHeight_ = 0;
    std::optional<PixelBox> overdrawn_;
    uint64_t overdrawnCount_ = 0;
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
    std::vector<PixelBox> redrawn_;
};

}  // namespace mb
