/*
 * Converts points between screen pixels and the fixed reference canvas, and resolves a
 * RectTransform's anchors into a canvas rect. WorldRect and LayoutSize both go through
 * RectMath::SpaceOf, which climbs by ParentRect and stops at a node that holds a live canvas_.
 * Enabling or disabling a UI component bumps the shared g_structureEpoch before the component's
 * own hook runs.
 */
#include "platform/engine/canvas.h"

#include <algorithm>

#include "platform/engine/canvas_internal.h"
#include "platform/engine/screen.h"

namespace mb {

// --- Mapping ---

const Screen& ScreenOf(const Engine& engine) {
    static const Screen HEADLESS;
    const Screen* s = engine.GetModule<Screen>();
    return s ? *s : HEADLESS;
}

float CanvasScale(const Screen& screen) {
    // The smaller ratio wins, so the whole reference area fits: a screen twice as wide and three
    // times as high as the reference gets scale 2 and spare space above and below.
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
    // A screen without area has scale 0, which would be a division by zero below.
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
    // With left 10, right 30 and pivot 0.5 this gives -10; in a parent 100 wide the rect is 60
    // wide and runs from 10 to 70.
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
    // The cached parent counts only while the direct parent's id still matches and the handle
    // still resolves, so reparenting this object forces a new search.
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

}  // namespace mb
