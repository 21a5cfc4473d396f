// A navigation agent for flat ground: it walks its object straight to a destination.
// It moves in the horizontal plane in its own Update at `speed` units per second, keeps its
// height, and stops exactly `stoppingDistance` short of the destination (on it by default).
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;
    float stoppingDistance = 0;
    bool isStopped = false;
    bool updateRotation = true;  // turn to face the way it walks
    float angularSpeed = 120;    // degrees per second; 0 or less turns at once
    // Set each update to the motion of that update (zero when standing); code may clear it.
    Vec3 velocity;

    // Returns false when the agent cannot walk (not active and enabled).
    bool SetDestination(Vec3 target);
    Vec3 Destination() const { return destination_; }
    bool HasPath() const { return hasPath_; }
    // Horizontal distance left to the destination; 0 without one.
    float RemainingDistance() const;
    // Forgets the destination.
    void ResetPath();
    // Moves the object at once, keeping the destination.
    void Warp(Vec3 position);

    void Update() override;

  private:
    Vec3 destination_;
    bool hasPath_ = false;
};

}  // namespace mb
