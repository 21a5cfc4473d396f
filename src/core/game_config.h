// The game's build settings: target store, ad ids, links and the puzzle key. Nothing of this is
// written into the code that uses it; they are read from the engine's config layers (the files
// and the `--store` argument, in that order). Bad input is logged and the earlier value kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace mb {

struct ConfigLayer;  // platform/engine/config.h

enum class TargetStore { Default = 0, Amazon = 1, Huawei = 2 };

// "default", "amazon", "huawei" (as on the command line and in the file).
std::optional<TargetStore> ParseTargetStore(std::string_view name);
const char* TargetStoreName(TargetStore store);

// The primary network ("network A"): ad units of the publisher's account, and the one targeting
// keyword that interstitial and banner requests carry.
struct NetworkAConfig {
    std::string rewardedUnitId = "network-a-rewarded";
    std::string interstitialUnitId = "network-a-interstitial";
    std::string bannerUnitId = "network-a-banner";
    std::string keyword = "game";
    bool operator==(const NetworkAConfig&) const = default;
};

// The secondary network ("network B"): the game id and its placements.
struct NetworkBConfig {
    std::string gameId = "0000000";
    std::string rewardedPlacementId = "Rewarded_Android";
    std::string interstitialPlacementId = "Interstitial_Android";
    std::string bannerPlacementId = "Banner_Android";
    bool operator==(const NetworkBConfig&) const = default;
};

// The ad units; how long a simulated ad lasts is the engine's (EngineConfig::ads).
struct AdsConfig {
    NetworkAConfig networkA;
    NetworkBConfig networkB;
    bool operator==(const AdsConfig&) const = default;
};

struct LinksConfig {
    // Publisher's web host of the badge list and pictures: scheme and host, no path.
    std::string badgeHost = "https://www.example.com";
    // Share links: the level or the coin count is appended in decimal.
    std::string levelShareLink =
        "https://m.example.com/sharer.php?u=https://www.example.com/cow/"
        "fb_share_android_level.php?val=";
    std::string coinShareLink =
        "https://m.example.com/sharer.php?u=https://www.example.com/cow/"
        "fb_share_android_coins.php?val=";
    // The author's social-media profile page.
    std::string socialLink = "https://social.example.com/meadowby";
    // Host of the Amazon store's web pages (rating link); scheme and host, no path.
    std::string amazonHost = "https://www.amazon.com";
    // Package id of the app the Huawei build's "more apps" link opens.
    std::string huaweiMoreAppsId = "com.example.otherapp";
    // The developer's store page opened from the puzzle.
    std::string puzzleMoreGamesLink = "market://search?q=pub:\"Valdora\"";
    bool operator==(const LinksConfig&) const = default;
};

struct PuzzleConfig {
    // Key of the puzzle's encrypted values: empty (the default) means the store keeps a random
    // per-install key in the data folder, so no key ships with the game. A build that must share
    // a key sets 64 hex digits here in its own config file.
    std::string cipherKey;
    bool operator==(const PuzzleConfig&) const = default;
};

struct GameConfig {
    TargetStore store = TargetStore::Default;
    AdsConfig ads;
    LinksConfig links;
    PuzzleConfig puzzle;
    bool operator==(const GameConfig&) const = default;
};

// Applies the game's keys of one layer over `config`. Values of the wrong type and values that
// fail their check are logged and skipped, keeping the earlier value; so are keys neither the
// game nor the engine reads. The engine's own keys are left to it.
void ApplyGameConfig(GameConfig& config, const ConfigLayer& layer);
// As ApplyGameConfig on a text; false (config unchanged) when it is not a JSON object.
bool ApplyGameConfigText(GameConfig& config, std::string_view text, std::string_view source);
// The built-in defaults with the layers applied in order.
GameConfig GameConfigOf(const std::vector<ConfigLayer>& layers);

// The game's settings of this run, read from the engine's Config layers the first time they are
// asked for. Tests may change them before a scene reads them.
class GameSettings : public EngineModule {
  public:
    static GameConfig& Of(Engine& engine);

  private:
    GameConfig values_;
    bool read_ = false;
};

}  // namespace mb
