// The hint's place hides nothing it could talk about: no button of the main canvas (the seasonal
// ones included) and no part of any form lies under it.
#include "screen_fixture.h"

#include "ui/hint.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

bool Overlap(Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class HintPlace : public ScreenTest {};

TEST_F(HintPlace, TheHintPanelIsBuiltThere) {
    StartScene();
    GameObject* panel = Find(MainSceneNames::HINT_PANEL);
    if (panel == nullptr) {
        // Inactive while no hint shows: reach it through its holder.
        const Transform* found = Object(MainSceneNames::HINT).GetTransform().Find("Hint_Panel");
        ASSERT_NE(found, nullptr);
        panel = &found->GetGameObject();
    }
    EXPECT_EQ(panel->GetComponent<RectTransform>()->WorldRect(), Hint::PANEL_RECT);
}

TEST_F(HintPlace, ClearOfEveryButtonOfTheMainCanvas) {
    StartScene();
    std::vector<Button*> buttons;
    Object(MainSceneNames::MAIN_CANVAS).GetComponentsInChildren<Button>(buttons);
    ASSERT_FALSE(buttons.empty());
    for (const Button* button : buttons)
        EXPECT_FALSE(Overlap(button->GetComponent<RectTransform>()->WorldRect(), Hint::PANEL_RECT))
            << button->Name() << " lies under the hint";
}

class HintPlaceOverForms : public ScreenTest {};

TEST_P(HintPlaceOverForms, ClearOfTheFormPanel) {
    const ScreenCase& c = GetParam();
    Open(c);
    const Transform* panel = Object(c.form).GetTransform().Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Overlap(panel->GetGameObject().GetComponent<RectTransform>()->WorldRect(),
                         Hint::PANEL_RECT))
        << c.name << " reaches under the hint";
}

INSTANTIATE_TEST_SUITE_P(MainScene, HintPlaceOverForms, ::testing::ValuesIn(FormScreens()),
                         ScreenName);

}  // namespace
}  // namespace mb
