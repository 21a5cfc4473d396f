// Builds the level: a stack of platforms up the pole, each turned from the one below, the finish
// line one step above the last and the pole stretched to reach it.
#pragma once

#include <string>
#include <vector>

#include "egg/platform_egg.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class GameManagerEgg;

class LevelGeneratorEgg : public Component {
  public:
    std::string platform;  // the platform's template
    Handle<GameObject> parent;
    Handle<GameObject> pole;
    Handle<GameObject> finishLine;
    Handle<GameManagerEgg> manager;

    const float yOffset = 1.4f;
    const int rotationMin = 10;
    const int rotationMax = 120;
    const float startHeight = 0;
    const float startRotation = 170;
    const int diamondChance = 3;
    int size = 0;

    void Start() override;
    void MakeLevel();
    // The platforms of the level, bottom first.
    const std::vector<Handle<PlatformEgg>>& Platforms() const { return platforms_; }

  private:
    std::vector<Handle<PlatformEgg>> platforms_;
};

}  // namespace mb
