/*
 * Steers an object straight at its destination on the ground plane, with no search for a route.
 * SetDestination arms the agent, and Update moves and then turns it until the stopping distance is
 * reached. Arrival does not clear the path; only ResetPath does.
 */
#include "platform/engine/navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace mb {

namespace {
Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}
}  // namespace

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!IsActiveAndEnabled()) return false;
    destination_ = target;
    hasPath_ = true;
    return true;
}

float NavMeshAgent::RemainingDistance() const {
    return hasPath_ ? Flat(destination_ - GetTransform().Position()).Length() : 0.0f;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    velocity = {};
}

void NavMeshAgent::Warp(Vec3 position) {
    GetTransform().SetPosition(position);
}

void NavMeshAgent::Update() {
    velocity = {};
    if (!hasPath_ || isStopped) return;
    float dt = GetEngine().DeltaTime();
    Transform& t = GetTransform();
    Vec3 toTarget = Flat(destination_ - t.Position());
    float left = toTarget.Length() - std::max(0.0f, stoppingDistance);
    if (left <= 0 || dt <= 0) return;
    Vec3 dir = toTarget.Normalized();
    // Capping by what is left prevents overshoot: at speed 3.5 and dt 0.1 a step is 0.35, but with
    // 0.2 left it moves 0.2 and reports a velocity of 2.
    float move = std::min(left, std::max(0.0f, speed) * dt);
    t.Translate(dir * move);
    velocity = dir * (move / dt);
    if (updateRotation && move > 0) {
        // About the world vertical only: the agent stays upright on flat ground.
        Vec3 forward = t.Forward();
        float facing = std::atan2(forward.x, forward.z) * RAD2DEG;
        float want = std::atan2(dir.x, dir.z) * RAD2DEG;
        // Takes the short way round: from -170 to 170 the difference of 340 becomes -20.
        float turn = std::remainder(want - facing, 360.0f);
        if (angularSpeed > 0) {
            float most = angularSpeed * dt;
            turn = std::clamp(turn, -most, most);
        }
        t.SetRotation((Quat::AngleAxis(turn, {0, 1, 0}) * t.Rotation()).Normalized());
    }
}

}  // namespace mb
