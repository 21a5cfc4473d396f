/*
 * Turns marked-up text into a flat list of styled runs for Text. ParseRichText works in three
 * passes: it cuts the string into tokens, pairs the tags, then walks the tokens with a stack of
 * styles. Markup that is unknown, malformed or unpaired comes out as literal text, so no input is
 * rejected. Text::Runs caches the result and applies the display's text scale after parsing, while
 * plain text skips the tag passes but still splits at line breaks.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/engine/canvas.h"
#include "platform/engine/display_settings.h"

namespace mb {

// --- Rich text ---

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgba;
};
constexpr NamedColor NAMED_COLORS[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

// Folds case byte by byte; the casts are needed because std::tolower is undefined for negative
// char values.
bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColorValue(std::string_view v, Color& out) {
    if (v.empty()) return false;
    if (v[0] == '#') {
        std::string_view hex = v.substr(1);
        // Checks at most eight digits, which is all the array holds; a longer value then fails the
        // length test below.
        int d[8] = {};
        for (size_t i = 0; i < hex.size() && i < 8; ++i)
            if ((d[i] = HexDigit(hex[i])) < 0) return false;
        uint8_t c[4] = {0, 0, 0, 255};
        if (hex.size() == 3 || hex.size() == 4) {
            // Short form repeats each digit, since 17 * d equals 16 * d + d: "8" becomes 0x88, or
            // 136. Without a fourth digit alpha keeps its default of 255.
            for (size_t i = 0; i < hex.size(); ++i) c[i] = static_cast<uint8_t>(d[i] * 17);
        } else if (hex.size() == 6 || hex.size() == 8) {
            for (size_t i = 0; i < hex.size() / 2; ++i)
                c[i] = static_cast<uint8_t>(d[2 * i] * 16 + d[2 * i + 1]);
        } else {
            return false;
        }
        out = Color::Rgb(c[0], c[1], c[2], c[3]);
        return true;
    }
    for (const NamedColor& n : NAMED_COLORS)
        if (IEquals(v, n.name)) {
            // The table packs red in the top byte and alpha in the lowest, so orange, 0xffa500ff,
            // unpacks to 255, 165, 0, 255.
            out = Color::Rgb(static_cast<uint8_t>(n.rgba >> 24), static_cast<uint8_t>(n.rgba >> 16),
                             static_cast<uint8_t>(n.rgba >> 8), static_cast<uint8_t>(n.rgba));
            return true;
        }
    return false;
}

bool ParseSizeValue(std::string_view v, int& out) {
    if (v.empty() || v.size() > 12) return false;
    // strtod needs a terminated string, which a view does not promise.
    std::string s(v);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // The whole value must be consumed, so "20px" fails; writing the test as !(d > 0) also turns
    // away NaN. A small value such as 0.3 passes, rounds to 0 and is raised to 1 below.
    if (end != s.c_str() + s.size() || !(d > 0) || d > 10000) return false;
    out = std::max(1, static_cast<int>(std::lround(d)));
    return true;
}

enum class TagKind { B, I, Size, Color };

// A tag keeps its raw range too, so that one left unmatched can be printed exactly as it was
// typed.
struct Token {
    size_t begin = 0, end = 0;  // the raw text of the token
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::B;
    Color color;
    int size = 0;
    bool matched = false;
};

Token TextToken(size_t begin, size_t end) {
    Token t;
    t.begin = begin;
    t.end = end;
    return t;
}

// Recognises "<b>", "</b>", "<size=N>", "<color=V>" and so on at `pos`; false if not a tag we know.
bool ReadTag(std::string_view text, size_t pos, Token& t) {
    size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) return false;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    // Another '<' before the '>' means this one is plain text: in "a < b <b>" the first is refused
    // here, and the scan goes on to find the real tag.
    if (body.find('<') != std::string_view::npos) return false;
    t.begin = pos;
    t.end = close + 1;
    t.isTag = true;
    t.closing = !body.empty() && body[0] == '/';
    if (t.closing) {
        body.remove_prefix(1);
        if (IEquals(body, "b"))
            t.kind = TagKind::B;
        else if (IEquals(body, "i"))
            t.kind = TagKind::I;
        else if (IEquals(body, "size"))
            t.kind = TagKind::Size;
        else if (IEquals(body, "color"))
            t.kind = TagKind::Color;
        else
            return false;
        return true;
    }
    if (IEquals(body, "b")) {
        t.kind = TagKind::B;
        return true;
    }
    if (IEquals(body, "i")) {
        t.kind = TagKind::I;
        return true;
    }
    size_t eq = body.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = body.substr(0, eq), value = body.substr(eq + 1);
    // Strips one pair of quotes if both ends agree, so "red" and 'red' work in quotes, while a
    // lone or mixed quote stays in the value and makes it fail to parse.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (IEquals(name, "color")) {
        t.kind = TagKind::Color;
        return ParseColorValue(value, t.color);
    }
    if (IEquals(name, "size")) {
        t.kind = TagKind::Size;
        return ParseSizeValue(value, t.size);
    }
    return false;
}

struct Style {
    Color color;
    int size;
    bool bold;
    bool italic;
};

void Emit(std::vector<TextRun>& out, std::string_view piece, const Style& s) {
    // Line breaks become runs of their own; neighbours in the same style merge.
    while (!piece.empty()) {
        // "a\nb" yields three runs: "a", a line break and "b". An empty line adds just its break.
        size_t nl = piece.find('\n');
        std::string_view part = piece.substr(0, nl);
        if (!part.empty()) {
            TextRun* last = out.empty() ? nullptr : &out.back();
            // A break run is not extended even when the style agrees, so each run is either
            // exactly one line break or text without any.
            if (last && last->text != "\n" && last->color == s.color && last->size == s.size &&
                last->bold == s.bold && last->italic == s.italic)
                last->text.append(part);
            else
                out.push_back({std::string(part), s.color, s.size, s.bold, s.italic});
        }
        if (nl == std::string_view::npos) break;
        out.push_back({"\n", s.color, s.size, s.bold, s.italic});
        piece.remove_prefix(nl + 1);
    }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize,
                                   bool baseBold) {
    // Pass 1: tokens, with known tags recognised.
    std::vector<Token> tokens;
    size_t textStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        Token tag;
        // A refused '<' needs no handling: textStart has not moved, so the character is part of
        // the next text token. The Token is fresh for each try because ReadTag may fill some
        // fields before it fails.
        if (!ReadTag(text, i, tag)) continue;
        if (i > textStart) tokens.push_back(TextToken(textStart, i));
        tokens.push_back(tag);
        textStart = tag.end;
        // The loop's own increment then lands on the first character after the tag.
        i = tag.end - 1;
    }
    if (textStart < text.size()) tokens.push_back(TextToken(textStart, text.size()));

    // Pass 2: pair opening and closing tags; a close that does not match the innermost open tag
    // stays text, and so does every open tag left without its close.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
        } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
            // Only the innermost open tag can be closed. In "<b>x<i>y</b>" the innermost is <i>,
            // so </b> finds no partner, both openings stay unmatched, and the whole string is
            // shown as typed.
            tokens[open.back()].matched = true;
            t.matched = true;
            open.pop_back();
        }
    }

    // Pass 3: emit runs under a stack of styles.
    std::vector<TextRun> out;
    // The base style at the bottom is not popped: matched tags nest properly, so each closing tag
    // removes the style its own opening tag pushed.
    std::vector<Style> styles{{baseColor, baseSize, baseBold, false}};
    for (const Token& t : tokens) {
        if (!t.isTag || !t.matched) {
            Emit(out, text.substr(t.begin, t.end - t.begin), styles.back());
            continue;
        }
        if (t.closing) {
            styles.pop_back();
            continue;
        }
        // Starts from a copy of the enclosing style, so a size tag inside bold text changes the
        // size and stays bold.
        Style s = styles.back();
        switch (t.kind) {
            case TagKind::B:
                s.bold = true;
                break;
            case TagKind::I:
                s.italic = true;
                break;
            case TagKind::Size:
                s.size = t.size;
                break;
            case TagKind::Color:
                s.color = t.color;
                // Scales by the base alpha, not the enclosing style's, so fading the whole text
                // fades its coloured parts too and nested colour tags do not fade twice.
                s.color.a *= baseColor.a;
                break;
        }
        styles.push_back(s);
    }
    return out;
}

// Rounds as Runs does, so this agrees with the size of runs that carry no size tag.
int Text::ScaledFontSize() const {
    return static_cast<int>(
        std::lround(static_cast<float>(fontSize) * DisplaySettings::Of(GetEngine()).textScale));
}

const std::vector<TextRun>& Text::Runs() const {
    const float scale = DisplaySettings::Of(GetEngine()).textScale;
    // The fields are compared with the values last parsed, so callers may change them directly
    // without a dirty flag. The scale is part of the key because it lives outside this component.
    // A rebuild rewrites runs_, which changes what an earlier returned reference shows.
    if (text != parsedText_ || color != parsedColor_ || fontSize != parsedSize_ ||
        richText != parsedRich_ || bold != parsedBold_ || scale != parsedScale_) {
        parsedText_ = text;
        parsedColor_ = color;
        parsedSize_ = fontSize;
        parsedRich_ = richText;
        parsedBold_ = bold;
        parsedScale_ = scale;
        if (richText) {
            runs_ = ParseRichText(text, color, fontSize, bold);
        } else {
            runs_.clear();
            Emit(runs_, text, {color, fontSize, bold, false});
        }
        // <size> tags grow with the base size.
        if (scale != 1)
            for (TextRun& run : runs_)
                run.size = static_cast<int>(std::lround(static_cast<float>(run.size) * scale));
    }
    return runs_;
}

}  // namespace mb
