/*
 * Checks how layers of JSON config text turn into an EngineConfig. ReadConfigFiles yields a
 * ConfigLayer per file that could be read, the defaults first and the override behind them, and
 * EngineConfigOf folds the layers into one struct. Tests about single keys skip the files and go
 * through ParseConfigText and ApplyEngineConfig instead. Results are mostly compared as whole
 * structs with a default-built EngineConfig, so a stray change in an unrelated field fails too,
 * and a LogCapture shows what was complained about.
 */
#include "platform/engine/config.h"

#include <gtest/gtest.h>

#include <string>

#include "services_fixture.h"

namespace mb {
namespace {

EngineConfig Load(const std::filesystem::path& defaultsFile,
                  const std::filesystem::path& overrideFile = {}) {
    return EngineConfigOf(ReadConfigFiles(defaultsFile, overrideFile));
}

// The file that ships is the one place the defaults live for a reader; it must say exactly what
// the built-in fallback says.
TEST(EngineConfig, ShippedFileHoldsTheBuiltInDefaults) {
    test::LogCapture log;
    const std::vector<ConfigLayer> layers = ReadConfigFiles(DefaultConfigFile());
    ASSERT_EQ(layers.size(), 1u);
    const EngineConfig loaded = EngineConfigOf(layers);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(loaded, EngineConfig{});
    // The comparison above still holds if the file and the struct change together; these literals
    // pin the values themselves, 1 << 20 being 1048576 bytes.
    EXPECT_EQ(loaded.ads.rewardedSeconds, 5.0f);
    EXPECT_EQ(loaded.web.maxBodyBytes, 1 << 20);
}

TEST(EngineConfig, OverrideFileChangesOnlyItsOwnKeys) {
    test::TempDir dir;
    const auto file = dir.Write("override.json", R"({
        "store": "amazon",
        "ads": {"networkB": {"gameId": "5550001"}, "rewardedSeconds": 0.5},
        "web": {"timeoutMs": 2500}
    })");
    // The override holds four values but only two fields move: store and ads.networkB.gameId have
    // no place in EngineConfig and must not disturb it.
    EngineConfig expected;
    expected.ads.rewardedSeconds = 0.5f;
    expected.web.timeoutMs = 2500;
    const std::vector<ConfigLayer> layers = ReadConfigFiles(DefaultConfigFile(), file);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[1].source, file.string());
    EXPECT_EQ(layers[1].object["store"], "amazon") << "kept for the game to read";
    EXPECT_EQ(EngineConfigOf(layers), expected);
}

TEST(EngineConfig, FileThatDoesNotParseLeavesTheDefaults) {
    test::TempDir dir;
    const char* cases[] = {
        "",     "{",          "{\"store\": \"amazon\",}",        "[\"store\", \"amazon\"]",
        "null", "\"amazon\"", "{\"store\": \"amazon\"} trailing"};
    for (const char* text : cases) {
        const auto file = dir.Write("bad.json", text);
        test::LogCapture log;
        // A rejected override adds no layer at all, so only the defaults are left. The last four
        // texts include valid JSON that is no object and an object followed by extra text.
        EXPECT_EQ(ReadConfigFiles(DefaultConfigFile(), file).size(), 1u) << text;
        EXPECT_EQ(Load(DefaultConfigFile(), file), EngineConfig{}) << text;
        EXPECT_TRUE(log.Contains("not a JSON object")) << text;
    }
    test::LogCapture log;
    // A missing defaults file gives no layers, and folding nothing yields the built-in values.
    EXPECT_TRUE(ReadConfigFiles(dir.Path() / "missing.json").empty());
    EXPECT_EQ(Load(dir.Path() / "missing.json"), EngineConfig{});
    EXPECT_TRUE(log.Contains("missing.json"));
}

// Each bad key is skipped on its own: the good key next to it still applies.
TEST(EngineConfig, BadValuesAreSkippedKeyByKey) {
    const struct {
        const char* json;  // one entry of the top-level object
        const char* logged;
    } cases[] = {
        {R"j("ads": {"rewardedSeconds": "5"})j", "ads.rewardedSeconds is not a number"},
        {R"j("ads": {"interstitialSeconds": -1})j", "ads.interstitialSeconds is outside"},
        {R"j("ads": 3)j", "ads is not an object"},
        {R"j("web": {"timeoutMs": 1.5})j", "web.timeoutMs is not an integer"},
        {R"j("web": {"maxBodyBytes": 1000000000000})j", "web.maxBodyBytes is outside"},
        {R"j("web": {"maxPictureSide": 0})j", "web.maxPictureSide is outside"},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        // The bad entry is followed by neighbours that look like engine keys. If web2 were taken
        // for web, its timeoutMs of 200 would show up in the struct.
        const std::string text = std::string("{") + c.json +
                                 R"(, "_note": "comments are skipped", "ads2": 1,)" +
                                 R"( "web2": {"timeoutMs": 200}})";
        std::optional<ConfigLayer> layer = ParseConfigText(text, "case");
        ASSERT_TRUE(layer.has_value());
        EngineConfig config;
        ApplyEngineConfig(config, *layer);
        EXPECT_EQ(config, EngineConfig{}) << c.json;
        EXPECT_TRUE(log.Contains("config case: ")) << c.json;
        EXPECT_TRUE(log.Contains(c.logged)) << c.json;
        EXPECT_FALSE(log.Contains("_note")) << c.json;
        // Exactly one line: the bad key is reported, while _note, ads2 and web2 are passed over in
        // silence.
        EXPECT_EQ(log.Lines().size(), 1u) << c.json;
    }

    EngineConfig config;
    test::LogCapture log;
    std::optional<ConfigLayer> layer = ParseConfigText(
        R"({"web": {"timeoutMs": "slow", "maxPictureSide": 512}, "ads": {"rewardedSeconds": 2}})",
        "case");
    ASSERT_TRUE(layer.has_value());
    ApplyEngineConfig(config, *layer);
    // The bad timeout keeps its default while maxPictureSide from the same object applies. The 2
    // for rewardedSeconds also shows that an integer is accepted where a float is stored.
    EXPECT_EQ(config.web.timeoutMs, WebConfig{}.timeoutMs);
    EXPECT_EQ(config.web.maxPictureSide, 512);
    EXPECT_EQ(config.ads.rewardedSeconds, 2.0f);
}

// The engine cannot tell a game key from a typo, so it reports neither; the reader that sees every
// other reader's keys reports the ones nobody reads.
TEST(EngineConfig, KeysOfOtherReadersAreLeftToThem) {
    test::LogCapture log;
    std::optional<ConfigLayer> layer = ParseConfigText(
        R"({"store": "amazon", "ads": {"networkA": {"keyword": "x"}}, "links": 1})", "case");
    ASSERT_TRUE(layer.has_value());
    EngineConfig config;
    ApplyEngineConfig(config, *layer);
    EXPECT_EQ(config, EngineConfig{});
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    std::string store;
    const std::vector<ConfigKey> keys = {{"store", [&store](const nlohmann::json& v) {
                                              store = v.get<std::string>();
                                              return std::string();
                                          }}};
    // Keys count as known if they are in this reader's list or in the engine's. So store and ads
    // pass, ads.networkA is reported one level down, and links at the top: two lines.
    ApplyConfigKeys(*layer, keys, &EngineConfigKeys());
    EXPECT_EQ(store, "amazon");
    EXPECT_TRUE(log.Contains("unknown key ads.networkA ignored"));
    EXPECT_TRUE(log.Contains("unknown key links ignored"));
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace mb
