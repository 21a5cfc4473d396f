// The tic-tac-toe panel inside the real main scene, opened and closed by a small stand-in for the
// host on "Game_Switcher", played by presses through the panel's dispatcher. The phone's random
// cells can be scripted; once the script runs out the engine's random source takes over.
#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "core/local_game_host.h"
#include "core/main_prefs.h"
#include "platform/engine/audio.h"
#include "platform/engine/runtime.h"
#include "xo/prefs_xo.h"
#include "xo/tic_tac_toe_alg.h"
#include "xo/xo.h"
#include "yard/mainscene_fixture.h"

namespace mb {

// Creates the panel at the scene's top level and destroys it, as the real host does.
class FakeXOHost : public Component, public LocalGameHost {
  public:
    Handle<GameObject> panel;
    int hideCalls = 0;

    void ShowXOGame() { panel = GetEngine().Instantiate(TEMPLATE_XO_PANEL); }
    void HideXOGame() override {
        ++hideCalls;
        if (GameObject* p = panel.Get()) GetEngine().Destroy(*p);
        panel = {};
    }
};

class XOPanelTest : public MainSceneTest {
  protected:
    XOPanelTest() { RegisterXOPanel(engine); }

    // Starts the main scene, puts the host in it and opens the panel (its opening motion done).
    void OpenPanel() {
        if (engine.ActiveScene() == nullptr) StartScene();
        if (host_.Get() == nullptr)
            host_ = &engine.ActiveScene()
                         ->CreateObject(std::string(MainPrefs::GAME_SWITCHER))
                         .AddComponent<FakeXOHost>();
        host_->ShowXOGame();
        Frames(30);
    }
    FakeXOHost& Host() { return *host_.Get(); }
    TicTacToeAlg& Alg() {
        TicTacToeAlg* alg = engine.FindComponent<TicTacToeAlg>();
        if (alg == nullptr) throw std::runtime_error("no tic-tac-toe panel");
        return *alg;
    }

    // The phone's next random cells, in order.
    void ScriptPhone(std::initializer_list<int> cells) {
        auto script = std::make_shared<std::deque<int>>(cells);
        Random* random = &engine.Module<Runtime>().random;
        Alg().drawCell = [script, random] {
            if (script->empty()) return random->Range(0, XOBoard::CELLS);
            const int cell = script->front();
            script->pop_front();
            return cell;
        };
    }

    // Presses each cell by its name, in order.
    void PressCells(std::initializer_list<int> cells) {
        for (int cell : cells) Press(PrefsXO::CELL_NAMES[cell]);
    }

    // The board as the markers' names say it: "X", "O" or "." per cell, row by row.
    std::string MarkerBoard() {
        std::string board;
        for (GameObject* marker : Alg().turns) {
            const std::string& name = marker->Name();
            board += name == "X" || name == "O" ? name : std::string(".");
        }
        return board;
    }

    std::string PanelText(std::string_view name) { return TextOf(name); }

    std::string LastSound() {
        auto last = engine.Module<AudioSystem>().LastPlayed();
        return last ? last->clip : "";
    }

  private:
    Handle<FakeXOHost> host_;
};

}  // namespace mb
