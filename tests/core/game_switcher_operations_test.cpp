// What a side scene or panel reaches through GameSwitcherOperations: the stored coins, and the
// ads object when the game came through the main scene.
#include "core/game_switcher_operations.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/main_prefs.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"

namespace mb {
namespace {

constexpr int MAX = std::numeric_limits<int>::max();

// Each case has its own engine and store, calls UpdateCoins once and reads the store straight
// after, so the new balance must be written by the call itself and not by a later save.
TEST(GameSwitcherOperations, UpdateCoinsChangesTheStoredBalanceAndNeverGoesBelowZero) {
    struct Case {
        const char* what;
        // nullopt leaves the key unset; UpdateCoins must then count from 0.
        std::optional<int> stored;
        int coins;
        bool increase;
        int expected;
    };
    // 30 - 50 would be -20 and stops at 0. MAX - 1 + 3 would overflow an int and stops at MAX.
    const Case cases[] = {
        {"a charge larger than the balance", 30, 50, false, 0},
        {"a charge the balance covers", 30, 10, false, 20},
        {"the whole balance", 30, 30, false, 0},
        {"a win", 30, 3, true, 33},
        {"a win with no balance stored yet", std::nullopt, 3, true, 3},
        {"a charge with no balance stored yet", std::nullopt, 3, false, 0},
        {"a win at the int limit", MAX - 1, 3, true, MAX},
    };
    for (const Case& c : cases) {
        Engine engine;
        Prefs& prefs = engine.Module<Prefs>();
        if (c.stored) prefs.SetInt(MainPrefs::PREF_COINS, *c.stored);
        auto& operations = engine.CreateObject("Side_Game").AddComponent<GameSwitcherOperations>();
        operations.UpdateCoins(c.coins, c.increase);
        // The fallback of -1 is no possible balance, so a result that was never written fails even
        // where 0 is expected.
        EXPECT_EQ(prefs.GetInt(MainPrefs::PREF_COINS, -1), c.expected) << c.what;
    }
}

TEST(GameSwitcherOperations, WithoutTheAdsObjectSaysSoAndEveryAdQueryIsFalse) {
    Engine engine;
    std::vector<std::string> lines;
    // The sink has to be in place before the component is added, since the message comes while it
    // is being added. It holds a reference to lines, so the previous sink is put back before lines
    // goes out of scope.
    const LogSink previous =
        SetLogSink([&lines](const std::string& line) { lines.push_back(line); });
    auto& operations = engine.CreateObject("Side_Game").AddComponent<GameSwitcherOperations>();
    SetLogSink(previous);

    EXPECT_EQ(lines,
              std::vector<std::string>{std::string(GameSwitcherOperations::TEXT_NOT_MAIN_SCENE)});
    // Without the ads object the queries must answer false instead of reaching through an empty
    // reference.
    EXPECT_FALSE(operations.IsAdsObjInitialized());
    EXPECT_FALSE(operations.IsBannerAdLoaded());
    EXPECT_FALSE(operations.IsVideoAdLoaded());
}

TEST(GameSwitcherOperations, FindsTheAdsObjectWhenEnabled) {
    Engine engine;
    // The ads object is created before the component, which looks for it by name when it is
    // enabled.
    GameObject& ads = engine.CreateObject(std::string(MainPrefs::ADS));
    std::vector<std::string> lines;
    const LogSink previous =
        SetLogSink([&lines](const std::string& line) { lines.push_back(line); });
    auto& operations = engine.CreateObject("Side_Game").AddComponent<GameSwitcherOperations>();
    SetLogSink(previous);

    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(operations.IsAdsObjInitialized());
    // Comparing addresses shows that the component holds this very object, not just one of the
    // same name.
    EXPECT_EQ(operations.adsObject.Get(), &ads);
}

}  // namespace
}  // namespace mb
