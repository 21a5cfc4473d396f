// Every text on screen fits its box as the painter lays it out (best fit included): no line
// runs past the box, no word is broken, nothing spills below. The main canvas and each form, at
// the designed size and at the largest text size a player can choose; the side scenes too.
#include "screen_fixture.h"

#include "coop/coop.h"
#include "egg/egg_scene.h"
#include "farm/farm.h"
#include "platform/sdl/text_painter.h"
#include "puzzle/pz_scenes.h"
#include "ui/display_choices.h"
#include "walk/walk.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

class TextsFit : public ScreenTest {
  protected:
    // The side scenes load from the main one as a player reaches them.
    TextsFit() {
        RegisterCoopScene(engine);
        RegisterWalkScene(engine);
        RegisterFarmScene(engine);
        RegisterEggScene(engine);
        RegisterPuzzleScenes(engine);
    }

    // Lays each active text out at reference size in its own rect.
    void ExpectAllFit(const std::string& screen) {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(surface);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
        ASSERT_NE(renderer, nullptr);
        {
            TextPainter painter(renderer);
            ASSERT_TRUE(painter.Ready()) << painter.Error();
            // Every loaded scene's texts: a side scene's canvas as well as the main one.
            std::vector<Text*> texts;
            std::vector<Scene*> scenes = engine.LoadedScenes();
            scenes.push_back(&engine.PersistentScene());
            for (Scene* scene : scenes)
                for (auto& root : scene->Roots()) root->GetComponentsInChildren<Text>(texts);
            ASSERT_FALSE(texts.empty());
            for (const Text* text : texts) {
                if (!text->IsActiveAndEnabled() || text->text.empty()) continue;
                const Vec2 size = text->GetRectTransform()->LayoutSize();
                TextPlacement place;
                place.box = {0, 0, size.x, size.y};
                EXPECT_TRUE(painter.Draw(*text, place).fits)
                    << "\"" << text->text << "\" (" << text->Name() << ") overflows on " << screen;
            }
        }
        SDL_DestroyRenderer(renderer);
    }

    void ExpectTheLongestHintsFit() {
        Store().SetInt("Pref_Water_Count", 0);
        Store().SetInt("Coins", 0);
        Open({"Shop", {}, {"Button_Shop", "Button_Buy_Water"}, ""});
        ExpectAllFit("the coins hint");
        Press("Button_X");
        Seconds(0.6);
        Press("Button_Sleep");
        Seconds(1);
        Press("Button_Water");
        ExpectAllFit("the sleeping hint");
    }
};

constexpr int LARGEST_TEXT = DisplayChoices::TEXT_SIZES.back();

class TextsFitAtLargestSize : public TextsFit {
  protected:
    TextsFitAtLargestSize() { Store().SetInt(DisplayChoices::PREF_TEXT_SIZE, LARGEST_TEXT); }
};

TEST_F(TextsFit, OnTheMainScreenWithTheLongestName) {
    Store().SetString("Pref_Cow_Name", "Wilhelmina Mooo");
    Open({"Main", {}, {}, ""});
    ExpectAllFit("the main screen");
}

TEST_F(TextsFitAtLargestSize, OnTheMainScreenWithTheLongestName) {
    Store().SetString("Pref_Cow_Name", "Wilhelmina Mooo");
    Open({"Main", {}, {}, ""});
    ExpectAllFit("the main screen");
}

TEST_F(TextsFitAtLargestSize, InTheLongestHints) {
    ExpectTheLongestHintsFit();
}

TEST_F(TextsFit, InTheLongestHints) {
    ExpectTheLongestHintsFit();
}

class TextsFitOnForms : public TextsFit {};

TEST_P(TextsFitOnForms, EveryLabel) {
    Open(GetParam());
    if (!GetParam().form.empty()) {
        ASSERT_NE(Find(GetParam().form), nullptr) << "not on the screen meant";
    }
    ExpectAllFit(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(MainScene, TextsFitOnForms, ::testing::ValuesIn(FormScreens()),
                         ScreenName);

// The same forms with the largest text size stored before the start.
std::vector<ScreenCase> AtLargestText(std::vector<ScreenCase> cases) {
    for (ScreenCase& c : cases)
        c.prefs.emplace_back(std::string(DisplayChoices::PREF_TEXT_SIZE), LARGEST_TEXT);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(MainSceneLargestText, TextsFitOnForms,
                         ::testing::ValuesIn(AtLargestText(FormScreens())), ScreenName);

// The side scenes' screens and forms ("wait" lets a scene load).
std::vector<ScreenCase> SideScreens() {
    const std::pair<std::string, int> played{"Pref_Farm_Howtoplay", 1};
    const std::pair<std::string, int> level{"CowLevel", 3};
    const std::pair<std::string, int> coopHint{"Pref_Hint_Coop_Play", 1};
    return {
        {"FarmHowToPlay", {level}, {"Button_Games", "Game_Farm", "wait", "wait"}, "Button_X"},
        {"FarmShop",
         {level, played},
         {"Button_Games", "Game_Farm", "wait", "Button_Farm_Shop"},
         "Button_X_Farm_Shop"},
        {"FarmGoHome",
         {level, played},
         {"Button_Games", "Game_Farm", "wait", "Button_Back"},
         "Button_Go_Home"},
        {"Coop", {level, coopHint}, {"Button_Games", "Game_Coop", "wait"}, "Button_Eggs"},
        {"Walk", {}, {"Button_Fun", "wait"}, "Text_Hint"},
        {"Egg", {}, {"Button_Games", "Game_Egg", "wait"}, "Text_Hold"},
        {"EggBack", {}, {"Button_Games", "Game_Egg", "wait", "Button_Back"}, "Button_X"},
        {"PuzzleMap", {}, {"Button_Games", "Game_Puzzle", "wait"}, "Button_World_1"},
        {"PuzzleLevels",
         {},
         {"Button_Games", "Game_Puzzle", "wait", "Button_World_1", "wait"},
         "Button_Level_1"},
        {"PuzzleBoard",
         {},
         {"Button_Games", "Game_Puzzle", "wait", "Button_World_1", "wait", "Button_Level_1",
          "wait"},
         "Level_Card"},
    };
}

INSTANTIATE_TEST_SUITE_P(SideScenes, TextsFitOnForms, ::testing::ValuesIn(SideScreens()),
                         ScreenName);
INSTANTIATE_TEST_SUITE_P(SideScenesLargestText, TextsFitOnForms,
                         ::testing::ValuesIn(AtLargestText(SideScreens())), ScreenName);

}  // namespace
}  // namespace mb
