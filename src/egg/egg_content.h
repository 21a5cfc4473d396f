// What the egg scene is made of, built in code: the world (pole, platforms, egg, finish line,
// camera, sky) and the canvas (title, progress, counters, prompts, back button and form).
#pragma once

#include <vector>

#include "egg/sky_overlay_egg.h"
#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/particles.h"

namespace mb {

// The shape of a platform and the egg, chosen so that a plain bounce clears the next platform up
// and a platform covers only part of the turn around the pole.
struct EggShape {
    EggShape() = delete;
    static constexpr float STEP = 1.4f;  // the generator's height step
    static constexpr float POLE_RADIUS = 0.45f;
    static constexpr float PLATFORM_INNER = 0.4f;
    static constexpr float PLATFORM_OUTER = 2.0f;
    static constexpr float PLATFORM_THICKNESS = 0.3f;
    static constexpr float PLATFORM_SPAN = 90;  // degrees of the turn a platform covers
    static constexpr float EGG_RADIUS = 0.35f;
    static constexpr float EGG_DISTANCE = 1.25f;  // from the pole's axis
    // Over the first platform and under the second, which it must not touch.
    static constexpr float EGG_START_HEIGHT = 0.8f;
};

struct EggWorldParts {
    GameObject* stack = nullptr;
    GameObject* pole = nullptr;
    GameObject* finishLine = nullptr;
    GameObject* egg = nullptr;
    GameObject* eggMesh = nullptr;
    GameObject* rig = nullptr;
    GameObject* camera = nullptr;
    SkyOverlayEgg* overlay = nullptr;
    ParticleSystem* backgroundParticles = nullptr;
    ParticleSystem* confetti = nullptr;
};

struct EggCanvasParts {
    GameObject* canvas = nullptr;
    Animator* title = nullptr;
    GameObject* progressIndicator = nullptr;
    GameObject* holdToRotate = nullptr;
    Image* progressBar = nullptr;
    Image* backgroundOverlay = nullptr;
    Image* leftCircle = nullptr;
    Image* rightCircle = nullptr;
    Text* leftText = nullptr;
    Text* rightText = nullptr;
    GameObject* rightBackground = nullptr;
    Animator* levelDone = nullptr;
    GameObject* tapToRestart = nullptr;
    GameObject* tapToContinue = nullptr;
    Text* coins = nullptr;
    Text* score = nullptr;
    RectTransform* formsArea = nullptr;
    RectTransform* header = nullptr;
    GameObject* loading = nullptr;
    std::vector<Animator*> buttons;
};

void RegisterEggTemplates(Engine& engine);
void RegisterEggForms(Engine& engine);
EggWorldParts BuildEggWorld(Scene& scene, float startRotation);
EggCanvasParts BuildEggCanvas(Scene& scene);

}  // namespace mb
