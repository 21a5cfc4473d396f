// What the ad controllers share inside this folder: the networks, their ids and the store.
#pragma once

#include "core/game_config.h"
#include "outreach/app_store.h"
#include "platform/ads/ad_networks.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

#include <functional>

namespace mb {

inline Ads& Networks(Engine& engine) {
    return engine.Module<Ads>();
}

inline const AdsConfig& AdIds(Engine& engine) {
    return GameSettings::Of(engine).ads;
}

// The store object's choice, or the build's when there is no store object (a test scene).
inline bool OnlySecondNetwork(Engine& engine) {
    const AppStore* store = FindAppStore(engine);
    const StoresList list = store ? store->store : StoreOf(GameSettings::Of(engine).store);
    return list == StoresList::HuaweiAppGallery;
}

// Waits, a frame at a time, until the second network has started, then runs `then`.
Routine AfterSecondNetworkStarts(Engine* engine, std::function<void()> then);

}  // namespace mb
