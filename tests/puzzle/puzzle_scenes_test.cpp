// The puzzle's scenes on a bare engine with the cow game's main scene for the way home: the
// level list's pages and buttons, the hint button, dragging with the pointer and the coming-home
// contract.
#include "game_test.h"

#include "core/game_sounds.h"
#include "core/main_prefs.h"
#include "platform/engine/audio.h"
#include "platform/engine/services.h"
#include "puzzle/puzzle_play.h"
#include "puzzle/puzzle_prefs.h"
#include "puzzle/pz_board_controller.h"
#include "puzzle/pz_dialog_content.h"
#include "puzzle/pz_music.h"
#include "puzzle/pz_scene_root.h"
#include "puzzle/pz_scenes.h"
#include "puzzle/pz_snap_scroll_rect.h"
#include "puzzle/pz_sound.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

// Drives the built scenes as a player would: a test sets the chosen level and the stored values,
// loads a scene, acts by presses and pointer moves, lets frames or seconds pass and then looks
// objects up by name. What a scene needs has to be in place before Load, because the board and the
// level list take it up as they open. Two stores are in play: Store() holds the cow game's coins
// and sound switch, PuzzleStore() the puzzle's sealed progress. Waits follow the steps that start
// a movement, a dialog or a scene change.
class PuzzleScenesTest : public GameTest {
  protected:
    PuzzleScenesTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {
        RegisterGameClips(engine.Module<AudioClips>());
        RegisterMainScene(engine);
        RegisterPuzzleScenes(engine);
        Store().SetInt(MainPrefs::PREF_RATE, 2);
    }

    void Load(std::string_view scene) {
        engine.LoadSceneNow(scene);
        Frames(2);
    }
    // The board of world 1's level 2 (no gift there), every piece in the tray.
    PZBoardController& StartBoard() {
        engine.Module<PZGameState>().chosenWorld = 1;
        engine.Module<PZGameState>().chosenLevel = 2;
        Load(PZSceneNames::BOARD);
        PZBoardController& board = *PZBoardController::instance.Get();
        EXPECT_TRUE(board.HasLevel());
        return board;
    }
    std::string SceneName() { return engine.ActiveScene()->Name(); }
    // Looks below the named object too, so a button's name gives its label, such as "25" for
    // Button_Level_25. An object without text gives an empty string.
    std::string TextOf(std::string_view name) {
        Text* t = Object(name).GetComponentInChildren<Text>();
        return t ? t->text : std::string();
    }
    EncryptedStore& PuzzleStore() { return PuzzlePrefs::Of(engine); }
    Vec2 Screen(Vec2 canvas) { return CanvasToScreenPoint(ScreenOf(engine), canvas); }
    Vec2 CanvasOf(GameObject& o) { return o.GetComponent<RectTransform>()->anchoredPosition; }

    // Presses on the piece's centre tile and steers it until that tile lies on `cell`; the
    // finger stays down.
    Vec2 HoldPieceOver(PZBoardController& board, int id, Cell cell) {
        GameObject& piece = Object("Piece_" + std::to_string(id));
        Vec2 finger = CanvasOf(piece);
        const Vec2 target = board.CellPoint(cell);
        In().QueuePointerDown(Screen(finger));
        Frames(1);
        // The piece need not sit right under the finger, so the finger is steered by the piece's
        // own position: each frame it moves by half of what is still missing. If the piece follows
        // one to one, a gap of 400 units is 200 after one step and below a millionth of a unit
        // after thirty.
        for (int i = 0; i < 30; ++i) {
            finger = finger + (target - CanvasOf(piece)) * 0.5f;
            In().QueuePointerMove(Screen(finger));
            Frames(1);
        }
        return finger;
    }
    void DragPiece(PZBoardController& board, int id, Cell cell) {
        const Vec2 finger = HoldPieceOver(board, id, cell);
        // Lets go exactly where the last move ended, so the drop falls on the cell reached; the
        // wait covers the piece's way to its slot or back to the tray before positions are
        // compared.
        In().QueuePointerUp(Screen(finger));
        Frames(1);
        Seconds(0.4);
    }
    Color SlotColor(Cell c) {
        return Object("Slot_" + std::to_string(c.col) + "_" + std::to_string(c.row))
            .GetComponent<Image>()
            ->color;
    }
};

TEST_F(PuzzleScenesTest, TheLevelListOpensOnThePageOfTheCurrentLevel) {
    // Level 25 is on the second page because a page holds 20 levels: 21 to 40 there, with 25
    // fifth. The index counts from 0, the page text from 1.
    PZLevelController(PuzzleStore()).SetUnlockLevel(1, 25);
    engine.Module<PZGameState>().chosenWorld = 1;
    Load(PZSceneNames::LEVEL_LIST);
    EXPECT_EQ(engine.FindComponent<PZSnapScrollRect>()->index, 1);
    EXPECT_EQ(TextOf("Text_Page"), "Page 2");
    EXPECT_EQ(TextOf("Title_Card"), "Beginner");
    // The fifth button of the second page is level 25, the current one; 26 is locked.
    GameObject& fifth = Object("Page_2").GetTransform().Child(4)->GetGameObject();
    EXPECT_EQ(fifth.Name(), "Button_Level_25");
    EXPECT_EQ(TextOf("Button_Level_25"), "25");
    EXPECT_TRUE(fifth.GetComponent<Button>()->interactable);
    GameObject& locked = Object("Button_Level_26");
    EXPECT_FALSE(locked.GetComponent<Button>()->interactable);
    EXPECT_FALSE(locked.GetTransform().Find("Text_Level")->GetGameObject().ActiveSelf());
    // A press on the third dot turns to the third page.
    const Rect dots = Object("Page_Dots").GetComponent<RectTransform>()->WorldRect();
    // Three dots share the row's width equally, so their middles lie at 1/6, 3/6 and 5/6.
    PressAt(Screen({dots.x + dots.width * 5 / 6, dots.y + dots.height / 2}));
    Seconds(2);
    EXPECT_EQ(engine.FindComponent<PZSnapScrollRect>()->index, 2);
    engine.FindComponent<PZSnapScrollRect>()->SetPage(1);
    Frames(1);
    Press("Button_Level_26");
    Seconds(0.6);
    EXPECT_EQ(SceneName(), PZSceneNames::LEVEL_LIST);
    Press("Button_Level_25");
    Seconds(0.6);
    EXPECT_EQ(SceneName(), PZSceneNames::BOARD);
    EXPECT_EQ(engine.Module<PZGameState>().chosenLevel, 25);
}

TEST_F(PuzzleScenesTest, APieceDraggedOntoItsPlaceStaysAndIsSavedAndOneOffTheBoardGoesBack) {
    PZBoardController& board = StartBoard();
    const BoardPiece& piece = board.Play().Board().Piece(0);
    const Vec2 tray = CanvasOf(Object("Piece_0"));

    // Far from any free slot: back to its tray place at tray size.
    DragPiece(board, 0, Cell{piece.center.col + 40, piece.center.row});
    EXPECT_EQ(board.Play().Board().Piece(0).status, PieceStatus::OnBottom);
    EXPECT_EQ(CanvasOf(Object("Piece_0")), tray);
    EXPECT_FLOAT_EQ(Object("Piece_0").GetTransform().LocalScale().x, board.TrayScale());

    // Held over its place, the slots it would cover light up; let go, they are plain again.
    const Vec2 finger = HoldPieceOver(board, 0, piece.center);
    // Has to be read while the finger is still down, since letting go clears the colour.
    for (Cell c : piece.defaultPositions)
        EXPECT_EQ(SlotColor(c), PZBoardController::SLOT_HIGHLIGHT);
    In().QueuePointerUp(Screen(finger));
    Frames(1);
    Seconds(0.4);
    for (Cell c : piece.defaultPositions)
        EXPECT_NE(SlotColor(c), PZBoardController::SLOT_HIGHLIGHT);
    EXPECT_EQ(board.Play().Board().Piece(0).status, PieceStatus::OnBoard);
    EXPECT_EQ(CanvasOf(Object("Piece_0")), board.CellPoint(piece.center));
    EXPECT_FLOAT_EQ(Object("Piece_0").GetTransform().LocalScale().x, board.BoardScale());
    // The drop itself writes the board to the store; no scene change or pause is needed.
    EXPECT_NE(PZUtils(PuzzleStore()).GetLevelData(1, 2), "");

    // Picked up again it frees its cells.
    DragPiece(board, 0, Cell{piece.center.col + 40, piece.center.row});
    for (Cell c : piece.defaultPositions) EXPECT_FALSE(board.Play().Board().IsCovered(c));
}

TEST_F(PuzzleScenesTest, SolvingLevelSixtyByDraggingPaysAndItsNextGoesToTheMap) {
    // With 60 still the unlock mark this is a first solve, which pays 10 in world 1. The world is
    // left at its starting value.
    PZLevelController(PuzzleStore()).SetUnlockLevel(1, 60);
    Store().SetInt(MainPrefs::PREF_COINS, 100);
    engine.Module<PZGameState>().chosenLevel = 60;
    Load(PZSceneNames::BOARD);
    PZBoardController& board = *PZBoardController::instance.Get();
    ASSERT_TRUE(board.HasLevel());
    // The extra piece has no place on the board, so it is left in the tray; the board is full
    // without it.
    for (const BoardPiece& p : board.Play().Board().Pieces())
        if (!p.isExtra) DragPiece(board, p.id, p.center);
    EXPECT_TRUE(board.Play().Board().IsFull());
    Seconds(3);
    ASSERT_TRUE(Shown(PZDialogTemplateName(DialogType::Complete) + "(Clone)"));
    EXPECT_EQ(TextOf("Text_Complete_Coins"), "+10");
    EXPECT_EQ(Store().GetInt(MainPrefs::PREF_COINS), 110);
    Press("Button_Next");
    Seconds(0.6);
    EXPECT_EQ(SceneName(), PZSceneNames::WORLD_MAP);
    // The solve moved the unlock mark to 61, one past the last level, and 61 minus 1 gives 60.
    EXPECT_EQ(TextOf("Text_World_Progress_1"), "60/60");
}

TEST_F(PuzzleScenesTest, ThePauseDialogsReplaySendsEveryPieceBackAndLevelsLeavesTheBoard) {
    PZBoardController& board = StartBoard();
    const BoardPiece& piece = board.Play().Board().Piece(0);
    DragPiece(board, 0, piece.center);
    ASSERT_EQ(board.Play().Board().Piece(0).status, PieceStatus::OnBoard);
    Press("Button_Pause");
    Seconds(0.5);
    Press("Button_Replay");
    Seconds(0.5);
    // Replay closes the dialog by itself, which is why Button_Pause is pressed again below.
    EXPECT_FALSE(Shown(PZDialogTemplateName(DialogType::Pause) + "(Clone)"));
    EXPECT_NE(board.Play().Board().Piece(0).status, PieceStatus::OnBoard);
    EXPECT_EQ(CanvasOf(Object("Piece_0")), board.TrayPoint(0));
    Press("Button_Pause");
    Seconds(0.5);
    Press("Button_Levels");
    Seconds(0.6);
    EXPECT_EQ(SceneName(), PZSceneNames::LEVEL_LIST);
}

TEST_F(PuzzleScenesTest, TheHintButtonMarksAPieceOnlyWhileHintsAreLeft) {
    // Set before the board loads, so that the counter starts at 1 and the second press meets an
    // empty supply.
    engine.Module<PZGameState>().Hint(engine).SetValue(1);
    StartBoard();
    EXPECT_EQ(TextOf("Text_Hint_Count"), "1");
    Press("Button_Hint");
    EXPECT_EQ(TextOf("Text_Hint_Count"), "0");
    // A hint puts one mark on each cell of the piece it shows, and the first piece shown is piece
    // 0.
    const int marks = static_cast<int>(
        PZBoardController::instance.Get()->Play().Board().Piece(0).defaultPositions.size());
    const auto count = [&]() {
        int n = 0;
        for (auto& child : Object("Board").Children()) n += child->Name() == "Hint_Mark";
        return n;
    };
    EXPECT_EQ(count(), marks);
    Press("Button_Hint");
    EXPECT_EQ(TextOf("Text_Hint_Count"), "0");
    EXPECT_EQ(count(), marks);
    EXPECT_EQ(engine.Module<PZGameState>().Hint(engine).GetValue(), 0);
}

TEST_F(PuzzleScenesTest, LevelThreesGiftOpensIntoHintsOnlyTheFirstTime) {
    const std::string gift = PZDialogTemplateName(DialogType::LevelGift) + "(Clone)";
    engine.Module<PZGameState>().Hint(engine).SetValue(0);
    // 3 leaves 3 when divided by 4, which makes it a gift level. The hints start at 0, so the
    // count read later is just what the gift gave.
    engine.Module<PZGameState>().chosenLevel = 3;
    Load(PZSceneNames::BOARD);
    EXPECT_FALSE(Shown(gift));
    Seconds(PZBoardController::GIFT_DELAY + 0.3);
    ASSERT_TRUE(Shown(gift));
    // One button does two jobs: the first press opens the gift and pays the hints, the second
    // closes the dialog.
    Press("Button_Ok");
    Seconds(1.1);
    const int hints = engine.Module<PZGameState>().Hint(engine).GetValue();
    EXPECT_GE(hints, PZBoardController::GIFT_MIN_HINT);
    EXPECT_LE(hints, PZBoardController::GIFT_MAX_HINT);
    EXPECT_EQ(TextOf("Text_Hint_Count"), std::to_string(hints));
    Press("Button_Ok");
    Seconds(0.5);
    EXPECT_FALSE(Shown(gift));

    Load(PZSceneNames::BOARD);
    // Waits longer than the 0.3 seconds past the delay that were enough the first time, so a
    // second gift would be seen.
    Seconds(PZBoardController::GIFT_DELAY + 0.5);
    EXPECT_FALSE(Shown(gift));
    EXPECT_EQ(engine.Module<PZGameState>().Hint(engine).GetValue(), hints);
}

TEST_F(PuzzleScenesTest, ButtonsSoundOnlyWhileTheGamesAndThePuzzlesSoundAreOn) {
    Load(PZSceneNames::WORLD_MAP);
    AudioSystem& audio = engine.Module<AudioSystem>();
    const auto clicks = [&audio]() {
        int n = 0;
        for (const PlayedSound& p : audio.History()) n += p.source == PZSound::SOURCE_OBJECT;
        return n;
    };
    struct Case {
        bool gameSoundOff;
        bool puzzleSound;
        bool sounds;
    };
    for (const Case c :
         {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        // Either switch alone is enough to silence a button. The cow game's stored value is
        // inverted: 1 means off, 0 means on.
        Store().SetInt(MainPrefs::PREF_AUDIO_APP_STATE, c.gameSoundOff ? 1 : 0);
        PZSound::SetEnabled(engine, c.puzzleSound);
        const int before = clicks();
        PZSound::Play(engine, PZSoundKind::Button);
        EXPECT_EQ(clicks() - before, c.sounds ? 1 : 0)
            << "game sound off " << c.gameSoundOff << ", puzzle sound " << c.puzzleSound;
    }
    // The switch in the map's settings flips the puzzle's own toggle and shows it.
    Store().SetInt(MainPrefs::PREF_AUDIO_APP_STATE, 0);
    // The last case left the puzzle's switch off; it is turned on again so that the press below
    // goes from on to off.
    PZSound::SetEnabled(engine, true);
    Load(PZSceneNames::WORLD_MAP);
    Press("Button_Settings");
    Seconds(0.5);
    EXPECT_TRUE(Shown("Sound_On"));
    Press("Button_Sound_Toggle");
    EXPECT_FALSE(PZSound::Enabled(engine));
    EXPECT_TRUE(Shown("Sound_Off"));
    EXPECT_FALSE(Shown("Sound_On"));
}

TEST_F(PuzzleScenesTest, TheMusicRunsOnThroughThePuzzlesScenesFollowsItsSwitchesAndEndsAtHome) {
    Load(PZSceneNames::WORLD_MAP);
    EXPECT_TRUE(PZMusic::IsPlaying(engine));
    Seconds(1);
    Load(PZSceneNames::LEVEL_LIST);
    const GameObject* source = Find(PZMusic::SOURCE_OBJECT);
    ASSERT_NE(source, nullptr);
    // The music had run for a second before the load; a source started anew would be only two
    // frames in.
    EXPECT_GT(source->GetComponent<AudioSource>()->PlaybackTime(), 1.0f) << "not restarted";

    Load(PZSceneNames::WORLD_MAP);
    Press("Button_Settings");
    Seconds(0.5);
    Press("Button_Music_Toggle");
    EXPECT_FALSE(PZMusic::Enabled(engine));
    EXPECT_FALSE(PZMusic::IsPlaying(engine));
    EXPECT_TRUE(Shown("Music_Off"));
    Press("Button_Music_Toggle");
    EXPECT_TRUE(PZMusic::IsPlaying(engine));
    Press("Button_More_Games");
    // The configured developer page (as the opener escapes it).
    EXPECT_EQ(engine.Module<Services>().Uri().LastUri(), "market://search?q=pub:%22Valdora%22");

    // The game's own sound switch silences it too, from the next scene on.
    Store().SetInt(MainPrefs::PREF_AUDIO_APP_STATE, 1);
    // This switch is looked at when a scene opens, unlike the music button, which stops the
    // playing at once.
    Load(PZSceneNames::LEVEL_LIST);
    EXPECT_FALSE(PZMusic::IsPlaying(engine));
    Store().SetInt(MainPrefs::PREF_AUDIO_APP_STATE, 0);
    Load(PZSceneNames::WORLD_MAP);
    EXPECT_TRUE(PZMusic::IsPlaying(engine));
    engine.FindComponent<PZGoHome>()->GoHome();
    // No dialog is open after the fresh load, so two frames are enough to reach Main; the next
    // test shows the longer way.
    Frames(2);
    EXPECT_EQ(SceneName(), "Main");
    EXPECT_EQ(Find(PZMusic::SOURCE_OBJECT), nullptr);
}

TEST_F(PuzzleScenesTest, GoingHomeClosesTheOpenDialogFirstThenLoadsMainWithoutThePuzzleServices) {
    Load(PZSceneNames::WORLD_MAP);
    ASSERT_NE(engine.Find(PZNames::GAME_MASTER), nullptr);
    // An open dialog puts off the trip: GoHome first closes it, and Main loads only after
    // CLOSE_SECONDS.
    PZDialogController::instance.Get()->ShowDialog(DialogType::QuitGame);
    Seconds(0.5);
    engine.FindComponent<PZGoHome>()->GoHome();
    Frames(2);
    EXPECT_EQ(SceneName(), PZSceneNames::WORLD_MAP);  // the dialog is still closing
    EXPECT_FALSE(Shown(PZNames::LOADING));
    Seconds(PZDialogTexts::CLOSE_SECONDS);
    Frames(1);
    EXPECT_EQ(SceneName(), "Main");
    // The object that carries the puzzle's services must be gone, or they would run on in the cow
    // game.
    EXPECT_EQ(engine.Find(PZNames::GAME_MASTER), nullptr);
}

}  // namespace
}  // namespace mb
