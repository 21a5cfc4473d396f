#include "ui/forms_manager.h"

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/services.h"
#include "ui/events_manager.h"
#include "ui/form_controller.h"
#include "ui/hint.h"

namespace mb {

void FormsManager::ShowForm(int formIndex) {
    if (IsFormOpened) return;
    if (formIndex < 0 || formIndex >= FORM_COUNT || formTemplates[formIndex].empty()) {
        // Refused without taking the flag, so a missing form can never block the others.
        Log("forms: no form {}", formIndex);
        return;
    }
    RectTransform* area = parentCanvasForms.Get();
    if (area == nullptr) {
        Log("forms: no forms area for form {}", formIndex);
        return;
    }
    GameObject* form = GetEngine().Instantiate(formTemplates[formIndex], &area->GetTransform());
    if (form == nullptr) return;  // logged by the engine

    IsFormOpened = true;
    LastOpenedFormIndex = formIndex;
    currentForm = form;
    FormComponentsInstance = form->GetComponent<FormComponents>();
    if (FormComponents* components = FormComponentsInstance.Get())
        if (EventsManager* events = components->eventsManager.Get(); events && eventsManager)
            events->UseTableOf(*eventsManager);

    if (FormController* controller = formControllers[formIndex]) controller->OnFormOpened(*form);
}

void FormsManager::HideForm() {
    FormComponents* components = FormComponentsInstance.Get();
    if (components == nullptr) return;
    StartRoutine(IHideForm(&components->GetGameObject(), components->animatorForm));
}

// The routine holds the form it was started for: if that form was already taken away (fast) and
// another opened meanwhile, the new one and its flag are left alone.
Routine FormsManager::IHideForm(Handle<GameObject> form, Handle<Animator> animator) {
    if (FormController* controller = formControllers[LastOpenedFormIndex])
        controller->OnFormHiding();
    if (Hint* shown = hint.Get()) shown->CloseHint();

    if (Animator* a = animator.Get()) {
        // A second HideForm while closing must not start the motion over.
        const AnimatorStateInfo state = a->GetCurrentStateInfo(0);
        if (!state.IsName(STATE_CLOSE) && !state.IsName(STATE_DESTROY)) a->Play(STATE_CLOSE);
        co_await WaitUntil([animator]() {
            const Animator* now = animator.Get();
            return now == nullptr || now->GetCurrentStateInfo(0).IsName(STATE_DESTROY);
        });
    }

    GameObject* object = form.Get();
    if (object == nullptr) co_return;
    GetEngine().Destroy(*object);
    if (currentForm == form) IsFormOpened = false;
}

void FormsManager::HideFormFast() {
    GameObject* form = currentForm.Get();
    if (form == nullptr) return;
    GetEngine().Destroy(*form);
    IsFormOpened = false;
}

void FormsManager::HideApplication() {
    StartRoutine(IHideApplication(this));
}

Routine FormsManager::IHideApplication(Handle<FormsManager> self) {
    HideForm();
    co_await WaitUntil([self]() {
        const FormsManager* forms = self.Get();
        return forms == nullptr || !forms->IsFormOpened;
    });
    GetEngine().Module<Services>().Lifecycle().MoveToBackground();
}

}  // namespace mb
