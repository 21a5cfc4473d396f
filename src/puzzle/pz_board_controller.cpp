/*
 * Runs one board on screen: it loads the chosen level, fits board and tray to their areas, builds
 * the images and moves pieces by pointer or keyboard. The rules stay in the board object held by
 * play_; this code asks it for a match while a piece is carried, lets it decide the drop, then
 * moves the node to where the board says the piece lies. Layout has to run before anything is
 * built or converted between canvas and board units. Both ways of carrying share dragging_ and end
 * in EndDrag, which saves a half-done board or starts the completion.
 */
#include "puzzle/pz_board_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/input.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/log.h"
#include "platform/engine/observables.h"
#include "platform/engine/runtime.h"
#include "platform/engine/tween.h"
#include "puzzle/puzzle_const.h"
#include "puzzle/pz_board_dialogs.h"
#include "puzzle/pz_movers.h"
#include "puzzle/pz_sound.h"
#include "puzzle/pz_ui_kit.h"
#include "ui/ui_kit.h"

namespace mb {

Handle<PZBoardController> PZBoardController::instance;

namespace {

using ui_kit::AddImage;

constexpr Color SLOT = Color::Rgb(255, 255, 255, 150);
constexpr Color SLOT_RIM = Color::Rgb(90, 60, 150, 120);
constexpr Color BLOCKED = Color::Rgb(110, 90, 140);

// The offset is in unscaled grid units; callers multiply it by the scale they draw at. It is the
// difference between two real cells' centres, so it holds even where a step's length depends on
// the cell it starts from.
Vec2 TileOffset(const BoardPiece& p, size_t i) {
    return HexGrid::CellCentre(p.center + p.tilePositions[i]) - HexGrid::CellCentre(p.center);
}

std::string PieceName(int id) {
    return "Piece_" + std::to_string(id);
}
std::string SlotName(Cell c) {
    return "Slot_" + std::to_string(c.col) + "_" + std::to_string(c.row);
}

}  // namespace

void PZBoardController::Awake() {
    instance = this;
    PZBaseController::Awake();
}

void PZBoardController::OnEnable() {
    // The published function can be asked after this controller is gone, so it holds a handle and
    // answers "0" then, as it does when no level is loaded.
    const Handle<PZBoardController> self(this);
    GetEngine().Module<Observables>().Publish(std::string(OBSERVABLE_ON_BOARD), [self]() {
        const PZBoardController* c = self.Get();
        if (!c || !c->play_) return std::string("0");
        int n = 0;
        for (const BoardPiece& p : c->play_->Board().Pieces())
            n += p.status == PieceStatus::OnBoard;
        return std::to_string(n);
    });
}

void PZBoardController::OnDisable() {
    GetEngine().Module<Observables>().Withdraw(OBSERVABLE_ON_BOARD);
}

void PZBoardController::OnDestroy() {
    // Clears the shared handle only while it still points here; a newer controller that has
    // already registered itself stays registered.
    if (instance.Get() == this) instance = {};
}

void PZBoardController::Start() {
    PZBaseController::Start();
    Engine& engine = GetEngine();
    PZGameState& state = engine.Module<PZGameState>();
    play_ = LevelPlay::Start(engine, state.chosenWorld, state.chosenLevel);
    if (Text* t = levelText.Get()) t->text = "Level " + std::to_string(state.chosenLevel);
    StoredValue<int>& hints = state.Hint(engine);
    if (Text* t = hintText.Get()) t->text = std::to_string(hints.GetValue());
    const Handle<Text> hintHandle = hintText;
    // The signal belongs to the engine's game state, which can outlive this scene. The listener
    // therefore holds a handle to the label and does nothing once the label is gone.
    hints.onValueChanged.Connect([hintHandle](int n) {
        if (Text* t = hintHandle.Get()) t->text = std::to_string(n);
    });
    if (!play_) {
        Log("Puzzle: level {} of world {} could not be loaded", state.chosenLevel,
            state.chosenWorld);
        if (PZDialogController* d = PZDialogController::instance.Get())
            d->ShowOkDialog("Oops", "This level could not be loaded.", {},
                            DialogShow::REPLACE_CURRENT);
        return;
    }
    // The order matters: Layout computes the centres and scales that both build steps read, and
    // all three use play_ without checking it.
    Layout();
    BuildCells();
    BuildPieces();
    ProcessLevelGift();
}

void PZBoardController::ProcessLevelGift() {
    if (!play_ || !play_->GiftDue()) return;
    GetEngine().Module<Tweens>().Delay(
        GIFT_DELAY,
        []() {
            if (PZDialogController* d = PZDialogController::instance.Get())
                d->ShowDialog(DialogType::LevelGift, DialogShow::REPLACE_CURRENT);
        },
        &GetGameObject());
}

// --- Where things lie ---

void PZBoardController::Layout() {
    const HexBoard& board = play_->Board();
    const Vec2 min = board.MinCentre(), max = board.MaxCentre();
    boardMid_ = (min + max) * 0.5f;
    // The extremes are cell centres, so one full tile is added for the halves that stick out at
    // both ends. The tighter side then sets the scale: a board twice as wide as its area gets at
    // most 0.5.
    const float w = max.x - min.x + HexGrid::WIDTH, h = max.y - min.y + HexGrid::HEIGHT;
    boardScale_ = std::min({MAX_SCALE, BOARD_AREA.x / w, BOARD_AREA.y / h});

    // Starts with the bounds inside out, so the first tile replaces both of them. Without pieces
    // they would stay that way and give a huge negative size, which is why they are reset to zero
    // after the loop.
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    for (const BoardPiece& p : board.Pieces())
        for (size_t i = 0; i < p.tilePositions.size(); ++i) {
            // Pieces keep the full grid distance from each other while the tiles within a piece
            // shrink by SCALED_TILE; this leaves gaps between the pieces in the tray.
            const Vec2 q =
                HexGrid::CellCentre(p.bottomPosition) + TileOffset(p, i) * Const::SCALED_TILE;
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
    if (board.Pieces().empty()) lo = hi = {};
    trayMid_ = (lo + hi) * 0.5f;
    const float tw = hi.x - lo.x + HexGrid::WIDTH * Const::SCALED_TILE;
    const float th = hi.y - lo.y + HexGrid::HEIGHT * Const::SCALED_TILE;
    // Two scales come out of this: trayFactor_ spaces the pieces' centres and trayScale_, smaller
    // by SCALED_TILE, sizes the pieces themselves. Mixing them up would break the fit measured
    // above.
    trayFactor_ = std::min({boardScale_, TRAY_AREA.x / tw, TRAY_AREA.y / th});
    trayScale_ = trayFactor_ * Const::SCALED_TILE;
}

Vec2 PZBoardController::CellPoint(Cell cell) const {
    return BOARD_CENTRE + (HexGrid::CellCentre(cell) - boardMid_) * boardScale_;
}

Vec2 PZBoardController::BoardPoint(Vec2 canvasPoint) const {
    // Undoes the mapping of CellPoint, so the two must change together. At a board scale of 0.5, a
    // point 50 to the right of BOARD_CENTRE lies 100 board units to the right of boardMid_.
    return (canvasPoint - BOARD_CENTRE) * (1 / boardScale_) + boardMid_;
}

Vec2 PZBoardController::TrayPoint(int id) const {
    const BoardPiece& p = play_->Board().Piece(id);
    return TRAY_CENTRE + (HexGrid::CellCentre(p.bottomPosition) - trayMid_) * trayFactor_;
}

float PZBoardController::UpDelta() const {
    return HexGrid::HEIGHT * boardScale_;
}

// --- Building ---

void PZBoardController::BuildCells() {
    GameObject* layer = boardLayer.Get();
    if (!layer) return;
    const float side = HexGrid::WIDTH * boardScale_;
    // Under every cell a darker rim, so the board reads as one piece of wood-purple.
    for (const BoardCell& c : play_->Board().Cells()) {
        const Vec2 p = CellPoint(c.cell);
        const float rim = side * 1.16f;
        AddImage(*layer, "Cell_Back", {p.x - rim / 2, p.y - rim / 2, rim, rim}, "hexagon",
                 SLOT_RIM);
    }
    for (const BoardCell& c : play_->Board().Cells()) {
        const Vec2 p = CellPoint(c.cell);
        Image& image = AddImage(*layer, c.blocked ? "Blocked" : SlotName(c.cell),
                                {p.x - side / 2, p.y - side / 2, side, side}, "hexagon",
                                c.blocked ? BLOCKED : SLOT);
        // Only open cells are registered, so Highlight never recolours a blocked one.
        if (!c.blocked) slotImages_[c.cell] = &image;
    }
}

void PZBoardController::BuildPieces() {
    GameObject* layer = piecesLayer.Get();
    if (!layer) return;
    for (const BoardPiece& p : play_->Board().Pieces()) {
        GameObject& node = layer->CreateChild(PieceName(p.id));
        auto& rt = node.AddComponent<RectTransform>();
        // With both anchors at the layer's corner, anchoredPosition can take the points from
        // CellPoint and TrayPoint directly.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.sizeDelta = {HexGrid::WIDTH, HexGrid::WIDTH};
        const Color color = pz_look::PieceColor(p.id);
        // All shadows are made before the first tile, so no shadow falls on a neighbouring tile of
        // the same piece. FadeTiles counts on this order: in a piece of four, children 0 to 3 are
        // shadows and 4 to 7 are tiles.
        for (size_t i = 0; i < p.tilePositions.size(); ++i) {
            const Vec2 o = TileOffset(p, i);
            GameObject& shadow = AddImage(node, "Shadow", {0, 0, HexGrid::WIDTH, HexGrid::WIDTH},
                                          "hexagon", Color{0.15f, 0.05f, 0.25f, 0.35f})
                                     .GetGameObject();
            shadow.GetComponent<RectTransform>()->anchoredPosition = o + Vec2{5, -5};
        }
        for (size_t i = 0; i < p.tilePositions.size(); ++i) {
            GameObject& tile =
                AddImage(node, "Tile", {0, 0, HexGrid::WIDTH, HexGrid::WIDTH}, "hexagon", color)
                    .GetGameObject();
            tile.GetComponent<RectTransform>()->anchoredPosition = TileOffset(p, i);
            AddImage(tile, "Shine", {18, 40, 48, 24}, "rounded", Color{1, 1, 1, 0.28f});
        }
        const Handle<PZBoardController> self(this);
        node.AddComponent<FocusTarget>().onPress = [self, id = p.id]() {
            if (PZBoardController* c = self.Get()) c->KeyPickUp(id);
        };
        // The other methods use a piece's id as its index here, so pieces must be added in id
        // order, and before PlacePiece looks this one up.
        pieces_.emplace_back(&node);
        PlacePiece(p.id, false);
    }
}

void PZBoardController::PlacePiece(int id, bool animate) {
    GameObject* node = pieces_[static_cast<size_t>(id)].Get();
    if (!node) return;
    const BoardPiece& p = play_->Board().Piece(id);
    const bool onBoard = p.status == PieceStatus::OnBoard && p.boardCentre;
    const Vec2 to = onBoard ? CellPoint(*p.boardCentre) : TrayPoint(id);
    const float scale = onBoard ? boardScale_ : trayScale_;
    Tweens& tweens = GetEngine().Module<Tweens>();
    // Ends a running move or scale first; otherwise an earlier tween would go on pulling the node
    // towards its old target.
    tweens.CancelAll(node);
    if (!animate) {
        node->GetComponent<RectTransform>()->anchoredPosition = to;
        node->GetTransform().SetLocalScale({scale, scale, 1});
        return;
    }
    const float seconds = onBoard ? 0.1f : 0.22f;
    tweens.Scale(node, {scale, scale, 1}, seconds).SetEase(Easing::OutQuad);
    const Handle<PZBoardController> self(this);
    PZMoveTo(*node, {to.x, to.y, 0}, seconds, 1, false, [self, id, onBoard]() {
        PZBoardController* c = self.Get();
        // The board is told only about arrivals in the tray, and only if the piece is still on its
        // way; its status may have changed during the tween. Until ArrivedInTray is called,
        // neither pointer nor keys can pick the piece up, as both demand OnBottom or OnBoard.
        if (!c || onBoard || !c->play_) return;
        if (c->play_->Board().Piece(id).status == PieceStatus::OnTween)
            c->play_->Board().ArrivedInTray(id);
    });
}

// --- Dragging ---

int PZBoardController::PieceAt(Vec2 q) const {
    // Goes from the last piece to the first, so where two overlap under the finger the higher id
    // wins.
    for (int id = static_cast<int>(pieces_.size()) - 1; id >= 0; --id) {
        const GameObject* node = pieces_[static_cast<size_t>(id)].Get();
        if (!node) continue;
        const BoardPiece& p = play_->Board().Piece(id);
        const Vec2 at = node->GetComponent<RectTransform>()->anchoredPosition;
        // Uses the node's present position and scale, so a piece is hit where it is drawn, even in
        // mid-move. The radius is a little over half a tile: for a height of 100 at scale 0.5 it
        // is 27.5.
        const float k = node->GetTransform().LocalScale().x;
        for (size_t i = 0; i < p.tilePositions.size(); ++i)
            if ((at + TileOffset(p, i) * k - q).Length() < HexGrid::HEIGHT * 0.55f * k) return id;
    }
    return -1;
}

void PZBoardController::Update() {
    Engine& engine = GetEngine();
    if (!play_) return;
    Input& in = engine.Module<Input>();
    const Vec2 finger = ScreenToCanvasPoint(ScreenOf(engine), in.PointerPosition());
    const PZDialogController* dialogs = PZDialogController::instance.Get();
    if (in.PointerDown() && dragging_ < 0 && engine.Module<PZGameState>().canPlay &&
        !(dialogs && dialogs->IsDialogShowing())) {
        // The piece is looked up where the pointer went down, not where it is now; a quick swipe
        // may already have left the piece by this frame.
        const Vec2 down = ScreenToCanvasPoint(ScreenOf(engine), in.PointerDownPosition());
        if (const int id = PieceAt(down); id >= 0) {
            const PieceStatus s = play_->Board().Piece(id).status;
            if (s == PieceStatus::OnBottom || s == PieceStatus::OnBoard) BeginDrag(id, down);
        }
    }
    // A piece carried by keys must not get past this line: with no pointer held, the release test
    // below would drop it at once.
    if (dragging_ < 0 || byKeys_) return;
    // Moves the piece once more before a release is handled, so the drop is decided by the match
    // at the final position.
    Drag(finger);
    if (in.PointerUp() || !in.PointerHeld()) EndDrag();
}

void PZBoardController::BeginDrag(int id, Vec2 finger) {
    GameObject* node = pieces_[static_cast<size_t>(id)].Get();
    if (!node) return;
    dragging_ = id;
    play_->Board().PickUp(id);
    // Remembers where the piece was grabbed, so it does not jump its centre to the finger. With
    // the piece at (300, 200) and the finger at (310, 190) the offset is (-10, 10).
    dragOffset_ = node->GetComponent<RectTransform>()->anchoredPosition - finger;
    Tweens& tweens = GetEngine().Module<Tweens>();
    tweens.CancelAll(node);
    tweens.Scale(node, {boardScale_, boardScale_, 1}, 0.12f).SetEase(Easing::OutQuad);
    SeeThrough(*node, true);
    node->GetTransform().SetAsLastSibling();
    PZSound::Play(GetEngine(), PZSoundKind::Select);
}

// A held piece's tiles are see-through, so the slots it would cover show their light through it;
// its shadow keeps its own faint alpha.
void PZBoardController::SeeThrough(GameObject& piece, bool held) {
    Tweens& tweens = GetEngine().Module<Tweens>();
    for (const auto& child : piece.Children())
        if (child->Name() == "Tile") tweens.Alpha(child.get(), held ? HELD_ALPHA : 1, 0.1f, true);
}

void PZBoardController::Drag(Vec2 finger) {
    GameObject* node = pieces_[static_cast<size_t>(dragging_)].Get();
    if (!node) return;
    // The piece floats one tile height above its grabbed position, and matching uses this raised
    // point, so the highlighted slots belong to the piece as seen and not to the spot under the
    // finger.
    const Vec2 at = finger + dragOffset_ + Vec2{0, UpDelta()};
    node->GetComponent<RectTransform>()->anchoredPosition = at;
    Highlight(play_->Board().CheckMatch(dragging_, BoardPoint(at),
                                        HexBoard::WORLD_PER_BOARD_UNIT * boardScale_));
}

void PZBoardController::EndDrag() {
    // The id is kept aside because dragging_ is cleared first; from then on a new drag may begin.
    const int id = dragging_;
    dragging_ = -1;
    if (byKeys_) GetEngine().Module<KeyboardFocus>().Release();
    byKeys_ = false;
    Highlight({});
    const bool onBoard = play_->Board().Drop(id);
    PZSound::Play(GetEngine(), onBoard ? PZSoundKind::OnBoard : PZSoundKind::OnBottom);
    // Must follow the drop, since PlacePiece picks its target from the status the drop has just
    // set.
    PlacePiece(id, true);
    if (GameObject* node = pieces_[static_cast<size_t>(id)].Get()) SeeThrough(*node, false);
    if (!onBoard) return;
    if (play_->Board().IsFull()) {
        OnComplete();
        return;
    }
    // A half-done board survives a kill.
    play_->SavePrefs(GetEngine());
    PuzzlePrefs::Of(GetEngine()).Save();
}

void PZBoardController::KeyPickUp(int id) {
    Engine& engine = GetEngine();
    const PZDialogController* dialogs = PZDialogController::instance.Get();
    if (!play_ || dragging_ >= 0 || !engine.Module<PZGameState>().canPlay ||
        (dialogs && dialogs->IsDialogShowing()))
        return;
    const PieceStatus status = play_->Board().Piece(id).status;
    if (status != PieceStatus::OnBottom && status != PieceStatus::OnBoard) return;
    GameObject* node = pieces_[static_cast<size_t>(id)].Get();
    if (!node) return;
    const Vec2 from = node->GetComponent<RectTransform>()->anchoredPosition;
    // Passing the piece's own position as the finger gives a drag offset of zero.
    BeginDrag(id, from);
    byKeys_ = true;
    // Every place the drop itself would snap to with the centre tile right on a slot.
    keySpots_.clear();
    const float worldPerUnit = HexBoard::WORLD_PER_BOARD_UNIT * boardScale_;
    for (const BoardCell& c : play_->Board().Cells())
        if (!c.blocked &&
            !play_->Board().CheckMatch(id, HexGrid::CellCentre(c.cell), worldPerUnit).empty())
            keySpots_.push_back(c.cell);
    const Handle<PZBoardController> self(this);
    engine.Module<KeyboardFocus>().Grab(*node, [self](KeyCode key) {
        if (PZBoardController* c = self.Get()) c->KeyCarry(key);
    });
    if (keySpots_.empty()) {
        KeyCarry(KeyCode::Back);  // nowhere it fits: straight back
        return;
    }
    // It starts at the place nearest to where it lay.
    size_t nearest = 0;
    for (size_t i = 1; i < keySpots_.size(); ++i)
        if ((CellPoint(keySpots_[i]) - from).Length() <
            (CellPoint(keySpots_[nearest]) - from).Length())
            nearest = i;
    // The search above asked the board about many cells, so its latest match belongs to the last
    // one tried. KeyCarryTo asks again for the chosen spot, and a drop straight afterwards lands
    // there.
    KeyCarryTo(nearest);
}

// Needs a piece in hand and an index inside keySpots_. Unlike Drag it adds no lift, as there is no
// finger to clear: the centre tile sits exactly on the slot.
void PZBoardController::KeyCarryTo(size_t spot) {
    keySpot_ = spot;
    GameObject* node = pieces_[static_cast<size_t>(dragging_)].Get();
    if (!node) return;
    const Vec2 at = CellPoint(keySpots_[spot]);
    node->GetComponent<RectTransform>()->anchoredPosition = at;
    Highlight(play_->Board().CheckMatch(dragging_, BoardPoint(at),
                                        HexBoard::WORLD_PER_BOARD_UNIT * boardScale_));
}

void PZBoardController::KeyCarry(KeyCode key) {
    if (dragging_ < 0 || !byKeys_) return;
    const size_t n = keySpots_.size();
    switch (key) {
        case KeyCode::Return:
        case KeyCode::Space:
            EndDrag();
            return;
        case KeyCode::Back: {
            // No place matches far off the board, so the drop sends it to the tray.
            play_->Board().CheckMatch(dragging_, {1e6f, 1e6f});
            if (PZDialogController* d = PZDialogController::instance.Get()) d->TakeBackKey();
            EndDrag();
            return;
        }
        case KeyCode::Tab:
            if (n) KeyCarryTo((keySpot_ + 1) % n);
            return;
        case KeyCode::BackTab:
            // Adds n before taking one away, because the index is unsigned: from spot 0 of 5 this
            // gives (0 + 5 - 1) % 5 = 4, the last spot.
            if (n) KeyCarryTo((keySpot_ + n - 1) % n);
            return;
        default: {
            // Directions are judged on canvas points, so an arrow key follows what the player
            // sees. If no spot is found that way, the piece stays put.
            std::vector<Vec2> points;
            for (Cell c : keySpots_) points.push_back(CellPoint(c));
            if (const std::optional<size_t> next =
                    KeyboardFocus::NearestThatWay(points, keySpot_, key))
                KeyCarryTo(*next);
            return;
        }
    }
}

// Every slot returns to its plain colour first, so each call replaces the last highlight and an
// empty list just clears it.
void PZBoardController::Highlight(const std::vector<Cell>& cells) {
    for (auto& [cell, image] : slotImages_)
        if (Image* i = image.Get()) i->color = SLOT;
    for (Cell c : cells)
        if (auto it = slotImages_.find(c); it != slotImages_.end())
            if (Image* i = it->second.Get()) i->color = SLOT_HIGHLIGHT;
}

// --- Hints, replay, solve ---

void PZBoardController::ShowHint() {
    if (!play_ || !GetEngine().Module<PZGameState>().canPlay) return;
    // The board logic takes the hint off the count, and the label follows through the listener
    // connected in Start.
    const std::optional<int> id = play_->ShowHint(GetEngine());
    if (!id) return;
    PZSound::Play(GetEngine(), PZSoundKind::Button);
    GameObject* layer = boardLayer.Get();
    if (!layer) return;
    const float side = HexGrid::WIDTH * boardScale_ * 0.7f;
    Color c = pz_look::PieceColor(*id);
    c.a = 0.75f;
    // Marks the cells of the piece's place in the solution. They are remembered in hintMarks_ and
    // stay until a replay or the completion removes them.
    for (Cell cell : play_->Board().Piece(*id).defaultPositions) {
        const Vec2 p = CellPoint(cell);
        GameObject& mark = AddImage(*layer, "Hint_Mark",
                                    {p.x - side / 2, p.y - side / 2, side, side}, "hexagon", c)
                               .GetGameObject();
        GetEngine()
            .Module<Tweens>()
            .Scale(&mark, {1.15f, 1.15f, 1}, 0.5f)
            .SetLoops(-1, LoopType::PingPong);
        hintMarks_.emplace_back(&mark);
    }
}

void PZBoardController::Replay() {
    if (!play_) return;
    // The board is reset first because PlacePiece reads each piece's new place from it. Afterwards
    // canPlay and completing_ are put back, so a solved board can be played and completed again;
    // hints already used are not returned here.
    play_->Board().Replay();
    for (const auto& m : hintMarks_)
        if (GameObject* o = m.Get()) GetEngine().Destroy(*o);
    hintMarks_.clear();
    for (int id = 0; id < play_->Board().PieceCount(); ++id) PlacePiece(id, true);
    GetEngine().Module<PZGameState>().canPlay = true;
    completing_ = false;
    PZSound::Play(GetEngine(), PZSoundKind::Replay);
}

void PZBoardController::OnComplete() {
    // Stops a second call from paying the coins and opening the dialog twice for one solve; Replay
    // clears the flag.
    if (completing_) return;
    completing_ = true;
    Engine& engine = GetEngine();
    GameSwitcherOperations* ops = gameSwitcherOperations.Get();
    if (!ops) ops = GetGameObject().GetComponent<GameSwitcherOperations>();
    Coins = ops ? play_->OnComplete(engine, *ops) : 0;
    // Saved only after the solve has been entered, so the finished board, the unlocked level and
    // any other puzzle values reach the disk together.
    PuzzlePrefs::Of(engine).Save();
    for (const auto& m : hintMarks_)
        if (GameObject* o = m.Get()) engine.Destroy(*o);
    hintMarks_.clear();
    FadeTiles();
    // The dialog waits for the sparkle to end. With 20 tiles the last starts after 0.57 s and
    // takes 0.3 s there and back, done at 0.87 s, while the dialog comes at 1.3 s.
    const int tiles = static_cast<int>(play_->Board().TilesInFadeOrder().size());
    engine.Module<Tweens>().Delay(
        0.7f + 0.03f * static_cast<float>(tiles),
        []() {
            if (PZDialogController* d = PZDialogController::instance.Get())
                d->ShowDialog(DialogType::Complete, DialogShow::REPLACE_CURRENT);
        },
        &GetGameObject());
    PZSound::Play(engine, PZSoundKind::Complete);
}

// The tiles sparkle one after another along the diagonals.
void PZBoardController::FadeTiles() {
    Tweens& tweens = GetEngine().Module<Tweens>();
    int i = 0;
    for (const BoardTile& t : play_->Board().TilesInFadeOrder()) {
        GameObject* node = pieces_[static_cast<size_t>(t.pieceId)].Get();
        if (!node) continue;
        const BoardPiece& p = play_->Board().Piece(t.pieceId);
        // Finds which tile of the piece covers this cell; its index k also gives the child node.
        // For the second tile of a four-tile piece, k is 1 and the child is 4 + 1 = 5.
        for (size_t k = 0; k < p.boardPositions.size(); ++k) {
            if (p.boardPositions[k] != t.cell) continue;
            // Tiles follow the shadows among the node's children.
            Transform* tile = node->GetTransform().Child(p.boardPositions.size() + k);
            if (!tile) break;
            GameObject& o = tile->GetGameObject();
            tweens.Scale(&o, {1.2f, 1.2f, 1}, 0.15f)
                .SetDelay(0.03f * static_cast<float>(i))
                .SetLoops(2, LoopType::PingPong);
            tweens.Color(&o, pz_look::WHITE, 0.15f)
                .SetDelay(0.03f * static_cast<float>(i))
                .SetLoops(2, LoopType::PingPong);
        }
        // Counts tiles across all pieces, not within one, so each starts 0.03 s after the one
        // before and the wave crosses piece borders evenly.
        ++i;
    }
}

}  // namespace mb
