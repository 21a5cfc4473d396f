#include "platform/sdl/render_ads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/sdl/frame_damage.h"

namespace mb {

namespace {

constexpr Color SHADE{0.05f, 0.06f, 0.1f, 0.94f};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color CARD_A = Color::Rgb(92, 108, 255);
constexpr Color CARD_B = Color::Rgb(255, 122, 89);
constexpr Color INK = Color::Rgb(58, 50, 64);

}  // namespace

void AdPainter::Shape(std::string_view sprite, Rect reference, Color color) {
    shapes_.DrawShape(sprite, map_.ToPixels(reference), color);
}

void AdPainter::Label(const std::string& text, Rect reference, int size, Color color, bool bold,
                      TextAnchor alignment) {
    TextRun run;
    run.text = text;
    run.color = color;
    run.size = size;
    run.bold = bold;
    const Rect px = map_.ToPixels(reference);
    TextPlacement place;
    place.box = {px.x, px.y, px.width, px.height};
    place.scale = map_.scale;
    text_.DrawRuns({&run, 1}, place, alignment);
}

bool AdPainter::Showing(Engine& engine) {
    Ads* ads = engine.GetModule<Ads>();
    if (!ads) return false;
    for (AdNetwork* network : {&ads->NetworkA(), &ads->NetworkB()}) {
        const std::optional<BannerState>& banner = network->Banner();
        if (banner && banner->loaded && banner->visible) return true;
    }
    return ads->ActiveOverlay().has_value();
}

uint64_t AdPainter::Look(Engine& engine) {
    if (!Showing(engine)) return 0;
    Ads& ads = engine.Module<Ads>();
    Fingerprint f;
    for (AdNetwork* network : {&ads.NetworkA(), &ads.NetworkB()}) {
        const std::optional<BannerState>& banner = network->Banner();
        if (!banner || !banner->loaded || !banner->visible) continue;
        f.Add(network->Name()).Add(banner->placement).Add(banner->position);
    }
    if (const std::optional<AdOverlay> overlay = ads.ActiveOverlay()) {
        f.Add(overlay->kind).Add(overlay->network).Add(overlay->placement).Add(overlay->canClose);
        f.Add(static_cast<int>(std::ceil(std::max(overlay->secondsLeft, 0.0f))));
    }
    return f.value;
}

bool AdPainter::Paint(Engine& engine, const CanvasMapping& mapping) {
    Ads* ads = engine.GetModule<Ads>();
    if (!ads) return false;
    map_ = mapping;
    bool drew = false;

    // --- Banners ---
    for (AdNetwork* network : {&ads->NetworkA(), &ads->NetworkB()}) {
        const std::optional<BannerState>& banner = network->Banner();
        if (!banner || !banner->loaded || !banner->visible) continue;
        const float y =
            banner->position == BannerPosition::Top ? REFERENCE_HEIGHT - AD_BANNER_HEIGHT : 0;
        const Rect strip{0, y, REFERENCE_WIDTH, AD_BANNER_HEIGHT};
        Shape("", strip, Color::Rgb(250, 250, 252));
        Shape("",
              {0, banner->position == BannerPosition::Top ? y : y + AD_BANNER_HEIGHT - 4,
               REFERENCE_WIDTH, 4},
              Color::Rgb(210, 214, 224));
        Shape("rounded", {24, y + 40, 90, 70}, Color::Rgb(255, 204, 51));
        Label("AD", {24, y + 40, 90, 70}, 40, INK, true, TextAnchor::MiddleCenter);
        Label(network->Name() + " - " + banner->placement, {140, y + 20, 900, 110}, 38, INK, false,
              TextAnchor::MiddleLeft);
        drew = true;
    }

    // --- Overlay ---
    const std::optional<AdOverlay> overlay = ads->ActiveOverlay();
    if (overlay) {
        drew = true;
        shapes_.DrawShape(
            "", {0, 0, static_cast<float>(map_.width), static_cast<float>(map_.height)}, SHADE);
        const int seconds = static_cast<int>(std::ceil(std::max(overlay->secondsLeft, 0.0f)));
        if (overlay->kind == AdOverlayKind::ConsentForm) {
            const Rect card{90, 560, 900, 800};
            Shape("rounded", card, WHITE);
            Shape("star", {440, 1150, 200, 180}, WHITE);
            Label("Your privacy", {90, 1040, 900, 100}, 60, INK, true, TextAnchor::MiddleCenter);
            Label(
                "We and our ad partners use data to show ads you may like. You can change "
                "this at any time in Settings.",
                {150, 800, 780, 230}, 38, INK, false, TextAnchor::UpperCenter);
            const Rect accept = AD_CONSENT_ACCEPT;
            Shape("rounded", {accept.x, accept.y - 8, accept.width, accept.height},
                  Color::Rgb(60, 150, 60));
            Shape("rounded", accept, Color::Rgb(92, 190, 90));
            Label("Accept", accept, 52, WHITE, true, TextAnchor::MiddleCenter);
        } else {
            const bool rewarded = overlay->kind == AdOverlayKind::Rewarded;
            const Color card = overlay->network == ads->NetworkB().Name() ? CARD_B : CARD_A;
            const Rect cardRect{90, 520, 900, 960};
            Shape("rounded", cardRect, card);
            Shape("rounded", {130, 1040, 820, 400}, Color{1, 1, 1, 0.18f});
            Shape("video", {390, 1100, 300, 280}, WHITE);
            Label(rewarded ? "Rewarded video" : "Advertisement", {90, 900, 900, 110}, 64, WHITE,
                  true, TextAnchor::MiddleCenter);
            Label(overlay->network + " - " + overlay->placement, {90, 820, 900, 70}, 36,
                  Color{1, 1, 1, 0.85f}, false, TextAnchor::MiddleCenter);
            const std::string countdown =
                (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds) + " s";
            const Rect pill{290, 600, 500, 120};
            Shape("rounded", pill, Color{1, 1, 1, 0.95f});
            Label(countdown, pill, 48, INK, true, TextAnchor::MiddleCenter);
            // The seconds left, in a ring at the top left, as the networks show them.
            const Rect timer{30, 1770, 120, 120};
            Shape("circle", timer, Color{1, 1, 1, 0.15f});
            Label(std::to_string(seconds), timer, 52, WHITE, true, TextAnchor::MiddleCenter);
        }
        // Dim until the ad may be closed.
        Shape("close", AD_CLOSE_BUTTON, {1, 1, 1, overlay->canClose ? 1.0f : 0.35f});
    }
    return drew;
}

}  // namespace mb
