// The farm's forms: one at a time, made from the farm's templates, closed through "Close" and
// destroyed at "Destroy", as the main scene's forms are.
#pragma once

#include "ui/forms_manager.h"

namespace mb {

class FormsManagerFarm : public FormsManager {
  public:
    static constexpr int FORM_GO_HOME = 0;
    static constexpr int FORM_PLANT_VEGETABLES = 1;
    static constexpr int FORM_FARM_SHOP = 2;
    static constexpr int FORM_DELETE_PLANT = 3;
    static constexpr int FORM_ADD_PLANTS_LEVEL_REQUIRED = 4;
    static constexpr int FORM_HOW_TO_PLAY = 5;
};

}  // namespace mb
