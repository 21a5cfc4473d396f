#include "platform/sdl/renderer.h"

#include <SDL.h>

#include <cmath>

#include "platform/sdl/canvas_painter.h"
#include "platform/sdl/render_ads.h"
#include "platform/sdl/render_world.h"
#include "platform/sdl/text_painter.h"

namespace mb {

Renderer::Renderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      text_(std::make_unique<TextPainter>(renderer)),
      textures_(std::make_unique<TextureCache>(renderer)),
      world_(std::make_unique<WorldPainter>()),
      canvas_(std::make_unique<CanvasPainter>(renderer, *text_, *textures_)),
      ads_(std::make_unique<AdPainter>(*text_, *canvas_)) {}

Renderer::~Renderer() = default;

size_t Renderer::WorldTriangles() const {
    return world_->TrianglesDrawn();
}

bool Renderer::TextReady() const {
    return text_->Ready();
}

void Renderer::DrawFrame(Engine& engine, int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color bar = ToSdlColor(LETTERBOX_COLOR);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
    SDL_RenderClear(renderer_);

    world_->Paint(renderer_, engine, width, height);
    textures_->Sweep();
    const CanvasMapping mapping = CanvasMapping::For(width, height);
    canvas_->Paint(engine, mapping);

    // Bars over whatever reached past the canvas area.
    const Rect area = mapping.Area();
    const int left = static_cast<int>(std::floor(area.x + 0.01f));
    const int top = static_cast<int>(std::floor(area.y + 0.01f));
    const int right = static_cast<int>(std::ceil(area.x + area.width - 0.01f));
    const int bottom = static_cast<int>(std::ceil(area.y + area.height - 0.01f));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
    const SDL_Rect bars[4] = {{0, 0, left, height},
                              {right, 0, width - right, height},
                              {0, 0, width, top},
                              {0, bottom, width, height - bottom}};
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);

    ads_->Paint(engine, mapping);
}

void Renderer::DrawPausedMark(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 20, 26, 44, 150);
    SDL_RenderFillRect(renderer_, nullptr);

    const Color white{1, 1, 1, 1};
    const TextRun label[] = {{.text = "Paused\n", .color = white, .size = 96, .bold = true},
                             {.text = "Click the window to play on", .color = white, .size = 48}};
    TextPlacement place;
    place.scale = CanvasMapping::For(width, height).scale;
    const float w = 1080 * place.scale, h = 300 * place.scale;
    place.box = {(static_cast<float>(width) - w) / 2, (static_cast<float>(height) - h) / 2, w, h};
    place.pivot = {place.box.x + w / 2, place.box.y + h / 2};
    text_->DrawRuns(label, place, TextAnchor::MiddleCenter);
}

}  // namespace mb
