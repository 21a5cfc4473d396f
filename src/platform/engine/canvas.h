// The UI canvas: rect transforms laid out against a 1080 x 1920 portrait reference (scaled
// uniformly to the screen and centred), and the graphics and controls on it: rich text, images
// with fill, raw images, buttons, sliders, input fields, scroll views. Renderers read DrawList().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/appearance.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace mb {

class Screen;
class Canvas;
class Graphic;
class RectTransform;
class Selectable;
class Slider;
class ScrollRect;
class RectMask2D;
class EventSystem;

inline constexpr float REFERENCE_WIDTH = 1080;
inline constexpr float REFERENCE_HEIGHT = 1920;

// --- Reference <-> screen mapping (shared by every canvas) ---

// The engine's Screen module, or the headless 1080 x 1920 screen when it has none. Never adds a
// module, so it is safe inside the frame's module hooks.
const Screen& ScreenOf(const Engine& engine);
// min(screenW / 1080, screenH / 1920): the canvas keeps its shape and is centred (letterboxed).
float CanvasScale(const Screen& screen);
Vec2 CanvasToScreenPoint(const Screen& screen, Vec2 canvas);
Vec2 ScreenToCanvasPoint(const Screen& screen, Vec2 pixels);

// Base of the canvas components. Enabling or disabling one tells the canvases their tree changed.
class UiBehaviour : public Component {
  public:
    void OnEnable() final;
    void OnDisable() final;

  protected:
    friend class Canvas;
    enum Kind : unsigned {
        KIND_RECT = 1,
        KIND_GRAPHIC = 2,
        KIND_SELECTABLE = 4,
        KIND_SLIDER = 8,
        KIND_SCROLL = 16,
        KIND_MASK = 32,
        KIND_CANVAS = 64
    };
    // What this component is, so a canvas files its nodes without a cast per type.
    virtual unsigned Kinds() const { return 0; }
    virtual void OnUiEnable() {}
    virtual void OnUiDisable() {}
};

// --- RectTransform ---

// Where a UI object sits inside its parent's rect. Usual engine semantics: the anchors are
// fractions of the parent rect, sizeDelta is the size beyond the anchor span, anchoredPosition is
// the pivot's offset from the anchor reference point. The object's Transform local scale scales the
// rect (and its subtree) about the pivot; the Transform's position and rotation take no part.
class RectTransform : public UiBehaviour {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Anchors to the parent's corners with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rect in canvas reference coordinates (bottom-left origin, y up), computed from the
    // current values of this object and its UI ancestors, so it is right after any change.
    Rect WorldRect() const;
    // The unscaled size from the parent's rect (what sizeDelta and the anchors make).
    Vec2 LayoutSize() const;

  private:
    friend class Canvas;
    friend class ScrollRect;
    friend class Slider;
    friend struct RectMath;
    unsigned Kinds() const override { return KIND_RECT; }
    void OnUiEnable() override;
    // The nearest UI ancestor's rect, skipping objects without one; nullptr at the top.
    RectTransform* ParentRect() const;

    Handle<Canvas> canvas_;  // set when this object carries the canvas: the rect is the reference
    mutable HandleId parentId_;
    mutable Handle<RectTransform> parentRect_;
};

// --- Graphics ---

class Graphic : public UiBehaviour, public Tintable {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }

  protected:
    unsigned Kinds() const override { return KIND_GRAPHIC; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A piece of text in one style. A line break is a run of its own whose text is "\n".
struct TextRun {
    std::string text;
    Color color;
    int size = 36;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into styled runs. Tags: <b>, <i>, <size=N>, <color=#RRGGBB>, <color=#RRGGBBAA>
// (also #RGB, #RGBA, common colour names, values in quotes). Tags nest; a tag that is unknown,
// malformed, unclosed or closed out of order is shown as plain text. A tag colour's alpha is
// multiplied by the base colour's alpha, so fading the text fades its coloured parts too.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize,
                                   bool baseBold = false);

class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool richText = true;
    bool bestFit = false;  // shrink (never grow beyond fontSize) to fit the rect
    int bestFitMinSize = 10;
    float lineSpacing = 1;

    Text() = default;
    explicit Text(std::string t, int size = 36) : text(std::move(t)), fontSize(size) {}

    // The runs to draw, at the player's text scale; parsed again only when text, colour, size,
    // richText or the scale changed.
    const std::vector<TextRun>& Runs() const;
    // fontSize at the player's text scale.
    int ScaledFontSize() const;

  private:
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable Color parsedColor_;
    mutable int parsedSize_ = -1;
    mutable bool parsedRich_ = true;
    mutable bool parsedBold_ = false;
    mutable float parsedScale_ = 1;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic {
  public:
    std::string sprite;  // a name the renderer knows: "rounded", "circle", "ring", icon names
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    Image() = default;
    explicit Image(std::string spriteName, Color c = {1, 1, 1, 1}) : sprite(std::move(spriteName)) {
        color = c;
    }

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

  private:
    float fillAmount_ = 1;
};

// A picture in memory: RGBA8 pixels, or still-encoded bytes (PNG, JPEG) waiting for the backend.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;   // width * height * 4 when decoded
    std::vector<uint8_t> encoded;  // as downloaded, when not decoded
    bool decoded = false;
};

class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};  // which part of the texture is shown; offset scrolls it
};

// Clips drawing and pointer hits of its descendants to its rect (scroll view viewports).
class RectMask2D : public UiBehaviour {
  protected:
    unsigned Kinds() const override { return KIND_MASK; }
};

// --- Controls ---

class Selectable : public UiBehaviour {
  public:
    bool interactable = true;
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // Held down by the pointer and the pointer is over it: the pressed look.
    bool IsPressed() const { return pointerDown_ && pointerInside_; }

  protected:
    unsigned Kinds() const override { return KIND_SELECTABLE; }
    void OnUiDisable() override;

  private:
    friend class EventSystem;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

class Button : public Selectable {
  public:
    // Called with the button's own object; in the game this is the scene's dispatcher.
    std::function<void(GameObject& pressed)> onClick;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue. Not interactable: display only. Interactable: pressing
// sets the value under the pointer and dragging follows it.
class Slider : public Selectable {
  public:
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect;    // stretched from the start to the value
    Handle<RectTransform> handleRect;  // placed at the value
    std::function<void(float)> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);
    float Value() const { return value_; }
    void SetValue(float v);  // clamped (and rounded with whole numbers); notifies on change
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

  private:
    friend class EventSystem;
    unsigned Kinds() const override { return KIND_SELECTABLE | KIND_SLIDER; }
    void OnUiEnable() override { UpdateVisuals(); }
    bool Set(float v, bool notify);
    void UpdateVisuals();
    // Pointer handling, points in canvas coordinates.
    void PointerDown(Vec2 p);
    void Drag(Vec2 p);
    Rect ClickRect() const;
    float ValueAt(Vec2 p) const;

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    Vec2 grabOffset_;
};

// A single-line text field. Pressing it selects it and starts editing; typed text arrives through
// Input's text events. Editing ends on Enter, a press elsewhere, EventSystem::Deselect, or when
// the field is disabled: onEndEdit then gets the text.
class InputField : public Selectable {
  public:
    Handle<Text> textComponent;   // shows the text
    Handle<Graphic> placeholder;  // enabled only while the text is empty
    int characterLimit = 0;       // in characters; 0 = none
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);  // notifies onValueChanged when it changed
    void SetTextWithoutNotify(std::string text);
    bool IsFocused() const { return editing_; }

  private:
    friend class EventSystem;
    void OnUiEnable() override { UpdateLabel(); }
    void OnUiDisable() override;
    void BeginEdit();
    void EndEdit();
    void Type(std::string_view utf8);
    void Backspace();
    void Apply(std::string text, bool notify);
    void UpdateLabel();

    std::string text_;
    bool editing_ = false;
};

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

// Moves its content rect inside the viewport by dragging. Normalized positions run 0..1 per axis
// (0 = left / bottom edge of the content in view); setting one clamps it. Dragging past an edge
// stretches elastically and springs back on release; with inertia a flick keeps moving and slows.
class ScrollRect : public UiBehaviour {
  public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // defaults to this object's rect
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the velocity left after one second
    std::function<void(Vec2)> onValueChanged;
    std::function<void()> onBeginDrag;
    std::function<void()> onEndDrag;

    Vec2 NormalizedPosition() const;  // may leave 0..1 while stretched past an edge
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    Vec2 Velocity() const { return velocity_; }  // content units per second
    void SetVelocity(Vec2 v) { velocity_ = v; }
    bool IsDragging() const { return dragging_; }
    void StopMovement() { velocity_ = {}; }

    void LateUpdate() override;

  private:
    friend class EventSystem;
    unsigned Kinds() const override { return KIND_SCROLL; }
    RectTransform* View() const;
    // Offset (canvas units) that brings the content back inside the view after moving it by delta.
    Vec2 Offset(Vec2 canvasDelta) const;
    Vec2 ParentScale() const;  // canvas units per content-parent unit
    void SetContentPosition(Vec2 anchored);
    void SetAxis(int axis, float value);
    void BeginDrag(Vec2 p);
    void Drag(Vec2 p);
    void EndDrag();

    bool dragging_ = false;
    Vec2 velocity_;
    Vec2 dragStartPointer_;
    Vec2 dragStartContent_;
    Vec2 previousPosition_;
    bool havePrevious_ = false;
};

// --- Canvas ---

// What a renderer draws for one graphic, back to front. Rects are in canvas reference coordinates.
struct CanvasDrawItem {
    const Graphic* graphic = nullptr;
    Rect rect;
    Rect clip;  // meaningful when clipped
    bool clipped = false;
    Vec2 pivot;                 // where rotation turns the item
    float rotationDegrees = 0;  // the object's own rotation about the view axis
    Vec2 scale{1, 1};           // its own and its parents' local scales: `rect` is scaled by it
    Rect layout;                // where it lies with every scale at 1 (at rest, for animations)
};

class Canvas : public UiBehaviour {
  public:
    int sortingOrder = 0;  // higher draws on top and is hit first

    float Scale() const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Vec2 ScreenToCanvas(Vec2 pixels) const;

    // Every enabled graphic under this canvas in draw order, laid out now.
    const std::vector<CanvasDrawItem>& DrawList();

    void Awake() override;
    void OnDestroy() override;

  private:
    friend class EventSystem;
    friend class RectTransform;
    unsigned Kinds() const override { return KIND_CANVAS; }
    void OnUiEnable() override;
    void OnUiDisable() override;

    struct Node {
        GameObject* object = nullptr;
        HandleId id;
        int depth = 0;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        Selectable* selectable = nullptr;
        ScrollRect* scroll = nullptr;
        Slider* slider = nullptr;
        bool mask = false;
        bool boundary = false;  // a nested canvas: it lays itself out
        int parent = -1;
        int selectableOwner = -1;  // nearest node, this one or an ancestor, with a Selectable
        int dragOwner = -1;        // nearest with a Slider or ScrollRect
        int clipOwner = -1;        // nearest ancestor with a mask
    };
    struct Placed {
        Rect layout;       // unscaled, in the parent's inner space
        Vec2 scale{1, 1};  // inner space -> canvas
        Vec2 offset;       // inner space -> canvas
        Rect world;
        Rect clip;  // what masked ancestors leave visible, when clipped
        bool clipped = false;
    };

    // Brings the node list and the rects up to date.
    void UpdateLayout();
    bool StructureValid();
    bool ValidateFrom(GameObject& object, int depth, size_t& index);
    void Rebuild();
    void Collect(GameObject& object, int depth, int parent);
    // Topmost raycast-target node under the canvas point, or -1.
    int Raycast(Vec2 canvasPoint) const;

    std::vector<Node> nodes_;
    std::vector<Placed> placed_;
    std::vector<CanvasDrawItem> drawList_;
    uint64_t builtEpoch_ = 0;
    bool built_ = false;
};

// --- Helpers ---

// The screen pixel at the centre of the element's visible rect (the part inside any masks).
Vec2 ScreenPointOf(const RectTransform& rt);
// The canvas this object belongs to (nearest ancestor-or-self with a Canvas), or nullptr.
Canvas* CanvasOf(const GameObject& object);

}  // namespace mb
