/*
 * Fills a GameConfig from parsed config layers, checking every value before it is stored. GameKeys
 * ties each dotted key to a taker that writes straight into one field; a taker returns an empty
 * string on success or the reason for refusing. ApplyGameConfig runs that list over one layer,
 * GameConfigOf repeats it for all layers in order, and GameSettings::Of does so once and keeps the
 * result for later callers.
 */
#include "core/game_config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "platform/engine/config.h"
#include "platform/engine/services.h"

namespace mb {

namespace {

using Json = nlohmann::json;

// Counted in bytes and applied to ids and package ids. The refusal text for ids spells out 256, so
// the two change together.
constexpr size_t MAX_TEXT_LENGTH = 256;

// --- Field checks ---

enum class Check { Id, Link, Host, PackageId, CipherKey };

// Accepts bytes 0x21 to 0x7e, which shuts out spaces, control characters and every byte of a
// non-ASCII UTF-8 character. An empty string passes, so the caller tests for that itself.
bool IsPrintableWithoutSpace(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f;
    });
}

bool IsPackageId(std::string_view s) {
    // Segments of [A-Za-z][A-Za-z0-9_]* joined by dots, at least two of them.
    int segments = 0;
    size_t i = 0;
    // The <= gives a trailing dot its own turn: for "com." the second pass starts at i = 4, finds
    // an empty segment and refuses it. An empty string is refused the same way.
    while (i <= s.size()) {
        size_t end = s.find('.', i);
        if (end == std::string_view::npos) end = s.size();
        std::string_view seg = s.substr(i, end - i);
        // The cast matters because the ctype functions are undefined for negative char values.
        if (seg.empty() || !std::isalpha(static_cast<unsigned char>(seg[0]))) return false;
        for (char c : seg)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        ++segments;
        i = end + 1;
    }
    // A single name such as "game" is well formed but counts one segment, so it is refused.
    return segments >= 2;
}

// Empty or why the value is refused.
std::string Refusal(Check check, std::string& value) {
    switch (check) {
        case Check::Id:
            if (value.empty() || value.size() > MAX_TEXT_LENGTH || !IsPrintableWithoutSpace(value))
                return "wants 1-256 printable characters without spaces";
            return {};
        case Check::Link: {
            std::string reason;
            if (!CheckUri(value, &reason)) return "not an openable link (" + reason + ")";
            return {};
        }
        case Check::Host: {
            std::string reason;
            if (!value.empty() && value.back() == '/') value.pop_back();
            const bool web = value.starts_with("https://") || value.starts_with("http://");
            if (!web || !CheckUri(value, &reason)) return "wants http(s)://host";
            // The scheme test has already passed, so "//" is certain to be found and the rest
            // begins just after it.
            std::string_view rest = std::string_view(value).substr(value.find("//") + 2);
            if (rest.find_first_of("/?#@") != std::string_view::npos)
                return "wants only scheme and host";
            return {};
        }
        case Check::PackageId:
            if (value.size() > MAX_TEXT_LENGTH || !IsPackageId(value))
                return "wants a package id like com.example.app";
            return {};
        case Check::CipherKey:
            if (value.empty()) return {};
            if (value.size() != 64 || !std::all_of(value.begin(), value.end(), [](char c) {
                    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                }))
                return "wants empty or 64 hex digits";
            return {};
    }
    // Reached only for a value outside the enum; the non-empty text makes the taker refuse rather
    // than store something unchecked.
    return "unknown check";
}

// The taker holds a reference to the target field, so it must not outlive the config it was made
// for. It works on a copy and assigns only after the check, so a refused value leaves the field as
// it was, and what gets stored is the text as Refusal left it.
ConfigTaker TakeText(std::string& target, Check check) {
    return [&target, check](const Json& v) -> std::string {
        // Tested first because get<std::string>() throws on any other JSON type.
        if (!v.is_string()) return "is not a string";
        std::string value = v.get<std::string>();
        if (std::string why = Refusal(check, value); !why.empty()) return why;
        target = std::move(value);
        return {};
    };
}

ConfigTaker TakeStore(TargetStore& target) {
    return [&target](const Json& v) -> std::string {
        if (!v.is_string()) return "is not a string";
        std::optional<TargetStore> s = ParseTargetStore(v.get<std::string>());
        if (!s) return "is not default, amazon or huawei";
        target = *s;
        return {};
    };
}

// The returned takers point into c, so the list is built afresh for each config and used while
// that config is alive. A new setting needs a row here as well as its field, or no layer can
// change it.
std::vector<ConfigKey> GameKeys(GameConfig& c) {
    NetworkAConfig& a = c.ads.networkA;
    NetworkBConfig& b = c.ads.networkB;
    LinksConfig& l = c.links;
    return {
        {"store", TakeStore(c.store)},
        {"ads.networkA.rewardedUnitId", TakeText(a.rewardedUnitId, Check::Id)},
        {"ads.networkA.interstitialUnitId", TakeText(a.interstitialUnitId, Check::Id)},
        {"ads.networkA.bannerUnitId", TakeText(a.bannerUnitId, Check::Id)},
        {"ads.networkA.keyword", TakeText(a.keyword, Check::Id)},
        {"ads.networkB.gameId", TakeText(b.gameId, Check::Id)},
        {"ads.networkB.rewardedPlacementId", TakeText(b.rewardedPlacementId, Check::Id)},
        {"ads.networkB.interstitialPlacementId", TakeText(b.interstitialPlacementId, Check::Id)},
        {"ads.networkB.bannerPlacementId", TakeText(b.bannerPlacementId, Check::Id)},
        {"links.badgeHost", TakeText(l.badgeHost, Check::Host)},
        {"links.levelShareLink", TakeText(l.levelShareLink, Check::Link)},
        {"links.coinShareLink", TakeText(l.coinShareLink, Check::Link)},
        {"links.socialLink", TakeText(l.socialLink, Check::Link)},
        {"links.amazonHost", TakeText(l.amazonHost, Check::Host)},
        {"links.huaweiMoreAppsId", TakeText(l.huaweiMoreAppsId, Check::PackageId)},
        {"links.puzzleMoreGamesLink", TakeText(l.puzzleMoreGamesLink, Check::Link)},
        {"puzzle.cipherKey", TakeText(c.puzzle.cipherKey, Check::CipherKey)},
    };
}

}  // namespace

// The match is exact and case-sensitive: "Amazon" gives nullopt. A new store must be added here,
// in TargetStoreName and in TakeStore's refusal text.
std::optional<TargetStore> ParseTargetStore(std::string_view name) {
    if (name == "default") return TargetStore::Default;
    if (name == "amazon") return TargetStore::Amazon;
    if (name == "huawei") return TargetStore::Huawei;
    return std::nullopt;
}

const char* TargetStoreName(TargetStore store) {
    switch (store) {
        case TargetStore::Default:
            return "default";
        case TargetStore::Amazon:
            return "amazon";
        case TargetStore::Huawei:
            return "huawei";
    }
    return "default";
}

void ApplyGameConfig(GameConfig& config, const ConfigLayer& layer) {
    // The game sees every other reader's keys, so it is the one to report keys nobody reads.
    ApplyConfigKeys(layer, GameKeys(config), &EngineConfigKeys());
}

bool ApplyGameConfigText(GameConfig& config, std::string_view text, std::string_view source) {
    // Parsing finishes before config is touched, so text that fails to parse cannot leave it half
    // changed.
    std::optional<ConfigLayer> layer = ParseConfigText(text, source);
    if (!layer) return false;
    ApplyGameConfig(config, *layer);
    return true;
}

GameConfig GameConfigOf(const std::vector<ConfigLayer>& layers) {
    GameConfig config;
    // Later layers win key by key. If the first sets the store to amazon and the second to huawei,
    // the result is Huawei; a third with an unknown store name leaves it at Huawei.
    for (const ConfigLayer& layer : layers) ApplyGameConfig(config, layer);
    return config;
}

GameConfig& GameSettings::Of(Engine& engine) {
    GameSettings& settings = engine.Module<GameSettings>();
    // Layers are read on the first call only, so a layer added afterwards has no effect. The flag
    // also protects changes made through the returned reference, which a second read would
    // overwrite.
    if (!settings.read_) {
        settings.values_ = GameConfigOf(engine.Module<Config>().layers);
        settings.read_ = true;
    }
    return settings.values_;
}

}  // namespace mb
