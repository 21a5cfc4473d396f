// The run's configuration files and the engine's settings in them. assets/config.json holds the
// defaults and `--config FILE` overrides single keys; both are kept as read, in order, so the
// game can read its own keys from the same files. Bad input is logged and the earlier value kept.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace mb {

// One configuration source as read: its name for the log and its top-level object.
struct ConfigLayer {
    std::string source;
    nlohmann::json object;
};

// The text as a layer; nullopt (logged) when it is not a JSON object.
std::optional<ConfigLayer> ParseConfigText(std::string_view text, std::string_view source);
// A file as a layer; nullopt (logged) when it cannot be read or parsed.
std::optional<ConfigLayer> ReadConfigFile(const std::filesystem::path& file);
// `defaultsFile`, then `overrideFile` (when not empty); a file that fails is left out.
std::vector<ConfigLayer> ReadConfigFiles(const std::filesystem::path& defaultsFile,
                                         const std::filesystem::path& overrideFile = {});

// --- Reading keys ---

// Stores a value, or leaves the earlier one and says why not ("is not an integer"). The reason
// is logged, the value never is: it may be a key.
using ConfigTaker = std::function<std::string(const nlohmann::json& value)>;

// One key a reader knows, by dotted path ("web.timeoutMs").
struct ConfigKey {
    std::string path;
    ConfigTaker take;
};

// Takers for numbers in a closed range.
ConfigTaker TakeNumber(float& target, float min, float max);
ConfigTaker TakeInt(int& target, int min, int max);

// Applies the known keys of one layer; keys starting with "_" are comments. Keys no reader knows
// are reported by the one reader given `othersKeys` (the paths every other reader knows); without
// them a key unknown here is left alone, as another reader may have it. A group of this reader's
// keys that is not an object is logged, unless it is another reader's group too (that one logs).
void ApplyConfigKeys(const ConfigLayer& layer, const std::vector<ConfigKey>& keys,
                     const std::vector<std::string>* othersKeys = nullptr);

// --- The engine's settings ---

// Length of a simulated ad, in seconds of game time.
struct SimulatedAdsConfig {
    float rewardedSeconds = 5;
    float interstitialSeconds = 5;
    bool operator==(const SimulatedAdsConfig&) const = default;
};

// Bounds on what the web client accepts from a server.
struct WebConfig {
    int maxBodyBytes = 1 << 20;
    int timeoutMs = 10000;
    int maxPictureSide = 2048;
    bool operator==(const WebConfig&) const = default;
};

struct EngineConfig {
    SimulatedAdsConfig ads;  // "ads.rewardedSeconds", "ads.interstitialSeconds"
    WebConfig web;           // "web.*"
    bool operator==(const EngineConfig&) const = default;
};

// Applies the engine's keys of one layer over `config`, leaving every other key to its reader.
void ApplyEngineConfig(EngineConfig& config, const ConfigLayer& layer);
// The built-in defaults with the layers applied in order.
EngineConfig EngineConfigOf(const std::vector<ConfigLayer>& layers);
// The paths of the keys the engine reads, so other readers can tell them from unknown keys.
const std::vector<std::string>& EngineConfigKeys();

// assets/config.json of this source tree.
std::filesystem::path DefaultConfigFile();

// The configuration of this run: the engine's settings and every layer they came from.
class Config : public EngineModule {
  public:
    EngineConfig values;
    std::vector<ConfigLayer> layers;
};

}  // namespace mb
