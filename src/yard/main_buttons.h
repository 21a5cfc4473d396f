// The main scene's button table: what each canvas and form button of the scene does, by its
// object name, in matching order.
#pragma once

#include <memory>

#include "ui/events_manager.h"

namespace mb {

class Main;

// The rows act on the managers of `main`, which outlives every dispatcher of its scene.
std::shared_ptr<const DispatchTable> MainButtonTable(Main& main);

}  // namespace mb
