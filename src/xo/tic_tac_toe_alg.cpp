/*
 * Runs a game from touch to result form, keeping the scene objects in step with the board data.
 * OnEnable finds the markers and strokes once; after that a touch goes through OnTurn to StepXorO,
 * which places the X, checks for a result, lets the phone answer and checks again. A result
 * updates counters, texts and coins at once, while the form follows from a delayed routine.
 * NewGame cancels that routine, clears the board and swaps who opens.
 */
#include "xo/tic_tac_toe_alg.h"

#include <charconv>
#include <string>

#include "core/game_switcher_operations.h"
#include "core/pet_record.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"
#include "xo/audio_xo.h"
#include "xo/event_manager_xo.h"
#include "xo/prefs_xo.h"

namespace mb {

namespace {

// Depth first, starting with the object itself; the first exact match wins, and nullptr means no
// object in the subtree has the name.
GameObject* FindIn(GameObject& object, std::string_view name) {
    if (object.Name() == name) return &object;
    for (const auto& child : object.Children())
        if (GameObject* found = FindIn(*child, name)) return found;
    return nullptr;
}

std::string Numbered(std::string_view prefix, size_t i) {
    return std::string(prefix) + std::to_string(i);
}

void SetText(Text* text, std::string value) {
    if (text != nullptr) text->text = std::move(value);
}

void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

}  // namespace

// --- Set-up ---

void TicTacToeAlg::OnEnable() {
    // Set-up must not run twice: ShowMark renames played markers, so a second search for "Turn0"
    // to "Turn8" would miss them. InitTurns also has to come before ChangeTurnAnimatorSpeed, which
    // walks the animators it collects.
    if (isEnabledAlready) return;
    isEnabledAlready = true;
    if (eventManagerXO != nullptr) eventManagerXO->Initialize(*this);
    InitTurns();
    InitWonLoseLines();
    ChangeTurnAnimatorSpeed();
    CheckForGameAudio();
}

GameObject* TicTacToeAlg::FindInPanel(std::string_view name) const {
    return FindIn(GetGameObject(), name);
}

void TicTacToeAlg::InitTurns() {
    for (size_t i = 0; i < turns.size(); ++i) {
        turns[i] = FindInPanel(Numbered(PrefsXO::TURN, i));
        animatorXOTurns[i] = turns[i] ? turns[i]->GetComponent<Animator>() : nullptr;
        SetActive(turns[i], false);
    }
}

void TicTacToeAlg::InitWonLoseLines() {
    for (size_t i = 0; i < endLines.size(); ++i) {
        endLines[i] = FindInPanel(Numbered(PrefsXO::LINE, i));
        SetActive(endLines[i], false);
    }
}

void TicTacToeAlg::ChangeTurnAnimatorSpeed() {
    Random& random = GetEngine().Module<Runtime>().random;
    for (Animator* animator : animatorXOTurns)
        if (animator != nullptr) animator->speed = random.Range(TURN_SPEED_MIN, TURN_SPEED_MAX);
}

void TicTacToeAlg::CheckForGameAudio() {
    const PetRecord* record = GetEngine().FindComponent<PetRecord>();
    if (record != nullptr && record->AudioAppStopped && audioPlay != nullptr) audioPlay->Mute();
}

// --- Moves ---

void TicTacToeAlg::OnTurn(GameObject& turn) {
    if (audioPlay != nullptr) audioPlay->PlayAudioClick();
    // After a result canPlay is false, so a touch still clicks but makes no move until NewGame.
    if (canPlay) StepXorO(turn.Name());
}

void TicTacToeAlg::StepXorO(std::string_view hit) {
    int cell = XOBoard::NO_CELL;
    const auto [end, error] = std::from_chars(hit.data(), hit.data() + hit.size(), cell);
    // The whole name has to be a number: "4" gives cell 4, while "4a" stops early and is ignored,
    // as is an empty name.
    if (error != std::errc() || end != hit.data() + hit.size()) return;
    if (!board.StepX(cell)) return;
    ShowMark(cell, XOMark::X);
    IsWonOrLose(XOMark::X);
    IsWonOrLose(XOMark::O);

    // The player's line was checked first because a win sets board.won, which makes the phone
    // pass. It also passes when the player has just filled the ninth cell, so NO_CELL must not
    // reach ShowMark, where it would index the array at -1.
    const int answer = board.PhoneAnswer(Draw());
    if (answer != XOBoard::NO_CELL) ShowMark(answer, XOMark::O);
    IsWonOrLose(XOMark::X);
    IsWonOrLose(XOMark::O);
    IsDraw();
}

CellDraw TicTacToeAlg::Draw() {
    if (drawCell) return drawCell;
    Random* random = &GetEngine().Module<Runtime>().random;
    return [random] { return random->Range(0, XOBoard::CELLS); };
}

void TicTacToeAlg::ShowMark(int cell, XOMark mark) {
    GameObject* marker = turns[static_cast<size_t>(cell)];
    if (marker == nullptr) return;
    marker->SetName(std::string(NameOf(mark)));
    for (const auto& art : marker->Children()) {
        const bool isX = art->Name() == PrefsXO::ART_X;
        // Shows the matching picture and hides the other: for an O, X_Art compares true with false
        // and is hidden, while O_Art compares false with false and is shown. Other children stay
        // as they are.
        if (isX || art->Name() == PrefsXO::ART_O) art->SetActive(isX == (mark == XOMark::X));
    }
    // Activation starts the marker's pop-in from its first frame.
    marker->SetActive(true);
}

// --- Results ---

void TicTacToeAlg::IsWonOrLose(XOMark player) {
    // CheckWinner sets won or lose, so the repeated checks within one move cannot count or pay for
    // the same result twice.
    if (board.IsOver()) return;
    const XOLine* line = board.CompletedLine(player);
    if (line == nullptr) return;
    CheckWinner(player);
    // The stroke number is not the line's position in WIN_LINES: the diagonal 0, 4, 8 is the
    // seventh entry, at index 6, but uses stroke 7.
    if (GameObject* stroke = endLines[static_cast<size_t>(line->stroke)]) {
        if (Image* image = stroke->GetComponent<Image>())
            image->color = player == XOMark::X ? colorX : colorO;
        stroke->SetActive(true);
    }
}

void TicTacToeAlg::CheckWinner(XOMark player) {
    // The form's one-second wait starts here, and its texts and picture are filled in below before
    // it appears. The jingle waits 1.2 seconds, so it starts about 0.2 seconds after the form.
    StartGameOverForm();
    isFinished = true;
    canPlay = false;
    if (player == XOMark::X) {
        board.won = true;
        board.lose = false;
        ++winCount;
        coinCount += WIN_COINS_VALUE;
        SetText(textWin, std::string(PrefsXO::PATTERN_WIN) + std::to_string(winCount));
        SetText(textCoinsCount, std::to_string(coinCount));
        ShowResult(spriteWon, FINISH_HINT_WON);
        if (audioPlay != nullptr) audioPlay->PlayAudioCongratulations();
        // Straight into the cow's balance, so the main counter counts up under the panel; away
        // from the main scene the stored balance takes the coins.
        if (PetRecord* record = GetEngine().FindComponent<PetRecord>())
            record->UpdateCoins(WIN_COINS_VALUE, true);
        else if (gameSwitcherOperations != nullptr)
            gameSwitcherOperations->UpdateCoins(WIN_COINS_VALUE, true);
    } else {
        board.won = false;
        board.lose = true;
        ++loseCount;
        SetText(textLose, std::string(PrefsXO::PATTERN_LOSE) + std::to_string(loseCount));
        SetText(textCoinsCount, std::to_string(coinCount));
        ShowResult(spriteLose, FINISH_HINT_LOSE);
        if (audioPlay != nullptr) audioPlay->PlayAudioLoseTheGame();
    }
}

void TicTacToeAlg::IsDraw() {
    // Runs after both line checks, so a ninth mark that completes a line counts as a win or loss.
    // A draw sets neither won nor lose, so IsOver stays false and canPlay alone marks the game as
    // closed to touches.
    if (board.step != XOBoard::CELLS || board.IsOver()) return;
    StartGameOverForm();
    ++drawCount;
    SetText(textDraw, std::string(PrefsXO::PATTERN_DRAW) + std::to_string(drawCount));
    isFinished = true;
    canPlay = false;
    ShowResult(spriteDraw, FINISH_HINT_TIE);
    if (audioPlay != nullptr) audioPlay->PlayAudioDrawTheGame();
    SetText(textCoinsCount, std::to_string(coinCount));
}

void TicTacToeAlg::ShowResult(const XOResultPicture& picture, std::string_view message) {
    if (formIcon != nullptr) formIcon->sprite = picture.sprite;
    if (formBadge != nullptr) formBadge->color = picture.badge;
    SetText(textForm, std::string(message));
}

void TicTacToeAlg::StartGameOverForm() {
    // The handle is kept so that NewGame can stop the wait before the form opens.
    gameOverFormRoutine_ = StartRoutine(IShowGameOverForm(true));
}

Routine TicTacToeAlg::IShowGameOverForm(bool show) {
    co_await WaitSeconds(GAME_OVER_FORM_DELAY);
    ShowGameOverForm(show);
}

void TicTacToeAlg::ShowGameOverForm(bool show) {
    SetActive(backgroundGameOverForm, show);
    SetActive(gameOverForm, show);
    if (show && gameSwitcherOperations != nullptr)
        gameSwitcherOperations->ShowInterstitialAd(INTERSTITIAL_DELAY);
}

// --- New game ---

void TicTacToeAlg::NewGame() {
    ResetTurnsGUI();
    canPlay = true;
    isFinished = false;
    // Here isXfirst still tells who opened the game being left. It starts true, so the first call
    // gives the opening to the phone and the second gives it back to the player. The reset above
    // must come first, since StepO refuses to play while won is still set.
    if (isXfirst) {
        isXfirst = false;
        const int cell = board.StepO(Draw());
        if (cell != XOBoard::NO_CELL) ShowMark(cell, XOMark::O);
    } else {
        isXfirst = true;
    }
    // A result still waiting for its form belongs to the game just left.
    StopRoutine(gameOverFormRoutine_);
    SetActive(backgroundGameOverForm, false);
    SetActive(gameOverForm, false);
}

void TicTacToeAlg::ResetTurnsGUI() {
    for (size_t i = 0; i < turns.size(); ++i) {
        if (turns[i] == nullptr) continue;
        turns[i]->SetName(Numbered(PrefsXO::TURN, i));
        turns[i]->SetActive(false);
    }
    // Replaces the whole board, clearing the marks, the result flags and both step counts; the
    // win, loss, draw and coin totals live outside it and carry on.
    board.Reset();
    for (GameObject* line : endLines) SetActive(line, false);
}

}  // namespace mb
