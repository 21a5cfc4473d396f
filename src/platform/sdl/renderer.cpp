#include "platform/sdl/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "platform/sdl/canvas_painter.h"
#include "platform/sdl/frame_damage.h"
#include "platform/sdl/render_ads.h"
#include "platform/sdl/render_world.h"
#include "platform/sdl/sprite_store.h"
#include "platform/sdl/text_painter.h"

namespace mb {

Renderer::Renderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      text_(std::make_unique<TextPainter>(renderer)),
      textures_(std::make_unique<TextureCache>(renderer)),
      world_(std::make_unique<WorldPainter>()),
      canvas_(std::make_unique<CanvasPainter>(renderer, *text_, *textures_)),
      ads_(std::make_unique<AdPainter>(*text_, *canvas_)),
      damage_(std::make_unique<FrameDamage>()) {
    SDL_RendererInfo info{};
    inPlace_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
               std::string_view(info.name) == "software";
}

Renderer::~Renderer() {
    if (frame_) SDL_DestroyTexture(frame_);
}

void Renderer::KeepPictures(bool on) {
    keep_ = on;
    world_->SetBackdropCaching(on);
    DropKeptPictures();
}

bool Renderer::BackdropReused() const {
    return world_->BackdropReused();
}

void Renderer::KeepFrame(bool on) {
    keepFrame_ = on;
    DropKeptPictures();
}

void Renderer::DropKeptPictures() {
    world_->DropBackdrop();
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    frameWidth_ = frameHeight_ = 0;
    damage_->DamageAll();
}

size_t Renderer::Draws() const {
    return world_->DrawCalls() + canvas_->ItemsDrawn();
}

size_t Renderer::WorldTriangles() const {
    return world_->TrianglesDrawn();
}

size_t Renderer::KeptTriangles() const {
    return world_->KeptTriangles();
}

bool Renderer::TextReady() const {
    return text_->Ready();
}

size_t Renderer::WarmUp(Engine& engine, int width, int height,
                        const std::function<bool(size_t made)>& more) {
    // Only while something waits out of sight: walking the canvases costs a layout.
    if (width <= 0 || height <= 0 || !canvas_->SawItemsOutOfSight()) return 0;
    return canvas_->WarmUp(engine, CanvasMapping::For(width, height), more);
}

size_t Renderer::PicturesMade() const {
    return canvas_->PicturesMade();
}

size_t Renderer::TextsArranged() const {
    return text_->TextsArranged();
}

bool Renderer::DrawFrame(Engine& engine, int width, int height) {
    return Draw(engine, width, height, true);
}

bool Renderer::DrawFrameIfChanged(Engine& engine, int width, int height) {
    return Draw(engine, width, height, false);
}

bool Renderer::FrameTexture(int width, int height) {
    if (frame_ && frameWidth_ == width && frameHeight_ == height) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    damage_->DamageAll();
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                               height);
    if (!frame_) return false;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    frameWidth_ = width;
    frameHeight_ = height;
    return true;
}

bool Renderer::Draw(Engine& engine, int width, int height, bool always) {
    redrawn_.clear();
    if (width <= 0 || height <= 0) return false;
    const CanvasMapping mapping = CanvasMapping::For(width, height);
    auto drawWhole = [&] {
        DrawPass(engine, mapping, nullptr);
        textures_->Sweep();
        redrawn_.assign(1, {0, 0, width, height});
        return true;
    };
    auto drawBoxes = [&] {
        for (const PixelBox& box : redrawn_) DrawPass(engine, mapping, &box);
        textures_->Sweep();
    };
    if (!keep_) {
        world_->Prepare(engine, width, height, nullptr);
        return drawWhole();
    }
    world_->Prepare(engine, width, height, damage_.get());
    canvas_->Describe(engine, mapping, *damage_);
    // What the ad networks show is drawn again whole when it comes, changes or goes; a banner
    // that stays is drawn again only where something under it changed.
    damage_->Add(HashBytes("ads", 3), AdPainter::Look(engine), {0, 0, width, height});
    // The first frame is new all over anyway: it goes straight to the target, and the kept
    // picture starts with the next one (making a render target costs a page's first frame).
    const bool keepNow = keepFrame_ && drawnBefore_;
    drawnBefore_ = true;
    const bool kept = inPlace_ ? keptWidth_ == width && keptHeight_ == height
                               : frame_ && frameWidth_ == width && frameHeight_ == height;
    if (keepNow && !kept) damage_->DamageAll();
    // What was drawn over the last frame from outside is drawn again.
    if (overdrawn_) damage_->Add(HashBytes("overdrawn", 9), ++overdrawnCount_, *overdrawn_);
    overdrawn_.reset();
    keptWidth_ = width;
    keptHeight_ = height;
    redrawn_ = damage_->Finish(width, height);
    if (redrawn_.empty() && !always) return false;
    if (keepNow && inPlace_) {
        drawBoxes();
        return !redrawn_.empty();
    }
    if (!keepNow || !FrameTexture(width, height)) {
        // Nothing kept to draw over: a change means all of it is drawn again.
        const bool changed = !redrawn_.empty();
        drawWhole();
        if (!changed) redrawn_.clear();
        return changed;
    }

    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, frame_);
    drawBoxes();
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    return !redrawn_.empty();
}

void Renderer::UseSpriteStore(const std::filesystem::path& file) {
    spriteStore_ = std::make_unique<SpriteStore>(file);
    canvas_->UseSpriteStore(spriteStore_.get());
}

bool Renderer::SaveSprites(std::string& error) {
    return !spriteStore_ || spriteStore_->Save(error);
}

std::vector<PixelBox> Renderer::ChangedBoxes() const {
    std::vector<PixelBox> boxes = redrawn_;
    if (overdrawn_) boxes.push_back(*overdrawn_);
    return boxes;
}

void Renderer::Overdrawn(PixelBox box) {
    overdrawn_ = overdrawn_ ? overdrawn_->Union(box) : box;
}

void Renderer::DrawPass(Engine& engine, const CanvasMapping& mapping, const PixelBox* area) {
    SDL_Rect clip{};
    if (area) clip = {area->x0, area->y0, area->x1 - area->x0, area->y1 - area->y0};
    const SDL_Rect* box = area ? &clip : nullptr;
    SDL_RenderSetClipRect(renderer_, box);
    const SDL_Color bar = ToSdlColor(LETTERBOX_COLOR);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
    if (box)
        SDL_RenderFillRect(renderer_, box);  // a clear ignores the clip
    else
        SDL_RenderClear(renderer_);

    world_->Draw(renderer_, area);
    canvas_->SetBaseClip(box);
    canvas_->Paint(engine, mapping);
    SDL_RenderSetClipRect(renderer_, box);

    // Bars over whatever reached past the canvas area.
    const int width = mapping.width, height = mapping.height;
    const Rect canvas = mapping.Area();
    const int left = static_cast<int>(std::floor(canvas.x + 0.01f));
    const int top = static_cast<int>(std::floor(canvas.y + 0.01f));
    const int right = static_cast<int>(std::ceil(canvas.x + canvas.width - 0.01f));
    const int bottom = static_cast<int>(std::ceil(canvas.y + canvas.height - 0.01f));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
    const SDL_Rect bars[4] = {{0, 0, left, height},
                              {right, 0, width - right, height},
                              {0, 0, width, top},
                              {0, bottom, width, height - bottom}};
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);

    ads_->Paint(engine, mapping);
    canvas_->SetBaseClip(nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::DrawPausedMark(int width, int height) {
    if (width <= 0 || height <= 0) return;
    Overdrawn({0, 0, width, height});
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

void Renderer::DrawStatsOverlay(const FrameSample& s, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Readable on a small window, never larger than it has to be on a big one.
    const float scale = std::clamp(CanvasMapping::For(width, height).scale, 0.5f, 1.0f);
    const float w = 500 * scale, h = 132 * scale, margin = 8 * scale;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 170);
    const SDL_FRect panel{margin, margin, w, h};
    SDL_RenderFillRectF(renderer_, &panel);
    Overdrawn(PixelBox::Around(panel.x, panel.y, panel.x + w, panel.y + h));

    const double fps = s.frameMs > 0 ? 1000.0 / s.frameMs : 0;
    const std::string lines = fmt::format(
        "frame {:.1f} ms ({:.0f} fps)\ndraw {:.2f} ms  logic {:.2f} ms\n{} triangles  {} draws",
        s.frameMs, fps, s.drawMs, s.logicMs, s.triangles, s.draws);
    const TextRun runs[] = {{.text = lines, .color = {1, 1, 0.85f, 1}, .size = 28}};
    TextPlacement place;
    place.scale = scale;
    place.box = {panel.x + 12 * scale, panel.y + 8 * scale, w - 24 * scale, h - 16 * scale};
    place.pivot = {place.box.x, place.box.y};
    text_->DrawRuns(runs, place, TextAnchor::UpperLeft);
}

}  // namespace mb
