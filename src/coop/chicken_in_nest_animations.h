// One nesting chicken: it rests on its nest in a loop of laying animations, lays one or two eggs
// once an hour has passed since its eggs were last taken (decided only when it starts and when
// the app regains focus), rises on a tap and settles on the next, which sends its eggs flying to
// the counter and starts its hour again.
#pragma once

#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class GameManagerCoop;

class ChickenInNestAnimations : public Component {
  public:
    static constexpr float SPEED_SCALE = 3.5f;
    static constexpr float SPEED_POSITION = 8.0f;
    static constexpr float MIN_SCALE_VALUE = 6.0f;
    static constexpr float UP_DOWN_FADE = 1.0f;
    static constexpr float SECOND_EGG_DELAY = 0.2f;

    Handle<GameManagerCoop> gameManager;
    Handle<Animator> animatorChicken;
    Handle<Animator> animatorChickenUpDown;
    Handle<GameObject> transformNest;
    float minSpeed = 0.9f, maxSpeed = 1.3f;
    int minRandom = 0, maxRandom = 15;
    int indexLays2 = 1, indexLays1 = 8;
    float crossFadeTransitionDuration = 0.2f;

    // The chicken number from the object name (Object already has an Id()).
    int chickenNumber = 0;
    std::string LastTakenEggDate;
    bool IsChickenUp = false;
    bool IsChickenEggsGenerated = false;
    Handle<GameObject> egg1Obj;
    Handle<GameObject> egg2Obj;

    void OnEnable() override;

    int GetId() const;
    bool IsEndPlayingAnimation() const;
    void CheckForNewEgg();
    void ClickOverChicken();
    void TakeTheEgg();
    void SavePrefs();
    // The laying state one draw picks.
    std::string_view LaysStateFor(int draw) const;

  private:
    Routine IChickenIdle();
    Routine IPickTheEgg(Handle<GameObject> egg, float delay);
    GameObject* PlaceEgg(const std::string& templateName);
};

}  // namespace mb
