// The coop's forms: one at a time, as in every scene, under the coop's own indices. A form's
// record is the shared one (FormComponentsCoop).
#pragma once

#include "ui/form_components.h"
#include "ui/forms_manager.h"

namespace mb {

using FormComponentsCoop = FormComponents;

class FormsManagerCoop : public FormsManager {
  public:
    static constexpr int FORM_GO_HOME = 0;
    static constexpr int FORM_BUY_CHICKEN = 1;
    static constexpr int FORM_SELL_EGGS = 2;
    static constexpr int FORM_HINT_COOP_PLAY = 3;
};

}  // namespace mb
