// The main scene's host of the games that run inside it or over it. It opens the tic-tac-toe
// panel (created at the scene's top level from a template and destroyed again; the main scene
// goes on underneath), and offers an additive route that opens a side scene over the main scene
// and closes it again. It sits on the object "Game_Switcher", where a panel finds it by the
// LocalGameHost interface to close itself.
#pragma once

#include <string>
#include <string_view>

#include "core/local_game_host.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class PetRecord;

class GameSwitcher : public Component, public LocalGameHost {
  public:
    // The scenes of the game.
    static constexpr std::string_view SCENE_MAIN = "Main";
    static constexpr std::string_view SCENE_PLAY = "Play";
    static constexpr std::string_view SCENE_COOP = "Coop";
    static constexpr std::string_view SCENE_EGG = "Egg";
    static constexpr std::string_view SCENE_FARM = "Farm";
    static constexpr std::string_view SCENE_PUZZLE = "PZ_Main";
    static constexpr int GAME_MAIN = 0;

    // For tools that watch the game: the scene the additive route opened ("" for none) and
    // whether the panel game is open ("open" / "none").
    static constexpr std::string_view OBSERVABLE_LAST_OPENED_SCENE_GAME = "last_opened_scene_game";
    static constexpr std::string_view OBSERVABLE_LOCAL_GAME = "local_game";

    // --- Set by the scene builder ---
    // The overlay the additive route shows while its scene loads.
    Handle<GameObject> loading;
    // The template of the tic-tac-toe panel; "" while the game has none (ShowXOGame then
    // opens nothing).
    std::string xoGameTemplate;
    // The main scene's listener object, switched off while an additive scene brings its own;
    // may stay unset (the engine mixes every source into one output).
    Handle<GameObject> defaultAudioListener;

    // --- State ---
    // The scene opened by the additive route, "" when none; cleared at every main-scene start.
    std::string LastOpenedSceneGame;
    // True while the panel exists.
    bool IsLocalMiniGameOpened = false;
    // The panel instance while it exists.
    Handle<GameObject> xoGame;

    // Set by Initialize: the record saved before the additive route leaves the scene. It lives
    // as long as the scene.
    PetRecord* record = nullptr;

    // Main scene start: the links, and no scene opened by the additive route.
    void Initialize(PetRecord& petRecord);

    // The panel: one instance at the scene's top level; the main scene keeps running.
    void ShowXOGame();
    // Destroys the panel (also what the panel asks through LocalGameHost).
    void HideXOGame() override;

    // The additive route: a scene loaded over the main scene, and every scene but the main
    // one unloaded again.
    void ShowSceneGame(std::string sceneName);
    void CloseSceneGame();

    // Publishes the observables while enabled.
    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine IShowSceneGame(std::string sceneName);
    Routine ICloseSceneGame();
};

}  // namespace mb
