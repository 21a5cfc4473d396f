// The main scene's pop-up forms as content: the templates of the level-up form, the exit
// confirmation and the games form, their state machines ("Open" -> "Idle", "Close" -> "Destroy")
// and the slots of their FormComponents records.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"

namespace mb {

struct MainForms {
    MainForms() = delete;

    static constexpr std::string_view TEMPLATE_LEVEL_UP = "Form_Level_Up";
    static constexpr std::string_view TEMPLATE_EXIT = "Form_Exit";
    static constexpr std::string_view TEMPLATE_GAMES = "Form_Games";

    // Object names inside the forms (the dispatcher acts on them).
    static constexpr std::string_view PANEL = "Panel";
    static constexpr std::string_view BUTTON_X = "Button_X";
    static constexpr std::string_view BUTTON_LEVEL_UP_SHARE = "Button_Level_Up_Share";
    static constexpr std::string_view BUTTON_EXIT_OK = "Button_Exit_OK";
    static constexpr std::string_view TEXT_LEVEL_UP_LEVEL = "Text_Level_Up_Level";
    static constexpr std::string_view TEXT_LEVEL_UP_MESSAGE = "Text_Level_Up_Message";
    static constexpr std::string_view TEXT_LEVEL_UP_COINS = "Text_Level_Up_Coins";
    static constexpr std::string_view RAW_IMAGE_UNLOCKED = "RawImage_Unlocked";
    static constexpr std::string_view TEXT_EXIT_TITLE = "Text_Exit_Title";
    static constexpr std::string_view GAME_TIC_TAC_TOE = "Game_Tic_Tac_Toe";
    static constexpr std::string_view GAME_COOP = "Game_Coop";
    static constexpr std::string_view GAME_EGG = "Game_Egg";
    static constexpr std::string_view GAME_FARM = "Game_Farm";
    static constexpr std::string_view GAME_PUZZLE = "Game_Puzzle";

    static constexpr std::string_view TEXT_LEVEL_UP_TITLE = "Level up!";
    static constexpr std::string_view TEXT_SHARE = "Share";
    static constexpr std::string_view TEXT_EXIT_QUESTION = "Leave the farm?";
    static constexpr std::string_view TEXT_EXIT_NOTE = "Your cow will wait for you.";
    static constexpr std::string_view TEXT_EXIT = "Exit";
    static constexpr std::string_view TEXT_STAY = "Stay";
    static constexpr std::string_view TEXT_GAMES_TITLE = "Games";

    // Slots. Level-up: text 0 the level, text 1 the message, raw image 0 the unlocked item
    // (filled by LevelUpManager); buttons 0 share, 1 close. Exit: text 0 the question; buttons
    // 0 exit, 1 stay.
    static constexpr size_t LEVEL_UP_BUTTON_SHARE = 0;
    static constexpr size_t LEVEL_UP_BUTTON_X = 1;
    static constexpr size_t EXIT_BUTTON_OK = 0;
    static constexpr size_t EXIT_BUTTON_X = 1;
    // Games: animators 0 the coop entry, 1 the farm entry (the attention check bounces them);
    // buttons 0 coop, 1 farm, 2 egg, 3 puzzle, 4 tic-tac-toe, 5 close.
    static constexpr size_t GAMES_ANIMATOR_COOP = 0;
    static constexpr size_t GAMES_ANIMATOR_FARM = 1;

    // Lengths of the form motions, in seconds.
    static constexpr float OPEN_SECONDS = 0.35f;
    static constexpr float CLOSE_SECONDS = 0.25f;
    static constexpr float DESTROY_SECONDS = 0.05f;
};

// Registers the form templates with the engine (again on every scene load is fine).
void RegisterMainFormTemplates(Engine& engine);
}  // namespace mb
