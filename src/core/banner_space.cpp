/*
 * Makes room for a banner by resizing header rectangles once one has loaded. BannerAdMiniGame asks
 * the ads object directly and waits as long as that object offers its requests;
 * BannerPositionMiniGame asks through GameSwitcherOperations and gives up after a set time.
 */
#include "core/banner_space.h"

#include "core/ad_requests.h"
#include "core/game_switcher_operations.h"
#include "core/main_prefs.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"

namespace mb {

RectTransform& AddBannerHeader(GameObject& canvas, std::string_view name) {
    GameObject& header = canvas.CreateChild(std::string(name));
    auto& rt = header.AddComponent<RectTransform>();
    rt.Stretch();
    rt.pivot = {0, 1};
    return rt;
}

// --- BannerAdMiniGame ---

void BannerAdMiniGame::Initialize() {
    GameObject* ads = GetEngine().Find(MainPrefs::ADS);
    // Without ads no banner can come, so no routine is started.
    if (AdRequestsOn(ads) == nullptr) return;
    StartRoutine(IWaitForBanner(ads));
}

// The header moves between presses: a button moved under a finger would lose its press.
Routine BannerAdMiniGame::IWaitForBanner(Handle<GameObject> ads) {
    const Input* input = &GetEngine().Module<Input>();
    // Ends either when the ads are gone or when a banner is loaded and no pointer is held.
    co_await WaitUntil([ads, input] {
        const AdRequests* requests = AdRequestsOn(ads.Get());
        return requests == nullptr || (requests->IsBannerAdLoaded() && !input->PointerHeld());
    });
    // Tells the two endings apart: with the ads gone the header keeps its size.
    if (AdRequestsOn(ads.Get()) == nullptr) co_return;
    if (RectTransform* header = transformHeader.Get()) header->sizeDelta.y = y;
}

// --- BannerPositionMiniGame ---

void BannerPositionMiniGame::OnEnable() {
    // Kept so that the timed routine can stop this check.
    check_ = StartRoutine(ICheckBanner());
    StartRoutine(IStopCheckAfterMinute());
}

Routine BannerPositionMiniGame::ICheckBanner() {
    Handle<GameSwitcherOperations> ops = gameSwitcherOperations;
    co_await WaitUntil([ops] {
        const GameSwitcherOperations* o = ops.Get();
        return o == nullptr || o->IsBannerAdLoaded();
    });
    const GameSwitcherOperations* o = ops.Get();
    // The wait also ends when the operations object is gone, and then no header is moved.
    if (o == nullptr || !o->IsBannerAdLoaded()) co_return;
    for (const Handle<RectTransform>& handle : rectHeaders)
        if (RectTransform* header = handle.Get()) {
            header->anchoredPosition = {header->sizeDelta.x, headerY};
            header->sizeDelta.y = headerY;
        }
}

Routine BannerPositionMiniGame::IStopCheckAfterMinute() {
    co_await WaitSeconds(ONE_MIN_VALUE);
    // A banner that loads after this no longer moves the headers.
    check_.Stop();
}

}  // namespace mb
