// The main dispatcher's rows for the side games sit at their places in the table: "Button_Fun"
// between the food and the sleep buttons, the games form's entries after the rating rows and
// before the exit, tic-tac-toe first; each plays the press animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "switcher_fixture.h"
#include "yard/main_buttons.h"

namespace mb {
namespace {

TEST_F(SwitcherTest, TheSideGameRowsKeepTheTablesMatchingOrder) {
    StartMain();
    const auto table = MainButtonTable(Root());
    std::vector<std::string_view> names;
    for (const DispatchRow& row : *table) names.push_back(row.name);
    auto at = [&](std::string_view name) {
        auto it = std::find(names.begin(), names.end(), name);
        EXPECT_NE(it, names.end()) << name;
        return it - names.begin();
    };
    EXPECT_EQ(at("Button_Fun"), at("Button_Food") + 1);
    EXPECT_EQ(at("Button_Sleep"), at("Button_Fun") + 1);
    const std::string_view games[] = {"Button_X_Rate", "Game_Tic_Tac_Toe", "Game_Coop",
                                      "Game_Egg",      "Game_Farm",        "Game_Puzzle",
                                      "Button_Exit_OK"};
    for (size_t i = 1; i < std::size(games); ++i)
        EXPECT_EQ(at(games[i]), at(games[i - 1]) + 1) << games[i];
    for (const DispatchRow& row : *table)
        if (row.name == "Button_Fun" || row.name.starts_with("Game_")) {
            EXPECT_EQ(row.press, PressAnimation::Animate) << row.name;
        }
}

}  // namespace
}  // namespace mb
