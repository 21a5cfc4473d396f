/*
 * Turns a free scroll view into a pager. Pages are evenly spaced positions from 0 to 1, and page
 * changes from buttons, dots and drags meet in Choose, which sets the target, updates the dots and
 * tells listeners. Update then eases the view there frame by frame, giving way while a finger
 * drags. When a drag ends, its duration decides whether the nearest page or the swipe's direction
 * picks the page. InitPoints has to run before pages are chosen.
 */
#include "puzzle/pz_snap_scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/tween.h"
#include "puzzle/pz_sound.h"

namespace mb {

namespace {

// Equal within floating-point tolerance.
bool Approximately(float a, float b) {
    // The tolerance scales with the larger number: near 0.5 it is about 0.0000005. The tiny floor
    // lets 0 equal 0 under the strict comparison.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

}  // namespace

void PZSnapScrollRect::Awake() {
    if (!scrollRect.Alive()) scrollRect = GetComponent<ScrollRect>();
    if (screens > 0) InitPoints(screens);
    if (ScrollRect* s = scrollRect.Get()) {
        const Handle<PZSnapScrollRect> self(this);
        s->onBeginDrag = [self]() {
            if (PZSnapScrollRect* p = self.Get()) p->OnBeginDrag();
        };
        s->onEndDrag = [self]() {
            if (PZSnapScrollRect* p = self.Get()) p->OnEndDrag();
        };
    }
}

void PZSnapScrollRect::InitPoints(int pageCount) {
    screens = std::max(1, pageCount);
    points.assign(static_cast<size_t>(screens), 0.0f);
    // Five pages give a step of 0.25 and points 0, 0.25, 0.5, 0.75 and 1. A single page gets step
    // 0, avoiding a division by zero.
    stepSize = screens > 1 ? 1.0f / static_cast<float>(screens - 1) : 0.0f;
    for (int i = 0; i < screens; ++i)
        points[static_cast<size_t>(i)] = static_cast<float>(i) * stepSize;
}

float PZSnapScrollRect::Position() const {
    const ScrollRect* s = scrollRect.Get();
    return s ? s->HorizontalNormalizedPosition() : target;
}

void PZSnapScrollRect::SetPosition(float p) {
    if (ScrollRect* s = scrollRect.Get()) s->SetHorizontalNormalizedPosition(p);
}

bool PZSnapScrollRect::Scrolls() const {
    const ScrollRect* s = scrollRect.Get();
    return s && (s->horizontal || s->vertical);
}

void PZSnapScrollRect::Update() {
    ScrollRect* s = scrollRect.Get();
    // A drag cancels the easing, or the two would pull the view against each other.
    if (s && s->IsDragging()) lerp = false;
    if (!lerp) return;
    const float elasticity = s ? s->elasticity : 0.1f;
    // With elasticity 0.1, speed 10 and a frame of 0.02 s, a step covers 2% of the remaining way.
    // The clamp keeps a long frame from overshooting.
    const float k =
        std::clamp(elasticity * static_cast<float>(speed) * GetEngine().DeltaTime(), 0.0f, 1.0f);
    // Eased on a number of its own: the view's position read back is rounded through the
    // content's place and would never settle.
    const float from = easedPosition_;
    const float next = from + (target - from) * k;
    // A step too small to change the number has arrived as well.
    if (Approximately(next, target) || next == from) {
        SetPosition(target);
        lerp = false;
    } else {
        easedPosition_ = next;
        SetPosition(next);
    }
    // Drops the view's own momentum, which would otherwise move it off the eased position.
    if (s) s->StopMovement();
}

void PZSnapScrollRect::Choose(int pageIndex, bool immediate) {
    // Clamping lets NextPage on the last page and PreviousPage on the first stay put; listeners
    // are still told.
    index = std::clamp(pageIndex, 0, screens - 1);
    target = points.empty() ? 0.0f : points[static_cast<size_t>(index)];
    if (immediate) {
        SetPosition(target);
        lerp = false;
    } else {
        // Read from the view only when an ease begins. A new target during an ease carries on from
        // the current number, without a jump.
        if (!lerp) easedPosition_ = Position();
        lerp = true;
    }
    if (ScrollRect* s = scrollRect.Get()) s->StopMovement();
    UpdateIndicator();
    onPageChanged.Emit(index);
    if (scaleItem.enabled) ScaleEffect(index, immediate);
}

void PZSnapScrollRect::MoveToPage(int pageIndex) {
    Choose(pageIndex, false);
}
void PZSnapScrollRect::SetPage(int pageIndex) {
    Choose(pageIndex, true);
}

void PZSnapScrollRect::NextPage() {
    PZSound::Play(GetEngine(), PZSoundKind::Button);
    MoveToPage(index + 1);
}

void PZSnapScrollRect::PreviousPage() {
    PZSound::Play(GetEngine(), PZSoundKind::Button);
    MoveToPage(index - 1);
}

void PZSnapScrollRect::UpdateIndicator() {
    for (size_t i = 0; i < indicators.size(); ++i)
        if (GameObject* dot = indicators[i].Get()) dot->SetActive(static_cast<int>(i) == index);
    if (Text* t = tabName.Get()) t->text = tabNamePrefix + std::to_string(index + 1);
}

void PZSnapScrollRect::ScaleEffect(int pageIndex, bool immediate) {
    const ScrollRect* s = scrollRect.Get();
    const RectTransform* content = s ? s->content.Get() : nullptr;
    if (!content) return;
    Transform& t = content->GetGameObject().GetTransform();
    Tweens& tweens = GetEngine().Module<Tweens>();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        const float scale =
            static_cast<int>(i) == pageIndex ? scaleItem.scaleTo : scaleItem.scaleNormal;
        GameObject& child = t.Child(i)->GetGameObject();
        // Ends a scaling still running from the previous page change, so two don't work on one
        // child.
        tweens.CancelAll(&child);
        if (immediate)
            child.GetTransform().SetLocalScale({scale, scale, 1});
        else
            tweens.Scale(&child, {scale, scale, 1}, scaleItem.time);
    }
}

int PZSnapScrollRect::FindNearest_SlowSwipe(float f, const std::vector<float>& array) const {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < array.size(); ++i) {
        const float d = std::fabs(array[i] - f);
        // The strict comparison gives a tie to the lower page, and an empty list yields 0. With a
        // step of 0.25, position 0.3 lies 0.05 from page 1 and 0.2 from page 2, so page 1 wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int PZSnapScrollRect::FindNearest_FastSwipe(float f, const std::vector<float>& array) const {
    const int n = static_cast<int>(array.size());
    if (n == 0) return 0;
    // Walks from the current page in the swipe's direction, which must be 1 or -1 for the loop to
    // advance. From page 1 at 0.25 with a step of 0.25, the share is 0.05: position 0.29 stays on
    // page 1, while 0.31 goes on to page 2, the first point beyond it. Running off either end
    // gives the end page.
    for (int i = std::clamp(index, 0, n - 1); i >= 0 && i < n; i += direction) {
        const float p = array[static_cast<size_t>(i)];
        if (std::abs(i - index) <= 1 && std::fabs(p - f) <= FAST_SWIPE_SHARE * stepSize) return i;
        if (direction > 0 ? p > f : p < f) return i;
    }
    return direction > 0 ? n - 1 : 0;
}

void PZSnapScrollRect::OnBeginDrag() {
    beginDragTimer = static_cast<float>(GetEngine().Time());
    lerp = false;
}

void PZSnapScrollRect::OnEndDrag() {
    if (!Scrolls()) return;
    const float held = static_cast<float>(GetEngine().Time()) - beginDragTimer;
    if (held <= FAST_SWIPE_SECONDS) {
        const ScrollRect* s = scrollRect.Get();
        // Content moving right uncovers an earlier page, hence -1. No speed at all counts as
        // forward.
        direction = s && s->Velocity().x > 0 ? -1 : 1;
        const Handle<PZSnapScrollRect> self(this);
        // Lets the strip glide on for a moment, so the position is read after the flick has
        // carried it.
        GetEngine().Module<Tweens>().Delay(
            FAST_SWIPE_DELAY,
            [self]() {
                if (PZSnapScrollRect* p = self.Get())
                    p->MoveToPage(p->FindNearest_FastSwipe(p->Position(), p->points));
            },
            &GetGameObject());
        return;
    }
    MoveToPage(FindNearest_SlowSwipe(Position(), points));
}

void PZScrollViewContent::OnClickAt(float x, float stripWidth) {
    PZSnapScrollRect* snap = snapScroll.Get();
    if (!snap || stripWidth <= 0 || numItems <= 0) return;
    // A strip 300 wide with 5 dots has cells of 60, so a press at 130 gives page 2. A press on the
    // right edge gives 5, which the pager clamps to its last page.
    const float cell = stripWidth / static_cast<float>(numItems);
    snap->MoveToPage(static_cast<int>(x / cell));
}

}  // namespace mb
