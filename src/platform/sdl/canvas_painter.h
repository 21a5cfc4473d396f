// The canvas pass: every active canvas's draw list, in the canvases' order, mapped from the
// 1080 x 1920 reference onto the target (uniform scale, centred, as the event system maps the
// pointer). Images become shapes and icons (with fills and a pressed look on buttons), texts go
// through the text painter, raw images through the texture cache; masks clip.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/sdl/frame_damage.h"
#include "platform/sdl/render_shapes.h"
#include "platform/sdl/render_sprite_cache.h"
#include "platform/sdl/render_textures.h"
#include "platform/sdl/text_painter.h"

namespace mb {

// How much darker a pressed button draws.
inline constexpr float PRESSED_SHADE = 0.78f;

// Reference canvas -> target pixels (origin top-left, y down).
struct CanvasMapping {
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // the canvas's top-left corner in pixels
    int width = 0, height = 0;       // the whole target

    static CanvasMapping For(int pixelWidth, int pixelHeight);
    Vec2 ToPixels(Vec2 reference) const {
        return {offsetX + reference.x * scale, offsetY + (REFERENCE_HEIGHT - reference.y) * scale};
    }
    Rect ToPixels(Rect r) const {
        return {offsetX + r.x * scale, offsetY + (REFERENCE_HEIGHT - r.y - r.height) * scale,
                r.width * scale, r.height * scale};
    }
    // The canvas area in pixels; outside it are the letterbox bars.
    Rect Area() const {
        return {offsetX, offsetY, REFERENCE_WIDTH * scale, REFERENCE_HEIGHT * scale};
    }
};

class CanvasPainter {
  public:
    CanvasPainter(SDL_Renderer* renderer, TextPainter& text, TextureCache& textures)
        : renderer_(renderer), text_(text), textures_(textures), sprites_(renderer) {}

    void Paint(Engine& engine, const CanvasMapping& mapping);
    // Tells `damage` about every item the next Paint draws: the pixels it may touch and what
    // decides them.
    void Describe(Engine& engine, const CanvasMapping& mapping, FrameDamage& damage);
    // Every draw from now on stays inside `box` (pixels), masks included; null: no limit.
    void SetBaseClip(const SDL_Rect* box);
    // One sprite outside any canvas (overlays): `px` in pixels of the last painted mapping.
    void DrawShape(std::string_view sprite, Rect px, Color color);
    // Canvas items the last Paint drew.
    size_t ItemsDrawn() const { return itemsDrawn_; }
    void UseSpriteStore(SpriteStore* store) { sprites_.UseStore(store); }
    // Makes, ahead of need, the pictures and texts of items an animation has squeezed out of
    // sight (a page waiting to turn in), each as it will be drawn when it grows in. `more` is
    // asked with the count made so far before each item; warming stops when it says no, or
    // when it would push out a picture or text drawn in this frame or the one before. Returns
    // the count of pictures and texts made.
    size_t WarmUp(Engine& engine, const CanvasMapping& mapping,
                  const std::function<bool(size_t made)>& more);
    // Whether the last Paint passed items squeezed out of sight: the ones WarmUp looks for.
    bool SawItemsOutOfSight() const { return outOfSight_; }
    // Pictures and text textures made so far.
    size_t PicturesMade() const { return sprites_.Made() + text_.TexturesMade(); }

  private:
    // A rect at whole pixels, as shapes are drawn.
    struct Snapped {
        float x = 0, y = 0;
        int w = 1, h = 1;
        static Snapped Of(Rect px);
    };
    void DrawItem(const CanvasDrawItem& item);
    void DrawImage(const Image& image, const CanvasDrawItem& item, Rect px);
    void FillRect(Rect px, Color color);
    // Corners of `radius` pixels (from one circle's quarters); an animation that `scaled` the
    // panel below their size squeezes them to fit.
    bool DrawPanel(const Snapped& at, Color color, int radius, bool scaled);
    int CornerRadius(const Snapped& rest) const;
    // The image's look with its button's state, and whether it is drawn as a plain fill or a
    // panel.
    static Color ShadedColor(const Image& image);
    static bool DrawnAsFill(const Image& image, const CanvasDrawItem& item);
    static bool DrawnAsPanel(const Image& image, const CanvasDrawItem& item);
    SDL_Texture* PictureOf(const Image& image, Color color, const Snapped& size);
    SDL_Texture* CornerOf(Color color, int radius);
    // The pictures `item` will be drawn with once it grows in from out of sight.
    void WarmItem(const CanvasDrawItem& item);
    void DrawText(const Text& text, const CanvasDrawItem& item, Rect px);
    void DrawRawImage(const RawImage& raw, const CanvasDrawItem& item, Rect px);
    void DrawFocusRing(Rect px);
    void SetClip(const CanvasDrawItem& item);
    // The clip rect `r` (null: none) within the base clip.
    void ApplyClip(const SDL_Rect* r);
    bool CaretShown(const Text& text) const;
    // How much an animation has shrunk the item (1 where it has not): its pictures and text are
    // made at the rest size and drawn smaller.
    static Vec2 ShrinkOf(const CanvasDrawItem& item);
    // Squeezed to nothing by an animation: not drawn, but laid out.
    static bool OutOfSight(const CanvasDrawItem& item);
    TextPlacement PlacementOf(const CanvasDrawItem& item, Rect px) const;
    // Where a text's letters (and caret) land, unturned: laid out again only when `fingerprint`
    // changed since the last frame.
    Rect TextExtent(const Text& text, const CanvasDrawItem& item, Rect px, uint64_t fingerprint);
    void Flush() { batch_.Flush(renderer_); }

    SDL_Renderer* renderer_;
    TextPainter& text_;
    TextureCache& textures_;
    SpriteCache sprites_;
    ShapeBatch batch_;
    CanvasMapping map_;
    double time_ = 0;
    uint64_t frame_ = 0;
    bool clipOn_ = false;
    size_t itemsDrawn_ = 0;
    bool outOfSight_ = false;
    // The layout Describe made for `text` this frame, if it made one for this mapping: Paint
    // draws it instead of laying the text out again.
    const TextLayout* DescribedLayout(const Text& text) const;

    struct KnownExtent {
        uint64_t fingerprint;
        Rect extent;
        std::shared_ptr<const TextLayout> layout;
        uint64_t shape;    // of what the lines depend on
        float boxX, boxY;  // where they were laid out
    };
    static TextLayout Moved(const TextLayout& layout, float dx, float dy);
    std::unordered_map<const Graphic*, KnownExtent> extents_, extentsNow_;
    // When the extents were described: the frame, its time and the mapping.
    uint64_t describedFrame_ = UINT64_MAX;
    double describedTime_ = -1;
    CanvasMapping describedMap_;
    SDL_Rect clip_{};
    bool baseClipOn_ = false;
    SDL_Rect baseClip_{};
};

}  // namespace mb
