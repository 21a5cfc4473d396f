// Laid out at the 1080 x 1920 reference like the other forms: a dimmed backdrop that keeps
// presses off the canvas below and a rounded panel that grows in on "Open" and shrinks away on
// "Close". Touch targets are at least 120 px and texts at least 36 px.
#include "ui/settings_content.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/palette.h"
#include "platform/engine/canvas.h"
#include "ui/display_choices.h"
#include "ui/events_manager.h"
#include "ui/form_components.h"
#include "ui/form_frame.h"
#include "ui/forms_content.h"
#include "ui/settings_manager.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;
using S = SettingsForms;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color RIBBON = Color::Rgb(120, 196, 250);
constexpr Color SOFT_SKY = Color::Rgb(226, 242, 255);
// Pale enough for both label colours, clearly apart from the white panel.
constexpr Color SOUND_FACE = Color::Rgb(206, 232, 252);
constexpr Color STAR_GOLD = Color::Rgb(255, 200, 60);

using ui_kit::Place;

using ui_kit::AddImage;

using ui_kit::AddText;

using ui_kit::AlphaTrack;

// A settings button: the button object takes the presses; its first child, the face, carries
// the picture, the label and the "Alpha" press.
struct FaceButton {
    Button* button;
    GameObject* face;
};

FaceButton AddFaceButton(GameObject& parent, std::string_view name, Rect r, Color color) {
    // The lip beside the button, not in it: the button's child 0 is its face.
    AddImage(parent, std::string(name) + "_Lip", {r.x, r.y - 8, r.width, r.height}, "rounded",
             Lerp(color, Color{0, 0, 0, 1}, 0.2f));
    RectTransform& rt = Place(parent, name, r);
    GameObject& o = rt.GetGameObject();
    // Invisible: the face draws the button, this only catches the press.
    o.AddComponent<Image>("rounded", Color{1, 1, 1, 0});
    Button& button = o.AddComponent<Button>();
    GameObject& face = o.CreateChild("Face");
    face.AddComponent<RectTransform>().Stretch();
    Image& faceImage = face.AddComponent<Image>("rounded", color);
    faceImage.raycastTarget = false;
    return {&button, &face};
}

// A face fades by its own state machine, which the form's fade then leaves alone: the sound
// toggle changes its name, which would break any path through it.
void FinishFace(GameObject& face) {
    std::vector<std::string> faded;
    ui_kit::CollectFaded(face, "", faded);
    face.AddComponent<Animator>(SettingsButtonFaceController(faded));
}

using ui_kit::AddCloseButton;
using ui_kit::BeginForm;
using ui_kit::FormParts;

void FinishForm(FormParts& parts) {
    ui_kit::FinishForm(parts, "Settings_Form",
                       {.openSeconds = S::OPEN_SECONDS,
                        .closeSeconds = S::CLOSE_SECONDS,
                        .destroySeconds = S::DESTROY_SECONDS});
}

// The picture shown while sound is on: three music notes on a soft sky, drawn in code.
std::shared_ptr<Texture> NotesPicture() {
    constexpr int W = 192;
    constexpr int H = 128;
    auto tex = std::make_shared<Texture>();
    tex->width = W;
    tex->height = H;
    tex->decoded = true;
    tex->pixels.assign(static_cast<size_t>(W * H * 4), 0);
    const Color colors[3] = {NEED_FUN, NEED_WATER, NEED_SLEEP};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Image rows run from the top, so y is flipped to keep the notes upright.
            const float fy = static_cast<float>(H - 1 - y);
            const float fx = static_cast<float>(x);
            Color c{0, 0, 0, 0};
            for (int n = 0; n < 3; ++n) {
                const float cx = 34.0f + 62.0f * static_cast<float>(n);
                const float cy = 30.0f + 14.0f * static_cast<float>(n % 2);
                const float dx = (fx - cx) / 17.0f;
                const float dy = (fy - cy) / 13.0f;
                const bool head = dx * dx + dy * dy <= 1.0f;
                const bool stem = fx >= cx + 12 && fx <= cx + 18 && fy >= cy && fy <= cy + 70;
                const bool flag = fx >= cx + 12 && fx <= cx + 34 && fy >= cy + 58 && fy <= cy + 70;
                if (head || stem || flag) c = colors[n];
            }
            uint8_t* p = &tex->pixels[static_cast<size_t>((y * W + x) * 4)];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
        }
    return tex;
}

// --- About form ---

void BuildAboutForm(GameObject& root) {
    FormParts parts = BeginForm(root, {920, 1500});
    GameObject& panel = *parts.panel;
    FormComponents& c = *parts.components;

    AddImage(panel, "Ribbon_Lip", {160, 1342, 600, 120}, "rounded",
             Lerp(RIBBON, Color{0, 0, 0, 1}, 0.15f));
    Image& ribbon = AddImage(panel, "Ribbon", {160, 1350, 600, 120}, "rounded", RIBBON);
    AddText(ribbon.GetGameObject(), "Text_About_Title", {0, 0, 600, 120}, S::TEXT_ABOUT_TITLE, 64,
            WHITE, true);
    Button& close = AddCloseButton(panel, "Button_X", {772, 1352, 130, 130});

    AddText(panel, "Text_About_Note", {40, 1250, 840, 80}, S::TEXT_ABOUT_NOTE, 40, SOFT_INK);

    // The sound switch: the notes above it dance only while sound is on.
    AddImage(panel, "Sound_Back", {310, 970, 300, 260}, "circle", SOFT_SKY);
    GameObject& notes = Place(panel, S::RAW_IMAGE_SOUND, {316, 1036, 288, 192}).GetGameObject();
    RawImage& picture = notes.AddComponent<RawImage>();
    picture.texture = NotesPicture();
    picture.raycastTarget = false;

    FaceButton sound =
        AddFaceButton(panel, SettingsManager::BUTTON_SOUND_ON, {160, 800, 600, 150}, SOUND_FACE);
    AddImage(*sound.face, "Icon", {40, 25, 100, 100}, "sound_on", INK);
    Text& label = AddText(*sound.face, S::TEXT_SOUND, {150, 0, 420, 150},
                          SettingsManager::TEXT_SOUND_OFF, 58, CIRCLE_RED, true);
    FinishFace(*sound.face);

    // The display choices; their labels are filled in as the form opens.
    FaceButton textSize =
        AddFaceButton(panel, DisplayChoices::BUTTON_TEXT_SIZE, {160, 630, 600, 140}, SOUND_FACE);
    AddImage(*textSize.face, "Icon", {40, 22, 96, 96}, "text_size", INK);
    Text& textSizeLabel = AddText(*textSize.face, "Label", {140, 0, 440, 140},
                                  DisplayChoices::TextSizeLabel(100), 50, INK, true);
    FinishFace(*textSize.face);

    FaceButton motion = AddFaceButton(panel, DisplayChoices::BUTTON_REDUCE_MOTION,
                                      {160, 460, 600, 140}, SOUND_FACE);
    AddImage(*motion.face, "Icon", {40, 22, 96, 96}, "motion", INK);
    Text& motionLabel = AddText(*motion.face, "Label", {140, 0, 440, 140},
                                DisplayChoices::ReduceMotionLabel(false), 50, INK, true);
    FinishFace(*motion.face);

    FaceButton follow = AddFaceButton(panel, S::BUTTON_INSTAGRAM, {160, 290, 600, 140}, NEED_FUN);
    AddImage(*follow.face, "Icon", {40, 22, 96, 96}, "heart", WHITE);
    AddText(*follow.face, "Label", {140, 0, 420, 140}, S::TEXT_INSTAGRAM, 54, WHITE, true);
    FinishFace(*follow.face);

    FaceButton more =
        AddFaceButton(panel, S::BUTTON_MORE_GAMES, {160, 110, 600, 140}, PURPLE_BUTTON);
    AddImage(*more.face, "Icon", {40, 22, 96, 96}, "games", WHITE);
    AddText(*more.face, "Label", {140, 0, 420, 140}, S::TEXT_MORE_GAMES, 54, WHITE, true);
    FinishFace(*more.face);

    c.textComponents = {&label, &textSizeLabel, &motionLabel};
    c.rawImageComponents = {&picture};
    c.buttonComponents = {sound.button, follow.button,   more.button,
                          &close,       textSize.button, motion.button};
    FinishForm(parts);
}

// --- Rating prompt ---

void BuildRateForm(GameObject& root) {
    FormParts parts = BeginForm(root, {900, 760});
    GameObject& panel = *parts.panel;
    FormComponents& c = *parts.components;

    for (int i = 0; i < 5; ++i) {
        const float x = 140 + 130 * static_cast<float>(i);
        const float lift = i == 2 ? 30.0f : (i == 1 || i == 3 ? 15.0f : 0.0f);
        AddImage(panel, "Star_" + std::to_string(i), {x, 520 + lift, 110, 110}, "star", STAR_GOLD);
    }
    Text& question = AddText(panel, "Text_Rate_Question", {40, 380, 820, 110},
                             S::TEXT_RATE_QUESTION, 58, INK, true);
    AddText(panel, "Text_Rate_Note", {40, 300, 820, 80}, S::TEXT_RATE_NOTE, 40, SOFT_INK);

    GameObject& rate = Place(panel, S::BUTTON_RATE, {200, 70, 500, 140}).GetGameObject();
    AddImage(panel, "Button_Rate_Lip", {200, 62, 500, 140}, "rounded",
             Lerp(GREEN_BUTTON, Color{0, 0, 0, 1}, 0.2f));
    rate.GetTransform().SetAsLastSibling();
    rate.AddComponent<Image>("rounded", GREEN_BUTTON);
    Button& rateButton = rate.AddComponent<Button>();
    rate.AddComponent<Animator>(FormButtonController());
    AddImage(rate, "Icon", {60, 22, 96, 96}, "star", WHITE);
    AddText(rate, "Label", {150, 0, 300, 140}, S::TEXT_RATE, 60, WHITE, true);

    Button& close = AddCloseButton(panel, S::BUTTON_X_RATE, {752, 612, 130, 130});

    c.textComponents = {&question};
    c.buttonComponents = {&rateButton, &close};
    FinishForm(parts);
}

}  // namespace

std::shared_ptr<const AnimatorController> SettingsButtonFaceController(
    const std::vector<std::string>& faded) {
    ControllerBuilder b("Settings_Button_Face");
    // Fades in with the form it opens in.
    b.State("Open", S::OPEN_SECONDS).Default().Next("Idle");
    for (const std::string& path : faded)
        b.AddTrack(AlphaTrack(path, {{0, {0, 0, 0, 0}}, {0.6f, {1, 0, 0, 0}}, {1, {1, 0, 0, 0}}}));
    b.State("Idle", 1.0f, LOOP).Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}});
    b.State(std::string(SettingsManager::STATE_ALPHA), S::ALPHA_SECONDS)
        .Scale({{0, {1, 1, 1}}, {0.4f, {0.94f, 0.94f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
        .Next("Idle");
    for (const std::string& path : faded)
        b.AddTrack(
            AlphaTrack(path, {{0, {1, 0, 0, 0}}, {0.4f, {0.45f, 0, 0, 0}}, {1, {1, 0, 0, 0}}}));
    return b.Build();
}

void RegisterSettingsTemplates(Engine& engine) {
    engine.RegisterTemplate(std::string(S::TEMPLATE_ABOUT), BuildAboutForm);
    engine.RegisterTemplate(std::string(S::TEMPLATE_RATE), BuildRateForm);
}

}  // namespace mb
