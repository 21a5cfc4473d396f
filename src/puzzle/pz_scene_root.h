// What every puzzle scene shares: its controller base (the services object that outlives the
// puzzle's scene loads, the store flushed on start and when the app is paused), its canvas with
// the dialog area and the loading overlay, and the way home to the cow game.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/canvas.h"
#include "platform/engine/routine.h"
#include "puzzle/pz_dialog_controller.h"
#include "puzzle/pz_music.h"

namespace mb {

struct PZNames {
    PZNames() = delete;
    static constexpr std::string_view GAME_MASTER = "GameMaster(Clone)";
    static constexpr std::string_view CANVAS = "Canvas_Puzzle";
    static constexpr std::string_view DIALOGS = "Dialogs";
    static constexpr std::string_view LOADING = "Loading";
    static constexpr std::string_view BUTTON_GO_HOME = "Button_Go_Home";
    static constexpr std::string_view BUTTON_BACK = "Button_Back";
    static constexpr std::string_view HOME_SCENE = "Main";
};

class PZBaseController : public Component {
  public:
    std::string sceneName;
    PZMusicKind music = PZMusicKind::Main;
    int numofEnterScene = 0;

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
};

// Makes the services object (with the screen fader) unless it is there already.
void EnsureGameMaster(Engine& engine);

// The home button: back to the cow game, keeping the way every side scene comes home: the
// puzzle's values saved, the open dialog closed and gone, the loading overlay shown, then "Main"
// loaded in place of the puzzle and the services object destroyed.
class PZGoHome : public Component {
  public:
    Handle<GameObject> loadingObj;
    void GoHome();
    bool IsLeaving() const { return leaving_; }

  private:
    Routine IGoHome();
    void Leave();
    bool leaving_ = false;
};

// Goes to a puzzle scene by build index (behind the fader) from a button or the back key when no
// dialog is open.
class PZButtonGotoScene : public Component {
  public:
    int sceneIndex = 0;
    bool useScreenFader = true;
    bool useKeyCode = true;
    void Update() override;
    void OnButtonClick();
};

struct PZCanvasParts {
    GameObject* canvas = nullptr;
    GameObject* content = nullptr;  // where the screen's own elements go
    PZDialogController* dialogs = nullptr;
    GameObject* loading = nullptr;
};

// The scene's canvas: background, a content node, the dimming overlay and the dialog area over
// it, the loading overlay on top, and a sound source. The dialogs every puzzle scene can show
// are registered on first use.
PZCanvasParts BuildPZCanvas(Scene& scene);

// Where a scene's top bar goes: a node spanning the canvas that moves down by `drop` once a banner
// shows (if it comes within the scene's first minute), so the bar clears the banner. The scene's
// operations on `root` tell whether one shows; they are added there if missing.
GameObject& BuildPZHeader(GameObject& content, GameObject& root, float drop);

// The scene's controller on a root object of its own.
template <class Controller>
Controller& AddPZController(Scene& scene, std::string_view rootName, std::string_view sceneName) {
    Controller& controller = scene.CreateObject(std::string(rootName)).AddComponent<Controller>();
    controller.sceneName = std::string(sceneName);
    return controller;
}

}  // namespace mb
