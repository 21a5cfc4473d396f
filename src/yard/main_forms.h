// The main scene's forms: which template each form index opens and which controller it has.
#pragma once

#include <array>
#include <string>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "ui/forms_manager.h"

namespace mb {

class FormController;

struct MainFormControllers {
    FormController* about = nullptr;
    FormController* levelUp = nullptr;
    FormController* shop = nullptr;  // the shop and its houses form
    FormController* games = nullptr;
};

// The template name of each form index; the rating prompt is no form of the manager's ("").
std::array<std::string, FormsManager::FORM_COUNT> MainFormTemplates();
// Registers every form template and points the forms manager at them, at the forms area and at
// the controllers.
void SetUpMainForms(Engine& engine, FormsManager& forms, RectTransform& formsArea,
                    const MainFormControllers& controllers);

}  // namespace mb
