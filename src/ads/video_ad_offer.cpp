// The free-coins offer (a template opened by the coin-video button) and the two full-screen
// reward panels a finished video shows until the player takes the reward.
#include "ads/ads.h"
#include "core/palette.h"
#include "platform/engine/engine.h"
#include "ui/events_manager.h"
#include "ui/form_components.h"
#include "ui/form_frame.h"

namespace mb {

using namespace ui_kit;

namespace {

constexpr Color SHADE = Color::Rgb(34, 44, 72, 200);
constexpr Color GOLD = Color::Rgb(255, 206, 60);
constexpr Color RAYS = Color::Rgb(255, 226, 120, 110);
constexpr Color WHITE{1, 1, 1, 1};

// Soft rays turning behind the prize, so the offer catches the eye.
void AddRays(GameObject& parent, Rect r) {
    Image& rays = AddImage(parent, "Rays", r, "star", RAYS);
    // Turns about its middle.
    auto* rt = rays.GetComponent<RectTransform>();
    // anchoredPosition places the pivot, so with the pivot in the middle it must be the centre of
    // the rectangle. For the offer's {230, 390, 400, 400} that is (430, 590), which is also the
    // centre of the coin at {330, 490, 200, 200}; change one and the other must follow.
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    rays.GetGameObject().AddComponent<VideoPercentRotation>();
}

void BuildVideoAdOffer(GameObject& root) {
    // The panel is 860 wide, so the texts that are 780 wide start at 40 to leave equal margins.
    FormParts parts = BeginForm(root, {860, 1000});
    GameObject& panel = *parts.panel;
    AddText(panel, "Title", {40, 830, 780, 110}, "Free coins!", 72, palette::INK, true);
    AddRays(panel, {230, 390, 400, 400});
    AddImage(panel, "Coin", {330, 490, 200, 200}, "coin", GOLD);
    // The text is built from the same constant that is paid out, so the offer and the payment
    // cannot differ. It reads "+ 40".
    AddText(panel, "Text_Free_Coins_Value", {40, 380, 780, 100},
            "+ " + std::to_string(VideoAdCoinsManager::REWARDED_COINS_VALUE), 80, palette::INK,
            true);
    AddText(panel, "Text_Free_Coins_Note", {40, 290, 780, 80}, "Watch a short video", 44,
            palette::SOFT_INK);
    Button& watch = AddFormButton(panel, VideoAdCoinsManager::BUTTON_WATCH_AD_FREE_COINS,
                                  {160, 90, 540, 150}, palette::GREEN_BUTTON, "");
    // The button is 150 high, so an icon of 96 at 27 sits in the middle (27 + 96 + 27). It ends at
    // 156, just before the text that starts at 160.
    AddImage(watch.GetGameObject(), "Icon", {60, 27, 96, 96}, "video", WHITE);
    AddText(watch.GetGameObject(), "Text_Watch", {160, 0, 340, 150}, "Watch", 60, WHITE, true);
    Button& close = AddCloseButton(panel, VideoAdCoinsManager::BUTTON_WATCH_AD_FREE_COINS_X,
                                   {712, 852, 130, 130});
    parts.components->buttonComponents = {&watch, &close};
    FinishForm(parts, "Video_Ad_Offer",
               {.openSeconds = 0.3f, .closeSeconds = 0.2f, .destroySeconds = 0.05f});
}

// A panel over the whole screen with the reward and one button that takes it.
void BuildRewardPanel(GameObject& canvas, std::string_view name, std::string_view textName,
                      std::string_view buttonName, const std::string& icon, Color iconColor,
                      GameObject*& panelOut, Text*& textOut) {
    GameObject& panel = canvas.CreateChild(std::string(name));
    panel.AddComponent<RectTransform>().Stretch();
    panel.AddComponent<Image>("", SHADE);  // keeps presses off the yard below
    GameObject& card = Place(panel, "Card", {140, 560, 800, 820}).GetGameObject();
    card.AddComponent<Image>("rounded", palette::PANEL);
    AddText(card, "Title", {40, 670, 720, 110}, "Your reward", 64, palette::INK, true);
    AddRays(card, {200, 310, 400, 400});
    AddImage(card, "Icon", {300, 410, 200, 200}, icon, iconColor);
    // Left empty here: VideoAdShow::GiveReward writes the amount when it shows the panel.
    textOut = &AddText(card, textName, {40, 250, 720, 130}, "", 88, palette::INK, true);
    Button& take =
        AddFormButton(card, buttonName, {180, 60, 440, 150}, palette::GREEN_BUTTON, "Take");
    (void)take;
    // The active state is also the record of an unpaid reward: GiveReward switches the panel on,
    // and TakeReward pays nothing while it is off.
    panel.SetActive(false);
    panelOut = &panel;
}

}  // namespace

RewardPanels BuildRewardPanels(GameObject& canvas) {
    using N = RewardPanelNames;
    // The pointers only refer to objects created under the canvas; the struct owns nothing.
    RewardPanels panels;
    BuildRewardPanel(canvas, N::COINS_PANEL, N::COINS_TEXT, N::COINS_BUTTON, "coin", GOLD,
                     panels.coins, panels.coinsText);
    BuildRewardPanel(canvas, N::SLEEP_PANEL, N::SLEEP_TEXT, N::SLEEP_BUTTON, "sleep",
                     palette::NEED_SLEEP, panels.sleep, panels.sleepText);
    return panels;
}

void RegisterAdsContent(Engine& engine) {
    // ShowFormVideoAd creates the offer by this name, so the registration has to come first.
    engine.RegisterTemplate(std::string(VideoAdCoinsManager::TEMPLATE_VIDEO_AD_OFFER),
                            BuildVideoAdOffer);
}

// --- VideoAdCoinsManager ---

void VideoAdCoinsManager::ShowFormVideoAd() {
    // Without a canvas to sit on, the offer is created with no parent.
    RectTransform* area = transformCanvasVideoAd.Get();
    GameObject* offer =
        GetEngine().Instantiate(fullScreenVideoAdTemplate, area ? &area->GetTransform() : nullptr);
    if (offer == nullptr) return;  // logged by the engine
    // The handle follows the newest offer, and that is the one HideFormVideoAd destroys.
    currentFullScreenVideoAd = offer;
    // The offer has a dispatcher of its own, which is pointed at the main scene's table so that
    // Watch and the X run the scene's actions. This has to be done for each new offer, as each is
    // a fresh instance.
    if (auto* components = offer->GetComponent<FormComponents>())
        if (EventsManager* events = components->eventsManager.Get(); events && main.Alive())
            events->UseTableOf(*main.Get());
}

void VideoAdCoinsManager::HideFormVideoAd() {
    // Get gives null once the offer is gone, so hiding twice does nothing.
    if (GameObject* offer = currentFullScreenVideoAd.Get()) GetEngine().Destroy(*offer);
    currentFullScreenVideoAd = {};
}

// --- VideoPercentRotation ---

void VideoPercentRotation::Update() {
    // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.02
    // seconds turns 1.6 degrees, and a full turn takes 4.5 seconds.
    GetGameObject().GetTransform().Rotate({0, 0, SPEED * GetEngine().DeltaTime()});
}

}  // namespace mb
