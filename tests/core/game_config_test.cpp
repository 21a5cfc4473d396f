/*
 * Checks how JSON text, the shipped file and the store argument become the game's settings, and
 * what is logged when a value is refused. Some cases go through LoadInSession, which builds a
 * whole GameSession and takes the settings from its engine; the others call ReadConfigFiles,
 * GameConfigOf or ApplyGameConfigText directly. Results are mostly compared as a whole GameConfig,
 * so a change outside the expected keys can show up too. A LogCapture has to be alive before the
 * load whose messages a case looks at.
 */
#include "core/game_config.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/config.h"
#include "platform/engine/services.h"
#include "platform/runner/game_session.h"
#include "platform/services/services_fixture.h"

namespace mb {
namespace {

// The settings as a run reads them: the session reads the files and takes the store argument,
// the game reads its keys from there.
GameConfig LoadInSession(const std::filesystem::path& overrideFile = {},
                         const std::string& store = {}) {
    // Declared before the session, the directory is destroyed after it, so the session has its
    // data directory for its whole life. The settings are returned by value because the session
    // and its engine end with this function.
    test::TempDir data;
    SessionOptions options;
    options.dataDir = data.Path();
    options.configFile = overrideFile;
    options.store = store;
    GameSession session(options, nullptr);
    return GameSettings::Of(session.GetEngine());
}

// The file that ships is the one place the defaults live for a reader; it must say exactly what
// the built-in fallback says, and hold nothing the readers do not know.
TEST(GameConfig, ShippedFileHoldsTheBuiltInDefaults) {
    // The capture starts before the files are read, because reading them may already log.
    test::LogCapture log;
    const std::vector<ConfigLayer> layers = ReadConfigFiles(DefaultConfigFile());
    const GameConfig loaded = GameConfigOf(layers);
    // The same layers feed the engine's and the game's settings, so one reading of the shipped
    // file is checked against both sets of defaults.
    EXPECT_EQ(EngineConfigOf(layers), EngineConfig{});
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(loaded, GameConfig{});

    // The comparison above would still pass if the file and the built-in defaults changed
    // together; the literal values from here on catch that.
    EXPECT_EQ(loaded.store, TargetStore::Default);
    EXPECT_EQ(loaded.ads.networkB.rewardedPlacementId, "Rewarded_Android");
    EXPECT_EQ(loaded.ads.networkB.interstitialPlacementId, "Interstitial_Android");
    EXPECT_EQ(loaded.ads.networkB.bannerPlacementId, "Banner_Android");
    EXPECT_TRUE(loaded.puzzle.cipherKey.empty());
    for (const std::string& link : {loaded.links.levelShareLink, loaded.links.coinShareLink,
                                    loaded.links.socialLink, loaded.links.puzzleMoreGamesLink}) {
        EXPECT_TRUE(CheckUri(link).has_value()) << link;
    }
    // Just the tail of the link is fixed here, so the host in front of it can change without
    // touching the test.
    EXPECT_TRUE(loaded.links.levelShareLink.ends_with("/cow/fb_share_android_level.php?val="));
    EXPECT_TRUE(loaded.links.coinShareLink.ends_with("/cow/fb_share_android_coins.php?val="));
}

TEST(GameConfig, OverrideFileChangesOnlyItsOwnKeysAndStoreArgumentWins) {
    test::TempDir dir;
    // The raw string is broken in two so that a cipher key of 64 characters can be built in place;
    // the 16-character key in the bad values below is refused.
    const auto file = dir.Write("override.json", R"({
        "store": "amazon",
        "ads": {"networkB": {"gameId": "5550001"}, "rewardedSeconds": 0.5},
        "links": {"badgeHost": "https://cdn.example.org/"},
        "puzzle": {"cipherKey": ")" + std::string(64, 'a') +
                                                     R"("}
    })");
    // Starting from the defaults, four fields are changed, so a key the file does not name must
    // keep its default. The file's ads.rewardedSeconds is missing here because it is the engine's
    // key and not part of GameConfig.
    GameConfig expected;
    expected.store = TargetStore::Amazon;
    expected.ads.networkB.gameId = "5550001";
    expected.links.badgeHost = "https://cdn.example.org";  // the trailing slash is dropped
    expected.puzzle.cipherKey = std::string(64, 'a');
    EXPECT_EQ(LoadInSession(file), expected);

    // The file still says amazon, so huawei can come only from the argument.
    expected.store = TargetStore::Huawei;
    EXPECT_EQ(LoadInSession(file, "huawei"), expected);

    test::LogCapture log;
    // An unknown store argument falls back to the file's amazon, not to TargetStore::Default, and
    // its name is logged.
    expected.store = TargetStore::Amazon;
    EXPECT_EQ(LoadInSession(file, "nokia"), expected);
    EXPECT_TRUE(log.Contains("nokia"));
}

TEST(GameConfig, FileThatDoesNotParseLeavesTheDefaults) {
    test::TempDir dir;
    // The array, null and the bare string are valid JSON but not objects, and they are refused
    // like broken text. In the cases with a trailing comma or trailing text, the readable "store"
    // before the error must not be applied either.
    const char* cases[] = {
        "",     "{",          "{\"store\": \"amazon\",}",        "[\"store\", \"amazon\"]",
        "null", "\"amazon\"", "{\"store\": \"amazon\"} trailing"};
    for (const char* text : cases) {
        const auto file = dir.Write("bad.json", text);
        test::LogCapture log;
        EXPECT_EQ(LoadInSession(file), GameConfig{}) << text;
        EXPECT_TRUE(log.Contains("not a JSON object")) << text;
    }
    // A missing file also ends in the defaults, but the message names the file.
    test::LogCapture log;
    EXPECT_EQ(GameConfigOf(ReadConfigFiles(dir.Path() / "missing.json")), GameConfig{});
    EXPECT_TRUE(log.Contains("missing.json"));
}

// Each bad key is skipped on its own: the good key next to it still applies.
TEST(GameConfig, BadValuesAreSkippedKeyByKey) {
    const struct {
        const char* json;  // one entry of the top-level object
        // A part of the expected message, starting in most rows with the key's full path, so that
        // a reader of the log can find the entry.
        const char* logged;
    } cases[] = {
        {R"j("store": 2)j", "store is not a string"},
        {R"j("store": "appstore")j", "store is not default"},
        {R"j("ads": {"networkA": "unit"})j", "ads.networkA is not an object"},
        {R"j("ads": {"networkA": {"bannerUnitId": ""}})j", "ads.networkA.bannerUnitId wants"},
        {R"j("ads": {"networkA": {"keyword": "two words"}})j", "ads.networkA.keyword wants"},
        {R"j("ads": {"networkC": {}})j", "unknown key ads.networkC"},
        {R"j("links": {"badgeHost": "file:///srv"})j", "links.badgeHost wants"},
        {R"j("links": {"badgeHost": "https://x.example.com/list"})j", "links.badgeHost wants only"},
        {R"j("links": {"amazonHost": "https://user@x.example.com"})j",
         "links.amazonHost wants only"},
        {R"j("links": {"socialLink": "javascript:alert(1)"})j", "links.socialLink not an openable"},
        {R"j("links": {"levelShareLink": "https://x.com/$(id)"})j", "links.levelShareLink not"},
        {R"j("links": {"huaweiMoreAppsId": "com.example;rm"})j", "links.huaweiMoreAppsId wants"},
        {R"j("links": {"huaweiMoreAppsId": "single"})j", "links.huaweiMoreAppsId wants"},
        {R"j("puzzle": {"cipherKey": "0123456789abcdef"})j", "puzzle.cipherKey wants"},
        {R"j("web": {"timeoutMS": 500})j", "unknown key web.timeoutMS"},
        {R"j("extra": true)j", "unknown key extra"},
    };
    // Config and log are new in each round, so a message from an earlier case cannot satisfy a
    // later one.
    for (const auto& c : cases) {
        GameConfig config;
        test::LogCapture log;
        // The first case becomes {"store": 2, "_note": "comments are skipped", "ads2": 1}. The
        // underscore key must pass without a message, while ads2 is there as one more key that
        // must not change the settings.
        const std::string text =
            std::string("{") + c.json + R"(, "_note": "comments are skipped", "ads2": 1)" + "}";
        // True means that the text was a JSON object; refused values inside it do not turn the
        // result to false.
        ASSERT_TRUE(ApplyGameConfigText(config, text, "case"));
        EXPECT_EQ(config, GameConfig{}) << c.json;
        EXPECT_TRUE(log.Contains(c.logged)) << c.json;
        EXPECT_FALSE(log.Contains("_note")) << c.json;
    }

    // A rejected key is never written to the log, and the neighbour still applies.
    GameConfig config;
    test::LogCapture log;
    ASSERT_TRUE(ApplyGameConfigText(
        config,
        R"({"puzzle": {"cipherKey": "secret-value"}, "ads": {"networkB": {"gameId": "77"}}})",
        "case"));
    EXPECT_EQ(config.ads.networkB.gameId, "77");
    EXPECT_TRUE(config.puzzle.cipherKey.empty());
    // The refusal message is the likeliest place for the value to slip out, so the captured lines
    // are searched one by one.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("secret-value"), std::string::npos);
}

// The engine reports what is wrong with its own keys; the game does not say it again.
TEST(GameConfig, TheEnginesKeysAreLeftToTheEngine) {
    // With "ads": 3 the whole section is of the wrong type, yet the game stays silent, because the
    // section also holds engine keys. A wrong ads.networkA, or a misspelt web.timeoutMS, is
    // reported by the game, as the cases above show.
    for (const char* text :
         {R"({"ads": {"rewardedSeconds": "long"}})", R"({"ads": 3})",
          R"({"web": {"timeoutMs": 1.5, "maxPictureSide": 64}})", R"({"web": "none"})"}) {
        GameConfig config;
        test::LogCapture log;
        ASSERT_TRUE(ApplyGameConfigText(config, text, "case"));
        EXPECT_EQ(config, GameConfig{}) << text;
        EXPECT_TRUE(log.Lines().empty()) << text << ": " << log.Lines().front();
    }
}

}  // namespace
}  // namespace mb
