// The farm's button dispatcher: every canvas button of the scene and of its forms reports here;
// the click sounds first, then the row of the button's name runs. Names without a row do nothing.
#pragma once

#include "platform/engine/handle.h"
#include "ui/events_manager.h"

namespace mb {

class MainFarm;

class EventsManagerFarm : public EventsManager {
  public:
    Handle<MainFarm> main;

    void Initialize(MainFarm& root);
};

}  // namespace mb
