/*
 * Scrolls content behind a view by moving the content's anchoredPosition. Bounds and edge
 * corrections are measured in canvas units, while positions and velocity are in the units of the
 * content's parent, so ParentScale converts between the two. BeginDrag, Drag and EndDrag follow
 * the pointer; LateUpdate runs springs and inertia when no drag is active, derives the fling
 * velocity during one, and reports movement from either source.
 */
#include "platform/engine/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/canvas_internal.h"

namespace mb {

// --- ScrollRect ---

namespace {

// Eases like a critically damped spring, with a polynomial in place of the exponential. The caller
// must keep velocity between frames, as it is both read and updated.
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
    // If the step went past the target, it lands there with no speed left, which prevents
    // oscillation around the edge.
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        velocity = 0;
    }
    return output;
}

// Gives the visible part of an overpull, approaching but not reaching viewSize: 100 past the edge
// of a view 100 long gives 100 * (1 - 1 / 1.55), about 35. The sign follows the pull.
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
        // Content 60 wide at 20 in a view 100 wide with pivot 0.5 has 40 to spare: min moves to 0
        // and size becomes 100, so content resting at its pivot needs no correction.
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
    // Callers divide by this scale, so an axis squashed to almost nothing counts as 1.
    if (std::fabs(s.x) < 1e-6f) s.x = 1;
    if (std::fabs(s.y) < 1e-6f) s.y = 1;
    return s;
}

// Returns how far the content, once moved by delta, must shift to cover the view again; zero means
// it already does. For a view from 0 to 100, content 300 long starting at 10 gives -10, and
// starting at -250 it ends at 50 and gives 50. Nothing is moved here, so callers can test a step
// before taking it.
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
        // With nothing hidden there is no range to divide by, so the answer is one end or the
        // other.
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
    // Inverse of NormalizedPosition: with content 300 long in a view of 100 at 0, the value 0.25
    // puts the content's start at -50.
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
        // Calling a copy keeps the callable alive if the handler replaces or clears onBeginDrag
        // while it runs.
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
    // Measured from the drag's start, not from the last call, so the rubber-band shift is not fed
    // back into the next position.
    Vec2 pos{dragStartContent_.x + pointerDelta.x / scale.x,
             dragStartContent_.y + pointerDelta.y / scale.y};
    const Vec2 current = c->anchoredPosition;
    // Offset starts from the content's present bounds, so the wanted position is passed as a
    // difference from the current one.
    const Vec2 canvasDelta{(pos.x - current.x) * scale.x, (pos.y - current.y) * scale.y};
    const Vec2 offset = Offset(canvasDelta);
    const Rect view = v->WorldRect();
    const float viewSize[2] = {view.width / std::fabs(scale.x), view.height / std::fabs(scale.y)};
    for (int a = 0; a < 2; ++a) {
        const float off = Axis(offset, a) / Axis(scale, a);
        if (off == 0 || movementType == ScrollMovement::Unrestricted) continue;
        // First goes back to the edge, which is where Clamped stops. Elastic then gives part of
        // the pull back: 100 too far in a view of 100 makes off -100, and the content rests about
        // 35 past the edge.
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
    // Seeding on the first frame keeps the starting position from counting as movement, which
    // would give a false velocity and a false onValueChanged.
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
                // Drops speeds below one unit a second, so the motion comes to rest.
                if (std::fabs(speed) < 1) speed = 0;
                Axis(velocity_, a) = speed;
            } else if (inertia) {
                float& vel = Axis(velocity_, a);
                // decelerationRate is the share of speed kept per second, so the slowdown does not
                // depend on frame rate: a rate of 0.25 over half a second keeps 0.5.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1) vel = 0;
                Axis(pos, a) += vel * dt;
            } else {
                Axis(velocity_, a) = 0;
            }
        }
        // Inertia may have carried the content past an edge, so the finished step is tested before
        // it is applied.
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
        // Blends over about a tenth of a second: a 0.02 s frame takes 20% of the new speed, so one
        // uneven frame does not decide the fling.
        const float t = std::min(1.0f, dt * 10);
        velocity_ = {Lerp(velocity_.x, fresh.x, t), Lerp(velocity_.y, fresh.y, t)};
    }
    // Comparing positions also catches moves made outside this method, such as by SetAxis. This
    // must follow the velocity step, which needs the old previousPosition_. It is updated before
    // the callback, so a move made by the handler is reported next frame.
    if (!(c->anchoredPosition == previousPosition_)) {
        previousPosition_ = c->anchoredPosition;
        if (onValueChanged) {
            auto callback = onValueChanged;
            callback(NormalizedPosition());
        }
    }
}

}  // namespace mb
