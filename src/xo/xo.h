// Tic-tac-toe against the phone, played on a panel over the main scene. The host creates the
// panel from this template at the scene's top level and destroys it to close it; the panel asks
// the host to close through core/local_game_host.h.
#pragma once

#include <string_view>

#include "core/main_prefs.h"

#include "platform/engine/engine.h"

namespace mb {

inline constexpr std::string_view TEMPLATE_XO_PANEL = MainPrefs::TEMPLATE_XO_GAME;

// Registers the panel's template (again on every call is fine).
void RegisterXOPanel(Engine& engine);

}  // namespace mb
