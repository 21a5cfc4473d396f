// A world's levels in pages of 20: passed, current and locked buttons on a pager that opens on the
// page of the current level.
#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/input.h"
#include "puzzle/puzzle_const.h"
#include "puzzle/puzzle_play.h"
#include "puzzle/puzzle_prefs.h"
#include "puzzle/pz_scene_root.h"
#include "puzzle/pz_scenes.h"
#include "puzzle/pz_screen_fader.h"
#include "puzzle/pz_snap_scroll_rect.h"
#include "puzzle/pz_sound.h"
#include "puzzle/pz_ui_kit.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using ui_kit::AddImage;
using ui_kit::AddText;

// Whole pages only, so MAX_LEVEL has to be a multiple of LEVELS_PER_PAGE: at 20 a page, 110 levels
// would give 5 pages and leave the last 10 without a button.
constexpr int PAGES = Const::MAX_LEVEL / Const::LEVELS_PER_PAGE;
constexpr int COLUMNS = 4;
constexpr float PAGE_WIDTH = REFERENCE_WIDTH;
constexpr float PAGE_HEIGHT = 1200;

enum class LevelLook { Passed, Current, Locked };

// One level's button: its level comes from its place among the pages.
class PZLevelButton : public Component {
  public:
    // Both indices count from 0 while levels count from 1: at 20 a page, page 2 and index 3 give
    // 20 * 2 + 3 + 1 = level 44.
    int pageIndex = 0;
    int indexInPage = 0;
    int Level() const { return Const::LEVELS_PER_PAGE * pageIndex + indexInPage + 1; }
};

// BuildLevelList fills in the handles while the scene is built; Start then gives the buttons their
// looks from the saved progress, so the builder needs to know nothing about the player.
class PZLevelList : public PZBaseController {
  public:
    Handle<Text> title;
    Handle<PZSnapScrollRect> pager;
    std::vector<Handle<PZLevelButton>> buttons;

    void Start() override {
        PZBaseController::Start();
        Engine& engine = GetEngine();
        // Worlds count from 1, so the name and colour tables are read at world - 1. The choice has
        // to be set before this scene starts, as a 0 would read in front of the tables.
        const int world = engine.Module<PZGameState>().chosenWorld;
        if (Text* t = title.Get()) t->text = std::string(Const::WORLD_NAME[world - 1]);
        const int unlocked = PZLevelController(PuzzlePrefs::Of(engine)).GetUnlockLevel(world);
        for (const auto& h : buttons)
            if (PZLevelButton* b = h.Get()) Dress(*b, unlocked, world);
        // The 1 is taken off so that a page's last level stays on its page: at 20 a page, level 20
        // gives page 0 and level 21 gives page 1.
        if (PZSnapScrollRect* p = pager.Get()) p->SetPage((unlocked - 1) / Const::LEVELS_PER_PAGE);
    }

    void OpenLevel(int level) {
        // The choice travels in the game state module, so it is stored before the scene change is
        // asked for.
        GetEngine().Module<PZGameState>().chosenLevel = level;
        PZLoadScene(GetEngine(), PuzzleScenes::BOARD, true);
        PZSound::Play(GetEngine(), PZSoundKind::Button);
    }

  private:
    // Compares the button's level with the highest unlocked one: with 7 unlocked, 6 is passed, 7
    // is current and 8 is locked. The parts are found by the names BuildLevelButton gives them. A
    // part that isn't found is skipped, but one that is found must have its Image or Text, and the
    // button itself its Button and Animator.
    static void Dress(PZLevelButton& b, int unlocked, int world) {
        const int level = b.Level();
        const LevelLook look = level < unlocked    ? LevelLook::Passed
                               : level == unlocked ? LevelLook::Current
                                                   : LevelLook::Locked;
        GameObject& o = b.GetGameObject();
        const Color color = pz_look::WORLD_COLORS[world - 1];
        Transform& t = o.GetTransform();
        if (Transform* rim = t.Find("Rim"))
            rim->GetGameObject().GetComponent<Image>()->color =
                look == LevelLook::Locked ? pz_look::Darker(pz_look::LOCKED)
                                          : pz_look::Darker(color);
        if (Transform* face = t.Find("Face"))
            face->GetGameObject().GetComponent<Image>()->color =
                look == LevelLook::Locked    ? pz_look::LOCKED
                : look == LevelLook::Current ? pz_look::WHITE
                                             : color;
        // The number and the lock share the middle of the button, so just one of them is active.
        // The current level's face is white, so its number takes a darker shade of the world's
        // colour to stay readable.
        if (Transform* number = t.Find("Text_Level")) {
            Text* text = number->GetGameObject().GetComponent<Text>();
            text->text = std::to_string(level);
            text->color =
                look == LevelLook::Current ? pz_look::Darker(color, 0.2f) : pz_look::WHITE;
            number->GetGameObject().SetActive(look != LevelLook::Locked);
        }
        if (Transform* lock = t.Find("Lock"))
            lock->GetGameObject().SetActive(look == LevelLook::Locked);
        if (Transform* star = t.Find("Star"))
            star->GetGameObject().SetActive(look == LevelLook::Passed);
        // OpenLevel takes the level as it comes, so this switch is what keeps a locked level from
        // being opened.
        o.GetComponent<Button>()->interactable = look != LevelLook::Locked;
        if (look == LevelLook::Current) o.GetComponent<Animator>()->Play("Btn_Up_Down");
    }
};

// Places the button by its index, filling rows from the left and from the top down; y grows
// upwards, so each row subtracts 235. Index 6 is row 1, column 2, which gives x = 75 + 2 * 240 =
// 555 and y = 1200 - 240 - 235 = 725.
GameObject& BuildLevelButton(GameObject& page, PZLevelList& list, int pageIndex, int index) {
    const int row = index / COLUMNS, col = index % COLUMNS;
    const float size = 210;
    const float x = 75 + static_cast<float>(col) * 240;
    const float y = PAGE_HEIGHT - 240 - static_cast<float>(row) * 235;
    // Has to match PZLevelButton::Level(), since the object's name comes from here but the level
    // opened comes from there.
    const int level = Const::LEVELS_PER_PAGE * pageIndex + index + 1;
    GameObject& o = ui_kit::Place(page, "Button_Level_" + std::to_string(level), {x, y, size, size})
                        .GetGameObject();
    o.AddComponent<Image>("", Color{1, 1, 1, 0});  // what a press hits
    o.AddComponent<Animator>(ButtonController());
    // Reaches 8 units past the face at the left and right, 14 below and 2 above, which makes the
    // face look raised. It is added first so that the face covers its middle.
    AddImage(o, "Rim", {-8, -14, size + 16, size + 16}, "hexagon", pz_look::LOCKED);
    AddImage(o, "Face", {0, 0, size, size}, "hexagon", pz_look::WHITE);
    auto& b = o.AddComponent<PZLevelButton>();
    b.pageIndex = pageIndex;
    b.indexInPage = index;
    AddText(o, "Text_Level", {20, 30, size - 40, size - 60}, std::to_string(level), 72,
            pz_look::WHITE, true);
    AddImage(o, "Lock", {size / 2 - 45, size / 2 - 45, 90, 90}, "lock", pz_look::WHITE);
    AddImage(o, "Star", {size / 2 - 30, 6, 60, 60}, "star", pz_look::WHITE);
    // The press keeps handles, so it does nothing to a list, button or animator that no longer
    // exists.
    const Handle<PZLevelList> self(&list);
    const Handle<PZLevelButton> me(&b);
    const Handle<Animator> anim(o.GetComponent<Animator>());
    o.AddComponent<Button>().onClick = [self, me, anim](GameObject&) {
        if (Animator* a = anim.Get()) a->Play("Click");
        if (PZLevelList* l = self.Get(); l && me.Alive()) l->OpenLevel(me.Get()->Level());
    };
    return o;
}

}  // namespace

void BuildLevelList(Scene& scene) {
    PZCanvasParts ui = BuildPZCanvas(scene);
    GameObject& content = *ui.content;
    // Made before the pages, because each level button keeps a handle to the list.
    auto& list = AddPZController<PZLevelList>(scene, "PZ_Level_List", PZSceneNames::LEVEL_LIST);
    GameObject& root = list.GetGameObject();

    // Title bar with the way back to the map, lowered just enough to clear a banner.
    constexpr float BANNER_DROP = 20;
    GameObject& bar = BuildPZHeader(content, root, BANNER_DROP);
    list.title = &PZAddTitle(bar, "Title_Card", {200, 1640, 680, 140}, pz_look::PURPLE);
    auto& back = root.AddComponent<PZButtonGotoScene>();
    back.sceneIndex = PuzzleScenes::WORLD_MAP;
    const Handle<PZButtonGotoScene> backHandle(&back);
    PZAddButton(bar, PZNames::BUTTON_BACK, {30, 1640, 140, 140}, pz_look::ORANGE, "arrow_left", "",
                [backHandle]() {
                    if (auto* b = backHandle.Get()) b->OnButtonClick();
                });

    // The pages.
    GameObject& view =
        ui_kit::Place(content, "Level_Pages", {0, 330, PAGE_WIDTH, PAGE_HEIGHT}).GetGameObject();
    view.AddComponent<Image>("", Color{1, 1, 1, 0});
    view.AddComponent<RectMask2D>();
    GameObject& strip = view.CreateChild("Pages_Content");
    auto& stripRect = strip.AddComponent<RectTransform>();
    // Anchored and pivoted at the lower left corner, so page p begins at exactly p page widths
    // from the strip's left edge.
    stripRect.anchorMin = stripRect.anchorMax = stripRect.pivot = {0, 0};
    stripRect.sizeDelta = {PAGE_WIDTH * PAGES, PAGE_HEIGHT};
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &stripRect;
    scroll.vertical = false;
    scroll.elasticity = 0.4f;
    auto& pager = view.AddComponent<PZSnapScrollRect>();
    // Must equal the number of pages built below and of the dots added to the indicators.
    pager.screens = PAGES;
    list.pager = &pager;
    for (int p = 0; p < PAGES; ++p) {
        GameObject& page =
            ui_kit::Place(strip, "Page_" + std::to_string(p + 1),
                          {PAGE_WIDTH * static_cast<float>(p), 0, PAGE_WIDTH, PAGE_HEIGHT})
                .GetGameObject();
        for (int i = 0; i < Const::LEVELS_PER_PAGE; ++i)
            list.buttons.emplace_back(
                BuildLevelButton(page, list, p, i).GetComponent<PZLevelButton>());
    }

    // Page arrows, dots and the page's name.
    const Handle<PZSnapScrollRect> pagerHandle(&pager);
    PZAddButton(content, "Button_Prev_Page", {60, 130, 160, 150}, pz_look::BLUE, "arrow_left", "",
                [pagerHandle]() {
                    if (auto* p = pagerHandle.Get()) p->PreviousPage();
                });
    PZAddButton(content, "Button_Next_Page", {860, 130, 160, 150}, pz_look::BLUE, "arrow_right", "",
                [pagerHandle]() {
                    if (auto* p = pagerHandle.Get()) p->NextPage();
                });
    for (int p = 0; p < PAGES; ++p) {
        const float x = 440 + 80.0f * static_cast<float>(p);
        // The faint dot is a fixed background; only the white one on top of it is handed to the
        // pager as that page's indicator.
        AddImage(content, "Dot_Back", {x, 250, 50, 50}, "circle", Color{1, 1, 1, 0.45f});
        pager.indicators.emplace_back(&AddImage(content, "Dot_" + std::to_string(p + 1),
                                                {x, 250, 50, 50}, "circle", pz_look::WHITE)
                                           .GetGameObject());
    }
    // A press on the dots turns to the page of the dot under it.
    constexpr Rect STRIP{420, 215, 80.0f * PAGES, 120};
    // Gives each dot a cell 80 wide, matching the dots' spacing: the second dot covers 520 to 570
    // and its cell 500 to 580, so a press slightly beside a dot still counts for it.
    GameObject& dots = ui_kit::Place(content, "Page_Dots", STRIP).GetGameObject();
    dots.AddComponent<Image>("", Color{1, 1, 1, 0});
    auto& dotStrip = dots.AddComponent<PZScrollViewContent>();
    dotStrip.snapScroll = &pager;
    dotStrip.numItems = PAGES;
    const Handle<PZScrollViewContent> stripHandle(&dotStrip);
    dots.AddComponent<Button>().onClick = [stripHandle](GameObject& o) {
        PZScrollViewContent* s = stripHandle.Get();
        if (!s) return;
        Engine& e = o.GetEngine();
        // The pointer is converted to canvas units first, because the strip's rect is measured in
        // them. What is passed on is the distance from the strip's left edge: 110 lies in the
        // second cell, which runs from 80 to 160.
        const Vec2 p = ScreenToCanvasPoint(ScreenOf(e), e.Module<Input>().PointerPosition());
        const Rect r = o.GetComponent<RectTransform>()->WorldRect();
        s->OnClickAt(p.x - r.x, r.width);
    };
    pager.tabName =
        &AddText(content, "Text_Page", {340, 150, 400, 90}, "", 52, pz_look::WHITE, true);
    pager.tabNamePrefix = "Page ";
    // Has to stay the last step: the pages, arrows and dots were added after the loading cover and
    // would otherwise be drawn over it.
    ui.loading->GetTransform().SetAsLastSibling();
}

}  // namespace mb
