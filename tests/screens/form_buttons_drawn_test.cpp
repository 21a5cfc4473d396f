// Every button a form offers is drawn: inside each active button's rect the picture is not the
// plain panel. A button that is laid out and pressable but never painted (a fade that leaves it
// transparent, a face the colour of the panel) fails here.
#include "screen_fixture.h"

namespace mb {
namespace {

// A drawn button covers most of its rect (round ones too, once the corners are left out).
constexpr float MOST_PLAIN_SHARE = 0.5f;
constexpr int PANEL_TOLERANCE = 8;

class FormButtonsDrawn : public ScreenTest {};

TEST_P(FormButtonsDrawn, EachActiveButtonDiffersFromThePanel) {
    const ScreenCase& c = GetParam();
    Open(c);
    GameObject& form = Object(c.form);
    const Transform* panel = form.GetTransform().Find("Panel");
    ASSERT_NE(panel, nullptr) << c.form << " has no panel";
    const Image* panelImage = panel->GetGameObject().GetComponent<Image>();
    ASSERT_NE(panelImage, nullptr);
    // Nearly opaque: what shows through is too dim to move it past the tolerance.
    const Rgb plain = ToRgb(panelImage->color);
    Render();

    std::vector<Button*> buttons;
    form.GetComponentsInChildren<Button>(buttons);
    int checked = 0;
    for (Button* button : buttons) {
        if (!button->IsInteractable()) continue;
        const PixelRect r = ScreenRect(*button->GetComponent<RectTransform>()).Inset(0.15f);
        // Scaled away (the shop's hidden page).
        if (r.Width() < 8 || r.Height() < 8) continue;
        ++checked;
        EXPECT_LT(ShareNear(r, plain, PANEL_TOLERANCE), MOST_PLAIN_SHARE)
            << button->Name() << " in " << c.name << " is not drawn";
    }
    EXPECT_GT(checked, 0) << "no button on " << c.name;
}

INSTANTIATE_TEST_SUITE_P(MainScene, FormButtonsDrawn, ::testing::ValuesIn(FormScreens()),
                         ScreenName);

}  // namespace
}  // namespace mb
