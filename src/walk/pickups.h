// The course's pickups: coins and bonus stars spin where they lie; when the cow walks into one it
// counts once and flies, shrinking, to its counter's target point, then goes. The three stars
// are laid on one of ten schemes of the course's eight star places.
#pragma once

#include <array>

#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class GameManagerPlay;

class SpinningPickup : public Component {
  public:
    const float SPEED_SCALE = 6;
    const float SPEED_POSITION = 15;
    const float MIN_SCALE_VALUE = 0.01f;

    bool IsProcessing = false;
    float SpeedRotation = 0;
    bool IsPickedUp = false;
    Handle<GameManagerPlay> gameManager;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

  protected:
    virtual Handle<GameObject> Target() const = 0;
    virtual void Count(GameManagerPlay& manager) = 0;
};

class CoinRotation : public SpinningPickup {
  public:
    const float SPEED_ROTATION = 100;
    void Start() override;

  protected:
    Handle<GameObject> Target() const override;
    void Count(GameManagerPlay& manager) override;
};

class StarRotation : public SpinningPickup {
  public:
    void Start() override;

  protected:
    Handle<GameObject> Target() const override;
    void Count(GameManagerPlay& manager) override;
};

class BonusStarsGenerationPoints : public Component {
  public:
    // Which of p1..p8 (0-based) each star takes, by scheme.
    static constexpr std::array<std::array<int, 3>, 10> SCHEMES = {{{0, 2, 4},
                                                                    {6, 1, 3},
                                                                    {7, 5, 2},
                                                                    {3, 0, 6},
                                                                    {5, 4, 1},
                                                                    {2, 6, 0},
                                                                    {4, 7, 0},
                                                                    {3, 5, 7},
                                                                    {4, 2, 6},
                                                                    {7, 1, 5}}};

    int starSchemePosition = 0;
    std::array<Handle<GameObject>, 8> points;  // p1 .. p8
    std::array<Handle<GameObject>, 3> stars;   // star1 .. star3

    void Initialize();
    void Place(int scheme);
};

}  // namespace mb
