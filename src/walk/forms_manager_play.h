// The walk scene's two forms, one at a time: created from their templates under the forms area,
// destroyed once "Close" has played through to "Destroy".
#pragma once

#include <array>
#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "ui/form_components.h"

namespace mb {

class MainPlay;
class EventsManager;
// Each walk form carries the record every form carries.
using FormComponentsPlay = FormComponents;

class FormsManagerPlay : public Component {
  public:
    static constexpr int FORM_PAUSE = 0;
    static constexpr int FORM_GAME_OVER = 1;

    Handle<RectTransform> parentCanvasForms;
    std::array<std::string, 2> formTemplates;
    Handle<GameObject> currentFormObj;
    Handle<FormComponentsPlay> FormComponentsInstance;
    int LastOpenedFormIndex = 0;
    bool IsFormOpened = false;

    void Initialize(MainPlay& root, EventsManager& sceneEvents);
    void ShowForm(int formIndex);
    void HideForm();
    void HideFormFast();

  private:
    Routine IHideForm(Handle<GameObject> form, Handle<Animator> animator);
    Handle<MainPlay> main_;
    EventsManager* events_ = nullptr;
};

}  // namespace mb
