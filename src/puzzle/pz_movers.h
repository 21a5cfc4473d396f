// Decorations that keep moving on the puzzle's screens: round a circle, to and fro on a line,
// along a path, and turning in place. On the canvas they move the element's anchored position.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

// Where the mover puts its object: the rect's anchored position on the canvas, else the local one.
Vec3 PZPlaceOf(const GameObject& object);
void PZSetPlace(GameObject& object, Vec3 p);
// Eases the object's place from where it is to `to`; then runs `done` (if any).
void PZMoveTo(GameObject& object, Vec3 to, float seconds, int passes = 1, bool pingPong = false,
              std::function<void()> done = {});

class PZMoveOnCircle : public Component {
  public:
    float radius = 1;
    float speed = 1;  // radians per second
    float currentAngle = 0;
    Vec3 center;
    void Update() override;
};

// To pointA (at once when there), then to and fro between pointA and pointB without end.
class PZMoveOnLine : public Component {
  public:
    Vec3 pointA;
    Vec3 pointB;
    float speed = 0.7f;  // seconds per leg
    void Start() override;
};

enum class PZPathLoop { None, Loop, PingPong };

class PZMoveOnPath : public Component {
  public:
    std::vector<Vec3> waypoints;
    float speed = 0.7f;  // seconds per leg
    PZPathLoop loopType = PZPathLoop::None;
    int currentIndex = 0;
    int plus = 1;
    void Start() override;

  private:
    void NextLeg();
};

// Turns about the view axis, `speed` degrees a second (clockwise when `left` is false).
class PZCRotate : public Component {
  public:
    float speed = 30;
    bool left = true;
    void Update() override;
};

}  // namespace mb
