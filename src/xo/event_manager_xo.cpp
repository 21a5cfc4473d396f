/*
 * Turns presses on the panel's named objects into game actions. Initialize builds a table that
 * pairs each object name with a callback and hands it to the base dispatcher, so it has to run
 * before presses can reach the game. Cell touches and new games go on to the controller, while
 * closing goes to a host found by name in the scene.
 */
#include "xo/event_manager_xo.h"

#include <memory>

#include "core/local_game_host.h"
#include "core/main_prefs.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "xo/audio_xo.h"
#include "xo/prefs_xo.h"
#include "xo/tic_tac_toe_alg.h"

namespace mb {

void EventManagerXO::Initialize(TicTacToeAlg& controller) {
    main = &controller;
    auto table = std::make_shared<DispatchTable>();
    // The callbacks hold a handle instead of a bare pointer and resolve it at each press, so a row
    // that outlives this component does nothing.
    const Handle<EventManagerXO> self(this);
    auto act = [self](void (EventManagerXO::*action)()) {
        return [self, action](GameObject&) {
            if (EventManagerXO* events = self.Get()) (events->*action)();
        };
    };
    table->push_back(
        {PrefsXO::BUTTON_GAME_XO_X, PressAnimation::Animate, act(&EventManagerXO::CloseXOGame)});
    table->push_back(
        {PrefsXO::BUTTON_FORM_XO_NEW_GAME, PressAnimation::Animate, act(&EventManagerXO::NewGame)});
    for (std::string_view cell : PrefsXO::CELL_NAMES)
        table->push_back({cell, PressAnimation::Animate, [self](GameObject& pressed) {
                              if (EventManagerXO* events = self.Get()) events->Turn(pressed);
                          }});
    // The panel's clicks come from its own source, so no main-scene sound player is given.
    EventsManager::Initialize(std::move(table), nullptr);
}

void EventManagerXO::CloseXOGame() {
    TicTacToeAlg* controller = main.Get();
    if (controller != nullptr && controller->GetAudioPlay() != nullptr)
        controller->GetAudioPlay()->PlayAudioClick();
    GameObject* switcher = GetEngine().Find(MainPrefs::GAME_SWITCHER);
    LocalGameHost* host = switcher ? switcher->GetComponent<LocalGameHost>() : nullptr;
    if (host == nullptr) {
        Log("no panel host on {}", MainPrefs::GAME_SWITCHER);
        return;
    }
    // Kept last because closing destroys the panel, so nothing here may touch the controller or
    // this object afterwards.
    host->HideXOGame();
}

void EventManagerXO::NewGame() {
    TicTacToeAlg* controller = main.Get();
    if (controller == nullptr) return;
    if (controller->GetAudioPlay() != nullptr) controller->GetAudioPlay()->PlayAudioClick();
    controller->NewGame();
}

void EventManagerXO::Turn(GameObject& cell) {
    if (TicTacToeAlg* controller = main.Get()) controller->OnTurn(cell);
}

}  // namespace mb
