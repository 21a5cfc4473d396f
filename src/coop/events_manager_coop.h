// The coop's button dispatcher: the way home, the buy and sell forms and the close buttons. A
// button of no row still clicks and plays its watched "Click".
#pragma once

#include "platform/engine/handle.h"
#include "ui/events_manager.h"

namespace mb {

class MainCoop;

class EventsManagerCoop : public EventsManager {
  public:
    Handle<MainCoop> main;

    // Points the rows at the scene root's controller and forms.
    void Initialize(MainCoop& root);
};

}  // namespace mb
