// What the simulated ad networks show, drawn over everything: a full-screen overlay for a shown
// ad or the consent form (with its countdown and a close button that lights up once the ad may
// be closed), and banner strips. Reads the Ads module only when one exists.
#pragma once

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/sdl/canvas_painter.h"
#include "platform/sdl/text_painter.h"

namespace mb {

// Where the overlay's close button is drawn, in canvas reference units (bottom-left origin), so
// the front end can send a press there to Ads::CloseOverlay.
inline constexpr Rect AD_CLOSE_BUTTON{930, 1770, 120, 120};
// The consent form's accept button, in the same units.
inline constexpr Rect AD_CONSENT_ACCEPT{240, 620, 600, 130};
// Height of a banner strip, in canvas reference units.
inline constexpr float AD_BANNER_HEIGHT = 150;

class AdPainter {
  public:
    AdPainter(TextPainter& text, CanvasPainter& shapes) : text_(text), shapes_(shapes) {}

    // Draws banners, then the overlay if one is up. Returns whether anything was drawn.
    bool Paint(Engine& engine, const CanvasMapping& mapping);
    // Whether Paint would draw anything now.
    static bool Showing(Engine& engine);
    // What Paint would draw now, as a fingerprint: 0 when nothing, the same while the banner and
    // the overlay's countdown stay as they are.
    static uint64_t Look(Engine& engine);

  private:
    void Label(const std::string& text, Rect reference, int size, Color color, bool bold,
               TextAnchor alignment);
    void Shape(std::string_view sprite, Rect reference, Color color);

    TextPainter& text_;
    CanvasPainter& shapes_;
    CanvasMapping map_;
};

}  // namespace mb
