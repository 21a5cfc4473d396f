/*
 * Opens games without leaving the main scene, in two ways that share no state: a panel
 * instantiated from a template and followed through a handle, and a scene loaded additively by one
 * routine and unloaded by another. Initialize links the pet record that the additive route saves;
 * until then that save is skipped. The observables published in OnEnable read the members when
 * called, so state changes need no notification.
 */
#include "switcher/game_switcher.h"

#include <vector>

#include "core/pet_record.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/observables.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"

namespace mb {

void GameSwitcher::Initialize(PetRecord& petRecord) {
    record = &petRecord;
    LastOpenedSceneGame.clear();
}

void GameSwitcher::OnEnable() {
    Observables& observables = GetEngine().Module<Observables>();
    // The callbacks capture a handle instead of a bare this, so a call after the component is gone
    // yields "" or "none".
    const Handle<GameSwitcher> self(this);
    observables.Publish(std::string(OBSERVABLE_LAST_OPENED_SCENE_GAME), [self]() {
        const GameSwitcher* s = self.Get();
        return s ? s->LastOpenedSceneGame : std::string();
    });
    observables.Publish(std::string(OBSERVABLE_LOCAL_GAME), [self]() {
        const GameSwitcher* s = self.Get();
        return s && s->IsLocalMiniGameOpened ? std::string("open") : std::string("none");
    });
}

void GameSwitcher::OnDisable() {
    Observables& observables = GetEngine().Module<Observables>();
    observables.Withdraw(OBSERVABLE_LAST_OPENED_SCENE_GAME);
    observables.Withdraw(OBSERVABLE_LOCAL_GAME);
}

// --- The panel ---

// A template is built afresh on every instantiation, so there is no template object to switch on
// first. A second request while the panel is open keeps the one there is.
void GameSwitcher::ShowXOGame() {
    if (xoGame.Alive()) return;
    if (xoGameTemplate.empty()) {
        Log("switcher: no tic-tac-toe panel in this build");
        return;
    }
    GameObject* panel = GetEngine().Instantiate(xoGameTemplate);
    if (panel == nullptr) return;  // logged by the engine
    xoGame = panel;
    // Set only once an instance exists: a missing template or a failed instantiation leaves it
    // false.
    IsLocalMiniGameOpened = true;
}

void GameSwitcher::HideXOGame() {
    if (GameObject* panel = xoGame.Get()) GetEngine().Destroy(*panel);
    xoGame = {};
    IsLocalMiniGameOpened = false;
}

// --- The additive route ---

void GameSwitcher::ShowSceneGame(std::string sceneName) {
    StartRoutine(IShowSceneGame(std::move(sceneName)));
}

void GameSwitcher::CloseSceneGame() {
    StartRoutine(ICloseSceneGame());
}

// The name is taken by value because the routine outlives the call; its frame then still owns the
// string after the co_await.
Routine GameSwitcher::IShowSceneGame(std::string sceneName) {
    LastOpenedSceneGame = sceneName;
    if (GameObject* overlay = loading.Get()) overlay->SetActive(true);
    Engine& engine = GetEngine();
    if (record) record->Save(engine.Module<Prefs>(), engine.Module<Runtime>().Now());
    co_await EndOfFrame{};
    engine.LoadSceneAsync(sceneName, LoadMode::Additive);
    if (GameObject* listener = defaultAudioListener.Get()) listener->SetActive(false);
}

Routine GameSwitcher::ICloseSceneGame() {
    if (GameObject* overlay = loading.Get()) overlay->SetActive(false);
    co_await EndOfFrame{};
    Engine& engine = GetEngine();
    // Goes by what is loaded, not by LastOpenedSceneGame, so with "Main", "Coop" and "Egg" loaded
    // both side scenes are unloaded.
    for (Scene* scene : engine.LoadedScenes())
        if (scene->Name() != SCENE_MAIN) engine.UnloadSceneAsync(scene->Name());
    if (GameObject* listener = defaultAudioListener.Get()) listener->SetActive(true);
    engine.ReleaseUnusedAssets();
    LastOpenedSceneGame.clear();
}

}  // namespace mb
