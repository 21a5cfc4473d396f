/*
 * Ties the main scene's form indexes to template names and controllers. SetUpMainForms registers
 * the templates with the engine and then fills two tables of the forms manager, both addressed by
 * the same FORM_ index.
 */
#include "yard/main_forms.h"

#include "shop/shop.h"
#include "ui/forms_content.h"
#include "ui/settings_content.h"

namespace mb {

// An index without an assignment below keeps the empty name a std::string starts with.
std::array<std::string, FormsManager::FORM_COUNT> MainFormTemplates() {
    std::array<std::string, FormsManager::FORM_COUNT> names;
    names[FormsManager::FORM_ABOUT] = SettingsForms::TEMPLATE_ABOUT;
    names[FormsManager::FORM_LEVEL_UP] = MainForms::TEMPLATE_LEVEL_UP;
    names[FormsManager::FORM_SHOP] = ShopForms::TEMPLATE_SHOP;
    names[FormsManager::FORM_GAMES] = MainForms::TEMPLATE_GAMES;
    names[FormsManager::FORM_EXIT] = MainForms::TEMPLATE_EXIT;
    names[FormsManager::FORM_SHOP_HOUSES] = ShopForms::TEMPLATE_SHOP_HOUSES;
    return names;
}

void SetUpMainForms(Engine& engine, FormsManager& forms, RectTransform& formsArea,
                    const MainFormControllers& controllers) {
    RegisterMainFormTemplates(engine);
    RegisterSettingsTemplates(engine);
    RegisterShopFormTemplates(engine);
    forms.formTemplates = MainFormTemplates();
    forms.parentCanvasForms = &formsArea;
    // Both shop indexes share one controller, and FORM_EXIT has a template but is given no
    // controller here.
    forms.formControllers[FormsManager::FORM_ABOUT] = controllers.about;
    forms.formControllers[FormsManager::FORM_LEVEL_UP] = controllers.levelUp;
    forms.formControllers[FormsManager::FORM_SHOP] = controllers.shop;
    forms.formControllers[FormsManager::FORM_SHOP_HOUSES] = controllers.shop;
    forms.formControllers[FormsManager::FORM_GAMES] = controllers.games;
}

}  // namespace mb
