/*
 * Animates object properties, plain values and timers, one step per AdvanceAnimation call. Each
 * factory method fills an Entry and hands it to Add, which puts it in pending_ and returns a
 * builder that finds it again by id. BeforeUpdate moves pending entries to active_, so a tween is
 * not stepped before that; AdvanceAnimation then steps the active entries and afterwards erases
 * the dead ones. Cancelling and finishing only set the dead flag, which lets callbacks start or
 * cancel tweens while active_ is being walked. Start values on a target are read when the delay
 * has run out, not on creation.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/appearance.h"

namespace mb {

// --- Easing ---

float ApplyEasing(Easing easing, float t) {
    // The ends are returned exactly and skip the curve: OutElastic at t = 1 would compute about
    // 1.0005. In between, the back and elastic curves leave the 0..1 range; InBack at 0.5 gives
    // about -0.088.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float BACK = 1.70158f;
    constexpr float BACK_CUBE = BACK + 1;
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::InQuad:
            return t * t;
        case Easing::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Easing::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::InCubic:
            return t * t * t;
        case Easing::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Easing::InOutCubic: {
            float u = 1 - t;
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        }
        case Easing::InSine:
            return 1 - std::cos(t * PI / 2);
        case Easing::OutSine:
            return std::sin(t * PI / 2);
        case Easing::InOutSine:
            return (1 - std::cos(PI * t)) / 2;
        case Easing::InBack:
            return BACK_CUBE * t * t * t - BACK * t * t;
        case Easing::OutBack: {
            float u = t - 1;
            return 1 + BACK_CUBE * u * u * u + BACK * u * u;
        }
        case Easing::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * PI / 3)) + 1;
        case Easing::OutBounce: {
            // Four parabolas that meet at 1: the first reaches N / (D * D) = 1 at t = 1/D, the
            // second dips to 0.75 at 1.5/D, and the later two dip to 0.9375 and 0.984375, so each
            // bounce is a quarter as deep as the one before.
            constexpr float N = 7.5625f, D = 2.75f;
            if (t < 1 / D) return N * t * t;
            if (t < 2 / D) {
                t -= 1.5f / D;
                return N * t * t + 0.75f;
            }
            if (t < 2.5f / D) {
                t -= 2.25f / D;
                return N * t * t + 0.9375f;
            }
            t -= 2.625f / D;
            return N * t * t + 0.984375f;
        }
    }
    return t;
}

// --- Entries ---

namespace {

enum class Kind { Timer, Move, MoveX, MoveY, Scale, RotateZ, Rotate, Alpha, Tint, Value };

// Fractions of exactly 0 and 1 give the exact end values, which a lerp need not.
float Mix(float a, float b, float k) {
    return k == 0 ? a : k == 1 ? b : Lerp(a, b, k);
}
Vec3 Mix(Vec3 a, Vec3 b, float k) {
    return {Mix(a.x, b.x, k), Mix(a.y, b.y, k), Mix(a.z, b.z, k)};
}

// Frame times are summed in double; this absorbs the rounding of a sum such as 10 x 0.1f so a
// pass ends on the frame its duration says.
constexpr double TIME_EPSILON = 1e-6;
// Shorter passes count as zero-length: one per step, so an endless loop of them cannot stall.
constexpr double MIN_PASS = 1e-4;

struct TintStart {
    Handle<Component> owner;  // keeps `tint` checkable: it is the same object as `owner`
    Tintable* tint;
    mb::Color start;
};

void CollectTints(GameObject& object, bool includeChildren, std::vector<TintStart>& out) {
    for (auto& c : object.Components())
        if (auto* t = dynamic_cast<Tintable*>(c.get())) out.push_back({c.get(), t, t->GetColor()});
    if (includeChildren)
        for (auto& child : object.Children()) CollectTints(*child, true, out);
}

}  // namespace

struct Tweens::Entry {
    TweenId id;
    Kind kind = Kind::Timer;
    Handle<GameObject> target;
    bool bound = false;  // has a target (or owner) whose death drops it

    // Seconds for one pass, not for the whole tween.
    float duration = 0;
    double delayLeft = 0;
    Easing easing = Easing::Linear;
    int passes = 1;  // -1 = forever
    LoopType loopType = LoopType::Restart;
    bool includeChildren = false;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
    std::function<void(float)> onValue;

    // Ends: Vec3 kinds use the vectors, scalar kinds .x, Tint the rgb in xyz.
    Vec3 from, to;
    Quat fromRotation, toRotation;
    std::vector<TintStart> tints;

    bool started = false;
    bool dead = false;
    bool backwards = false;  // on a ping-pong return pass
    int passesDone = 0;
    double elapsed = 0;
};

// --- Applying ---

// Reads the start values from the target when the tween begins. False if the target is gone.
bool Tweens::Capture(Entry& e) {
    if (e.kind == Kind::Timer || e.kind == Kind::Value) return true;
    GameObject* o = e.target.Get();
    if (!o) return false;
    Transform& t = o->GetTransform();
    switch (e.kind) {
        case Kind::Move:
        case Kind::MoveX:
        case Kind::MoveY:
            e.from = t.LocalPosition();
            break;
        case Kind::Scale:
            e.from = t.LocalScale();
            break;
        case Kind::RotateZ:
            e.fromRotation = t.LocalRotation();
            e.from.x = t.LocalEulerAngles().z;
            break;
        case Kind::Rotate:
            e.fromRotation = t.LocalRotation();
            break;
        case Kind::Alpha:
        case Kind::Tint:
            CollectTints(*o, e.includeChildren, e.tints);
            break;
        default:
            break;
    }
    return true;
}

// Sets the value at eased fraction k. False if the target is gone.
bool Tweens::Apply(Entry& e, float k) {
    if (e.kind == Kind::Timer) return true;
    if (e.kind == Kind::Value) {
        if (e.onValue) {
            auto onValue = e.onValue;  // a copy: the callback may replace it
            onValue(Mix(e.from.x, e.to.x, k));
        }
        return !e.bound || e.target.Alive();
    }
    GameObject* o = e.target.Get();
    if (!o) return false;
    Transform& t = o->GetTransform();
    switch (e.kind) {
        case Kind::Move:
            t.SetLocalPosition(Mix(e.from, e.to, k));
            break;
        case Kind::MoveX: {
            // The position is read afresh so that only x changes: a MoveY on the same target can
            // run at the same time without either undoing the other.
            Vec3 p = t.LocalPosition();
            p.x = Mix(e.from.x, e.to.x, k);
            t.SetLocalPosition(p);
            break;
        }
        case Kind::MoveY: {
            Vec3 p = t.LocalPosition();
            p.y = Mix(e.from.y, e.to.y, k);
            t.SetLocalPosition(p);
            break;
        }
        case Kind::Scale:
            t.SetLocalScale(Mix(e.from, e.to, k));
            break;
        case Kind::RotateZ: {
            // Euler() turns about Z first, so a change of the Z angle is a turn on the right.
            float turn = Mix(e.from.x, e.to.x, k) - e.from.x;
            // From 30 to 90 degrees, k = 0.5 gives 60 - 30 = a turn of 30 from the start rotation.
            // The difference is not wrapped: a start angle of 350 and an end of 10 turn by -340,
            // not +20.
            t.SetLocalRotation(e.fromRotation * Quat::AngleAxis(turn, {0, 0, 1}));
            break;
        }
        case Kind::Rotate:
            t.SetLocalRotation(k == 0   ? e.fromRotation
                               : k == 1 ? e.toRotation
                                        : Slerp(e.fromRotation, e.toRotation, k));
            break;
        case Kind::Alpha:
        case Kind::Tint:
            for (auto& s : e.tints) {
                if (!s.owner.Alive()) continue;
                // The current colour is read back so only the tweened channels change, and an
                // Alpha and a Tint on one target can overlap.
                mb::Color c = s.tint->GetColor();
                if (e.kind == Kind::Alpha) {
                    c.a = Mix(s.start.a, e.to.x, k);
                } else {
                    c.r = Mix(s.start.r, e.to.x, k);
                    c.g = Mix(s.start.g, e.to.y, k);
                    c.b = Mix(s.start.b, e.to.z, k);
                }
                s.tint->SetColor(c);
            }
            break;
        default:
            break;
    }
    return true;
}

// --- Builder ---

TweenBuilder& TweenBuilder::SetDuration(float seconds) {
    // Looked up by id each time, as entries move between and within the lists; once the tween has
    // ended or was cancelled this does nothing. Changed mid-pass, the elapsed time stays: 0.5 s
    // into 1 s is half way, and with a duration of 2 it becomes a quarter.
    if (auto* e = tweens_->Find(id_)) e->duration = std::max(0.0f, seconds);
    return *this;
}

TweenBuilder& TweenBuilder::SetDelay(float seconds) {
    // Ignored once the tween has started. The delay is served once, before the first pass, not
    // between passes.
    if (auto* e = tweens_->Find(id_); e && !e->started) e->delayLeft = std::max(0.0f, seconds);
    return *this;
}

TweenBuilder& TweenBuilder::SetEase(Easing easing) {
    if (auto* e = tweens_->Find(id_)) e->easing = easing;
    return *this;
}

TweenBuilder& TweenBuilder::SetLoops(int passes, LoopType type) {
    if (auto* e = tweens_->Find(id_)) {
        // Counts passes, not repeats: 0 and 1 both mean one pass, any negative number means
        // forever, and 2 with PingPong goes there and back.
        e->passes = passes < 0 ? -1 : std::max(1, passes);
        e->loopType = type;
    }
    return *this;
}

TweenBuilder& TweenBuilder::OnComplete(std::function<void()> callback) {
    if (auto* e = tweens_->Find(id_)) e->onComplete = std::move(callback);
    return *this;
}

TweenBuilder& TweenBuilder::OnUpdate(std::function<void(float)> callback) {
    if (auto* e = tweens_->Find(id_)) e->onUpdate = std::move(callback);
    return *this;
}

// --- Tweens ---

Tweens::Tweens() = default;
// Defined here, where Entry is a complete type, as destroying the lists of entries requires.
Tweens::~Tweens() = default;

TweenBuilder Tweens::Add(Entry entry) {
    // Ids only grow and are not reused, so pending_ stays sorted for the search in Find, and a
    // stale id cannot reach a newer tween.
    entry.id = TweenId{nextId_++};
    entry.duration = std::max(0.0f, entry.duration);
    TweenId id = entry.id;
    pending_.push_back(std::move(entry));
    return TweenBuilder(*this, id);
}

TweenId Tweens::Delay(float seconds, std::function<void()> callback, Handle<GameObject> owner) {
    Entry e;
    e.kind = Kind::Timer;
    e.duration = seconds;
    e.onComplete = std::move(callback);
    e.target = owner;
    // An owner id with generation 0 means no owner: the timer then runs out whatever objects are
    // destroyed.
    e.bound = owner.Id().generation != 0;
    return Add(std::move(e)).Id();
}

TweenBuilder Tweens::Move(Handle<GameObject> target, Vec3 to, float seconds) {
    Entry e;
    e.kind = Kind::Move;
    e.target = target;
    e.bound = true;
    e.to = to;
    e.duration = seconds;
    return Add(std::move(e));
}

TweenBuilder Tweens::MoveX(Handle<GameObject> target, float to, float seconds) {
    Entry e;
    e.kind = Kind::MoveX;
    e.target = target;
    e.bound = true;
    e.to.x = to;
    e.duration = seconds;
    return Add(std::move(e));
}

TweenBuilder Tweens::MoveY(Handle<GameObject> target, float to, float seconds) {
    Entry e;
    e.kind = Kind::MoveY;
    e.target = target;
    e.bound = true;
    e.to.y = to;
    e.duration = seconds;
    return Add(std::move(e));
}

TweenBuilder Tweens::Scale(Handle<GameObject> target, Vec3 to, float seconds) {
    Entry e;
    e.kind = Kind::Scale;
    e.target = target;
    e.bound = true;
    e.to = to;
    e.duration = seconds;
    return Add(std::move(e));
}

TweenBuilder Tweens::RotateZ(Handle<GameObject> target, float degrees, float seconds) {
    Entry e;
    e.kind = Kind::RotateZ;
    e.target = target;
    e.bound = true;
    e.to.x = degrees;
    e.duration = seconds;
    return Add(std::move(e));
}

TweenBuilder Tweens::Rotate(Handle<GameObject> target, Vec3 eulerDegrees, float seconds) {
    Entry e;
    e.kind = Kind::Rotate;
    e.target = target;
    e.bound = true;
    // The end is fixed as a rotation, so Apply goes there by Slerp and full turns in the angles
    // are lost; RotateZ works on the angle and keeps them.
    e.toRotation = Quat::Euler(eulerDegrees);
    e.duration = seconds;
    return Add(std::move(e));
}

TweenBuilder Tweens::Alpha(Handle<GameObject> target, float to, float seconds,
                           bool includeChildren) {
    Entry e;
    e.kind = Kind::Alpha;
    e.target = target;
    e.bound = true;
    e.to.x = to;
    e.duration = seconds;
    e.includeChildren = includeChildren;
    return Add(std::move(e));
}

TweenBuilder Tweens::Color(Handle<GameObject> target, mb::Color to, float seconds,
                           bool includeChildren) {
    Entry e;
    e.kind = Kind::Tint;
    e.target = target;
    e.bound = true;
    e.to = {to.r, to.g, to.b};
    e.duration = seconds;
    e.includeChildren = includeChildren;
    return Add(std::move(e));
}

TweenBuilder Tweens::Value(float from, float to, float seconds, std::function<void(float)> onValue,
                           Handle<GameObject> owner) {
    Entry e;
    e.kind = Kind::Value;
    e.from.x = from;
    e.to.x = to;
    e.duration = seconds;
    e.onValue = std::move(onValue);
    e.target = owner;
    e.bound = owner.Id().generation != 0;
    return Add(std::move(e));
}

Tweens::Entry* Tweens::Find(TweenId id) {
    return const_cast<Entry*>(std::as_const(*this).Find(id));
}

const Tweens::Entry* Tweens::Find(TweenId id) const {
    auto byId = [](const Entry& e, uint64_t v) { return e.id.value < v; };
    for (auto* list : {&active_, &pending_}) {
        // Both lists are sorted by id, so a binary search finds the entry. A dead one awaiting
        // removal is reported as missing, which makes builder calls and Cancel on it do nothing.
        auto it = std::lower_bound(list->begin(), list->end(), id.value, byId);
        if (it != list->end() && it->id == id) return it->dead ? nullptr : &*it;
    }
    return nullptr;
}

void Tweens::Cancel(TweenId id) {
    // Only marks it: the entry may be the one whose callback is running, and it must stay in place
    // until AdvanceAnimation erases it. onComplete is not called.
    if (Entry* e = Find(id)) e->dead = true;
}

// Also drops timers and Value tweens owned by the target. Unbound entries are skipped even if
// target is an empty handle, which would otherwise match them.
void Tweens::CancelAll(Handle<GameObject> target) {
    for (auto* list : {&active_, &pending_})
        for (auto& e : *list)
            if (e.bound && e.target == target) e.dead = true;
}

// Timers do not count, since they change nothing on the target; a tween still waiting out its
// delay or in pending_ does.
bool Tweens::IsTweening(Handle<GameObject> target) const {
    if (!target.Alive()) return false;
    for (auto* list : {&active_, &pending_})
        for (auto& e : *list)
            if (!e.dead && e.kind != Kind::Timer && e.bound && e.target == target) return true;
    return false;
}

bool Tweens::IsRunning(TweenId id) const {
    const Entry* e = Find(id);
    return e && (!e->bound || e->target.Alive());
}

void Tweens::BeforeUpdate() {
    // Ids only grow, so appending keeps active_ sorted.
    for (auto& e : pending_)
        if (!e.dead) active_.push_back(std::move(e));
    pending_.clear();
}

void Tweens::AdvanceAnimation(float deltaTime) {
    // Callbacks only append to pending_ and mark entries dead, so active_ holds still here.
    for (size_t i = 0; i < active_.size(); ++i) Step(active_[i], deltaTime);
    std::erase_if(active_, [](const Entry& e) { return e.dead; });
}

void Tweens::Step(Entry& e, double dt) {
    if (e.dead) return;
    if (e.bound && !e.target.Alive()) {
        e.dead = true;
        return;
    }
    if (!e.started) {
        // With 0.05 s of delay left, a step of 0.1 s starts the tween now with 0.05 s already
        // elapsed, so a delay does not round up to whole frames.
        if (e.delayLeft > dt + TIME_EPSILON) {
            e.delayLeft -= dt;
            return;
        }
        dt = std::max(0.0, dt - e.delayLeft);
        e.delayLeft = 0;
        e.started = true;
        if (!Capture(e)) {
            e.dead = true;
            return;
        }
    }
    e.elapsed += dt;
    // Each turn of the loop ends one pass; the leftover time runs on into the next. Only the
    // value the step ends on is applied.
    for (;;) {
        const bool zeroLength = e.duration <= MIN_PASS;
        if (!zeroLength && e.elapsed < e.duration - TIME_EPSILON) {
            float u = static_cast<float>(e.elapsed / e.duration);
            // A return pass mirrors the time, not the eased result, so it retraces the same curve:
            // InQuad a quarter into the way back gives 0.75 * 0.75 = 0.5625.
            SetAndReport(e, ApplyEasing(e.easing, e.backwards ? 1 - u : u));
            return;
        }
        ++e.passesDone;
        const bool last = e.passes >= 0 && e.passesDone >= e.passes;
        if (!last && !zeroLength) {
            if (e.loopType == LoopType::PingPong) e.backwards = !e.backwards;
            // Duration 0.1 and a step of 0.25: two passes end here, 0.15 and then 0.05 remain, and
            // the third is applied at half way. The max catches a pass ended up to TIME_EPSILON
            // early, which would leave a negative rest.
            e.elapsed = std::max(0.0, e.elapsed - e.duration);
            continue;
        }
        // The last pass ends on the exact end value; a zero-length pass takes a whole step, so an
        // endless one cannot spin here.
        if (!SetAndReport(e, e.backwards ? 0.0f : 1.0f)) return;
        if (last) {
            // Marked first, so the callback sees this id as no longer running and can start a
            // successor, which goes to pending_.
            e.dead = true;
            if (e.onComplete) {
                auto onComplete = std::move(e.onComplete);
                onComplete();
            }
            return;
        }
        if (e.loopType == LoopType::PingPong) e.backwards = !e.backwards;
        // Leftover time is dropped: with 3 zero-length PingPong passes, three steps apply 1, 0 and
        // 1.
        e.elapsed = 0;
        return;
    }
}

bool Tweens::SetAndReport(Entry& e, float k) {
    if (!Apply(e, k)) {
        e.dead = true;
        return false;
    }
    if (e.onUpdate) {
        auto onUpdate = e.onUpdate;  // a copy: the callback may replace it
        onUpdate(k);
    }
    // A callback may have cancelled it or destroyed its target.
    if (e.bound && !e.target.Alive()) e.dead = true;
    // False also stops Step before onComplete, so a tween cancelled from onUpdate on its last pass
    // does not complete.
    return !e.dead;
}

}  // namespace mb
