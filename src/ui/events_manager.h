// The main scene's button dispatcher: every canvas button, and every button inside a form,
// reports its object here, and the first row of the table whose name matches the button's object
// name runs (a name ending in '*' matches by prefix). Every press plays the click sound first; a
// name that matches no row plays the watched "Click" animation.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/main_prefs.h"
#include "platform/engine/animator.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class CharacterAudioManager;

// How the dispatcher animates the pressed button before the row's action runs.
enum class PressAnimation {
    None,
    Animate,  // AnimateButtonWithoutEvent: "Click", unwatched
};

struct DispatchRow {
    std::string_view name;  // exact, or a prefix when it ends in '*'
    PressAnimation press = PressAnimation::None;
    // Empty: the press only sounds and animates.
    std::function<void(GameObject& button)> action;
};
// A scene's table, in matching order; the scene's dispatcher and its forms' dispatchers share it.
using DispatchTable = std::vector<DispatchRow>;

class EventsManager : public Component {
  public:
    static constexpr std::string_view STATE_CLICK = MainPrefs::ANIMATION_CLICK;

    // True when the row's name matches the object name (by prefix for a trailing '*').
    static bool Matches(std::string_view rowName, std::string_view objectName);

    Handle<Animator> currentAnimator;  // the button animated last
    bool isAnimationStarted = false;   // a watched click animation runs
    float normalizedLength = 0.99f;    // where a watched click counts as finished
    // The rows this dispatcher runs (none until the scene sets them) and the sound player whose
    // click every press plays.
    std::shared_ptr<const DispatchTable> rows;
    CharacterAudioManager* audioManager = nullptr;

    void Initialize(std::shared_ptr<const DispatchTable> table, CharacterAudioManager* audio) {
        rows = std::move(table);
        audioManager = audio;
    }
    // A form's dispatcher runs the table of the scene it opened in.
    void UseTableOf(const EventsManager& scene) { Initialize(scene.rows, scene.audioManager); }

    // The one entry for every button: the button passes its own object.
    void CanvasButtonEvent(GameObject& buttonObject);
    // Runs with the button's name once a watched click animation has finished; the main scene
    // has no such action.
    void CanvasButtonStartEvent(std::string_view buttonName);
    void AnimateButtonWithoutEvent(GameObject& buttonObject);
    void UpdateCurrentAnimatiorAndStartEvent(GameObject& buttonObject);
    void StartAnimationClick();
    bool IsPlayingAnimation() const;

    // Points the click of every Button under `root` (root included) at this dispatcher. A subtree
    // that carries a dispatcher of its own (a form) is left to that one.
    void BindButtons(GameObject& root);

    // The click watch.
    void Update() override;

  private:
    void Bind(GameObject& object, const GameObject& root);
};

}  // namespace mb
