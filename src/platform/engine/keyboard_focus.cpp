/*
 * Keeps a focus on something the player could press, and turns keys into moves of that focus and
 * presses on it. What is reachable is worked out afresh when needed: Move takes the whole list
 * from Targets, while Press, a repeat and the ring ask Reach about the focused object alone. A
 * press on a world target without a handler becomes a queued pointer press; BeforeUpdate sees it
 * come back among the frame's events, queues the release and times the repeats of a held key.
 * AfterFrame keeps the ring on its target or finds the focus a new one.
 */
#include "platform/engine/keyboard_focus.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/event_system.h"
#include "platform/engine/physics.h"
#include "platform/engine/screen.h"

namespace mb {

namespace {

constexpr float TAP_RAY_DISTANCE = 1000.0f;
// Reading order: rows from the top, each row from the left. A row is every target whose centre
// lies within the height of the row's highest one, so a button that bounces keeps its place.
void SortReadingOrder(std::vector<KeyboardFocus::Target>& targets, size_t from) {
    // Entries before `from` stay put, which lets Targets order the world targets without mixing
    // them into the canvas controls.
    const auto begin = targets.begin() + static_cast<std::ptrdiff_t>(from);
    std::stable_sort(begin, targets.end(),
                     [](const KeyboardFocus::Target& a, const KeyboardFocus::Target& b) {
                         // y grows upwards here, so the larger centre comes first.
                         return a.rect.Center().y > b.rect.Center().y;
                     });
    for (auto row = begin; row != targets.end();) {
        // A target at y 100 with height 40 opens a row that takes centres down to 100: one at 105
        // joins, one at 95 starts the next row. The list already runs downwards, so the scan can
        // stop at the first miss.
        const float bottom = row->rect.y;
        auto end = row + 1;
        while (end != targets.end() && end->rect.Center().y >= bottom) ++end;
        std::stable_sort(row, end,
                         [](const KeyboardFocus::Target& a, const KeyboardFocus::Target& b) {
                             return a.rect.Center().x < b.rect.Center().x;
                         });
        row = end;
    }
}

void Include(Rect& bounds, Vec2 p) {
    // The far edges are taken before x and y move, since width and height are measured from the
    // new origin. Adding (-5, 4) to a 10 by 10 rectangle at (0, 0) keeps the right edge at 10 and
    // gives x -5, width 15.
    const float x1 = std::max(bounds.x + bounds.width, p.x);
    const float y1 = std::max(bounds.y + bounds.height, p.y);
    bounds.x = std::min(bounds.x, p.x);
    bounds.y = std::min(bounds.y, p.y);
    bounds.width = x1 - bounds.x;
    bounds.height = y1 - bounds.y;
}

// The collider's corners (a box's own, else the cube around its bounding sphere).
std::vector<Vec3> Corners(const Collider& collider) {
    std::vector<Vec3> out;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        Vec3 e[3];
        box->WorldHalfEdges(e);
        const Vec3 c = box->WorldCenter();
        // The three low bits of i pick the sign along each half edge: i = 5 (binary 101) is +e[0]
        // - e[1] + e[2].
        for (int i = 0; i < 8; ++i)
            out.push_back(c + e[0] * ((i & 1) ? 1.0f : -1.0f) + e[1] * ((i & 2) ? 1.0f : -1.0f) +
                          e[2] * ((i & 4) ? 1.0f : -1.0f));
        return out;
    }
    const Vec3 c = collider.BoundsCenter();
    const float r = collider.BoundsRadius();
    // An unbounded shape has no corners to ring; ReachWorld takes the empty list as unreachable.
    if (!std::isfinite(r)) return out;
    for (int i = 0; i < 8; ++i)
        out.push_back(c + Vec3{(i & 1) ? r : -r, (i & 2) ? r : -r, (i & 4) ? r : -r});
    return out;
}

}  // namespace

// --- FocusTarget ---

void FocusTarget::OnEnable() {
    // Enabling also hands the module its engine, without which Targets, Reach and BeforeUpdate
    // return at once. A target enabled again finds its old handle in the list and is not added
    // twice; a disabled one stays listed and is turned away by ReachWorld.
    KeyboardFocus& focus = GetEngine().Module<KeyboardFocus>();
    focus.engine_ = &GetEngine();
    Handle<FocusTarget> h(this);
    if (std::find(focus.worldTargets_.begin(), focus.worldTargets_.end(), h) ==
        focus.worldTargets_.end())
        focus.worldTargets_.push_back(h);
}

// --- Targets ---

std::vector<KeyboardFocus::Target> KeyboardFocus::Targets() {
    std::vector<Target> out;
    if (!engine_) return out;
    if (EventSystem* events = engine_->GetModule<EventSystem>())
        for (const EventSystem::Reachable& r : events->ReachableControls())
            out.push_back({&r.control->GetGameObject(), r.rect, {}, false});
    SortReadingOrder(out, 0);
    const size_t canvasCount = out.size();
    // Destroyed targets leave the list here, as nothing unregisters them when they go.
    std::erase_if(worldTargets_, [](const Handle<FocusTarget>& h) { return !h.Alive(); });
    for (const Handle<FocusTarget>& h : worldTargets_)
        if (FocusTarget* t = h.Get())
            if (std::optional<Target> reached = ReachWorld(*t)) out.push_back(*reached);
    SortReadingOrder(out, canvasCount);
    return out;
}

std::optional<KeyboardFocus::Target> KeyboardFocus::Reach(GameObject& object) {
    if (!engine_) return std::nullopt;
    // A FocusTarget takes precedence: an object that also carries a Selectable is not looked up as
    // a control.
    if (FocusTarget* t = object.GetComponent<FocusTarget>()) return ReachWorld(*t);
    EventSystem* events = engine_->GetModule<EventSystem>();
    const Selectable* control = object.GetComponent<Selectable>();
    if (!events || !control) return std::nullopt;
    const std::vector<EventSystem::Reachable> r = events->ReachableControls(control);
    if (r.empty()) return std::nullopt;
    return Target{&object, r.front().rect, {}, false};
}

// Uses engine_ unchecked: Targets and Reach both test it before they come here through ReachWorld.
std::optional<KeyboardFocus::Target> KeyboardFocus::ReachCanvas(FocusTarget& t) {
    const RectTransform* rt = t.GetComponent<RectTransform>();
    EventSystem* events = engine_->GetModule<EventSystem>();
    if (!rt || !events) return std::nullopt;
    // The point is in screen pixels, as the raycast and a tap need, while the rectangle stays in
    // canvas coordinates for the ring.
    const Vec2 point = CanvasToScreenPoint(ScreenOf(*engine_), rt->WorldRect().Center());
    // The ring spans the object and its parts (a puzzle piece's tiles).
    Rect rect = rt->WorldRect();
    std::vector<RectTransform*> parts;
    t.GetGameObject().GetComponentsInChildren<RectTransform>(parts);
    for (const RectTransform* part : parts) {
        const Rect r = part->WorldRect();
        Include(rect, {r.x, r.y});
        Include(rect, {r.x + r.width, r.y + r.height});
    }
    // Reachable unless something else of the interface lies over it (a dialog's backdrop).
    for (GameObject* hit = events->RaycastObject(point); hit; hit = hit->Parent())
        if (hit == &t.GetGameObject()) return Target{hit, rect, point, true};
    // The climb through the parents above accepts a hit on one of the object's own children. A hit
    // that leads elsewhere means it is covered; no hit at all still counts as reachable.
    if (events->RaycastObject(point)) return std::nullopt;
    // Marked as world although it lies on a canvas, so that Press looks for onPress instead of
    // activating it as a control.
    return Target{&t.GetGameObject(), rect, point, true};
}

std::optional<KeyboardFocus::Target> KeyboardFocus::ReachWorld(FocusTarget& t) {
    if (!t.IsActiveAndEnabled()) return std::nullopt;
    if (!t.GetComponent<Collider>()) return ReachCanvas(t);
    const Collider* collider = t.GetComponent<Collider>();
    Camera* camera = Camera::Main(*engine_);
    // A collider that is switched off makes the target unreachable; it does not fall back to the
    // canvas test.
    if (!collider || !collider->IsActiveAndEnabled() || !camera) return std::nullopt;
    const std::vector<Vec3> corners = Corners(*collider);
    if (corners.empty()) return std::nullopt;
    const Screen& screen = ScreenOf(*engine_);
    // The ring spans the shape's corners on screen.
    Rect bounds;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec3 s = camera->WorldToScreenPoint(corners[i]);
        // A point behind the camera has no usable projection, so one such corner rules out the
        // whole target.
        if (s.z <= 0) return std::nullopt;
        const Vec2 p = ScreenToCanvasPoint(screen, {s.x, s.y});
        // The first corner seeds the rectangle; otherwise the default one's own position would be
        // stretched into the ring.
        if (i == 0)
            bounds = {p.x, p.y, 0, 0};
        else
            Include(bounds, p);
    }
    // The tap goes to the first of the centre and the corners drawn halfway in that the ray
    // really reaches, with no interface over it.
    EventSystem* events = engine_->GetModule<EventSystem>();
    const Vec3 centre = collider->BoundsCenter();
    std::vector<Vec3> tries{centre};
    // Halfway in, the points fall inside the shape. A corner of the cube around a sphere is 1.73
    // radii from the centre and would miss it; half of that is 0.87.
    for (const Vec3& c : corners) tries.push_back(centre + (c - centre) * 0.5f);
    for (const Vec3& w : tries) {
        const Vec3 s = camera->WorldToScreenPoint(w);
        const Vec2 point{s.x, s.y};
        if (s.z <= 0 || point.x < 0 || point.y < 0 || point.x >= static_cast<float>(screen.width) ||
            point.y >= static_cast<float>(screen.height))
            continue;
        if (events && events->RaycastObject(point)) continue;
        RaycastHit hit;
        // Hitting another collider first means this point is hidden, yet a later one may still
        // show, so the search goes on.
        if (!Physics::Raycast(*engine_, camera->ScreenPointToRay(point), TAP_RAY_DISTANCE, hit) ||
            hit.collider != collider)
            continue;
        return Target{&t.GetGameObject(), bounds, point, true};
    }
    return std::nullopt;
}

// --- Keys ---

void KeyboardFocus::Grab(GameObject& owner, std::function<void(KeyCode)> keys) {
    // A new grab replaces the one before. The hold has to end here because BeforeUpdate repeats
    // taps without looking at the grab.
    grabOwner_ = &owner;
    grabKeys_ = std::move(keys);
    holding_ = false;
}

void KeyboardFocus::Key(KeyCode key) {
    // The grab lapses by itself once its owner is destroyed, even without a Release.
    if (grabOwner_.Alive()) {
        auto keys = grabKeys_;  // the handler may release or grab anew
        keys(key);
        return;
    }
    switch (key) {
        case KeyCode::Tab:
        case KeyCode::BackTab:
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Up:
        case KeyCode::Down:
            Move(key);
            return;
        case KeyCode::Return:
        case KeyCode::Space:
            if (!RingShown()) {
                Move(KeyCode::Tab);  // the first press shows where the focus is
                return;
            }
            Press();
            // Tested after Press, since the press itself may have started a grab. A key struck
            // once is not held and so never repeats, and a target with its own onPress runs once
            // per key press.
            if (engine_->Module<Input>().KeyHeld(key) && !grabOwner_.Alive() && !PressRuns()) {
                holding_ = true;
                heldKey_ = key;
                nextRepeat_ = static_cast<float>(engine_->Time()) + REPEAT_DELAY;
            }
            return;
        default:
            return;
    }
}

// The rectangle is a snapshot from the moment of the move; AfterFrame refreshes it as the target
// moves.
void KeyboardFocus::FocusOn(const Target& target) {
    focused_ = &*target.object;
    ringRect_ = target.rect;
    shown_ = true;
}

void KeyboardFocus::Move(KeyCode key) {
    const std::vector<Target> targets = Targets();
    if (targets.empty()) return;
    auto at = std::find_if(targets.begin(), targets.end(),
                           [&](const Target& t) { return t.object == focused_.Get(); });
    // With no ring showing, or the old focus no longer reachable, the key enters the list at an
    // end instead of stepping from an unseen place.
    if (at == targets.end() || !shown_) {
        FocusOn(key == KeyCode::BackTab ? targets.back() : targets.front());
        return;
    }
    const size_t i = static_cast<size_t>(at - targets.begin());
    if (key == KeyCode::Tab) {
        FocusOn(targets[(i + 1) % targets.size()]);
        return;
    }
    if (key == KeyCode::BackTab) {
        // The size is added before the 1 is taken off because the index is unsigned: from 0 of 4
        // targets, (0 + 4 - 1) % 4 gives 3, the last.
        FocusOn(targets[(i + targets.size() - 1) % targets.size()]);
        return;
    }
    std::vector<Vec2> centres;
    for (const Target& t : targets) centres.push_back(t.rect.Center());
    // Arrows do not wrap: with nothing that way the focus stays where it is.
    if (const std::optional<size_t> best = NearestThatWay(centres, i, key)) FocusOn(targets[*best]);
}

std::optional<size_t> KeyboardFocus::NearestThatWay(const std::vector<Vec2>& points, size_t from,
                                                    KeyCode key) {
    const bool across = key == KeyCode::Left || key == KeyCode::Right;
    // Down counts as backwards because y grows upwards.
    const bool backwards = key == KeyCode::Left || key == KeyCode::Down;
    if (!across && key != KeyCode::Up && key != KeyCode::Down) return std::nullopt;
    std::optional<size_t> best;
    float bestScore = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        if (k == from) continue;
        const Vec2 d = points[k] - points[from];
        const float ahead = (across ? d.x : d.y) * (backwards ? -1.0f : 1.0f);
        const float aside = across ? d.y : d.x;
        // Points level with the start, or within one unit of it, do not count as lying that way.
        if (ahead <= 1) continue;
        // Going Right from (0, 0), a point at (100, 0) scores 100 and one at (60, 30) scores 60 +
        // 2 * 30 = 120, so the straighter one wins. On a tie the earlier point is kept.
        const float score = ahead + 2 * std::fabs(aside);
        if (!best || score < bestScore) {
            best = k;
            bestScore = score;
        }
    }
    return best;
}

bool KeyboardFocus::PressRuns() const {
    const GameObject* focused = focused_.Get();
    const FocusTarget* t = focused ? focused->GetComponent<FocusTarget>() : nullptr;
    return t && t->onPress;
}

void KeyboardFocus::Press() {
    GameObject* focused = focused_.Get();
    // Asked again at the moment of the press, so a target covered since the ring was drawn is not
    // pressed, and the tap goes to where the target is now.
    const std::optional<Target> at = focused ? Reach(*focused) : std::nullopt;
    if (!at) return;
    if (at->world) {
        FocusTarget* t = focused->GetComponent<FocusTarget>();
        if (t && t->onPress) {
            auto press = t->onPress;  // the handler may destroy the target
            press();
            return;
        }
        Tap(*at);
        return;
    }
    if (EventSystem* events = engine_->GetModule<EventSystem>()) events->Activate(*at->object);
}

void KeyboardFocus::Tap(const Target& target) {
    // One tap at a time: its press and release go out on the next two frames, as a finger's.
    if (ownDowns_ > 0 || tapUpPending_) return;
    tapPoint_ = target.tapPoint;
    engine_->Module<Input>().QueuePointerDown(tapPoint_);
    // BeforeUpdate counts this down when the press turns up among the events, which keeps our own
    // tap from hiding the ring as the player's would.
    ++ownDowns_;
}

// --- The frame ---

void KeyboardFocus::BeforeUpdate() {
    if (!engine_) return;
    Input& input = engine_->Module<Input>();
    for (const InputEvent& e : input.Events()) {
        if (e.type != InputEvent::Type::PointerDown) continue;
        if (ownDowns_ > 0) {
            --ownDowns_;
            tapUpPending_ = true;
            continue;
        }
        // The player took the pointer: the ring goes until the next focus key.
        shown_ = false;
        holding_ = false;
    }
    if (tapUpPending_) {
        // Queued now, the release is applied at the next SampleInput. A key handled in frame 10
        // thus gives a press in frame 11 and a release in frame 12.
        input.QueuePointerUp(tapPoint_);
        tapUpPending_ = false;
    }
    if (!holding_) return;
    if (!input.KeyHeld(heldKey_) || !RingShown()) {
        holding_ = false;
        return;
    }
    if (static_cast<float>(engine_->Time()) < nextRepeat_) return;
    // Counted from now and not from the time it was due, so a slow frame causes no burst: due at
    // 10.35 but reached at 10.50, the next comes at 10.62.
    nextRepeat_ = static_cast<float>(engine_->Time()) + REPEAT_INTERVAL;
    // Canvas controls can be held too, but are skipped here, so a held key does not click a button
    // repeatedly.
    if (GameObject* focused = focused_.Get())
        if (const std::optional<Target> t = Reach(*focused); t && t->world) Tap(*t);
}

void KeyboardFocus::AfterFrame() {
    if (!shown_) return;
    // The ring follows its target; only when that is gone or covered is everything looked at.
    if (GameObject* focused = focused_.Get())
        if (const std::optional<Target> at = Reach(*focused)) {
            ringRect_ = at->rect;
            return;
        }
    const std::vector<Target> targets = Targets();
    // Dead entries would otherwise use up the few places in the list.
    std::erase_if(covered_, [](const Handle<GameObject>& h) { return !h.Alive(); });
    auto find = [&](const GameObject* o) {
        return std::find_if(targets.begin(), targets.end(),
                            [&](const Target& t) { return t.object == o; });
    };
    // The focus is left alone while nothing is reachable, so it resumes if its target comes back.
    if (targets.empty()) return;
    // What the focus was on before a form covered it comes back once the form is gone.
    for (size_t i = covered_.size(); i-- > 0;) {
        // Searched from the newest entry back, so with forms stacked up the most recently covered
        // focus returns first.
        if (auto at = find(covered_[i].Get()); at != targets.end()) {
            covered_.erase(covered_.begin() + static_cast<std::ptrdiff_t>(i));
            FocusOn(*at);
            return;
        }
    }
    constexpr size_t MAX_COVERED = 8;
    // Remembered before FocusOn overwrites it. When the list is full the older entries stay and
    // this one is dropped.
    if (focused_.Alive() && covered_.size() < MAX_COVERED) covered_.push_back(focused_);
    FocusOn(targets.front());
}

}  // namespace mb
