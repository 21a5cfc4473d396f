// The full-screen fade the puzzle's scenes change behind: out to a soft colour, load, and in
// again in the new scene. It lives on the puzzle's services object, which outlives scene loads,
// so it notices each load itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"

namespace mb {

class PZScreenFader : public Component {
  public:
    static constexpr float DURATION = 0.37f;
    static constexpr std::string_view TRIGGER_FADE_OUT = "fade_out";
    static constexpr std::string_view TRIGGER_FADE_IN = "fade_in";
    static constexpr std::string_view STATE_OUT = "ScreenFader_Out";
    static constexpr std::string_view STATE_IN = "ScreenFader_In";
    static constexpr std::string_view STATE_CLEAR = "ScreenFader_Clear";

    static Handle<PZScreenFader> instance;
    static std::shared_ptr<const AnimatorController> Controller();

    Handle<Animator> anim;
    Handle<Image> image;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void FadeOut(std::function<void()> onComplete);
    void FadeIn(std::function<void()> onComplete);
    // Fades out, then loads the scene of that build index in single mode.
    void GotoScene(int sceneIndex);

  private:
    uint64_t loadsSeen_ = 0;
};

// Counts the scenes loaded, so what outlives a load can tell that one happened.
class PZSceneLoads : public EngineModule {
  public:
    uint64_t count = 0;
    void OnSceneLoaded(Scene&) override { ++count; }
};

// Loads the puzzle scene with this build index, behind the fader when asked and one is there.
void PZLoadScene(Engine& engine, int sceneIndex, bool useScreenFader);

}  // namespace mb
