#include "platform/sdl/canvas_painter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/engine/display_settings.h"
#include "platform/engine/event_system.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/log.h"
#include "platform/sdl/render_textures.h"
#include "platform/sdl/sprites.h"

namespace mb {

namespace {
// The focus ring stands this far (reference units) outside what it frames.
constexpr float FOCUS_RING_GAP = 10, FOCUS_RING_BRIGHT = 10;
}  // namespace

namespace {

constexpr float CARET_PERIOD = 1.0f;  // seconds of one on-off blink

InputField* FieldShowing(const Text& text) {
    for (const GameObject* o = &text.GetGameObject(); o; o = o->Parent()) {
        if (auto* field = o->GetComponent<InputField>())
            if (field->textComponent.Get() == &text) return field;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

CanvasMapping CanvasMapping::For(int w, int h) {
    CanvasMapping m;
    m.width = w;
    m.height = h;
    m.scale =
        std::min(static_cast<float>(w) / REFERENCE_WIDTH, static_cast<float>(h) / REFERENCE_HEIGHT);
    m.offsetX = (static_cast<float>(w) - REFERENCE_WIDTH * m.scale) * 0.5f;
    m.offsetY = (static_cast<float>(h) - REFERENCE_HEIGHT * m.scale) * 0.5f;
    return m;
}

// --- Frame ---

void CanvasPainter::Paint(Engine& engine, const CanvasMapping& mapping) {
    map_ = mapping;
    time_ = engine.Time();
    frame_ = engine.FrameCount();
    sprites_.SetFrame(frame_);
    text_.SetFrame(frame_);
    itemsDrawn_ = 0;
    outOfSight_ = false;
    batch_.Clear();
    batch_.ClearClip();
    batch_.ClearRotation();
    batch_.SetTint({1, 1, 1, 1});
    clipOn_ = false;
    ApplyClip(nullptr);
    // The list is copied: drawing never changes it, but laying out another canvas may move it.
    // A camera cut under reduced motion: the world shows through a fading veil, the interface
    // over it stays clear.
    if (const float veil = DisplaySettings::Of(engine).VeilAt(time_); veil > 0)
        FillRect(map_.Area(), Color{0.93f, 0.96f, 1.0f, veil});
    const std::vector<Canvas*> canvases = engine.Module<EventSystem>().Canvases();
    for (Canvas* canvas : canvases)
        for (const CanvasDrawItem& item : canvas->DrawList()) {
            outOfSight_ |= item.graphic && OutOfSight(item);
            DrawItem(item);
        }
    SetClip({});
    batch_.ClearRotation();
    if (const KeyboardFocus* focus = engine.GetModule<KeyboardFocus>(); focus && focus->RingShown())
        DrawFocusRing(map_.ToPixels(focus->RingRect()));
    Flush();
    ApplyClip(nullptr);
    clipOn_ = false;
}

// Over everything: a dark frame inside a bright one, seen on light and dark ground alike.
void CanvasPainter::DrawFocusRing(Rect px) {
    constexpr float GAP = FOCUS_RING_GAP, BRIGHT = FOCUS_RING_BRIGHT, DARK = 5;
    constexpr Color BRIGHT_COLOR = Color::Rgb(255, 214, 0);
    constexpr Color DARK_COLOR = Color::Rgb(20, 24, 40);
    const float s = map_.scale;
    auto frame = [&](Rect r, float w, Color c) {
        batch_.FillRect({r.x, r.y, r.width, w}, c);
        batch_.FillRect({r.x, r.y + r.height - w, r.width, w}, c);
        batch_.FillRect({r.x, r.y + w, w, r.height - 2 * w}, c);
        batch_.FillRect({r.x + r.width - w, r.y + w, w, r.height - 2 * w}, c);
    };
    const float g = (GAP + BRIGHT) * s;
    const Rect outer{px.x - g, px.y - g, px.width + 2 * g, px.height + 2 * g};
    frame(outer, BRIGHT * s, BRIGHT_COLOR);
    const float d = BRIGHT * s;
    frame({outer.x + d, outer.y + d, outer.width - 2 * d, outer.height - 2 * d}, DARK * s,
          DARK_COLOR);
}

void CanvasPainter::SetBaseClip(const SDL_Rect* box) {
    baseClipOn_ = box != nullptr;
    if (box) baseClip_ = *box;
}

void CanvasPainter::ApplyClip(const SDL_Rect* r) {
    if (!baseClipOn_) {
        SDL_RenderSetClipRect(renderer_, r);
        return;
    }
    if (!r) {
        SDL_RenderSetClipRect(renderer_, &baseClip_);
        return;
    }
    SDL_Rect both{};
    if (!SDL_IntersectRect(r, &baseClip_, &both)) both = {baseClip_.x, baseClip_.y, 0, 0};
    SDL_RenderSetClipRect(renderer_, &both);
}

bool CanvasPainter::CaretShown(const Text& text) const {
    InputField* field = FieldShowing(text);
    return field && field->IsFocused() &&
           std::fmod(time_, static_cast<double>(CARET_PERIOD)) < CARET_PERIOD / 2;
}

void CanvasPainter::Describe(Engine& engine, const CanvasMapping& mapping, FrameDamage& damage) {
    time_ = engine.Time();
    map_ = mapping;
    extentsNow_.clear();
    const std::vector<Canvas*> canvases = engine.Module<EventSystem>().Canvases();
    uint64_t ordinal = 0;
    for (Canvas* canvas : canvases)
        for (const CanvasDrawItem& item : canvas->DrawList()) {
            if (!item.graphic) continue;
            const Graphic& g = *item.graphic;
            // Drawing order is part of the picture: an item that moves in the list changes.
            Fingerprint f;
            f.Add(mapping.scale).Add(mapping.offsetX).Add(mapping.offsetY);
            f.Add(ordinal++).Add(item.rect).Add(item.clipped).Add(item.pivot);
            f.Add(item.rotationDegrees).Add(item.scale).Add(g.color);
            if (item.clipped) f.Add(item.clip);
            Rect px = mapping.ToPixels(item.rect);
            if (auto* text = dynamic_cast<const Text*>(&g)) {
                f.Add(text->text).Add(text->fontSize).Add(text->alignment).Add(text->bold);
                f.Add(text->richText).Add(text->bestFit).Add(text->bestFitMinSize);
                f.Add(text->lineSpacing).Add(CaretShown(*text));
                // Text may run past its rect: where its letters really land.
                px = TextExtent(*text, item, px, f.value);
            } else if (auto* image = dynamic_cast<const Image*>(&g)) {
                f.Add(image->sprite).Add(image->type).Add(image->fillMethod);
                f.Add(image->fillOrigin).Add(image->fillClockwise).Add(image->preserveAspect);
                f.Add(image->FillAmount());
                if (auto* button = image->GetComponent<Button>())
                    f.Add(button->IsInteractable()).Add(button->IsPressed());
            } else if (auto* raw = dynamic_cast<const RawImage*>(&g)) {
                f.Add(raw->texture.get()).Add(raw->uvRect);
                if (raw->texture) f.Add(TextureCache::Signature(*raw->texture));
            }
            PixelBox box;
            if (item.rotationDegrees == 0) {
                box = PixelBox::Around(px.x, px.y, px.x + px.width, px.y + px.height);
            } else {
                // The turned rect's corners about the pivot.
                const Vec2 pivot = mapping.ToPixels(item.pivot);
                const float c = std::cos(item.rotationDegrees * DEG2RAD);
                const float s = std::sin(item.rotationDegrees * DEG2RAD);
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (int k = 0; k < 4; ++k) {
                    const Vec2 d =
                        Vec2{(k & 1) ? px.x + px.width : px.x, (k & 2) ? px.y + px.height : px.y} -
                        pivot;
                    const Vec2 p{pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c};
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
                box = PixelBox::Around(x0, y0, x1, y1);
            }
            if (item.clipped) {
                const Rect c = mapping.ToPixels(item.clip);
                box = box.Intersect(PixelBox::Around(c.x, c.y, c.x + c.width, c.y + c.height, 1));
            }
            // Turned, shrunk and raw pictures are scaled or turned copies: never drawn cut.
            const Vec2 shrink = ShrinkOf(item);
            const bool whole = item.rotationDegrees != 0 || shrink.x != 1 || shrink.y != 1 ||
                               dynamic_cast<const RawImage*>(&g);
            damage.Add(HashBytes(&item.graphic, sizeof item.graphic), f.value, box, whole);
        }
    // The veil of a reduced-motion cut and the focus ring are drawn beside the canvases' lists.
    if (const float veil = DisplaySettings::Of(engine).VeilAt(time_); veil > 0) {
        const Rect a = mapping.Area();
        damage.Add(HashBytes("veil", 4), Fingerprint().Add(veil).value,
                   PixelBox::Around(a.x, a.y, a.x + a.width, a.y + a.height), false);
    }
    if (const KeyboardFocus* focus = engine.GetModule<KeyboardFocus>();
        focus && focus->RingShown()) {
        const Rect r = mapping.ToPixels(focus->RingRect());
        const float reach = (FOCUS_RING_GAP + FOCUS_RING_BRIGHT) * mapping.scale + 1;
        damage.Add(HashBytes("focus ring", 10), Fingerprint().Add(r).value,
                   PixelBox::Around(r.x - reach, r.y - reach, r.x + r.width + reach,
                                    r.y + r.height + reach),
                   false);
    }
    extents_.swap(extentsNow_);
    describedFrame_ = engine.FrameCount();
    describedTime_ = time_;
    describedMap_ = mapping;
}

const TextLayout* CanvasPainter::DescribedLayout(const Text& text) const {
    if (describedFrame_ != frame_ || describedTime_ != time_ || describedMap_.scale != map_.scale ||
        describedMap_.offsetX != map_.offsetX || describedMap_.offsetY != map_.offsetY)
        return nullptr;
    auto known = extents_.find(&text);
    return known == extents_.end() ? nullptr : known->second.layout.get();
}

namespace {
// Squeezed below this an item is not seen: its pictures are made ahead, when there is time.
constexpr float LEAST_SCALE = 0.01f;
}  // namespace

Vec2 CanvasPainter::ShrinkOf(const CanvasDrawItem& item) {
    const Vec2 k = item.scale;
    if ((k.x >= 1 && k.y >= 1) || k.x <= 0 || k.y <= 0) return {1, 1};
    return {std::min(k.x, 1.0f), std::min(k.y, 1.0f)};
}

bool CanvasPainter::OutOfSight(const CanvasDrawItem& item) {
    return std::fabs(item.scale.x) < LEAST_SCALE || std::fabs(item.scale.y) < LEAST_SCALE;
}

CanvasPainter::Snapped CanvasPainter::Snapped::Of(Rect px) {
    Snapped s;
    s.x = std::round(px.x);
    s.y = std::round(px.y);
    s.w = std::max(1, static_cast<int>(std::lround(px.x + px.width - s.x)));
    s.h = std::max(1, static_cast<int>(std::lround(px.y + px.height - s.y)));
    return s;
}

TextPlacement CanvasPainter::PlacementOf(const CanvasDrawItem& item, Rect px) const {
    TextPlacement place;
    place.box = {px.x, px.y, px.width, px.height};
    if (const Vec2 k = ShrinkOf(item); k.x != 1 || k.y != 1) {
        // Laid out in the box of the rest size, about the same centre.
        place.stretch = k;
        place.stretchCentre = {px.x + px.width * 0.5f, px.y + px.height * 0.5f};
        const float w = k.x != 1 ? item.layout.width * map_.scale : px.width;
        const float h = k.y != 1 ? item.layout.height * map_.scale : px.height;
        place.box = {place.stretchCentre.x - w * 0.5f, place.stretchCentre.y - h * 0.5f, w, h};
    }
    place.scale = map_.scale;
    place.pivot = map_.ToPixels(item.pivot);
    place.rotationDegrees = item.rotationDegrees;
    return place;
}

Rect CanvasPainter::TextExtent(const Text& text, const CanvasDrawItem& item, Rect px,
                               uint64_t fingerprint) {
    auto known = extents_.find(&text);
    if (known != extents_.end() && known->second.fingerprint == fingerprint) {
        extentsNow_[&text] = known->second;
        return known->second.extent;
    }
    const TextPlacement place = PlacementOf(item, px);
    // What the lines depend on: a text that only moved (a shrinking form) keeps its lines.
    Fingerprint shape;
    shape.Add(text.text).Add(text.ScaledFontSize()).Add(text.alignment).Add(text.bold);
    shape.Add(text.richText).Add(text.bestFit).Add(text.bestFitMinSize).Add(text.lineSpacing);
    shape.Add(text.color).Add(place.box.w).Add(place.box.h).Add(place.scale);
    std::shared_ptr<const TextLayout> layout;
    if (known != extents_.end() && known->second.shape == shape.value)
        layout = std::make_shared<const TextLayout>(Moved(*known->second.layout,
                                                          place.box.x - known->second.boxX,
                                                          place.box.y - known->second.boxY));
    else
        layout = std::make_shared<const TextLayout>(text_.Arrange(text, place));
    float x0 = px.x, y0 = px.y, x1 = px.x + px.width, y1 = px.y + px.height;
    auto cover = [&](float x, float y, float w, float h) {
        // Glyphs lean and overhang their advance a little.
        const float slack = h * 0.25f;
        x0 = std::min(x0, x - slack), y0 = std::min(y0, y - slack);
        x1 = std::max(x1, x + w + slack), y1 = std::max(y1, y + h + slack);
    };
    auto coverStretched = [&](float x, float y, float w, float h) {
        const Vec2 at = place.Stretch({x, y});
        cover(at.x, at.y, w * place.stretch.x, h * place.stretch.y);
    };
    for (const TextSegment& s : layout->segments) coverStretched(s.x, s.y, s.width, s.height);
    coverStretched(layout->caret.x, layout->caret.y, 8 * map_.scale, layout->caretHeight);
    const Rect extent{x0, y0, x1 - x0, y1 - y0};
    extentsNow_[&text] = {fingerprint, extent,      std::move(layout),
                          shape.value, place.box.x, place.box.y};
    return extent;
}

TextLayout CanvasPainter::Moved(const TextLayout& layout, float dx, float dy) {
    TextLayout moved = layout;
    for (TextSegment& s : moved.segments) s.x += dx, s.y += dy;
    moved.caret = moved.caret + Vec2{dx, dy};
    return moved;
}

void CanvasPainter::SetClip(const CanvasDrawItem& item) {
    if (!item.clipped) {
        if (clipOn_) {
            Flush();
            ApplyClip(nullptr);
            clipOn_ = false;
        }
        return;
    }
    const Rect c = map_.ToPixels(item.clip);
    const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    const int x1 = static_cast<int>(std::ceil(c.x + c.width));
    const int y1 = static_cast<int>(std::ceil(c.y + c.height));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (clipOn_ && r.x == clip_.x && r.y == clip_.y && r.w == clip_.w && r.h == clip_.h) return;
    Flush();
    ApplyClip(&r);
    clip_ = r;
    clipOn_ = true;
}

void CanvasPainter::DrawItem(const CanvasDrawItem& item) {
    if (!item.graphic) return;
    if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) return;
    const Rect px = map_.ToPixels(item.rect);
    if (px.width <= 0 || px.height <= 0) return;
    SetClip(item);
    ++itemsDrawn_;
    const Vec2 pivot = map_.ToPixels(item.pivot);
    if (item.rotationDegrees != 0)
        batch_.SetRotation(pivot, item.rotationDegrees);
    else
        batch_.ClearRotation();

    if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
        DrawText(*text, item, px);
    } else if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
        DrawImage(*image, item, px);
    } else if (auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
        DrawRawImage(*raw, item, px);
    } else {
        FillRect(px, item.graphic->color);
    }
}

void CanvasPainter::FillRect(Rect px, Color color) {
    if (color.a <= 0.002f) return;
    Flush();
    const SDL_Color c = ToSdlColor(color);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect r{px.x, px.y, px.width, px.height};
    SDL_RenderFillRectF(renderer_, &r);
}

void CanvasPainter::DrawShape(std::string_view sprite, Rect px, Color color) {
    const SpriteKind kind = KindOfSprite(sprite);
    if (kind == SpriteKind::Rect || kind == SpriteKind::Unknown) {
        FillRect(px, color);
        return;
    }
    const Snapped at = Snapped::Of(px);
    if (kind == SpriteKind::Rounded && DrawPanel(at, color, CornerRadius(at), false)) return;
    SDL_Texture* tex =
        sprites_.Get(sprite, kind == SpriteKind::Icon, {}, color, at.w, at.h, map_.scale);
    if (!tex) return;
    Flush();
    SDL_SetTextureAlphaMod(tex, ToSdlColor(color).a);
    const SDL_FRect dst{at.x, at.y, static_cast<float>(at.w), static_cast<float>(at.h)};
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

int CanvasPainter::CornerRadius(const Snapped& rest) const {
    return static_cast<int>(std::lround(
        std::min(ROUNDED_RADIUS * map_.scale, static_cast<float>(std::min(rest.w, rest.h)) / 2)));
}

SDL_Texture* CanvasPainter::CornerOf(Color color, int radius) {
    return sprites_.Get("circle", false, {}, color, 2 * radius, 2 * radius, map_.scale);
}

bool CanvasPainter::DrawPanel(const Snapped& at, Color color, int r, bool scaled) {
    // Most of a panel is flat: plain fills for the middle and edges, and only the corners come
    // from a circle's texture (its quarters), which keeps big panels cheap to blit.
    if (r < 1) return false;
    SDL_Texture* corner = CornerOf(color, r);
    if (!corner) return false;
    Flush();
    const SDL_Color c = ToSdlColor(color);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const float x = at.x, y = at.y, w = static_cast<float>(at.w), h = static_cast<float>(at.h);
    // A panel an animation squeezes below its corners' size gets squeezed corners.
    const float rf = static_cast<float>(r);
    const float rx = scaled && 2 * rf > w ? w / 2 : rf, ry = scaled && 2 * rf > h ? h / 2 : rf;
    const bool squeezed = rx != rf || ry != rf;
    const SDL_FRect flat[3] = {{x + rx, y, w - 2 * rx, h},
                               {x, y + ry, rx, h - 2 * ry},
                               {x + w - rx, y + ry, rx, h - 2 * ry}};
    SDL_RenderFillRectsF(renderer_, flat, 3);
    SDL_SetTextureAlphaMod(corner, c.a);
    SDL_SetTextureScaleMode(corner, squeezed ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    for (int i = 0; i < 4; ++i) {
        const int sx = (i & 1) ? r : 0, sy = (i & 2) ? r : 0;
        const SDL_Rect src{sx, sy, r, r};
        const SDL_FRect dst{(i & 1) ? x + w - rx : x, (i & 2) ? y + h - ry : y, rx, ry};
        SDL_RenderCopyF(renderer_, corner, &src, &dst);
    }
    return true;
}

Color CanvasPainter::ShadedColor(const Image& image) {
    Color color = image.color;
    if (auto* button = image.GetComponent<Button>()) {
        if (!button->IsInteractable())
            color = {color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, color.a * 0.7f};
        else if (button->IsPressed())
            color = {color.r * PRESSED_SHADE, color.g * PRESSED_SHADE, color.b * PRESSED_SHADE,
                     color.a};
    }
    return color;
}

bool CanvasPainter::DrawnAsFill(const Image& image, const CanvasDrawItem& item) {
    const SpriteKind kind = KindOfSprite(image.sprite);
    return (kind == SpriteKind::Rect || kind == SpriteKind::Unknown) &&
           image.type != ImageType::Filled && item.rotationDegrees == 0;
}

bool CanvasPainter::DrawnAsPanel(const Image& image, const CanvasDrawItem& item) {
    return KindOfSprite(image.sprite) == SpriteKind::Rounded && !SpriteFill::Of(image).partial &&
           !image.preserveAspect && item.rotationDegrees == 0;
}

SDL_Texture* CanvasPainter::PictureOf(const Image& image, Color color, const Snapped& size) {
    // An unknown name is drawn as the plain rect it falls back to, fill and all.
    const bool known = KindOfSprite(image.sprite) != SpriteKind::Unknown;
    return sprites_.Get(known ? image.sprite : "", image.preserveAspect, SpriteFill::Of(image),
                        color, size.w, size.h, map_.scale);
}

void CanvasPainter::DrawImage(const Image& image, const CanvasDrawItem& item, Rect px) {
    if (image.type == ImageType::Filled && image.FillAmount() <= 0) return;
    const Color color = ShadedColor(image);
    if (color.a <= 0.002f) return;
    const SpriteKind kind = KindOfSprite(image.sprite);
    if (kind == SpriteKind::Unknown) {
        static std::set<std::string> reported;
        if (reported.size() < 64 && reported.insert(image.sprite).second)
            Log("canvas: no sprite named '{}', drawn as a plain rect", image.sprite);
    }
    if (DrawnAsFill(image, item)) {
        FillRect(px, color);
        return;
    }
    // Shapes come from the sprite cache, drawn at whole pixels. While an animation shrinks or
    // squeezes the item, its picture is the one of its rest size, drawn smaller: every frame of
    // the animation would otherwise make (and upload) a picture.
    const Snapped at = Snapped::Of(px);
    const Vec2 k = ShrinkOf(item);
    const bool scaled = k.x != 1 || k.y != 1;
    Snapped picture = at;
    if (scaled) {
        const Snapped rest = Snapped::Of(map_.ToPixels(item.layout));
        if (k.x != 1) picture.w = rest.w;
        if (k.y != 1) picture.h = rest.h;
    }
    if (DrawnAsPanel(image, item) && DrawPanel(at, color, CornerRadius(picture), scaled)) return;
    SDL_Texture* tex = PictureOf(image, color, picture);
    if (!tex) return;
    Flush();
    SDL_SetTextureScaleMode(tex, scaled ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureAlphaMod(tex, ToSdlColor(color).a);
    const SDL_FRect dst{at.x, at.y, static_cast<float>(at.w), static_cast<float>(at.h)};
    if (item.rotationDegrees == 0) {
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    } else {
        const Vec2 pivot = map_.ToPixels(item.pivot);
        const SDL_FPoint centre{pivot.x - at.x, pivot.y - at.y};
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -item.rotationDegrees, &centre,
                          SDL_FLIP_NONE);
    }
}

// --- Warm-up ---

size_t CanvasPainter::WarmUp(Engine& engine, const CanvasMapping& mapping,
                             const std::function<bool(size_t made)>& more) {
    map_ = mapping;
    time_ = engine.Time();
    const size_t before = PicturesMade();
    auto room = [this] { return sprites_.HasSpareRoom() && text_.HasSpareRoom(); };
    const std::vector<Canvas*> canvases = engine.Module<EventSystem>().Canvases();
    for (Canvas* canvas : canvases)
        for (const CanvasDrawItem& item : canvas->DrawList()) {
            if (!item.graphic || !OutOfSight(item)) continue;
            if (!room() || !more(PicturesMade() - before)) return PicturesMade() - before;
            WarmItem(item);
        }
    return PicturesMade() - before;
}

void CanvasPainter::WarmItem(const CanvasDrawItem& item) {
    // As the item will be drawn once it has grown in a little: shrunk from its rest size.
    CanvasDrawItem rest = item;
    rest.rect = item.layout;
    rest.scale = {1, 1};
    const Rect px = map_.ToPixels(item.layout);
    if (px.width <= 0 || px.height <= 0) return;
    if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
        if (!text->text.empty()) text_.MakeTextures(text_.Arrange(*text, PlacementOf(rest, px)));
        return;
    }
    auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!image || (image->type == ImageType::Filled && image->FillAmount() <= 0)) return;
    const Color color = ShadedColor(*image);
    if (color.a <= 0.002f || DrawnAsFill(*image, item)) return;
    const Snapped size = Snapped::Of(px);
    const int radius = CornerRadius(size);
    if (DrawnAsPanel(*image, item) && radius >= 1)
        CornerOf(color, radius);
    else
        PictureOf(*image, color, size);
}

void CanvasPainter::DrawText(const Text& text, const CanvasDrawItem& item, Rect px) {
    const bool caret = CaretShown(text);
    if (text.text.empty() && !caret) return;
    Flush();
    const TextPlacement place = PlacementOf(item, px);
    const TextLayout* described = DescribedLayout(text);
    TextLayout arranged;
    const TextLayout& layout = described ? *described : (arranged = text_.Arrange(text, place));
    text_.DrawArranged(layout, place);
    if (caret) {
        const float w = std::max(2.0f, 4 * map_.scale) * place.stretch.x;
        const float h = layout.caretHeight * place.stretch.y;
        const Vec2 at = place.Stretch(layout.caret);
        batch_.FillRect({at.x + w * 0.5f, at.y + h * 0.1f, w, h * 0.8f}, text.color);
    }
}

void CanvasPainter::DrawRawImage(const RawImage& raw, const CanvasDrawItem& item, Rect px) {
    int tw = 0, th = 0;
    SDL_Texture* tex = textures_.Get(raw.texture, tw, th);
    if (!tex || tw <= 0 || th <= 0) return;
    Flush();
    const SDL_Color col = ToSdlColor(raw.color);
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    const Rect uv = raw.uvRect;
    if (uv.width == 0 || uv.height == 0) return;
    // uv (0, 0) is the picture's bottom-left; texture rows run from the top.
    const bool inside = uv.x >= 0 && uv.y >= 0 && uv.x + uv.width <= 1 && uv.y + uv.height <= 1 &&
                        uv.width > 0 && uv.height > 0;
    if (inside && item.rotationDegrees == 0) {
        const SDL_FRect dst{px.x, px.y, px.width, px.height};
        const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
        const SDL_Rect src{static_cast<int>(std::lround(uv.x * fw)),
                           static_cast<int>(std::lround((1 - uv.y - uv.height) * fh)),
                           std::max(1, static_cast<int>(std::lround(uv.width * fw))),
                           std::max(1, static_cast<int>(std::lround(uv.height * fh)))};
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
        return;
    }
    // Repeating or turned: textured quads, one per whole repeat of the picture in view.
    const Vec2 pivot = map_.ToPixels(item.pivot);
    const float c = std::cos(item.rotationDegrees * DEG2RAD);
    const float s = std::sin(item.rotationDegrees * DEG2RAD);
    auto turn = [&](Vec2 p) {
        const Vec2 d = p - pivot;
        return SDL_FPoint{pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c};
    };
    // Pieces of [from, to] (texture units) cut at whole numbers, with where each sits in 0..1.
    struct Piece {
        float t0, t1, s0, s1;
    };
    auto split = [](float from, float to, std::vector<Piece>& out) {
        out.clear();
        const float len = to - from;
        if (std::fabs(len) < 1e-6f || std::fabs(len) > 64) return;
        const float lo = std::min(from, to), hi = std::max(from, to);
        for (float a = lo; a < hi - 1e-6f;) {
            const float cell = std::floor(a + 1e-6f);
            const float b = std::min(hi, cell + 1);
            out.push_back({a - cell, b - cell, (a - from) / len, (b - from) / len});
            a = b;
        }
    };
    std::vector<Piece> us, vs;
    split(uv.x, uv.x + uv.width, us);
    // Down the rect the texture row grows as v falls.
    split(1 - (uv.y + uv.height), 1 - uv.y, vs);
    std::vector<SDL_Vertex> verts;
    for (const Piece& pu : us)
        for (const Piece& pv : vs) {
            const float x0 = px.x + px.width * pu.s0, x1 = px.x + px.width * pu.s1;
            const float y0 = px.y + px.height * pv.s0, y1 = px.y + px.height * pv.s1;
            const SDL_Vertex q[4] = {{turn({x0, y0}), col, {pu.t0, pv.t0}},
                                     {turn({x1, y0}), col, {pu.t1, pv.t0}},
                                     {turn({x1, y1}), col, {pu.t1, pv.t1}},
                                     {turn({x0, y1}), col, {pu.t0, pv.t1}}};
            for (int k : {0, 1, 2, 0, 2, 3}) verts.push_back(q[k]);
        }
    if (!verts.empty())
        SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), nullptr,
                           0);
}

}  // namespace mb
