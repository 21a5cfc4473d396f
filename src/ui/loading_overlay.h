// The loading overlay a scene shows while it hands over to another one: a soft sky over the whole
// screen that keeps presses off everything below it, and a card in the middle with a bobbing coin
// and "Loading...". It is built hidden and shown by whoever starts the scene change; the new scene
// replaces it.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/animator.h"
#include "platform/engine/object.h"

namespace mb {

struct LoadingOverlay {
    LoadingOverlay() = delete;

    static constexpr std::string_view TEXT_LOADING = "Loading...";
    static constexpr std::string_view CARD = "Loading_Card";
    static constexpr std::string_view COIN = "Loading_Coin";
    static constexpr std::string_view TEXT = "Text_Loading";
    // The overlay's one looping state: the coin bobs and the card breathes.
    static constexpr std::string_view STATE_LOADING = "Loading";
};

std::shared_ptr<const AnimatorController> LoadingOverlayController();

// Builds the overlay as the last child of `canvas` (so it draws over everything the canvas holds
// so far and is hit first), switched off; returns its root, named `name`.
GameObject& BuildLoadingOverlay(GameObject& canvas, std::string_view name);

}  // namespace mb
