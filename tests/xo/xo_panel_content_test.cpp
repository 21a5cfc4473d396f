// The panel as the player meets it: over the main canvas, keeping presses off it, with targets
// big enough for a finger and texts big enough to read.
#include <string>
#include <vector>

#include "platform/engine/event_system.h"
#include "xo_fixture.h"

namespace mb {
namespace {

using X = PrefsXO;

TEST_F(XOPanelTest, ThePanelLiesOverTheMainCanvasAndKeepsItsPressesOff) {
    OpenPanel();
    GameObject& shop = Object(MainSceneNames::BUTTON_SHOP);
    // The shop button belongs to the main scene, so the ray goes through its own screen point
    // while the panel is open; hitting it would mean presses leak through.
    const Vec2 underPanel = ScreenPointOf(*shop.GetComponent<RectTransform>());
    GameObject* hit = engine.Module<EventSystem>().RaycastObject(underPanel);
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit->Name(), MainSceneNames::BUTTON_SHOP);
    // A different name alone would also pass for another main-scene object, so the hit must share
    // a canvas with the panel's close button.
    EXPECT_EQ(CanvasOf(*hit), CanvasOf(Object(X::BUTTON_GAME_XO_X)));

    for (std::string_view cell : X::CELL_NAMES) {
        const Vec2 p = ScreenPointOf(*Object(cell).GetComponent<RectTransform>());
        GameObject* target = engine.Module<EventSystem>().RaycastObject(p);
        ASSERT_NE(target, nullptr) << cell;
        EXPECT_EQ(target->Name(), cell) << "a cell's own target takes its press";
    }
}

TEST_F(XOPanelTest, EveryTargetIsAComfortableSizeAndEveryTextIsReadable) {
    OpenPanel();
    GameObject& panel = Alg().GetGameObject();
    std::vector<Button*> buttons;
    panel.GetComponentsInChildren(buttons, true);
    // Guards the loop below, which would pass without checking anything if no button were found.
    EXPECT_EQ(buttons.size(), 11u) << "nine cells and two buttons";
    for (Button* b : buttons) {
        const Rect r = b->GetComponent<RectTransform>()->WorldRect();
        EXPECT_GE(r.width, 120) << b->Name();
        EXPECT_GE(r.height, 120) << b->Name();
    }
    std::vector<Text*> texts;
    panel.GetComponentsInChildren(texts, true);
    for (Text* t : texts) {
        EXPECT_GE(t->fontSize, 36) << t->Name();
        // Best fit can shrink a text below its fontSize, so its lower bound is held to 36 too:
        // size 48 with a minimum of 20 fails here.
        if (t->bestFit) {
            EXPECT_GE(t->bestFitMinSize, 36) << t->Name();
        }
    }
}

}  // namespace
}  // namespace mb
