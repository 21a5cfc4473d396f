#include "platform/engine/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/event_system.h"

namespace mb {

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

}  // namespace mb
