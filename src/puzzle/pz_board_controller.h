// The board scene's controller: it draws the level's board and tray, lets the player drag pieces
// (the rules are HexBoard's), saves the board after every drop, and runs hints, replays and the
// solve with its fade, coins and complete dialog.
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/game_switcher_operations.h"
#include "platform/engine/input.h"
#include "puzzle/puzzle_play.h"
#include "puzzle/pz_scene_root.h"

namespace mb {

class PZBoardController : public PZBaseController {
  public:
    static constexpr Vec2 BOARD_CENTRE{540, 1130};
    static constexpr Vec2 BOARD_AREA{980, 820};
    static constexpr Vec2 TRAY_CENTRE{540, 480};
    static constexpr Vec2 TRAY_AREA{1000, 380};
    static constexpr float MAX_SCALE = 2.0f;
    static constexpr float GIFT_DELAY = 0.5f;
    static constexpr int GIFT_MIN_HINT = 1;
    static constexpr int GIFT_MAX_HINT = 3;
    // The colour of the slots a held piece would cover if let go now.
    static constexpr Color SLOT_HIGHLIGHT = Color::Rgb(255, 244, 150);
    static constexpr float HELD_ALPHA = 0.72f;

    static Handle<PZBoardController> instance;
    // Published for the play-script driver: how many pieces lie on the board.
    static constexpr std::string_view OBSERVABLE_ON_BOARD = "puzzle_pieces_on_board";

    Handle<GameObject> boardLayer;  // cells and hint marks
    Handle<GameObject> piecesLayer;
    Handle<Text> levelText;
    Handle<Text> hintText;
    Handle<GameSwitcherOperations> gameSwitcherOperations;
    int Coins = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool HasLevel() const { return play_.has_value(); }
    LevelPlay& Play() { return *play_; }
    void ShowHint();
    void Replay();
    void ProcessLevelGift();

    // Where things are on the canvas.
    Vec2 CellPoint(Cell cell) const;
    Vec2 BoardPoint(Vec2 canvasPoint) const;
    Vec2 TrayPoint(int pieceId) const;
    float BoardScale() const { return boardScale_; }
    float TrayScale() const { return trayScale_; }
    // How far above the finger a dragged piece floats (canvas units).
    float UpDelta() const;

  private:
    void Layout();
    void BuildCells();
    void BuildPieces();
    void PlacePiece(int id, bool animate);
    int PieceAt(Vec2 canvasPoint) const;
    void BeginDrag(int id, Vec2 finger);
    void Drag(Vec2 finger);
    void SeeThrough(GameObject& piece, bool held);
    void EndDrag();
    // Carrying with the keys: the piece visits only the board places where it fits.
    void KeyPickUp(int id);
    void KeyCarry(KeyCode key);
    void KeyCarryTo(size_t spot);
    void Highlight(const std::vector<Cell>& cells);
    void OnComplete();
    void FadeTiles();

    std::optional<LevelPlay> play_;
    std::vector<Handle<GameObject>> pieces_;
    std::map<Cell, Handle<Image>> slotImages_;
    std::vector<Handle<GameObject>> hintMarks_;
    float boardScale_ = 1, trayScale_ = 0.5f, trayFactor_ = 1;
    Vec2 boardMid_, trayMid_;
    int dragging_ = -1;
    Vec2 dragOffset_;
    bool byKeys_ = false;
    std::vector<Cell> keySpots_;  // centre cells where the carried piece fits
    size_t keySpot_ = 0;
    bool completing_ = false;
};

}  // namespace mb
