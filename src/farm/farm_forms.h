// The farm's six forms as templates, and the buying prices printed on the add-plant form.
#pragma once

#include <array>
#include <string_view>

#include "farm/main_prefs_farm.h"
#include "platform/engine/engine.h"

namespace mb {

class FormsManagerFarm;

// What a vegetable costs to sow, in Plants order: the add-plant form's price labels.
inline constexpr std::array<int, MainPrefsFarm::PLANTS_COUNT> BUY_PRICES{2, 5, 10, 20, 30, 40, 80};

// Registers the templates and names them in the forms manager's slots.
void RegisterFarmForms(Engine& engine, FormsManagerFarm& forms);

}  // namespace mb
