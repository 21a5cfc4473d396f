// The level pager's pages, clamps, drags and flicks through the real scroll view, and the
// number field's limits.
#include "game_test.h"

#include "puzzle/pz_controls.h"
#include "puzzle/pz_snap_scroll_rect.h"

namespace mb {
namespace {

class PagerTest : public GameTest {
  protected:
    static constexpr float PAGE = 1080;

    PagerTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& view = canvas.CreateChild("Pages");
        auto& rt = view.AddComponent<RectTransform>();
        rt.sizeDelta = {PAGE, 1000};
        view.AddComponent<Image>("", Color{1, 1, 1, 1});
        view.AddComponent<RectMask2D>();
        GameObject& content = view.CreateChild("Content");
        auto& crt = content.AddComponent<RectTransform>();
        crt.anchorMin = crt.anchorMax = crt.pivot = {0, 0.5f};
        crt.sizeDelta = {PAGE * 3, 1000};
        auto& scroll = view.AddComponent<ScrollRect>();
        scroll.content = &crt;
        scroll.vertical = false;
        scroll.elasticity = 0.4f;
        snap = &view.AddComponent<PZSnapScrollRect>();
        snap->InitPoints(3);
        Frames(1);
    }

    // A drag across the middle of the pages by dx reference pixels over `seconds`.
    void DragBy(float dx, float seconds) {
        const Vec2 from{540, 960};
        In().QueuePointerDown(from);
        Frames(1);
        const int steps = std::max(1, static_cast<int>(seconds / FRAME));
        for (int i = 1; i <= steps; ++i) {
            In().QueuePointerMove(from + Vec2{dx * static_cast<float>(i) / steps, 0});
            Frames(1);
        }
        In().QueuePointerUp(from + Vec2{dx, 0});
        Frames(1);
        Seconds(4);
    }

    PZSnapScrollRect* snap = nullptr;
};

TEST_F(PagerTest, PagePointsAndClampedMoves) {
    EXPECT_EQ(snap->points, (std::vector<float>{0, 0.5f, 1}));
    snap->MoveToPage(-1);
    EXPECT_EQ(snap->index, 0);
    snap->MoveToPage(3);
    EXPECT_EQ(snap->index, 2);
    Seconds(4);
    EXPECT_FLOAT_EQ(snap->Position(), 1);
    EXPECT_FALSE(snap->lerp);
    snap->SetPage(1);
    EXPECT_FLOAT_EQ(snap->Position(), 0.5f);

    snap->InitPoints(1);
    EXPECT_EQ(snap->points, (std::vector<float>{0}));
}

TEST_F(PagerTest, SlowDragsLandOnTheNearestPage) {
    DragBy(-700, 1.0f);
    EXPECT_EQ(snap->index, 1);
    EXPECT_FLOAT_EQ(snap->Position(), 0.5f);
    DragBy(300, 1.0f);
    EXPECT_EQ(snap->index, 1);
}

TEST_F(PagerTest, AFlickTurnsOnePageOnlyWhenItMovedMoreThanAFifth) {
    struct Case {
        float dx;
        int startPage;
        int page;
    };
    for (const Case c :
         {Case{-400, 0, 1}, Case{-80, 0, 0}, Case{400, 2, 1}, Case{80, 2, 2}, Case{-400, 2, 2}}) {
        snap->SetPage(c.startPage);
        Frames(1);
        DragBy(c.dx, 0.1f);
        EXPECT_EQ(snap->index, c.page) << "flick " << c.dx << " from page " << c.startPage;
    }
}

TEST_F(PagerTest, AViewThatDoesNotScrollStaysOnItsPage) {
    snap->scrollRect.Get()->horizontal = false;
    snap->SetPage(1);
    DragBy(-700, 1.0f);
    EXPECT_EQ(snap->index, 1);
}

TEST(UpDownNumber, KeepsToItsLimits) {
    Engine engine;
    GameObject& o = engine.CreateObject("Number");
    Text& text = o.AddComponent<Text>();
    auto& n = o.AddComponent<PZUpDownNumber>();
    n.text = &text;
    n.hasLimit = true;
    n.min = 1;
    n.max = 5;
    n.SetNumber(5);
    n.OnChange(+1);
    EXPECT_EQ(n.Number(), 5);
    EXPECT_EQ(text.text, "5/5");
    n.OnChange(-9);
    EXPECT_EQ(n.Number(), 1);

    n.hasLimit = false;
    n.OnChange(+2000);
    EXPECT_EQ(n.Number(), 2001);
    EXPECT_EQ(text.text, "2001");
    n.OnChange(-5000);
    EXPECT_EQ(n.Number(), 1);
    n.max = 0;  // a field without a maximum does not move
    n.OnChange(+1);
    EXPECT_EQ(n.Number(), 1);
}

}  // namespace
}  // namespace mb
