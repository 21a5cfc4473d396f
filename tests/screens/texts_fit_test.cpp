// Every text on screen fits its box as the painter lays it out (best fit included): no line
// runs past the box, no word is broken, nothing spills below. The main canvas and each form, at
// the designed size and at the largest text size a player can choose.
#include "screen_fixture.h"

#include "platform/sdl/text_painter.h"
#include "ui/display_choices.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

class TextsFit : public ScreenTest {
  protected:
    // Lays each active text out at reference size in its own rect.
    void ExpectAllFit(const std::string& screen) {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(surface);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
        ASSERT_NE(renderer, nullptr);
        {
            TextPainter painter(renderer);
            ASSERT_TRUE(painter.Ready()) << painter.Error();
            std::vector<Text*> texts;
            Object(MainSceneNames::MAIN_CANVAS).GetComponentsInChildren<Text>(texts);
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

}  // namespace
}  // namespace mb
