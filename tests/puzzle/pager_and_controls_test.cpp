// The level pager's pages, clamps, drags and flicks through the real scroll view, and the
// number field's limits.
#include "game_test.h"

#include "platform/engine/animator.h"
#include "puzzle/pz_controls.h"
#include "puzzle/pz_movers.h"
#include "puzzle/pz_snap_scroll_rect.h"

namespace mb {
namespace {

// Runs the level pager, the number field and the path and animation helpers on small scenes built
// by hand. The pager tests send pointer events through a real scroll view holding three pages,
// wait for the slide to end and then read the page index and scroll position. The number field is
// called directly, without frames. The mover tests set their components up before the first frame,
// then let time run and compare positions and speeds with the expected ones.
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
        // Anchored and pivoted at the view's left edge, the content reaches to the right, so
        // scroll position 0 shows the first page.
        crt.anchorMin = crt.anchorMax = crt.pivot = {0, 0.5f};
        // Three pages in a one-page view leave 2 * 1080 = 2160 pixels to scroll, so one page is
        // 0.5 of the scroll position.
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
        // At least one move is sent, however short the drag, which also keeps the division below
        // from dividing by zero.
        const int steps = std::max(1, static_cast<int>(seconds / FRAME));
        for (int i = 1; i <= steps; ++i) {
            In().QueuePointerMove(from + Vec2{dx * static_cast<float>(i) / steps, 0});
            Frames(1);
        }
        In().QueuePointerUp(from + Vec2{dx, 0});
        Frames(1);
        // Leaves time for the slide to its page to finish, so that tests read a position at rest.
        Seconds(4);
    }

    // Not owned: the component belongs to its game object in the engine.
    PZSnapScrollRect* snap = nullptr;
};

TEST_F(PagerTest, PagePointsAndClampedMoves) {
    EXPECT_EQ(snap->points, (std::vector<float>{0, 0.5f, 1}));
    snap->MoveToPage(-1);
    EXPECT_EQ(snap->index, 0);
    snap->MoveToPage(3);
    EXPECT_EQ(snap->index, 2);
    // MoveToPage slides and needs this time, whereas SetPage below takes effect at once.
    Seconds(4);
    EXPECT_FLOAT_EQ(snap->Position(), 1);
    EXPECT_FALSE(snap->lerp);
    snap->SetPage(1);
    EXPECT_FLOAT_EQ(snap->Position(), 0.5f);

    // Points are spread evenly as i / (count - 1), which has no value for one page, so a single
    // page must get the point 0.
    snap->InitPoints(1);
    EXPECT_EQ(snap->points, (std::vector<float>{0}));
}

TEST_F(PagerTest, SlowDragsLandOnTheNearestPage) {
    // 700 of 2160 pixels is about 0.32, nearer to 0.5 than to 0. The drag back by 300 ends near
    // 0.36, still closest to page 1.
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
    // A 400 pixel drag is less than half a page, so the nearest page would be the starting one; it
    // is the speed that turns it. 80 pixels is under a fifth of a page, 216, and does not. The
    // last case flicks past the final page and stays there.
    for (const Case c :
         {Case{-400, 0, 1}, Case{-80, 0, 0}, Case{400, 2, 1}, Case{80, 2, 2}, Case{-400, 2, 2}}) {
        snap->SetPage(c.startPage);
        Frames(1);
        DragBy(c.dx, 0.1f);
        EXPECT_EQ(snap->index, c.page) << "flick " << c.dx << " from page " << c.startPage;
    }
}

TEST_F(PagerTest, AViewThatDoesNotScrollStaysOnItsPage) {
    // The fixture has already turned vertical scrolling off, so now the view cannot move in either
    // direction.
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
    // 5 - 9 is -4, which is raised to the minimum of 1.
    n.OnChange(-9);
    EXPECT_EQ(n.Number(), 1);

    n.hasLimit = false;
    n.OnChange(+2000);
    EXPECT_EQ(n.Number(), 2001);
    EXPECT_EQ(text.text, "2001");
    // Without the limit only the maximum is lifted: the number still stops at min.
    n.OnChange(-5000);
    EXPECT_EQ(n.Number(), 1);
    n.max = 0;  // a field without a maximum does not move
    n.OnChange(+1);
    EXPECT_EQ(n.Number(), 1);
}

class MoversTest : public GameTest {
  protected:
    MoversTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {}
};

TEST_F(MoversTest, TheSpawnerMakesItsCopiesOneAGapApartEachStartingTheWholePath) {
    engine.RegisterTemplate("Dot", [](GameObject& root) { root.AddComponent<RectTransform>(); });
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& lane = canvas.CreateChild("Lane");
    lane.AddComponent<RectTransform>();
    // The fields below must be set before the first frame, in which the spawner already makes its
    // first copy.
    auto& spawn = lane.AddComponent<PZSpawnAndMoveObjects>();
    spawn.objectTemplate = "Dot";
    spawn.quality = 3;
    spawn.gapTime = 1;
    spawn.speed = 2;
    spawn.waypoints = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    Frames(1);
    EXPECT_EQ(spawn.Spawned(), 1);
    Seconds(1.05);
    EXPECT_EQ(spawn.Spawned(), 2);
    // The newest has only just left the first waypoint; the first is halfway along leg one.
    const auto& dots = lane.Children();
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_NEAR(dots[1]->GetComponent<RectTransform>()->anchoredPosition.x, 0, 5);
    // A leg takes 2 s, so after about 1.05 s the first copy is near 52 of 100.
    EXPECT_NEAR(dots[0]->GetComponent<RectTransform>()->anchoredPosition.x, 50, 5);
    // Past the path's end (two legs, 4 s) the first begins it again.
    Seconds(3.9);
    // About 4.95 s have passed, 0.95 s into the second round, so the copy is heading for waypoint
    // 1 again at x near 48.
    EXPECT_EQ(dots[0]->GetComponent<PZMoveOnPath>()->currentIndex, 1);
    EXPECT_NEAR(dots[0]->GetComponent<RectTransform>()->anchoredPosition.y, 0, 1);
    EXPECT_NEAR(dots[0]->GetComponent<RectTransform>()->anchoredPosition.x, 50, 5);
    Seconds(5);
    EXPECT_EQ(spawn.Spawned(), 3) << "no more than its quality";
    EXPECT_EQ(lane.Children().size(), 3u);
}

TEST_F(MoversTest, EachAnimationGetsItsOwnPaceWithinTheRange) {
    GameObject& o = engine.CreateObject("Badges");
    auto& paces = o.AddComponent<PZLevelDifficultyAnim>();
    std::vector<Animator*> animators;
    for (int i = 0; i < 8; ++i) {
        GameObject& badge = o.CreateChild("Badge");
        animators.push_back(&badge.AddComponent<Animator>(
            ControllerBuilder("Pulse").State("Pulse", 1, LOOP).Default().Build()));
        paces.animatorsDifficulty.emplace_back(animators.back());
    }
    // The paces are handed out during this frame, so the list has to be filled before it.
    Frames(1);
    for (Animator* a : animators) {
        EXPECT_GE(a->speed, PZLevelDifficultyAnim::MIN_SPEED);
        EXPECT_LE(a->speed, PZLevelDifficultyAnim::MAX_SPEED);
    }
    // Guards against one shared pace, which would also pass the range checks above.
    EXPECT_NE(animators[0]->speed, animators[1]->speed);
}

}  // namespace
}  // namespace mb
