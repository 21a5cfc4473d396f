/*
 * Turns JSON text into layers and copies the values that pass their checks into settings structs.
 * EngineConfigOf applies the layers in order to a fresh EngineConfig, so a later layer wins for
 * each key it sets. For each layer a Walker compares dotted paths with the reader's keys and hands
 * a match to its taker, which writes straight into the struct through a reference. A struct must
 * therefore outlive the takers bound to it. Input that fails a check is logged and leaves the
 * earlier value in place.
 */
#include "platform/engine/config.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/engine/log.h"

// Set by the build for every target; the fallback keeps a stray compile working from the root.
#ifndef MEADOWBY_SOURCE_DIR
#define MEADOWBY_SOURCE_DIR "."
#endif

namespace mb {

namespace {

using Json = nlohmann::json;

// A config file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t MAX_FILE_BYTES = 256 * 1024;

// The added dot limits the match to whole path parts: "web" is a group of "web.timeoutMs", while
// "we" and "web.timeoutMs" itself are not.
bool IsGroupOf(const std::string& path, const std::vector<std::string>& keyPaths) {
    const std::string prefix = path + ".";
    return std::any_of(keyPaths.begin(), keyPaths.end(),
                       [&](const std::string& p) { return p.starts_with(prefix); });
}

struct Walker {
    const std::vector<ConfigKey>& keys;
    const std::vector<std::string>* othersKeys;
    std::string_view source;
    std::vector<std::string> ownKeys;

    Walker(const std::vector<ConfigKey>& k, const std::vector<std::string>* others,
           std::string_view s)
        : keys(k), othersKeys(others), source(s) {
        for (const ConfigKey& key : keys) ownKeys.push_back(key.path);
    }

    bool OthersGroup(const std::string& path) const {
        return othersKeys && IsGroupOf(path, *othersKeys);
    }
    bool OthersKey(const std::string& path) const {
        return othersKeys &&
               std::find(othersKeys->begin(), othersKeys->end(), path) != othersKeys->end();
    }

    // Recurses with the path so far: {"web": {"timeoutMs": 5000}} first gives "web", a group, then
    // "web.timeoutMs", a key. An exact key is tried before a group, so its value goes to the taker
    // whole and is not walked.
    void Walk(const Json& object, const std::string& prefix) const {
        for (const auto& [name, value] : object.items()) {
            // Skipped before the path is built, so an object under such a name is passed over with
            // everything in it.
            if (!name.empty() && name[0] == '_') continue;
            const std::string path = prefix.empty() ? name : prefix + "." + name;
            auto key = std::find_if(keys.begin(), keys.end(),
                                    [&](const ConfigKey& k) { return k.path == path; });
            if (key != keys.end()) {
                if (std::string why = key->take(value); !why.empty())
                    Log("config {}: {} {}; keeping the earlier value", source, path, why);
            } else if (IsGroupOf(path, ownKeys) || OthersGroup(path)) {
                // Another reader's group is walked too, to find the keys nobody knows in it.
                if (value.is_object())
                    Walk(value, path);
                else if (!OthersGroup(path))
                    Log("config {}: {} is not an object; keeping the earlier value", source, path);
            } else if (othersKeys && !OthersKey(path)) {
                Log("config {}: unknown key {} ignored", source, path);
            }
        }
    }
};

std::vector<ConfigKey> EngineKeys(EngineConfig& c) {
    return {
        {"ads.rewardedSeconds", TakeNumber(c.ads.rewardedSeconds, 0.1f, 600)},
        {"ads.interstitialSeconds", TakeNumber(c.ads.interstitialSeconds, 0.1f, 600)},
        {"web.maxBodyBytes", TakeInt(c.web.maxBodyBytes, 1024, 64 << 20)},
        {"web.timeoutMs", TakeInt(c.web.timeoutMs, 100, 120000)},
        {"web.maxPictureSide", TakeInt(c.web.maxPictureSide, 1, 8192)},
    };
}

}  // namespace

std::optional<ConfigLayer> ParseConfigText(std::string_view text, std::string_view source) {
    // With exceptions off, a syntax error gives a discarded value, which the next check catches
    // together with valid JSON of another kind, such as an array.
    Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        Log("config {}: not a JSON object; ignored", source);
        return std::nullopt;
    }
    return ConfigLayer{std::string(source), std::move(json)};
}

std::optional<ConfigLayer> ReadConfigFile(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        Log("config {}: cannot be read ({}); ignored", source, ec.message());
        return std::nullopt;
    }
    if (size > MAX_FILE_BYTES) {
        Log("config {}: larger than {} bytes; ignored", source, MAX_FILE_BYTES);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, so it is caught here. An empty
    // file opens normally and is turned away by the parser.
    if (!in && !in.eof()) {
        Log("config {}: cannot be read; ignored", source);
        return std::nullopt;
    }
    return ParseConfigText(text, source);
}

std::vector<ConfigLayer> ReadConfigFiles(const std::filesystem::path& defaultsFile,
                                         const std::filesystem::path& overrideFile) {
    std::vector<ConfigLayer> layers;
    if (auto layer = ReadConfigFile(defaultsFile)) layers.push_back(std::move(*layer));
    if (!overrideFile.empty())
        if (auto layer = ReadConfigFile(overrideFile)) layers.push_back(std::move(*layer));
    return layers;
}

ConfigTaker TakeNumber(float& target, float min, float max) {
    return [&target, min, max](const Json& v) -> std::string {
        if (!v.is_number()) return "is not a number";
        const double d = v.get<double>();
        // NaN makes both comparisons false, so it needs the separate finite check.
        if (!std::isfinite(d) || d < min || d > max)
            return fmt::format("is outside {} to {}", min, max);
        target = static_cast<float>(d);
        return {};
    };
}

ConfigTaker TakeInt(int& target, int min, int max) {
    return [&target, min, max](const Json& v) -> std::string {
        // The JSON type decides, so 5000.0 is refused even though its value is whole.
        if (!v.is_number_integer()) return "is not an integer";
        // 5000000000 does not fit an int, but as a double it compares correctly and is refused
        // before the cast.
        const double d = v.get<double>();  // range check before narrowing
        if (d < min || d > max) return fmt::format("is outside {} to {}", min, max);
        target = static_cast<int>(v.get<int64_t>());
        return {};
    };
}

void ApplyConfigKeys(const ConfigLayer& layer, const std::vector<ConfigKey>& keys,
                     const std::vector<std::string>* othersKeys) {
    Walker(keys, othersKeys, layer.source).Walk(layer.object, "");
}

void ApplyEngineConfig(EngineConfig& config, const ConfigLayer& layer) {
    ApplyConfigKeys(layer, EngineKeys(config));
}

// With web.timeoutMs at 8000 in the defaults and 5000 in the override, the result is 5000. An
// override of 50 is below the minimum of 100, so 8000 stays.
EngineConfig EngineConfigOf(const std::vector<ConfigLayer>& layers) {
    EngineConfig config;
    for (const ConfigLayer& layer : layers) ApplyEngineConfig(config, layer);
    return config;
}

const std::vector<std::string>& EngineConfigKeys() {
    static const std::vector<std::string> paths = [] {
        // EngineKeys needs a config to bind its takers to. They refer to this local object and are
        // not called here; just the paths are copied out before it goes.
        EngineConfig scratch;
        std::vector<std::string> out;
        for (const ConfigKey& key : EngineKeys(scratch)) out.push_back(key.path);
        return out;
    }();
    return paths;
}

// An installed game keeps its assets under the prefix's share folder, next to its bin folder; a
// game run from its build folder reads them from the source tree it was built from.
std::filesystem::path DefaultConfigFile() {
    std::error_code ec;
    // The link gives the running binary's path, so /opt/game/bin/play looks for
    // /opt/game/share/meadowby/config.json. If the link cannot be read, the source tree is used.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed =
            exe.parent_path().parent_path() / "share" / "meadowby" / "config.json";
        if (std::filesystem::exists(installed, ec)) return installed;
    }
    return std::filesystem::path(MEADOWBY_SOURCE_DIR) / "assets" / "config.json";
}

}  // namespace mb
