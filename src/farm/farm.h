// The vegetable farm scene "Farm": eighteen soil plots on three camera pages, the well, the
// stocks and the forms to buy, sell and clear. Registered once; it goes home to "Main".
#pragma once

#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

inline constexpr std::string_view SCENE_FARM = "Farm";
inline constexpr int FARM_BUILD_INDEX = 4;

void RegisterFarmScene(Engine& engine);

}  // namespace mb
