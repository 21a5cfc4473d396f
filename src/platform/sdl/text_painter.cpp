#include "platform/sdl/text_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/sdl/render_shapes.h"

namespace mb {

namespace {

// Length in bytes of the UTF-8 sequence starting with `lead` (1 for stray bytes).
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

struct Token {
    enum Kind { WORD, SPACE, BREAK } kind;
    size_t run;
    std::string text;
};

void Tokenize(std::span<const TextRun> runs, std::vector<Token>& out) {
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        size_t i = 0;
        while (i < s.size()) {
            const char ch = s[i];
            if (ch == '\n') {
                out.push_back({Token::BREAK, r, {}});
                ++i;
                continue;
            }
            if (ch == '\r') {
                ++i;
                continue;
            }
            const bool space = ch == ' ' || ch == '\t';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && s[j] != '\r' &&
                   ((s[j] == ' ' || s[j] == '\t') == space))
                ++j;
            std::string piece = s.substr(i, j - i);
            if (space) std::replace(piece.begin(), piece.end(), '\t', ' ');
            out.push_back({space ? Token::SPACE : Token::WORD, r, std::move(piece)});
            i = j;
        }
    }
}

float HorizontalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1;
        default:
            return 0;
    }
}

float VerticalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// --- Fonts ---

TextPainter::TextPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        Log("text: {}", error_);
        return;
    }
    ttfStarted_ = true;
    regularData_ = MappedFile(FONT_REGULAR);
    boldData_ = MappedFile(FONT_BOLD);
    if (regularData_.Empty()) {
        error_ = std::string("cannot read font ") + FONT_REGULAR;
        Log("text: {}", error_);
        return;
    }
    if (boldData_.Empty()) Log("text: no {}, bold is synthesized", FONT_BOLD);
    ready_ = true;
}

TextPainter::~TextPainter() {
    for (auto& e : textureOrder_) SDL_DestroyTexture(e.texture);
    for (auto& [style, face] : faces_) TTF_CloseFont(face.font);
    if (ttfStarted_) TTF_Quit();
}

const TextPainter::FontEntry* TextPainter::Font(int pixelSize, bool bold, bool italic) {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    const int key = pixelSize * 4 + style;
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        fontOrder_.remove(key);
        fontOrder_.push_front(key);
        return &it->second;
    }
    if (fonts_.size() >= MAX_FONTS) {
        fonts_.erase(fontOrder_.back());
        fontOrder_.pop_back();
    }
    Face& face = faces_[style];
    if (!face.font) {
        const bool haveBold = bold && !boldData_.Empty();
        const MappedFile& data = haveBold ? boldData_ : regularData_;
        SDL_RWops* rw = SDL_RWFromConstMem(data.Data(), static_cast<int>(data.Size()));
        face.font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        if (!face.font) {
            Log("text: cannot open font at {} px: {}", pixelSize, TTF_GetError());
            faces_.erase(style);
            return nullptr;
        }
        face.pixelSize = pixelSize;
        int ttfStyle = TTF_STYLE_NORMAL;
        if (bold && !haveBold) ttfStyle |= TTF_STYLE_BOLD;
        if (italic) ttfStyle |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(face.font, ttfStyle);
        TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    }
    FontEntry e{&face, pixelSize, 0, 0};
    TTF_Font* font = Sized(e);
    if (!font) return nullptr;
    e.ascent = TTF_FontAscent(font);
    e.lineSkip = TTF_FontLineSkip(font);
    fontOrder_.push_front(key);
    return &fonts_.emplace(key, e).first->second;
}

TTF_Font* TextPainter::Sized(const FontEntry& entry) {
    Face& face = *entry.face;
    if (face.pixelSize != entry.pixelSize) {
        if (TTF_SetFontSize(face.font, entry.pixelSize) != 0) {
            Log("text: cannot size font to {} px: {}", entry.pixelSize, TTF_GetError());
            return nullptr;
        }
        face.pixelSize = entry.pixelSize;
    }
    return face.font;
}

float TextPainter::Measure(const FontEntry& font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty()) return 0;
    TTF_Font* sized = Sized(font);
    if (!sized || TTF_SizeUTF8(sized, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// --- Layout ---

TextLayout TextPainter::Layout(std::span<const TextRun> runs, const TextPlacement& place,
                               float sizeScale, float lineSpacing, TextAnchor alignment) {
    TextLayout out;
    const float boxW = place.box.w;
    const bool wrap = boxW >= 1;
    auto pixelSize = [&](const TextRun& r) {
        return std::max(
            1, static_cast<int>(std::lround(static_cast<float>(r.size) * place.scale * sizeScale)));
    };

    struct Line {
        size_t first = 0;  // index into out.segments
        float width = 0;   // up to the end of the last word (trailing spaces left out)
        float x = 0;       // pen position
        int ascent = 0, skip = 0;
        bool wrapped = false;  // started by word wrap, not by a line break
    };
    struct SegmentStyle {
        size_t run;
        int ascent, lineSkip;
    };
    std::vector<Line> lines(1);
    std::vector<SegmentStyle> styles;  // beside out.segments
    const FontEntry* lastFont = nullptr;

    auto add_piece = [&](const FontEntry& font, const std::string& text, float width,
                         size_t runIndex, bool isWord) {
        Line& line = lines.back();
        // Continue the line's last segment when it is the same run.
        if (out.segments.size() > line.first && styles.back().run == runIndex) {
            out.segments.back().text += text;
            out.segments.back().width += width;
        } else {
            const TextRun& run = runs[runIndex];
            TextSegment seg;
            seg.text = text;
            seg.pixelSize = pixelSize(run);
            seg.bold = run.bold;
            seg.italic = run.italic;
            seg.color = run.color;
            seg.x = line.x;
            seg.width = width;
            out.segments.push_back(std::move(seg));
            styles.push_back({runIndex, font.ascent, font.lineSkip});
        }
        line.x += width;
        if (isWord) line.width = line.x;
        line.ascent = std::max(line.ascent, font.ascent);
        line.skip = std::max(line.skip, font.lineSkip);
    };
    auto new_line = [&](bool wrapped) {
        Line next;
        next.first = out.segments.size();
        next.wrapped = wrapped;
        lines.push_back(next);
    };

    bool brokeWord = false;
    std::vector<Token> tokens;
    Tokenize(runs, tokens);
    for (const Token& tok : tokens) {
        const TextRun& run = runs[tok.run];
        const FontEntry* font = Font(pixelSize(run), run.bold, run.italic);
        if (!font) continue;
        lastFont = font;
        Line& line = lines.back();
        if (tok.kind == Token::BREAK) {
            // An empty line still has the height of the style it would be typed in.
            line.ascent = std::max(line.ascent, font->ascent);
            line.skip = std::max(line.skip, font->lineSkip);
            new_line(false);
            continue;
        }
        if (tok.kind == Token::SPACE) {
            // A wrapped line does not start with the spaces that wrapped it.
            if (line.wrapped && line.x == 0) continue;
            add_piece(*font, tok.text, Measure(*font, tok.text), tok.run, false);
            continue;
        }
        const float w = Measure(*font, tok.text);
        if (wrap && line.x > 0 && line.x + w > boxW) new_line(true);
        if (!wrap || w <= boxW) {
            add_piece(*font, tok.text, w, tok.run, true);
            continue;
        }
        // Longer than the whole box: break between characters.
        brokeWord = true;
        std::string part;
        float partW = 0;
        for (size_t i = 0; i < tok.text.size();) {
            const size_t n =
                std::min(Utf8Length(static_cast<unsigned char>(tok.text[i])), tok.text.size() - i);
            std::string candidate = part + tok.text.substr(i, n);
            const float cw = Measure(*font, candidate);
            if (!part.empty() && lines.back().x + cw > boxW) {
                add_piece(*font, part, partW, tok.run, true);
                new_line(true);
                part = tok.text.substr(i, n);
                partW = Measure(*font, part);
            } else {
                part = std::move(candidate);
                partW = cw;
            }
            i += n;
        }
        if (!part.empty()) add_piece(*font, part, partW, tok.run, true);
    }

    // Close the lines: heights, then vertical and horizontal placement.
    if (!lastFont && !runs.empty())
        lastFont = Font(pixelSize(runs.front()), runs.front().bold, runs.front().italic);
    for (Line& line : lines)
        if (line.skip == 0 && lastFont)
            line.ascent = lastFont->ascent, line.skip = lastFont->lineSkip;
    const float spacing = lineSpacing > 0 ? lineSpacing : 1;
    float total = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        total += static_cast<float>(lines[i].skip) * (i + 1 < lines.size() ? spacing : 1);
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    out.lines = static_cast<int>(lines.size());
    out.width = widest;
    out.height = total;
    out.fits = (!wrap || widest <= boxW + 0.5f) && total <= place.box.h + 0.5f && !brokeWord;

    const float top = place.box.y + (place.box.h - total) * VerticalFactor(alignment);
    const float hf = HorizontalFactor(alignment);
    float y = top;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float left = place.box.x + (boxW - line.width) * hf;
        const size_t end = li + 1 < lines.size() ? lines[li + 1].first : out.segments.size();
        for (size_t k = line.first; k < end; ++k) {
            TextSegment& seg = out.segments[k];
            seg.x += left;
            seg.y = y + static_cast<float>(line.ascent - styles[k].ascent);
            seg.height = static_cast<float>(styles[k].lineSkip);
        }
        if (li + 1 == lines.size()) {
            out.caret = {left + line.x, y};
            out.caretHeight = static_cast<float>(line.skip);
        }
        y += static_cast<float>(line.skip) * spacing;
    }
    // Trailing spaces are laid out but not worth drawing.
    std::erase_if(out.segments, [](const TextSegment& s) {
        return s.text.find_first_not_of(' ') == std::string::npos;
    });
    return out;
}

// --- Drawing ---

const TextPainter::TextureEntry* TextPainter::Texture(const TextSegment& seg) {
    std::string key = seg.text;
    key += '\x1f';
    key += std::to_string(seg.pixelSize * 4 + (seg.bold ? 1 : 0) + (seg.italic ? 2 : 0));
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        textureOrder_.splice(textureOrder_.begin(), textureOrder_, it->second);
        it->second->used = frame_;
        return &*it->second;
    }
    const FontEntry* font = Font(seg.pixelSize, seg.bold, seg.italic);
    TTF_Font* sized = font ? Sized(*font) : nullptr;
    if (!sized) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(sized, seg.text.c_str(), {255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    TextureEntry e{key, texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    ++made_;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    while (textures_.size() >= MAX_TEXTURES) {
        TextureEntry& old = textureOrder_.back();
        SDL_DestroyTexture(old.texture);
        textures_.erase(old.key);
        textureOrder_.pop_back();
    }
    textureOrder_.push_front(std::move(e));
    textures_[key] = textureOrder_.begin();
    return &textureOrder_.front();
}

TextLayout TextPainter::Draw(const Text& text, const TextPlacement& place) {
    TextLayout layout = Arrange(text, place);
    DrawLayout(layout, place);
    return layout;
}

TextLayout TextPainter::Arrange(const Text& text, const TextPlacement& place) {
    ++arranged_;
    const std::vector<TextRun>& parsed = text.Runs();
    // An empty text still has a line (where an input field's caret stands).
    const int size = text.ScaledFontSize();
    const TextRun empty{"", text.color, size, text.bold, false};
    const std::span<const TextRun> runs =
        parsed.empty() ? std::span<const TextRun>(&empty, 1) : std::span<const TextRun>(parsed);
    TextLayout layout = Layout(runs, place, 1, text.lineSpacing, text.alignment);
    if (text.bestFit && !layout.fits && size > 0) {
        // Shrink step by step, never below the minimum size.
        const float least = std::clamp(
            static_cast<float>(text.bestFitMinSize) / static_cast<float>(size), 0.05f, 1.0f);
        for (float k = 0.94f; k >= least - 1e-4f; k *= 0.94f) {
            layout = Layout(runs, place, k, text.lineSpacing, text.alignment);
            if (layout.fits) break;
        }
        if (!layout.fits) layout = Layout(runs, place, least, text.lineSpacing, text.alignment);
    }
    return layout;
}

TextLayout TextPainter::DrawRuns(std::span<const TextRun> runs, const TextPlacement& place,
                                 TextAnchor alignment, float lineSpacing) {
    TextLayout layout = Layout(runs, place, 1, lineSpacing, alignment);
    DrawLayout(layout, place);
    return layout;
}

void TextPainter::MakeTextures(const TextLayout& layout) {
    for (const TextSegment& seg : layout.segments)
        if (seg.color.a > 0.002f) Texture(seg);
}

void TextPainter::DrawLayout(const TextLayout& layout, const TextPlacement& place) {
    const float c = std::cos(place.rotationDegrees * DEG2RAD);
    const float s = std::sin(place.rotationDegrees * DEG2RAD);
    for (const TextSegment& seg : layout.segments) {
        const float alpha = seg.color.a * place.alpha;
        if (alpha <= 0.002f) continue;
        const TextureEntry* tex = Texture(seg);
        if (!tex) continue;
        const SDL_Color col = ToSdlColor({seg.color.r, seg.color.g, seg.color.b, alpha});
        SDL_SetTextureColorMod(tex->texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex->texture, col.a);
        const Vec2 at = place.Stretch({seg.x, seg.y});
        SDL_FRect dst{at.x, at.y, static_cast<float>(tex->width) * place.stretch.x,
                      static_cast<float>(tex->height) * place.stretch.y};
        SDL_SetTextureScaleMode(tex->texture,
                                place.Stretched() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (place.rotationDegrees == 0) {
            SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
        } else {
            // Turn the segment's centre about the pivot, then the texture about its centre.
            const Vec2 centre{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f};
            const Vec2 d = centre - place.pivot;
            const Vec2 turned{place.pivot.x + d.x * c + d.y * s, place.pivot.y - d.x * s + d.y * c};
            dst.x = turned.x - dst.w * 0.5f;
            dst.y = turned.y - dst.h * 0.5f;
            SDL_RenderCopyExF(renderer_, tex->texture, nullptr, &dst, -place.rotationDegrees,
                              nullptr, SDL_FLIP_NONE);
        }
    }
}

}  // namespace mb
