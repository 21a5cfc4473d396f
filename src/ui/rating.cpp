/*
 * Counts starts in one stored number, opens the prompt when the count has run out, and closes it
 * again through its own animation. CheckForRate leads to CallRateForm, which fills the two handles
 * that CloseRateForm and the published observable read. Initialize must have supplied the forms
 * manager first, or no prompt opens. The same number also holds the rated mark, so changing
 * showRateOnEnterNumber changes what a stored value means.
 */
#include "ui/rating.h"

#include "core/main_prefs.h"
#include "outreach/app_store.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/observables.h"
#include "platform/engine/services.h"
#include "platform/store/prefs.h"
#include "ui/events_manager.h"
#include "ui/forms_manager.h"

namespace mb {

// 0 and 1 count starts and N + 1 means rated; a larger value is read as a count that has run
// out, so the prompt shows and the count starts again.
void Rating::CheckForRate() {
    Prefs& prefs = GetEngine().Module<Prefs>();
    const int rate = prefs.GetInt(MainPrefs::PREF_RATE, 0);
    // With the default of 1, the first start stores 1, the second resets to 0 and prompts, and a
    // stored 2 ends here for good.
    if (rate == showRateOnEnterNumber + 1) return;
    if (rate < showRateOnEnterNumber) {
        prefs.SetInt(MainPrefs::PREF_RATE, rate + 1);
        return;
    }
    // Reset before the form opens, so the count starts again even when CallRateForm finds no area
    // or template.
    prefs.SetInt(MainPrefs::PREF_RATE, 0);
    CallRateForm();
}

void Rating::CallRateForm() {
    RectTransform* area = formsManager ? formsManager->parentCanvasForms.Get() : nullptr;
    if (area == nullptr || rateFormTemplate.empty()) {
        Log("rating: no prompt or no forms area");
        return;
    }
    GameObject* form = GetEngine().Instantiate(rateFormTemplate, &area->GetTransform());
    if (form == nullptr) return;  // logged by the engine
    // Both handles are kept because closing needs the record's animator as well as the object to
    // destroy.
    rateForm = form;
    rateFormComponents = form->GetComponent<FormComponents>();
    if (FormComponents* components = rateFormComponents.Get())
        if (EventsManager* events = components->eventsManager.Get();
            events && formsManager && formsManager->eventsManager)
            events->UseTableOf(*formsManager->eventsManager);
}

void Rating::CloseRateForm() {
    FormComponents* components = rateFormComponents.Get();
    if (components == nullptr) return;
    // The routine runs on this component, not on the form it destroys, and gets its own copies of
    // the handles.
    StartRoutine(ICloseRateForm(rateForm, components->animatorForm));
}

void Rating::Rate() {
    // This only starts the closing routine; the store page and the stored mark do not wait for the
    // animation.
    CloseRateForm();
    Engine& engine = GetEngine();
    const AppStore* store = FindAppStore(engine);
    if (store != nullptr && !store->URLRating.empty())
        engine.Module<Services>().Uri().OpenUri(store->URLRating);
    Prefs& prefs = engine.Module<Prefs>();
    prefs.SetInt(MainPrefs::PREF_RATE, showRateOnEnterNumber + 1);
    // Kept at once: a player who rated must not be asked again after a crash.
    prefs.Save();
}

void Rating::OnEnable() {
    // The callback holds a handle instead of a bare pointer, so it reads "false" once the
    // component is gone. A form already marked for destruction also counts as closed.
    GetEngine().Module<Observables>().Publish(
        std::string(OBSERVABLE_RATE_PROMPT), [self = Handle<Rating>(this)] {
            const Rating* r = self.Get();
            const GameObject* form = r ? r->rateForm.Get() : nullptr;
            return std::string(form && !form->IsMarkedForDestroy() ? "true" : "false");
        });
}

void Rating::OnDisable() {
    GetEngine().Module<Observables>().Withdraw(OBSERVABLE_RATE_PROMPT);
}

Routine Rating::ICloseRateForm(Handle<GameObject> form, Handle<Animator> animator) {
    if (Animator* a = animator.Get()) {
        const AnimatorStateInfo state = a->GetCurrentStateInfo(0);
        // A form that is already closing is not sent back to the start of its animation.
        if (!state.IsName(STATE_CLOSE) && !state.IsName(STATE_DESTROY)) a->Play(STATE_CLOSE);
        // The form's controller has to lead from the close state to the destroy state, as that is
        // what ends the wait. A vanished animator ends it too.
        co_await WaitUntil([animator]() {
            const Animator* now = animator.Get();
            return now == nullptr || now->GetCurrentStateInfo(0).IsName(STATE_DESTROY);
        });
    }
    if (GameObject* object = form.Get()) GetEngine().Destroy(*object);
}

}  // namespace mb
