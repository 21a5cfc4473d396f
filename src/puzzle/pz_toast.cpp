/*
 * Switches one pill object on with a message and lets a delayed call on the Tweens module switch
 * it off again. AddPZToast builds the pill switched off, and the engine-wide Show finds that toast
 * in the scene and hands the message over.
 */
#include "puzzle/pz_toast.h"

#include <string>

#include "platform/engine/engine.h"
#include "puzzle/pz_ui_kit.h"
#include "ui/ui_kit.h"

namespace mb {

void PZToast::Show(std::string_view message, float seconds) {
    if (Text* t = text.Get()) t->text = std::string(message);
    if (GameObject* p = pill.Get()) p->SetActive(true);
    Tweens& tweens = GetEngine().Module<Tweens>();
    // An earlier message's delay must go first: a 3-second message replaced after 2 seconds would
    // otherwise hide the new one 1 second later.
    tweens.Cancel(hide_);
    const Handle<GameObject> shown = pill;
    hide_ = tweens.Delay(
        seconds,
        [shown]() {
            if (GameObject* o = shown.Get()) o->SetActive(false);
        },
        &GetGameObject());
}

void PZToast::Show(Engine& engine, std::string_view message, float seconds) {
    if (PZToast* toast = engine.FindComponent<PZToast>()) toast->Show(message, seconds);
}

PZToast& AddPZToast(GameObject& canvas) {
    GameObject& holder = canvas.CreateChild(std::string(PZToast::OBJECT));
    holder.AddComponent<RectTransform>().Stretch();
    auto& toast = holder.AddComponent<PZToast>();
    GameObject& pill = ui_kit::AddImage(holder, "Toast_Pill", {90, 250, 900, 130}, "rounded",
                                        Color{0.12f, 0.07f, 0.22f, 0.86f})
                           .GetGameObject();
    toast.pill = &pill;
    toast.text =
        &ui_kit::AddText(pill, "Text_Toast", {30, 0, 840, 130}, "", 48, pz_look::WHITE, true);
    pill.SetActive(false);
    return toast;
}

}  // namespace mb
