#include "platform/engine/config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <variant>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/services.h"

// Set by the build for every target; the fallback keeps a stray compile working from the root.
#ifndef MEADOWBY_SOURCE_DIR
#define MEADOWBY_SOURCE_DIR "."
#endif

namespace mb {

namespace {

using Json = nlohmann::json;

// A config file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t MAX_FILE_BYTES = 256 * 1024;
constexpr size_t MAX_TEXT_LENGTH = 256;

// --- Field checks ---

enum class Check { Id, Link, Host, PackageId, CipherKey };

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
    while (i <= s.size()) {
        size_t end = s.find('.', i);
        if (end == std::string_view::npos) end = s.size();
        std::string_view seg = s.substr(i, end - i);
        if (seg.empty() || !std::isalpha(static_cast<unsigned char>(seg[0]))) return false;
        for (char c : seg)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        ++segments;
        i = end + 1;
    }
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
    return "unknown check";
}

// --- Field table ---

struct TextField {
    std::string* target;
    Check check;
};
struct NumberField {
    float* target;
    float min, max;
};
struct IntField {
    int* target;
    int min, max;
};
struct StoreField {
    TargetStore* target;
};

struct Field {
    const char* path;
    std::variant<TextField, NumberField, IntField, StoreField> kind;
};

std::vector<Field> FieldsOf(GameConfig& c) {
    NetworkAConfig& a = c.ads.networkA;
    NetworkBConfig& b = c.ads.networkB;
    LinksConfig& l = c.links;
    return {
        {"store", StoreField{&c.store}},
        {"ads.networkA.rewardedUnitId", TextField{&a.rewardedUnitId, Check::Id}},
        {"ads.networkA.interstitialUnitId", TextField{&a.interstitialUnitId, Check::Id}},
        {"ads.networkA.bannerUnitId", TextField{&a.bannerUnitId, Check::Id}},
        {"ads.networkA.keyword", TextField{&a.keyword, Check::Id}},
        {"ads.networkB.gameId", TextField{&b.gameId, Check::Id}},
        {"ads.networkB.rewardedPlacementId", TextField{&b.rewardedPlacementId, Check::Id}},
        {"ads.networkB.interstitialPlacementId", TextField{&b.interstitialPlacementId, Check::Id}},
        {"ads.networkB.bannerPlacementId", TextField{&b.bannerPlacementId, Check::Id}},
        {"ads.rewardedSeconds", NumberField{&c.ads.rewardedSeconds, 0.1f, 600}},
        {"ads.interstitialSeconds", NumberField{&c.ads.interstitialSeconds, 0.1f, 600}},
        {"links.badgeHost", TextField{&l.badgeHost, Check::Host}},
        {"links.levelShareLink", TextField{&l.levelShareLink, Check::Link}},
        {"links.coinShareLink", TextField{&l.coinShareLink, Check::Link}},
        {"links.socialLink", TextField{&l.socialLink, Check::Link}},
        {"links.amazonHost", TextField{&l.amazonHost, Check::Host}},
        {"links.huaweiMoreAppsId", TextField{&l.huaweiMoreAppsId, Check::PackageId}},
        {"links.puzzleMoreGamesLink", TextField{&l.puzzleMoreGamesLink, Check::Link}},
        {"puzzle.cipherKey", TextField{&c.puzzle.cipherKey, Check::CipherKey}},
        {"web.maxBodyBytes", IntField{&c.web.maxBodyBytes, 1024, 64 << 20}},
        {"web.timeoutMs", IntField{&c.web.timeoutMs, 100, 120000}},
        {"web.maxPictureSide", IntField{&c.web.maxPictureSide, 1, 8192}},
    };
}

// --- Applying values ---

struct Applier {
    std::vector<Field> fields;
    std::string_view source;

    void Skip(const std::string& path, std::string_view why) const {
        Log("config {}: {} {}; keeping the earlier value", source, path, why);
    }

    void Assign(const Field& field, const Json& v) const {
        const std::string path = field.path;
        std::visit(
            [&](const auto& f) {
                using F = std::decay_t<decltype(f)>;
                if constexpr (std::is_same_v<F, TextField>) {
                    if (!v.is_string()) return Skip(path, "is not a string");
                    std::string value = v.get<std::string>();
                    if (std::string why = Refusal(f.check, value); !why.empty())
                        return Skip(path, why);  // the value itself is not logged: it may be a key
                    *f.target = std::move(value);
                } else if constexpr (std::is_same_v<F, NumberField>) {
                    if (!v.is_number()) return Skip(path, "is not a number");
                    double d = v.get<double>();
                    if (!std::isfinite(d) || d < f.min || d > f.max)
                        return Skip(path, fmt::format("is outside {} to {}", f.min, f.max));
                    *f.target = static_cast<float>(d);
                } else if constexpr (std::is_same_v<F, IntField>) {
                    if (!v.is_number_integer()) return Skip(path, "is not an integer");
                    double d = v.get<double>();  // range check before narrowing
                    if (d < f.min || d > f.max)
                        return Skip(path, fmt::format("is outside {} to {}", f.min, f.max));
                    *f.target = static_cast<int>(v.get<int64_t>());
                } else {
                    if (!v.is_string()) return Skip(path, "is not a string");
                    std::optional<TargetStore> s = ParseTargetStore(v.get<std::string>());
                    if (!s) return Skip(path, "is not default, amazon or huawei");
                    *f.target = *s;
                }
            },
            field.kind);
    }

    bool IsGroup(const std::string& path) const {
        const std::string prefix = path + ".";
        return std::any_of(fields.begin(), fields.end(), [&](const Field& f) {
            return std::string_view(f.path).starts_with(prefix);
        });
    }

    void Walk(const Json& object, const std::string& prefix) const {
        for (const auto& [key, value] : object.items()) {
            if (!key.empty() && key[0] == '_') continue;
            const std::string path = prefix.empty() ? key : prefix + "." + key;
            auto field = std::find_if(fields.begin(), fields.end(),
                                      [&](const Field& f) { return path == f.path; });
            if (field != fields.end()) {
                Assign(*field, value);
            } else if (IsGroup(path)) {
                if (value.is_object())
                    Walk(value, path);
                else
                    Skip(path, "is not an object");
            } else {
                Log("config {}: unknown key {} ignored", source, path);
            }
        }
    }
};

}  // namespace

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

bool ApplyConfigText(GameConfig& config, std::string_view text, std::string_view source) {
    Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        Log("config {}: not a JSON object; ignored", source);
        return false;
    }
    Applier{FieldsOf(config), source}.Walk(json, "");
    return true;
}

bool ApplyConfigFile(GameConfig& config, const std::filesystem::path& file) {
    const std::string source = file.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        Log("config {}: cannot be read ({}); ignored", source, ec.message());
        return false;
    }
    if (size > MAX_FILE_BYTES) {
        Log("config {}: larger than {} bytes; ignored", source, MAX_FILE_BYTES);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        Log("config {}: cannot be read; ignored", source);
        return false;
    }
    return ApplyConfigText(config, text, source);
}

GameConfig LoadGameConfig(const std::filesystem::path& defaultsFile,
                          const std::filesystem::path& overrideFile, std::string_view store) {
    GameConfig config;
    ApplyConfigFile(config, defaultsFile);
    if (!overrideFile.empty()) ApplyConfigFile(config, overrideFile);
    if (!store.empty()) {
        if (std::optional<TargetStore> s = ParseTargetStore(store))
            config.store = *s;
        else
            Log("config: store \"{}\" is not default, amazon or huawei; ignored", store);
    }
    return config;
}

std::filesystem::path DefaultConfigFile() {
    return std::filesystem::path(MEADOWBY_SOURCE_DIR) / "assets" / "config.json";
}

}  // namespace mb
