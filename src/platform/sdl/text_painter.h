// Text on the canvas with SDL2_ttf and DejaVu Sans: styled runs laid out in a box with line breaks,
// word wrap, alignment and best fit. Strings are rendered once in white and kept as textures (a
// bounded least-recently-used cache keyed by string, pixel size and style); colour and fading are
// applied at draw time, so tints and fades never fill the cache.
#pragma once

#include <SDL.h>

#include <list>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/math.h"
#include "platform/sdl/mapped_file.h"

typedef struct _TTF_Font TTF_Font;

namespace mb {

inline constexpr const char* FONT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// One piece of a line in one style, placed in pixels.
struct TextSegment {
    std::string text;
    int pixelSize = 0;
    bool bold = false, italic = false;
    Color color;
    float x = 0, y = 0, width = 0, height = 0;
};

struct TextLayout {
    std::vector<TextSegment> segments;
    int lines = 0;
    float width = 0, height = 0;  // of the laid-out block
    Vec2 caret;                   // top of a caret after the last character
    float caretHeight = 0;
    bool fits = true;  // inside the box (width and height), no word broken across lines
};

struct TextPlacement {
    SDL_FRect box{};  // pixels
    float scale = 1;  // pixels per reference unit
    Vec2 pivot;       // pixels; rotation turns about it
    float rotationDegrees = 0;
    float alpha = 1;  // multiplies every run's alpha
    // Laid out in `box`, drawn shrunk by `stretch` about `stretchCentre` (an animation that
    // shrinks or squeezes the item): the lines stay the lines of the full size.
    Vec2 stretch{1, 1};
    Vec2 stretchCentre;
    bool Stretched() const { return stretch.x != 1 || stretch.y != 1; }
    Vec2 Stretch(Vec2 p) const {
        return {stretchCentre.x + stretch.x * (p.x - stretchCentre.x),
                stretchCentre.y + stretch.y * (p.y - stretchCentre.y)};
    }
};

class TextPainter {
  public:
    static constexpr size_t MAX_TEXTURES = 384;
    static constexpr size_t MAX_FONTS = 24;
    static constexpr int MAX_PIXEL_SIZE = 400;

    explicit TextPainter(SDL_Renderer* renderer);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False when SDL_ttf or the fonts could not be loaded; Error() says why.
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

    // Lays out the text component's runs (best fit included) and draws them.
    TextLayout Draw(const Text& text, const TextPlacement& place);
    // The layout Draw would draw, without drawing.
    TextLayout Arrange(const Text& text, const TextPlacement& place);
    // Draws a layout Arrange made for `place`.
    void DrawArranged(const TextLayout& layout, const TextPlacement& place) {
        DrawLayout(layout, place);
    }
    // Draws runs laid out at their own sizes.
    TextLayout DrawRuns(std::span<const TextRun> runs, const TextPlacement& place,
                        TextAnchor alignment, float lineSpacing = 1);
    // Lays runs out in `box` at `sizeScale` times their sizes (pixels = size * scale * sizeScale).
    TextLayout Layout(std::span<const TextRun> runs, const TextPlacement& place, float sizeScale,
                      float lineSpacing, TextAnchor alignment);
    // Makes the textures a layout's drawing will need, without drawing (ahead of need).
    void MakeTextures(const TextLayout& layout);
    size_t CachedTextures() const { return textures_.size(); }
    // Textures made and texts laid out so far.
    size_t TexturesMade() const { return made_; }
    size_t TextsArranged() const { return arranged_; }
    // Which frame the textures got from now on are used in.
    void SetFrame(uint64_t frame) { frame_ = frame; }
    // Whether a new texture would push out none used in this frame or the one before.
    bool HasSpareRoom() const {
        return textures_.size() < MAX_TEXTURES || textureOrder_.back().used + 1 < frame_;
    }

  private:
    // One open font per style, set to whichever size is used: opening a font costs far more
    // than changing its size (in a page, the first frame paid for one per size).
    struct Face {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    // A style at one size: its face and the metrics the layout needs.
    struct FontEntry {
        Face* face = nullptr;
        int pixelSize = 0;
        int ascent = 0, lineSkip = 0;
    };
    struct TextureEntry {
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t used = 0;  // the frame
    };

    const FontEntry* Font(int pixelSize, bool bold, bool italic);
    // The entry's face at the entry's size, ready for measuring or rendering.
    TTF_Font* Sized(const FontEntry& entry);
    float Measure(const FontEntry& font, const std::string& s);
    const TextureEntry* Texture(const TextSegment& segment);
    void DrawLayout(const TextLayout& layout, const TextPlacement& place);

    SDL_Renderer* renderer_;
    bool ready_ = false;
    bool ttfStarted_ = false;
    std::string error_;
    MappedFile regularData_, boldData_;         // every face reads from these
    std::unordered_map<int, Face> faces_;       // by style
    std::unordered_map<int, FontEntry> fonts_;  // by size * 4 + style
    std::list<int> fontOrder_;                  // most recent first
    std::list<TextureEntry> textureOrder_;      // most recent first
    std::unordered_map<std::string, std::list<TextureEntry>::iterator> textures_;
    size_t made_ = 0;
    size_t arranged_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace mb
