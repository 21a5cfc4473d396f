// The egg scene's canvas at the 1080 x 1920 reference: the title and the hold-to-turn line while
// waiting, the level progress while climbing, the coin and climb counters, the back button, the
// prompts after a level and the back form that asks whether to go home.
#include <string>

#include "core/banner_space.h"
#include "core/palette.h"
#include "egg/egg_content.h"
#include "egg/main_prefs_egg.h"
#include "ui/events_manager.h"
#include "ui/form_components.h"
#include "ui/form_frame.h"
#include "ui/loading_overlay.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;
using N = MainPrefsEgg;
using ui_kit::AddImage;
using ui_kit::AddText;
using ui_kit::Place;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color BANNER = Color::Rgb(255, 170, 70);
constexpr Color LEVEL_DONE = Color::Rgb(112, 196, 84);
constexpr Color CIRCLE_NOW = Color::Rgb(255, 140, 160);
constexpr Color BAR = Color::Rgb(255, 140, 160);
// The fourth number is alpha: 90 of 255 is about 35 percent, so the scene shows through the backs
// that use it.
constexpr Color SHADE = Color::Rgb(40, 36, 60, 90);

// Shown swells by 4 percent and loops until the Hide trigger, which is accepted from any state.
// Hide then shrinks and fades the title, and Next leaves it in Hidden at scale 0. The controller
// is built on the first call and shared after that.
std::shared_ptr<const AnimatorController> TitleController() {
    static const auto controller =
        ControllerBuilder("Egg_Title")
            .State("Shown", 1.2f, LOOP)
            .Scale({{0, {1, 1, 1}}, {0.5f, {1.04f, 1.04f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .State("Hide", 0.35f)
            .Next("Hidden")
            .Scale({{0, {1, 1, 1}}, {1, {0.2f, 0.2f, 1}}}, Ease::Smooth)
            .Alpha({{0, 1}, {1, 0}})
            .State("Hidden", 1, LOOP)
            .Scale({{0, {0, 0, 1}}, {1, {0, 0, 1}}})
            .AnyState("Hide")
            .OnTrigger("Hide")
            .Build();
    return controller;
}

// Hidden holds the banner at scale 0, so it waits unseen while its object stays active and can
// take the Show trigger. Key times are fractions of a state's length: the 1.1 overshoot at 0.7 of
// 0.45 s comes after about 0.32 s, then the banner settles at 1.
std::shared_ptr<const AnimatorController> LevelDoneController() {
    static const auto controller =
        ControllerBuilder("Egg_Level_Done")
            .State("Hidden", 1, LOOP)
            .Scale({{0, {0, 0, 1}}, {1, {0, 0, 1}}})
            .State("Show", 0.45f)
            .Next("Shown")
            .Scale({{0, {0, 0, 1}}, {0.7f, {1.1f, 1.1f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .State("Shown", 1, LOOP)
            .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .AnyState("Show")
            .OnTrigger("Show")
            .Build();
    return controller;
}

// A canvas button of the game: a press bounce, and "Moving_Outside" to shrink it away when the
// level ends.
std::shared_ptr<const AnimatorController> GameButtonController() {
    // There are no triggers here, so Click and Moving_Outside have to be played by name. Click
    // returns to Btn_Idle by itself, but Moving_Outside ends in Outside at scale 0, and no
    // transition leads back from there.
    static const auto controller =
        ControllerBuilder("Egg_Button")
            .State("Btn_Idle", 1, LOOP)
            .Default()
            .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .State("Click", 0.2f)
            .Scale({{0, {1, 1, 1}}, {0.4f, {0.86f, 0.86f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .Next("Btn_Idle")
            .State("Moving_Outside", 0.4f)
            .Next("Outside")
            .Scale({{0, {1, 1, 1}}, {1, {0, 0, 1}}}, Ease::Smooth)
            .Alpha({{0, 1}, {1, 0}})
            .State("Outside", 1, LOOP)
            .Scale({{0, {0, 0, 1}}, {1, {0, 0, 1}}})
            .Build();
    return controller;
}

void BuildTitle(GameObject& canvas, EggCanvasParts& parts) {
    // Rects are x, y, width and height, with y counted up from the bottom: 140 + 800 + 140 = 1080
    // centres the title. Children count from their parent's corner.
    GameObject& title = Place(canvas, "Title", {140, 1520, 800, 220}).GetGameObject();
    // Added first and 12 units lower, the darker copy shows as an edge below Title_Back, which
    // covers the rest of it.
    AddImage(title, "Title_Lip", {0, -12, 800, 220}, "rounded",
             Lerp(BANNER, Color{0, 0, 0, 1}, 0.2f));
    AddImage(title, "Title_Back", {0, 0, 800, 220}, "rounded", BANNER);
    AddImage(title, "Title_Icon", {40, 45, 130, 130}, "egg", WHITE);
    AddText(title, "Text_Title", {170, 20, 600, 180}, "Egg Jump", 96, WHITE, true);
    parts.title = &title.AddComponent<Animator>(TitleController());

    // A sibling of the title rather than a child, so the title's Hide animation does not shrink
    // this line with it.
    GameObject& hold = Place(canvas, "Hold_To_Rotate", {140, 300, 800, 150}).GetGameObject();
    AddImage(hold, "Hold_Back", {0, 0, 800, 150}, "rounded", SHADE);
    AddText(hold, "Text_Hold", {20, 0, 760, 150}, "Hold and drag to turn", 56, WHITE, true);
    parts.holdToRotate = &hold;
}

// The row spans heights 1560 to 1720, inside the title's 1520 to 1740, so the two must not show
// together; BuildEggScene starts this one switched off.
void BuildProgress(GameObject& canvas, EggCanvasParts& parts) {
    GameObject& progress = Place(canvas, "Progress", {90, 1560, 900, 160}).GetGameObject();
    // The track runs from 130 to 770 while the circles end at 160 and begin at 740. Being added
    // later, they cover 30 units at either end, so a fill under 30 / 640, about 0.05, is still
    // hidden behind the left circle.
    AddImage(progress, "Bar_Track", {130, 55, 640, 50}, "rounded", WHITE);
    Image& bar = AddImage(progress, "Bar_Fill", {130, 55, 640, 50}, "rounded", BAR);
    // The fill has the track's full rect and shows a share of it, so progress is a change of
    // amount from 0 to 1 and not of size.
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillOrigin = 0;
    bar.SetFillAmount(0);
    parts.progressBar = &bar;
    parts.leftCircle = &AddImage(progress, "Circle_Left", {0, 0, 160, 160}, "circle", CIRCLE_NOW);
    parts.leftText = &AddText(progress, N::TEXT_LEFT, {0, 0, 160, 160}, "1", 72, WHITE, true);
    parts.rightCircle = &AddImage(progress, "Circle_Right", {740, 0, 160, 160}, "circle", WHITE);
    // The ring lies over the right circle but is added before the number, which must stay readable
    // on top. It has its own object so that it can be switched off without the circle, and it
    // takes no touches.
    GameObject& filled = Place(progress, "Right_Background", {740, 0, 160, 160}).GetGameObject();
    filled.AddComponent<Image>("ring", WHITE).raycastTarget = false;
    parts.rightBackground = &filled;
    parts.rightText = &AddText(progress, N::TEXT_RIGHT, {740, 0, 160, 160}, "2", 72, INK, true);
    parts.progressIndicator = &progress;
}

// The two counters mirror each other: one starts 40 units from the left edge, the other ends at
// 740 + 300 = 1040, 40 from the right. The texts begin 5 units past their icons, which leaves 180
// units for the number.
void BuildCounters(GameObject& canvas, EggCanvasParts& parts) {
    AddImage(canvas, "Coins_Back", {40, 1780, 300, 110}, "rounded", SHADE);
    AddImage(canvas, "Coins_Icon", {55, 1790, 90, 90}, "coin", WHITE);
    parts.coins = &AddText(canvas, N::TEXT_COINS, {150, 1780, 180, 110}, "0", 64, WHITE, true);
    AddImage(canvas, "Score_Back", {740, 1780, 300, 110}, "rounded", SHADE);
    AddImage(canvas, "Score_Icon", {755, 1790, 90, 90}, "star", WHITE);
    parts.score = &AddText(canvas, N::TEXT_SCORE, {850, 1780, 180, 110}, "0", 64, WHITE, true);
}

void BuildBackButton(GameObject& canvas, EggCanvasParts& parts) {
    GameObject& back = Place(canvas, N::BUTTON_BACK, {40, 40, 160, 160}).GetGameObject();
    back.AddComponent<Image>("circle", WHITE);
    back.AddComponent<Button>();
    AddImage(back, "Icon", {30, 30, 100, 100}, "heart", CIRCLE_NOW);
    // The animator sits on the button's own object, so its scale carries the icon along. The list
    // is what BuildEggScene hands to the game manager.
    parts.buttons.push_back(&back.AddComponent<Animator>(GameButtonController()));
}

void BuildEndOfLevel(GameObject& canvas, EggCanvasParts& parts) {
    GameObject& done = Place(canvas, "Level_Done", {140, 1120, 800, 220}).GetGameObject();
    AddImage(done, "Done_Lip", {0, -12, 800, 220}, "rounded",
             Lerp(LEVEL_DONE, Color{0, 0, 0, 1}, 0.2f));
    AddImage(done, "Done_Back", {0, 0, 800, 220}, "rounded", LEVEL_DONE);
    AddText(done, "Text_Level_Done", {30, 20, 740, 180}, "Level done!", 90, WHITE, true);
    parts.levelDone = &done.AddComponent<Animator>(LevelDoneController());

    // Both prompts get the same rect, so they are meant to show one at a time. The loop copies
    // each tuple, but out is a pointer to the field in parts, so the write reaches the caller.
    for (auto [name, text, out] :
         {std::tuple{N::TAP_TO_RESTART, "Tap to try again", &parts.tapToRestart},
          std::tuple{N::TAP_TO_CONTINUE, "Tap to continue", &parts.tapToContinue}}) {
        GameObject& prompt = Place(canvas, name, {190, 420, 700, 140}).GetGameObject();
        AddImage(prompt, "Prompt_Back", {0, 0, 700, 140}, "rounded", SHADE);
        AddText(prompt, "Text_Prompt", {20, 0, 660, 140}, text, 60, WHITE, true);
        *out = &prompt;
    }
}

// BeginForm supplies the panel that the content goes on, and FinishForm comes last, once the text
// and button lists in parts.components are filled.
void BuildGoHomeForm(GameObject& root) {
    ui_kit::FormParts parts = ui_kit::BeginForm(root, {900, 640});
    GameObject& panel = *parts.panel;
    AddImage(panel, "Home_Icon_Back", {370, 440, 160, 160}, "circle", Color::Rgb(255, 236, 200));
    AddImage(panel, "Home_Icon", {395, 465, 110, 110}, "egg", BANNER);
    Text& question =
        AddText(panel, "Text_Go_Home", {40, 320, 820, 100}, "Go back to the yard?", 60, INK, true);
    AddText(panel, "Text_Go_Home_Note", {40, 240, 820, 80}, "Your diamonds are kept.", 40,
            SOFT_INK);
    auto button = [&](std::string_view name, Rect r, Color color,
                      std::string_view label) -> Button& {
        // The lip is a child of the panel, not of the button, so it stays still while the button's
        // animator moves the button. The suffix keeps the plain name for the button itself.
        AddImage(panel, std::string(name) + "_Lip", {r.x, r.y - 8, r.width, r.height}, "rounded",
                 Lerp(color, Color{0, 0, 0, 1}, 0.2f));
        GameObject& o = Place(panel, name, r).GetGameObject();
        o.AddComponent<Image>("rounded", color);
        Button& b = o.AddComponent<Button>();
        o.AddComponent<Animator>(FormButtonController());
        AddText(o, "Label", {0, 0, r.width, r.height}, label, 54, WHITE, true);
        return b;
    };
    // The pair fills the 900-wide panel evenly: 60 margin, 370 button, 40 gap, 370 button, 60
    // margin.
    Button& home = button(N::BUTTON_GO_HOME, {60, 60, 370, 136}, GREEN_BUTTON, "Home");
    Button& stay = button(N::BUTTON_X, {470, 60, 370, 136}, ORANGE_BUTTON, "Play on");
    parts.components->textComponents = {&question};
    parts.components->buttonComponents = {&home, &stay};
    ui_kit::FinishForm(parts, "Form",
                       {.openSeconds = 0.3f, .closeSeconds = 0.25f, .destroySeconds = 0.05f});
}

}  // namespace

// The name must match the one BuildEggScene puts into formTemplates, or the forms manager would
// ask for a template that is not there.
void RegisterEggForms(Engine& engine) {
    engine.RegisterTemplate(std::string(N::FORM_GO_HOME), BuildGoHomeForm);
}

// Later children draw over earlier ones, so the order matters: header, prompts, back button,
// forms, and the loading overlay on top. The returned pointers refer to objects the scene holds.
// backgroundOverlay stays null here; the scene takes its overlay from the world parts.
EggCanvasParts BuildEggCanvas(Scene& scene) {
    EggCanvasParts parts;
    GameObject& canvas = scene.CreateObject(std::string(N::CANVAS));
    canvas.AddComponent<Canvas>().sortingOrder = 10;
    parts.canvas = &canvas;
    // What runs along the top moves down under a banner once one shows.
    RectTransform& header = AddBannerHeader(canvas);
    parts.header = &header;
    BuildTitle(header.GetGameObject(), parts);
    BuildProgress(header.GetGameObject(), parts);
    BuildCounters(header.GetGameObject(), parts);
    BuildEndOfLevel(canvas, parts);
    BuildBackButton(canvas, parts);
    RectTransform& forms = Place(canvas, "Forms", {0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT});
    parts.formsArea = &forms;
    parts.loading = &BuildLoadingOverlay(canvas, N::LOADING);
    return parts;
}

}  // namespace mb
