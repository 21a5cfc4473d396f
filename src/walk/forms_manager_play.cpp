/*
 * Creates a form from its template and takes it down again, either after its closing animation or
 * at once. IsFormOpened ties the methods together: ShowForm refuses while it is set, and it stays
 * set until the form is destroyed, so other code can wait on it to learn that closing has
 * finished.
 */
#include "walk/forms_manager_play.h"

#include "core/main_prefs.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "ui/events_manager.h"
#include "walk/main_play.h"

namespace mb {

void FormsManagerPlay::Initialize(MainPlay& root, EventsManager& sceneEvents) {
    main_ = &root;
    events_ = &sceneEvents;
}

void FormsManagerPlay::ShowForm(int formIndex) {
    if (IsFormOpened) return;
    if (formIndex < 0 || formIndex >= static_cast<int>(formTemplates.size())) return;
    RectTransform* area = parentCanvasForms.Get();
    if (area == nullptr) return;
    GameObject* form = GetEngine().Instantiate(formTemplates[formIndex], &area->GetTransform());
    if (form == nullptr) return;
    IsFormOpened = true;
    LastOpenedFormIndex = formIndex;
    currentFormObj = form;
    FormComponentsInstance = form->GetComponent<FormComponentsPlay>();
    if (FormComponentsPlay* c = FormComponentsInstance.Get())
        if (EventsManager* own = c->eventsManager.Get(); own && events_) own->UseTableOf(*events_);
}

void FormsManagerPlay::HideForm() {
    FormComponentsPlay* c = FormComponentsInstance.Get();
    if (c == nullptr) return;
    // The routine gets its own handles, so it keeps to this form even if the current one changes
    // while it waits.
    StartRoutine(IHideForm(&c->GetGameObject(), c->animatorForm));
}

Routine FormsManagerPlay::IHideForm(Handle<GameObject> form, Handle<Animator> animator) {
    if (Animator* a = animator.Get()) {
        const AnimatorStateInfo state = a->GetCurrentStateInfo(0);
        // A form already closing isn't restarted, so a second HideForm call doesn't play the
        // animation from the beginning.
        if (!state.IsName(MainPrefs::ANIMATION_CLOSE) &&
            !state.IsName(MainPrefs::ANIMATION_DESTROY))
            a->Play(MainPrefs::ANIMATION_CLOSE);
        co_await WaitUntil([animator]() {
            const Animator* now = animator.Get();
            return now == nullptr ||
                   now->GetCurrentStateInfo(0).IsName(MainPrefs::ANIMATION_DESTROY);
        });
    }
    GameObject* object = form.Get();
    if (object == nullptr) co_return;
    GetEngine().Destroy(*object);
    // If another form has become current meanwhile, the flag belongs to that one and must stay
    // set.
    if (currentFormObj == form) IsFormOpened = false;
}

void FormsManagerPlay::HideFormFast() {
    GameObject* form = currentFormObj.Get();
    if (form == nullptr) return;
    GetEngine().DestroyImmediate(*form);
    // Cleared here because a closing routine that finds its form gone returns without touching the
    // flag; ShowForm can then be called straight away.
    IsFormOpened = false;
}

}  // namespace mb
