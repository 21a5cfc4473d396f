// Decorations that keep moving on the puzzle's screens: round a circle, to and fro on a line,
// along a path, and turning in place. On the canvas they move the element's anchored position.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/routine.h"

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

// Makes `quality` copies of a registered template under itself, one every `gapTime` seconds;
// each starts at the first waypoint and travels the whole path, again and again.
class PZSpawnAndMoveObjects : public Component {
  public:
    std::string objectTemplate;
    int quality = 1;
    float gapTime = 1;
    float speed = 0.7f;  // seconds per leg
    std::vector<Vec3> waypoints;
    void Start() override;
    int Spawned() const { return spawned_; }

  private:
    Routine ISpawn();
    int spawned_ = 0;
};

// Gives each of its animations its own pace, so a row of them never moves in step.
class PZLevelDifficultyAnim : public Component {
  public:
    static constexpr float MIN_SPEED = 0.65f;
    static constexpr float MAX_SPEED = 0.99f;
    std::vector<Handle<Animator>> animatorsDifficulty;
    void Start() override;
};

// Turns about the view axis, `speed` degrees a second (clockwise when `left` is false).
class PZCRotate : public Component {
  public:
    float speed = 30;
    bool left = true;
    void Update() override;
};

}  // namespace mb
