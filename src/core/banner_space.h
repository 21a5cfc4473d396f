// Room for the banner at the top of a scene. The banner loads once per run and stays, so a scene
// makes room as soon as it knows one shows: it waits, a frame at a time, until the ads report a
// loaded banner. Without the ads object (a scene started on its own) nothing happens.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class GameSwitcherOperations;

// How much room a top banner takes, in canvas reference units (the desktop draws it so).
inline constexpr float BANNER_ROOM = 150;

// A header for what a scene shows along its top: it spans the whole canvas with its pivot at the
// top, so the elements built into it keep their canvas coordinates, and a banner spacer that
// sets its height delta to BANNER_ROOM moves them all down under the banner.
RectTransform& AddBannerHeader(GameObject& canvas, std::string_view name = "Header");

// Every scene's spacer: once a banner is loaded, the header takes the height `y` (its width as
// it was), which moves everything hung from the header's bottom down under the banner.
class BannerAdMiniGame : public Component {
  public:
    Handle<RectTransform> transformHeader;
    float y = 0;

    // Called by the scene's root at its start.
    void Initialize();

  private:
    Routine IWaitForBanner(Handle<GameObject> ads);
};

// For scenes that carry a GameSwitcherOperations: moves the given headers once a banner is
// loaded, but only if it loads within a minute of the scene opening; a later banner makes no room.
class BannerPositionMiniGame : public Component {
  public:
    static constexpr float ONE_MIN_VALUE = 60;

    Handle<GameSwitcherOperations> gameSwitcherOperations;
    std::vector<Handle<RectTransform>> rectHeaders;
    float headerY = 0;

    void OnEnable() override;

  private:
    Routine ICheckBanner();
    Routine IStopCheckAfterMinute();
    RoutineHandle check_;
};

}  // namespace mb
