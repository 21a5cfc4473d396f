// The tic-tac-toe panel's controller: the board with its markers and strokes, the player's
// touches, the phone's answer, the results and their counters while the panel is open, and the
// result form. The player is X and moves first in the panel's first game; every new game hands
// the first move to the other side. A win pays WIN_COINS_VALUE coins into the live pet record
// at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/canvas.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "xo/xo_board.h"

namespace mb {

class Animator;
class AudioXO;
class EventManagerXO;
class GameSwitcherOperations;

// A result form's picture: the icon and the colour of the badge behind it.
struct XOResultPicture {
    std::string sprite;
    Color badge;
};

class TicTacToeAlg : public Component {
  public:
    static constexpr uint8_t WIN_COINS_VALUE = 3;
    static constexpr std::string_view FINISH_HINT_WON = "Congratulations you won!";
    static constexpr std::string_view FINISH_HINT_LOSE = "You lose the game... Try Again";
    static constexpr std::string_view FINISH_HINT_TIE = "XO - Its tie, play again!";
    static constexpr double GAME_OVER_FORM_DELAY = 1.0;  // seconds from the game's end
    static constexpr float INTERSTITIAL_DELAY = 1.0f;
    static constexpr float TURN_SPEED_MIN = 2.7f;  // playback speeds of the markers' pop-in
    static constexpr float TURN_SPEED_MAX = 3.5f;

    // --- Set by the panel's builder ---
    Image* formIcon = nullptr;
    Image* formBadge = nullptr;
    XOResultPicture spriteWon, spriteDraw, spriteLose;
    Text* textForm = nullptr;
    GameObject* backgroundGameOverForm = nullptr;
    GameObject* gameOverForm = nullptr;
    Text* textCoinsCount = nullptr;
    Text* textWin = nullptr;
    Text* textDraw = nullptr;
    Text* textLose = nullptr;
    Color colorX, colorO;  // each side's strokes
    GameSwitcherOperations* gameSwitcherOperations = nullptr;
    EventManagerXO* eventManagerXO = nullptr;
    AudioXO* audioPlay = nullptr;
    // The phone's random cell; empty: the engine's random source. Tests script it.
    CellDraw drawCell;

    // --- Found by name at the one-time set-up ---
    std::array<GameObject*, XOBoard::CELLS> turns{};
    std::array<GameObject*, WIN_LINES.size()> endLines{};
    std::array<Animator*, XOBoard::CELLS> animatorXOTurns{};

    // --- The game ---
    XOBoard board;
    int winCount = 0;
    int loseCount = 0;
    int drawCount = 0;
    int coinCount = 0;
    bool isFinished = false;
    bool canPlay = true;
    bool isXfirst = true;
    bool isEnabledAlready = false;

    void OnEnable() override;

    // The touch handler of every cell; `turn` is the touched target, named by its cell number.
    void OnTurn(GameObject& turn);
    void NewGame();
    AudioXO* GetAudioPlay() const { return audioPlay; }

    void StepXorO(std::string_view hit);
    void IsWonOrLose(XOMark player);
    void CheckWinner(XOMark player);
    void IsDraw();
    void ShowGameOverForm(bool show);
    void ResetTurnsGUI();
    void InitTurns();
    void InitWonLoseLines();
    void ChangeTurnAnimatorSpeed();
    void CheckForGameAudio();

  private:
    Routine IShowGameOverForm(bool show);
    void StartGameOverForm();
    void ShowMark(int cell, XOMark mark);
    void ShowResult(const XOResultPicture& picture, std::string_view message);
    GameObject* FindInPanel(std::string_view name) const;
    CellDraw Draw();

    RoutineHandle gameOverFormRoutine_;
};

}  // namespace mb
