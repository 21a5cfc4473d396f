/*
 * Moves objects either a little each frame or by tweens from one place to the next. The movers set
 * positions through PZSetPlace, so the same code serves canvas elements and plain objects. A path
 * is a chain in which the end of one leg starts the next, and the spawner sends out copies that
 * each follow such a path.
 */
#include "puzzle/pz_movers.h"

#include <cmath>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/tween.h"

namespace mb {

Vec3 PZPlaceOf(const GameObject& object) {
    if (const auto* rt = object.GetComponent<RectTransform>())
        return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    return object.GetTransform().LocalPosition();
}

void PZSetPlace(GameObject& object, Vec3 p) {
    if (auto* rt = object.GetComponent<RectTransform>())
        rt->anchoredPosition = {p.x, p.y};
    else
        object.GetTransform().SetLocalPosition(p);
}

void PZMoveTo(GameObject& object, Vec3 to, float seconds, int passes, bool pingPong,
              std::function<void()> done) {
    // Read once at the call, so an object that should start elsewhere must be placed there first,
    // as PZMoveOnLine does.
    const Vec3 from = PZPlaceOf(object);
    const Handle<GameObject> target(&object);
    TweenBuilder tween = object.GetEngine().Module<Tweens>().Value(
        0, 1, seconds,
        [target, from, to](float t) {
            // The last step sets the target itself, so rounding can't leave the object slightly
            // off.
            if (GameObject* o = target.Get()) PZSetPlace(*o, t >= 1 ? to : from + (to - from) * t);
        },
        target);
    tween.SetLoops(passes, pingPong ? LoopType::PingPong : LoopType::Restart);
    if (done) tween.OnComplete(std::move(done));
}

void PZMoveOnCircle::Update() {
    currentAngle += speed * GetEngine().DeltaTime();
    PZSetPlace(GetGameObject(), {center.x + radius * std::cos(currentAngle),
                                 center.y + radius * std::sin(currentAngle), 0});
}

void PZMoveOnLine::Start() {
    PZSetPlace(GetGameObject(), pointA);
    // The speed is a duration, so a larger value moves the object more slowly; -1 repeats without
    // end.
    PZMoveTo(GetGameObject(), pointB, speed, -1, true);
}

void PZMoveOnPath::Start() {
    if (waypoints.empty()) return;
    currentIndex = 0;
    PZSetPlace(GetGameObject(), waypoints[0]);
    NextLeg();
}

// With three waypoints, Loop goes 0, 1, 2, then jumps to 0 without travelling back and heads for
// 1. PingPong turns round at the ends: 0, 1, 2, 1, 0.
void PZMoveOnPath::NextLeg() {
    const int n = static_cast<int>(waypoints.size());
    int next = currentIndex + plus;
    if (next < 0 || next >= n) {
        // A single waypoint has no leg to travel, and going on would index past the list.
        if (loopType == PZPathLoop::None || n < 2) return;
        if (loopType == PZPathLoop::Loop) {
            next = 0;
            PZSetPlace(GetGameObject(), waypoints[0]);
            currentIndex = 0;
            next = 1;
        } else {
            plus = -plus;
            next = currentIndex + plus;
        }
    }
    currentIndex = next;
    const Handle<PZMoveOnPath> self(this);
    PZMoveTo(GetGameObject(), waypoints[static_cast<size_t>(next)], speed, 1, false, [self]() {
        if (PZMoveOnPath* p = self.Get()) p->NextLeg();
    });
}

void PZSpawnAndMoveObjects::Start() {
    if (!waypoints.empty()) StartRoutine(ISpawn());
}

Routine PZSpawnAndMoveObjects::ISpawn() {
    for (int i = 0; i < quality; ++i) {
        GameObject* copy = GetEngine().Instantiate(objectTemplate, &GetTransform());
        if (!copy) co_return;
        ++spawned_;
        // The fields are filled in before the routine waits, because the path's Start reads them.
        auto& path = copy->AddComponent<PZMoveOnPath>();
        path.waypoints = waypoints;
        path.speed = speed;
        path.loopType = PZPathLoop::Loop;
        co_await WaitSeconds(gapTime);
    }
}

void PZLevelDifficultyAnim::Start() {
    Random& random = GetEngine().Module<Runtime>().random;
    for (const Handle<Animator>& h : animatorsDifficulty)
        if (Animator* a = h.Get()) a->speed = random.Range(MIN_SPEED, MAX_SPEED);
}

void PZCRotate::Update() {
    // Scaled by the frame time, so the pace doesn't depend on the frame rate: 30 degrees a second
    // makes a full turn in 12 seconds.
    const float step = speed * GetEngine().DeltaTime() * (left ? 1.0f : -1.0f);
    GetTransform().Rotate({0, 0, step});
}

}  // namespace mb
