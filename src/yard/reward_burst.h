// A small reward the player sees fly home: coins burst from the bucket when a milking ends with
// a full bucket, stars from the middle of the screen when a level is reached, and both fly into
// the coin counter, which bounces as they land. It only shows; it changes no value.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class CowController;
class PetRecord;

class RewardBurst : public Component {
  public:
    static constexpr int PIECES = 8;
    static constexpr float PIECE_SIZE = 84;        // reference pixels
    static constexpr float SPREAD = 150;           // how far the burst throws the pieces out
    static constexpr float FLIGHT_SECONDS = 1.0f;  // of one piece, out and home
    static constexpr float STAGGER_SECONDS = 0.06f;
    static constexpr float BOUNCE_SECONDS = 0.25f;
    static constexpr std::string_view HOLDER = "Reward_Burst";
    static constexpr std::string_view PIECE_PREFIX = "Reward_Piece_";
    static constexpr std::string_view SPRITE_BUCKET = "coin";
    static constexpr std::string_view SPRITE_LEVEL = "star";
    // Where the level's stars start: the middle of the reference canvas.
    static constexpr Vec2 LEVEL_FROM{540, 1060};

    // The pieces fly over everything on `canvas` to `counter`'s middle. They are made for each
    // burst and go with it, so a yard without one carries nothing.
    void Build(GameObject& canvas, RectTransform& counter);
    // Bursts when a milking ends (the cow's activity) and on every level-up (the record).
    void Bind(PetRecord& record, CowController& cow);

    // Starts a burst of `sprite` pieces from `from` (reference pixels); one still flying stops.
    void Burst(std::string_view sprite, Vec2 from);
    // Pieces in the air now.
    int Flying() const;

  private:
    Routine IFly(Vec2 from);
    void MakePieces(std::string_view sprite);
    void Place(int piece, Vec2 centre, float scale);
    // The udder where a milking fills the bucket, on the canvas.
    Vec2 BucketPoint() const;

    std::array<Handle<RectTransform>, PIECES> pieces_;
    Handle<GameObject> canvas_;
    Handle<GameObject> holder_;  // while a burst flies
    Handle<RectTransform> counter_;
    Handle<CowController> cow_;
    bool wasMilking_ = false;
    RoutineHandle flight_;
};

}  // namespace mb
