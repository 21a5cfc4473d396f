#include "platform/engine/canvas.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/engine/event_system.h"
#include "platform/engine/screen.h"

namespace mb {

namespace {

// Bumped whenever a canvas component is enabled or disabled anywhere: the canvases then rebuild
// their node lists. Changes that keep the component set (moves, reorders, activation of plain
// objects) are caught by each canvas's walk instead.
uint64_t g_structureEpoch = 1;

constexpr Rect REFERENCE_RECT{0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT};

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// --- Layout math ---

// A node's inner space: its unscaled layout rect, and the map from that space to the canvas
// (canvas = offset + scale * inner). Children lay out against `layout`.
struct RectMath {
    struct Space {
        Rect layout = REFERENCE_RECT;
        Vec2 scale{1, 1};
        Vec2 offset;
    };

    static Space Child(const Space& parent, const RectTransform& rt, Vec3 localScale) {
        const Rect& p = parent.layout;
        const float minX = p.x + rt.anchorMin.x * p.width, maxX = p.x + rt.anchorMax.x * p.width;
        const float minY = p.y + rt.anchorMin.y * p.height, maxY = p.y + rt.anchorMax.y * p.height;
        const float w = maxX - minX + rt.sizeDelta.x, h = maxY - minY + rt.sizeDelta.y;
        const float px = minX + (maxX - minX) * rt.pivot.x + rt.anchoredPosition.x;
        const float py = minY + (maxY - minY) * rt.pivot.y + rt.anchoredPosition.y;
        Space s;
        s.layout = {px - rt.pivot.x * w, py - rt.pivot.y * h, w, h};
        // Scaling about the pivot (px, py), then the parent's map.
        s.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
        s.offset = {parent.offset.x + parent.scale.x * px * (1 - localScale.x),
                    parent.offset.y + parent.scale.y * py * (1 - localScale.y)};
        return s;
    }

    static Rect World(const Space& s) {
        float x0 = s.offset.x + s.scale.x * s.layout.x;
        float x1 = s.offset.x + s.scale.x * (s.layout.x + s.layout.width);
        float y0 = s.offset.y + s.scale.y * s.layout.y;
        float y1 = s.offset.y + s.scale.y * (s.layout.y + s.layout.height);
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Walks up to the canvas (or the topmost UI ancestor) and back down.
    static Space SpaceOf(const RectTransform& rt) {
        constexpr size_t MAX_INLINE = 32;
        std::array<const RectTransform*, MAX_INLINE> inlineChain;
        std::vector<const RectTransform*> deepChain;
        size_t count = 0;
        for (const RectTransform* at = &rt; at;
             at = at->canvas_.Alive() ? nullptr : at->ParentRect()) {
            if (count < MAX_INLINE)
                inlineChain[count] = at;
            else {
                if (deepChain.empty()) deepChain.assign(inlineChain.begin(), inlineChain.end());
                deepChain.push_back(at);
            }
            ++count;
        }
        auto chain = [&](size_t i) { return count <= MAX_INLINE ? inlineChain[i] : deepChain[i]; };
        Space s;
        for (size_t i = count; i-- > 0;) {
            const RectTransform* at = chain(i);
            if (at->canvas_.Alive()) continue;  // the canvas itself is the reference rect
            s = Child(s, *at, at->GetGameObject().GetTransform().LocalScale());
        }
        return s;
    }
};

// --- Mapping ---

const Screen& ScreenOf(const Engine& engine) {
    static const Screen HEADLESS;
    const Screen* s = engine.GetModule<Screen>();
    return s ? *s : HEADLESS;
}

float CanvasScale(const Screen& screen) {
    return std::min(static_cast<float>(screen.width) / REFERENCE_WIDTH,
                    static_cast<float>(screen.height) / REFERENCE_HEIGHT);
}

Vec2 CanvasToScreenPoint(const Screen& screen, Vec2 canvas) {
    const float s = CanvasScale(screen);
    const float ox = (static_cast<float>(screen.width) - REFERENCE_WIDTH * s) * 0.5f;
    const float oy = (static_cast<float>(screen.height) - REFERENCE_HEIGHT * s) * 0.5f;
    return {ox + canvas.x * s, oy + canvas.y * s};
}

Vec2 ScreenToCanvasPoint(const Screen& screen, Vec2 pixels) {
    const float s = CanvasScale(screen);
    if (s <= 0) return {};
    const float ox = (static_cast<float>(screen.width) - REFERENCE_WIDTH * s) * 0.5f;
    const float oy = (static_cast<float>(screen.height) - REFERENCE_HEIGHT * s) * 0.5f;
    return {(pixels.x - ox) / s, (pixels.y - oy) / s};
}

// --- UiBehaviour ---

void UiBehaviour::OnEnable() {
    ++g_structureEpoch;
    OnUiEnable();
}

void UiBehaviour::OnDisable() {
    ++g_structureEpoch;
    OnUiDisable();
}

// --- RectTransform ---

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The pivot stays; the rect spans the parent minus the insets.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {left * (1 - pivot.x) - right * pivot.x,
                        bottom * (1 - pivot.y) - top * pivot.y};
}

void RectTransform::OnUiEnable() {
    if (!canvas_.Alive())
        if (Canvas* c = GetComponent<Canvas>()) canvas_ = c;
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    if (!parent) return nullptr;
    if (parent->Id() == parentId_)
        if (RectTransform* cached = parentRect_.Get()) return cached;
    for (GameObject* p = parent; p; p = p->Parent()) {
        if (RectTransform* rt = p->GetComponent<RectTransform>()) {
            // Only a direct parent is remembered: a move further up would not change parentId_.
            if (p == parent) {
                parentId_ = parent->Id();
                parentRect_ = rt;
            }
            return rt;
        }
    }
    return nullptr;
}

Rect RectTransform::WorldRect() const {
    if (canvas_.Alive()) return REFERENCE_RECT;
    return RectMath::World(RectMath::SpaceOf(*this));
}

Vec2 RectTransform::LayoutSize() const {
    const RectMath::Space s = RectMath::SpaceOf(*this);
    return {s.layout.width, s.layout.height};
}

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
        int d[8] = {};
        for (size_t i = 0; i < hex.size() && i < 8; ++i)
            if ((d[i] = HexDigit(hex[i])) < 0) return false;
        uint8_t c[4] = {0, 0, 0, 255};
        if (hex.size() == 3 || hex.size() == 4) {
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
            out = Color::Rgb(static_cast<uint8_t>(n.rgba >> 24), static_cast<uint8_t>(n.rgba >> 16),
                             static_cast<uint8_t>(n.rgba >> 8), static_cast<uint8_t>(n.rgba));
            return true;
        }
    return false;
}

bool ParseSizeValue(std::string_view v, int& out) {
    if (v.empty() || v.size() > 12) return false;
    std::string s(v);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !(d > 0) || d > 10000) return false;
    out = std::max(1, static_cast<int>(std::lround(d)));
    return true;
}

enum class TagKind { B, I, Size, Color };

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
        size_t nl = piece.find('\n');
        std::string_view part = piece.substr(0, nl);
        if (!part.empty()) {
            TextRun* last = out.empty() ? nullptr : &out.back();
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
        if (!ReadTag(text, i, tag)) continue;
        if (i > textStart) tokens.push_back(TextToken(textStart, i));
        tokens.push_back(tag);
        textStart = tag.end;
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
            tokens[open.back()].matched = true;
            t.matched = true;
            open.pop_back();
        }
    }

    // Pass 3: emit runs under a stack of styles.
    std::vector<TextRun> out;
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
                s.color.a *= baseColor.a;
                break;
        }
        styles.push_back(s);
    }
    return out;
}

const std::vector<TextRun>& Text::Runs() const {
    if (text != parsedText_ || color != parsedColor_ || fontSize != parsedSize_ ||
        richText != parsedRich_ || bold != parsedBold_) {
        parsedText_ = text;
        parsedColor_ = color;
        parsedSize_ = fontSize;
        parsedRich_ = richText;
        parsedBold_ = bold;
        if (richText) {
            runs_ = ParseRichText(text, color, fontSize, bold);
        } else {
            runs_.clear();
            Emit(runs_, text, {color, fontSize, bold, false});
        }
    }
    return runs_;
}

// --- Selectable ---

void Selectable::OnUiDisable() {
    pointerDown_ = pointerInside_ = false;
    if (EventSystem* es = GetEngine().GetModule<EventSystem>()) es->Forget(*this);
}

// --- Slider ---

void Slider::SetRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = maxValue;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    if (std::fabs(max_ - min_) < 1e-12f) return 0;
    return Clamp01((value_ - min_) / (max_ - min_));
}

bool Slider::Set(float v, bool notify) {
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    if (v == value_) return false;
    value_ = v;
    UpdateVisuals();
    if (notify && onValueChanged) {
        auto callback = onValueChanged;  // the handler may replace itself
        callback(value_);
    }
    return true;
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                               : 1;
    auto set = [](Vec2& v, int a, float value) { (a == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (reverse)
            set(fill->anchorMin, axis, 1 - t);
        else
            set(fill->anchorMax, axis, t);
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reverse ? 1 - t : t;
        set(handle->anchorMin, axis, at);
        set(handle->anchorMax, axis, at);
    }
}

Rect Slider::ClickRect() const {
    if (RectTransform* h = handleRect.Get())
        if (RectTransform* p = h->ParentRect()) return p->WorldRect();
    if (RectTransform* f = fillRect.Get())
        if (RectTransform* p = f->ParentRect()) return p->WorldRect();
    if (auto* own = GetComponent<RectTransform>()) return own->WorldRect();
    return {};
}

float Slider::ValueAt(Vec2 p) const {
    const Rect r = ClickRect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float length = horizontal ? r.width : r.height;
    if (length <= 0) return NormalizedValue();
    float t =
        horizontal ? (p.x - grabOffset_.x - r.x) / length : (p.y - grabOffset_.y - r.y) / length;
    t = Clamp01(t);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1 - t;
    return t;
}

void Slider::PointerDown(Vec2 p) {
    grabOffset_ = {};
    // Grabbing the handle keeps the value where it is; a press beside it jumps there.
    if (RectTransform* h = handleRect.Get()) {
        const Rect hr = h->WorldRect();
        if (hr.Contains(p)) grabOffset_ = p - hr.Center();
    }
    SetNormalizedValue(ValueAt(p));
}

void Slider::Drag(Vec2 p) {
    SetNormalizedValue(ValueAt(p));
}

// --- InputField ---

namespace {
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Byte length of the first `limit` characters.
size_t PrefixBytes(std::string_view s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == limit) return i;
    return s.size();
}
}  // namespace

void InputField::SetText(std::string text) {
    Apply(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Apply(std::move(text), false);
}

void InputField::Apply(std::string text, bool notify) {
    if (characterLimit > 0) text.resize(PrefixBytes(text, static_cast<size_t>(characterLimit)));
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    if (notify && onValueChanged) {
        auto callback = onValueChanged;
        callback(text_);
    }
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::BeginEdit() {
    if (!IsInteractable()) return;
    editing_ = true;
}

void InputField::EndEdit() {
    if (!editing_) return;
    editing_ = false;
    if (onEndEdit) {
        auto callback = onEndEdit;
        const std::string text = text_;  // the handler may change the field
        callback(text);
    }
}

void InputField::OnUiDisable() {
    EndEdit();
    Selectable::OnUiDisable();
}

void InputField::Type(std::string_view utf8) {
    std::string next = text_;
    size_t count = CodePoints(next);
    bool submit = false;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 1;
        len = std::min(len, utf8.size() - i);
        if (c == '\n' || c == '\r') {
            submit = true;  // single line: Enter ends the edit
            break;
        }
        const bool control = c < 0x20 || c == 0x7F;
        if (!control && (characterLimit <= 0 || count < static_cast<size_t>(characterLimit))) {
            next.append(utf8.substr(i, len));
            ++count;
        }
        i += len;
    }
    Apply(std::move(next), true);
    if (submit) EndEdit();
}

void InputField::Backspace() {
    if (text_.empty()) return;
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    Apply(text_.substr(0, i), true);
}

// --- ScrollRect ---

namespace {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = (current - change) + (change + temp) * exp;
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        velocity = 0;
    }
    return output;
}

float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float k = 1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

float& Axis(Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}

// The content's bounds as the scroll sees them: content narrower than the view counts as wide as
// the view, placed by its pivot.
void ContentBounds(const Rect& content, Vec2 pivot, const Rect& view, float min[2], float size[2]) {
    const float cMin[2] = {content.x, content.y}, cSize[2] = {content.width, content.height};
    const float vSize[2] = {view.width, view.height};
    const float piv[2] = {pivot.x, pivot.y};
    for (int a = 0; a < 2; ++a) {
        min[a] = cMin[a];
        size[a] = cSize[a];
        const float excess = vSize[a] - cSize[a];
        if (excess > 0) {
            min[a] -= excess * piv[a];
            size[a] = vSize[a];
        }
    }
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Vec2 ScrollRect::ParentScale() const {
    RectTransform* c = content.Get();
    if (!c) return {1, 1};
    RectTransform* parent = c->ParentRect();
    if (!parent) return {1, 1};
    Vec2 s = RectMath::SpaceOf(*parent).scale;
    if (std::fabs(s.x) < 1e-6f) s.x = 1;
    if (std::fabs(s.y) < 1e-6f) s.y = 1;
    return s;
}

Vec2 ScrollRect::Offset(Vec2 delta) const {
    Vec2 offset;
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v || movementType == ScrollMovement::Unrestricted) return offset;
    const Rect view = v->WorldRect();
    Rect cr = c->WorldRect();
    cr.x += delta.x;
    cr.y += delta.y;
    float min[2], size[2];
    ContentBounds(cr, c->pivot, view, min, size);
    const float vMin[2] = {view.x, view.y}, vMax[2] = {view.x + view.width, view.y + view.height};
    const bool enabled[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabled[a]) continue;
        if (min[a] > vMin[a])
            Axis(offset, a) = vMin[a] - min[a];
        else if (min[a] + size[a] < vMax[a])
            Axis(offset, a) = vMax[a] - (min[a] + size[a]);
    }
    return offset;
}

Vec2 ScrollRect::NormalizedPosition() const {
    Vec2 out;
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return out;
    const Rect view = v->WorldRect();
    float min[2], size[2];
    ContentBounds(c->WorldRect(), c->pivot, view, min, size);
    const float vMin[2] = {view.x, view.y}, vSize[2] = {view.width, view.height};
    for (int a = 0; a < 2; ++a) {
        const float hidden = size[a] - vSize[a];
        if (hidden <= 1e-4f)
            Axis(out, a) = vMin[a] > min[a] + 1e-4f ? 1.0f : 0.0f;
        else
            Axis(out, a) = (vMin[a] - min[a]) / hidden;
    }
    return out;
}

void ScrollRect::SetAxis(int axis, float value) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    value = Clamp01(value);
    const Rect view = v->WorldRect();
    float min[2], size[2];
    ContentBounds(c->WorldRect(), c->pivot, view, min, size);
    const float vMin = axis == 0 ? view.x : view.y, vSize = axis == 0 ? view.width : view.height;
    const float targetMin = vMin - value * (size[axis] - vSize);
    const float canvasDelta = targetMin - min[axis];
    Vec2 pos = c->anchoredPosition;
    Axis(pos, axis) += canvasDelta / Axis(ParentScale(), axis);
    c->anchoredPosition = pos;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetAxis(0, x);
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetAxis(1, y);
}

void ScrollRect::SetContentPosition(Vec2 anchored) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) anchored.x = c->anchoredPosition.x;
    if (!vertical) anchored.y = c->anchoredPosition.y;
    c->anchoredPosition = anchored;
}

void ScrollRect::BeginDrag(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    dragging_ = true;
    velocity_ = {};
    dragStartPointer_ = p;
    dragStartContent_ = c->anchoredPosition;
    if (onBeginDrag) {
        auto callback = onBeginDrag;
        callback();
    }
}

void ScrollRect::Drag(Vec2 p) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!dragging_ || !c || !v) return;
    const Vec2 scale = ParentScale();
    const Vec2 pointerDelta = p - dragStartPointer_;
    Vec2 pos{dragStartContent_.x + pointerDelta.x / scale.x,
             dragStartContent_.y + pointerDelta.y / scale.y};
    const Vec2 current = c->anchoredPosition;
    const Vec2 canvasDelta{(pos.x - current.x) * scale.x, (pos.y - current.y) * scale.y};
    const Vec2 offset = Offset(canvasDelta);
    const Rect view = v->WorldRect();
    const float viewSize[2] = {view.width / std::fabs(scale.x), view.height / std::fabs(scale.y)};
    for (int a = 0; a < 2; ++a) {
        const float off = Axis(offset, a) / Axis(scale, a);
        if (off == 0 || movementType == ScrollMovement::Unrestricted) continue;
        Axis(pos, a) += off;
        if (movementType == ScrollMovement::Elastic) Axis(pos, a) -= RubberDelta(off, viewSize[a]);
    }
    SetContentPosition(pos);
}

void ScrollRect::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (onEndDrag) {
        auto callback = onEndDrag;
        callback();
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    const float dt = GetEngine().DeltaTime();
    if (!c || dt <= 0) return;
    if (!havePrevious_) {
        previousPosition_ = c->anchoredPosition;
        havePrevious_ = true;
    }
    const Vec2 scale = ParentScale();
    const Vec2 canvasOffset = Offset({});
    const Vec2 offset{canvasOffset.x / scale.x, canvasOffset.y / scale.y};
    if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
        Vec2 pos = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (movementType == ScrollMovement::Elastic && Axis(offset, a) != 0) {
                float speed = Axis(velocity_, a);
                const float target = Axis(pos, a) + Axis(offset, a);
                Axis(pos, a) = SmoothDamp(Axis(pos, a), target, speed, elasticity, dt);
                // Once the speed is dropped the damper only creeps (a few percent a frame), so
                // the spring ends on the edge within half a unit, where nobody sees the jump.
                if (std::fabs(target - Axis(pos, a)) < 0.5f) {
                    Axis(pos, a) = target;
                    speed = 0;
                }
                if (std::fabs(speed) < 1) speed = 0;
                Axis(velocity_, a) = speed;
            } else if (inertia) {
                float& vel = Axis(velocity_, a);
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1) vel = 0;
                Axis(pos, a) += vel * dt;
            } else {
                Axis(velocity_, a) = 0;
            }
        }
        if (movementType == ScrollMovement::Clamped) {
            const Vec2 now = c->anchoredPosition;
            const Vec2 o = Offset({(pos.x - now.x) * scale.x, (pos.y - now.y) * scale.y});
            pos.x += o.x / scale.x;
            pos.y += o.y / scale.y;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia) {
        const Vec2 delta = c->anchoredPosition - previousPosition_;
        const Vec2 fresh{delta.x / dt, delta.y / dt};
        const float t = std::min(1.0f, dt * 10);
        velocity_ = {Lerp(velocity_.x, fresh.x, t), Lerp(velocity_.y, fresh.y, t)};
    }
    if (!(c->anchoredPosition == previousPosition_)) {
        previousPosition_ = c->anchoredPosition;
        if (onValueChanged) {
            auto callback = onValueChanged;
            callback(NormalizedPosition());
        }
    }
}

// --- Canvas ---

float Canvas::Scale() const {
    return CanvasScale(ScreenOf(GetEngine()));
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    return CanvasToScreenPoint(ScreenOf(GetEngine()), canvas);
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixels) const {
    return ScreenToCanvasPoint(ScreenOf(GetEngine()), pixels);
}

void Canvas::Awake() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = &GetGameObject().AddComponent<RectTransform>();
    rt->canvas_ = this;
}

void Canvas::OnDestroy() {
    if (RectTransform* rt = GetComponent<RectTransform>())
        if (rt->canvas_.Get() == this) rt->canvas_ = {};
}

void Canvas::OnUiEnable() {
    built_ = false;
    GetEngine().Module<EventSystem>().AddCanvas(*this);
}

void Canvas::OnUiDisable() {
    if (EventSystem* es = GetEngine().GetModule<EventSystem>()) es->RemoveCanvas(*this);
    nodes_.clear();
    built_ = false;
}

bool Canvas::ValidateFrom(GameObject& object, int depth, size_t& index) {
    if (index >= nodes_.size()) return false;
    const Node& n = nodes_[index];
    if (n.id != object.Id() || n.depth != depth) return false;
    ++index;
    if (n.boundary) return true;
    for (auto& child : object.Children())
        if (child->ActiveSelf() && !ValidateFrom(*child, depth + 1, index)) return false;
    return true;
}

bool Canvas::StructureValid() {
    if (!built_ || builtEpoch_ != g_structureEpoch) return false;
    size_t index = 0;
    return ValidateFrom(GetGameObject(), 0, index) && index == nodes_.size();
}

void Canvas::Collect(GameObject& object, int depth, int parent) {
    const int index = static_cast<int>(nodes_.size());
    Node n;
    n.object = &object;
    n.id = object.Id();
    n.depth = depth;
    n.parent = parent;
    for (auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        auto* ui = dynamic_cast<UiBehaviour*>(c.get());
        if (!ui) continue;
        const unsigned k = ui->Kinds();
        if ((k & KIND_CANVAS) && parent >= 0) n.boundary = true;
        if ((k & KIND_RECT) && !n.rect) n.rect = static_cast<RectTransform*>(ui);
        if ((k & KIND_GRAPHIC) && !n.graphic) n.graphic = static_cast<Graphic*>(ui);
        if ((k & KIND_SELECTABLE) && !n.selectable) n.selectable = static_cast<Selectable*>(ui);
        if ((k & KIND_SLIDER) && !n.slider) n.slider = static_cast<Slider*>(ui);
        if ((k & KIND_SCROLL) && !n.scroll) n.scroll = static_cast<ScrollRect*>(ui);
        if (k & KIND_MASK) n.mask = true;
    }
    if (n.boundary) {
        // A nested canvas draws and answers for itself.
        n.rect = nullptr;
        n.graphic = nullptr;
        n.selectable = nullptr;
        n.slider = nullptr;
        n.scroll = nullptr;
        n.mask = false;
    }
    const Node* p = parent >= 0 ? &nodes_[static_cast<size_t>(parent)] : nullptr;
    n.selectableOwner = n.selectable ? index : (p ? p->selectableOwner : -1);
    n.dragOwner = (n.slider || n.scroll) ? index : (p ? p->dragOwner : -1);
    n.clipOwner = p ? (p->mask ? parent : p->clipOwner) : -1;
    const bool boundary = n.boundary;
    nodes_.push_back(n);
    if (boundary) return;
    for (auto& child : object.Children())
        if (child->ActiveSelf()) Collect(*child, depth + 1, index);
}

void Canvas::Rebuild() {
    nodes_.clear();
    Collect(GetGameObject(), 0, -1);
    builtEpoch_ = g_structureEpoch;
    built_ = true;
}

void Canvas::UpdateLayout() {
    if (!StructureValid()) Rebuild();
    placed_.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        Placed& out = placed_[i];
        RectMath::Space s;
        if (n.parent >= 0) {
            const Placed& p = placed_[static_cast<size_t>(n.parent)];
            const RectMath::Space ps{p.layout, p.scale, p.offset};
            s = n.rect ? RectMath::Child(ps, *n.rect, n.object->GetTransform().LocalScale()) : ps;
        }
        out.layout = s.layout;
        out.scale = s.scale;
        out.offset = s.offset;
        out.world = RectMath::World(s);
        // The clip of this node: what its masked ancestors leave visible.
        if (n.clipOwner >= 0) {
            const Node& owner = nodes_[static_cast<size_t>(n.clipOwner)];
            const Placed& po = placed_[static_cast<size_t>(n.clipOwner)];
            out.clip = owner.clipOwner >= 0 ? Intersect(po.world, po.clip) : po.world;
            out.clipped = true;
        } else {
            out.clipped = false;
        }
    }
}

int Canvas::Raycast(Vec2 p) const {
    for (size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        if (!n.graphic || !n.graphic->raycastTarget) continue;
        const Placed& pl = placed_[i];
        if (!pl.world.Contains(p)) continue;
        if (pl.clipped && !pl.clip.Contains(p)) continue;
        return static_cast<int>(i);
    }
    return -1;
}

const std::vector<CanvasDrawItem>& Canvas::DrawList() {
    drawList_.clear();
    if (!IsActiveAndEnabled()) return drawList_;
    UpdateLayout();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (!n.graphic) continue;
        const Placed& p = placed_[i];
        CanvasDrawItem item;
        item.graphic = n.graphic;
        item.rect = p.world;
        item.clip = p.clip;
        item.clipped = p.clipped;
        item.pivot =
            n.rect ? Vec2{p.offset.x + p.scale.x * (p.layout.x + n.rect->pivot.x * p.layout.width),
                          p.offset.y + p.scale.y * (p.layout.y + n.rect->pivot.y * p.layout.height)}
                   : p.world.Center();
        const Quat q = n.object->GetTransform().LocalRotation();
        if (q.x != 0 || q.y != 0 || q.z != 0) item.rotationDegrees = q.EulerAngles().z;
        drawList_.push_back(item);
    }
    return drawList_;
}

// --- Helpers ---

Canvas* CanvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Vec2 ScreenPointOf(const RectTransform& rt) {
    Rect r = rt.WorldRect();
    for (const GameObject* o = rt.GetGameObject().Parent(); o; o = o->Parent()) {
        if (RectMask2D* m = o->GetComponent<RectMask2D>(); m && m->IsActiveAndEnabled())
            if (RectTransform* mr = o->GetComponent<RectTransform>()) {
                const Rect visible = Intersect(r, mr->WorldRect());
                if (visible.width > 0 && visible.height > 0) r = visible;
            }
        if (o->GetComponent<Canvas>()) break;
    }
    return CanvasToScreenPoint(ScreenOf(rt.GetEngine()), r.Center());
}

}  // namespace mb
