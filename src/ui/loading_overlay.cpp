/*
 * Builds a hidden tree of objects under the canvas and the looping animation that moves it. The
 * root holds the full-screen veil and the Animator, and the lip and the card are its children,
 * with the coin and the text inside the card. The animation finds its targets by object path from
 * the root, so the names the builder gives the card and the coin must be the ones the controller
 * uses. The builder leaves the root inactive, and activating it is all a caller has to do.
 */
#include "ui/loading_overlay.h"

#include <string>

#include "core/palette.h"
#include "platform/engine/canvas.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;
using L = LoadingOverlay;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color VEIL = Color::Rgb(128, 200, 244, 242);
constexpr Color CARD_LIP = Color::Rgb(96, 160, 210);
constexpr Color COIN_BACK = Color::Rgb(255, 236, 170);

constexpr Vec2 CARD_SIZE{640, 420};
constexpr float COIN_SIDE = 170;

}  // namespace

std::shared_ptr<const AnimatorController> LoadingOverlayController() {
    const std::string card(L::CARD);
    const std::string coin = card + "/" + std::string(L::COIN);
    // Built on the first call and shared by every later one. Both scale tracks start and end at 1,
    // so the loop restarts without a jump.
    static const auto controller =
        ControllerBuilder("Loading_Overlay")
            .State(std::string(L::STATE_LOADING), 1.1f, LOOP)
            .Default()
            .Scale(coin,
                   {{0, {1, 1, 1}},
                    {0.25f, {1.12f, 0.9f, 1}},
                    {0.5f, {0.94f, 1.08f, 1}},
                    {0.75f, {1.04f, 0.97f, 1}},
                    {1, {1, 1, 1}}},
                   Ease::Smooth)
            .Scale(card, {{0, {1, 1, 1}}, {0.5f, {1.02f, 1.02f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .Build();
    return controller;
}

GameObject& BuildLoadingOverlay(GameObject& canvas, std::string_view name) {
    GameObject& root = canvas.CreateChild(std::string(name));
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Image>("", VEIL);  // a raycast target: presses stop here

    // The card sits in the middle; its lip and children are laid out from its bottom-left.
    GameObject& lip = root.CreateChild("Loading_Card_Lip");
    auto& lipRect = lip.AddComponent<RectTransform>();
    lipRect.sizeDelta = CARD_SIZE;
    // The same size as the card but 10 units lower, so only a strip 10 high shows below it. The
    // lip is created first and therefore lies behind the card.
    lipRect.anchoredPosition = {0, -10};
    lip.AddComponent<Image>("rounded", CARD_LIP).raycastTarget = false;

    GameObject& card = root.CreateChild(std::string(L::CARD));
    auto& cardRect = card.AddComponent<RectTransform>();
    cardRect.sizeDelta = CARD_SIZE;
    card.AddComponent<Image>("rounded", PANEL).raycastTarget = false;

    // The disc spans x 210 to 430 and y 170 to 390, so its middle is (320, 280), the point the
    // coin is placed on below.
    ui_kit::AddImage(card, "Loading_Coin_Back", {(CARD_SIZE.x - 220) / 2, 170, 220, 220}, "circle",
                     COIN_BACK);
    // The coin scales about its centre, so its bob stays in place.
    GameObject& coin = card.CreateChild(std::string(L::COIN));
    auto& coinRect = coin.AddComponent<RectTransform>();
    // With both anchors in the card's bottom-left corner and the pivot in the coin's middle,
    // anchoredPosition is the coin's centre measured from that corner.
    coinRect.anchorMin = coinRect.anchorMax = {0, 0};
    coinRect.pivot = {0.5f, 0.5f};
    coinRect.anchoredPosition = {CARD_SIZE.x / 2, 280};
    coinRect.sizeDelta = {COIN_SIDE, COIN_SIDE};
    coin.AddComponent<Image>("coin", WHITE).raycastTarget = false;

    ui_kit::AddText(card, L::TEXT, {20, 40, CARD_SIZE.x - 40, 110}, L::TEXT_LOADING, 64, INK, true);

    root.AddComponent<Animator>(LoadingOverlayController());
    root.SetActive(false);
    return root;
}

}  // namespace mb
