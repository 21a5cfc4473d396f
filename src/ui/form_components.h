// The record on the root of every main-scene form: the form's own dispatcher, its state machine
// and its parts in fixed slots. The code that fills a form reaches its texts, pictures and
// buttons by slot number; what each slot means is agreed with that code (see forms_content.h).
#pragma once

#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class EventsManager;

class FormComponents : public Component {
  public:
    // The form's buttons report to this dispatcher; it runs the scene's table.
    Handle<EventsManager> eventsManager;
    // "Open" on creation, "Close" to leave, "Destroy" once closed.
    Handle<Animator> animatorForm;

    std::vector<Handle<Text>> textComponents;
    std::vector<Handle<Image>> imageComponents;
    std::vector<Handle<RawImage>> rawImageComponents;
    std::vector<Handle<Button>> buttonComponents;
    std::vector<Handle<Animator>> animatorComponents;
};

}  // namespace mb
