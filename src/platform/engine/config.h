// The build configuration: target store, ad ids, web hosts, links and limits. Nothing of this is
// written into the code that uses it; assets/config.json holds the defaults, `--config FILE`
// overrides single keys and `--store` the store. Bad input is logged and the earlier value kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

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

struct AdsConfig {
    NetworkAConfig networkA;
    NetworkBConfig networkB;
    // Length of a simulated ad, in seconds of game time.
    float rewardedSeconds = 5;
    float interstitialSeconds = 5;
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

// Bounds on what the web client accepts from a server.
struct WebConfig {
    int maxBodyBytes = 1 << 20;
    int timeoutMs = 10000;
    int maxPictureSide = 2048;
    bool operator==(const WebConfig&) const = default;
};

struct GameConfig {
    TargetStore store = TargetStore::Default;
    AdsConfig ads;
    LinksConfig links;
    PuzzleConfig puzzle;
    WebConfig web;
    bool operator==(const GameConfig&) const = default;
};

// Applies the keys of one JSON object over `config`; `source` names the text in the log. Keys
// starting with "_" are comments. Unknown keys, values of the wrong type and values that fail
// their check are logged and skipped, keeping the earlier value. False (config unchanged) when
// the text is not a JSON object.
bool ApplyConfigText(GameConfig& config, std::string_view text, std::string_view source);
// As ApplyConfigText on a file's content; false (logged) when it cannot be read or parsed.
bool ApplyConfigFile(GameConfig& config, const std::filesystem::path& file);

// The built-in defaults, then `defaultsFile`, then `overrideFile` (when not empty), then `store`
// (when not empty and valid). Every step that fails is logged and leaves the earlier values.
GameConfig LoadGameConfig(const std::filesystem::path& defaultsFile,
                          const std::filesystem::path& overrideFile = {},
                          std::string_view store = {});

// assets/config.json of this source tree.
std::filesystem::path DefaultConfigFile();

// The configuration of this run, for every scene to read.
class Config : public EngineModule {
  public:
    GameConfig values;
};

}  // namespace mb
