// The store this build is published in and the two store links that go with it: the game's own
// page (for rating) and the publisher's other apps. It sits on the object "App_Store", which the
// first main scene brings and every later load keeps.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "core/game_config.h"
#include "platform/engine/object.h"

namespace mb {

enum class StoresList { Default = 0, AmazonAppStore = 1, HuaweiAppGallery = 2 };

// The store named by the build's configuration.
StoresList StoreOf(TargetStore target);

class AppStore : public Component {
  public:
    static constexpr std::string_view APP_ID = "com.valdora.meadowby";

    static constexpr std::string_view LINK_APPS = "market://search?q=pub:\"Valdora\"";
    static constexpr std::string_view LINK_RATE_PREFIX = "market://details?id=";
    static constexpr std::string_view AMAZON_APP_STORE_MORE_APPS = "amzn://apps/android?s=Halvik";
    // Appended to the configured Amazon web host.
    static constexpr std::string_view AMAZON_APP_STORE_RATE_PATH = "/gp/mas/dl/android?p=";
    static constexpr std::string_view HUAWEI_APP_GALLERY_PREFIX = "appmarket://details?id=";

    // The default store's rating link; the Amazon and Huawei links depend on the configuration.
    static std::string LINK_RATE() { return std::string(LINK_RATE_PREFIX) + std::string(APP_ID); }
    static std::string AMAZON_APP_STORE_RATE(const LinksConfig& links);
    static std::string HUAWEI_APP_GALLERY_MORE_APPS(const LinksConfig& links);
    static std::string HUAWEI_APP_GALLERY_RATE();

    // Set by the scene builder from the build's configuration.
    StoresList store = StoresList::Default;

    // The two links in use; "" until SetupURLs.
    std::string URLRating;
    std::string URLMoreApps;

    // Picks both links from the row of `store`, with hosts and ids from the game settings.
    void SetupURLs();
    bool CheckForDefaultStore() const { return store == StoresList::Default; }
};

// The store object that outlives scene loads ("App_Store"), or null while there is none. Later
// copies switch themselves off at once, so the look-up finds the first instance.
AppStore* FindAppStore(const Engine& engine);

}  // namespace mb
