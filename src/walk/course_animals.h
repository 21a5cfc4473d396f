// The owned animals standing on the course. A chicken the cow runs into flaps, freezes and gives
// 5-9 points once, shown as a floating "+N"; pigs and the horse only call out, at every contact.
#pragma once

#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class GameManagerPlay;

class ChickenPlay : public Component {
  public:
    Handle<GameManagerPlay> gameManager;
    Handle<Collider> colliderChicken;
    Handle<Animator> animatorChicken;
    Handle<Animator> animatorHit;

    void OnTriggerEnter(Collider& other) override;
};

class PigPlay : public Component {
  public:
    Handle<GameManagerPlay> gameManager;
    void OnTriggerEnter(Collider& other) override;
};

class HorsePlay : public Component {
  public:
    Handle<GameManagerPlay> gameManager;
    void OnTriggerEnter(Collider& other) override;
};

// On the floating "+N": it goes 4 s after it appears.
class TextScoreObjProperties : public Component {
  public:
    static constexpr float LIFETIME = 4;
    Handle<Text> textScore;
    void OnEnable() override;
};

// A picture whose texture scrolls upwards without end.
class RepeatableBackground : public Component {
  public:
    Handle<RawImage> rawImage;
    float offset = 0;
    float scrollSpeed = 2;
    Vec2 vectorOffset;

    void OnEnable() override;
    void Update() override;
};

}  // namespace mb
