// The desktop front end: runs one game session in an SDL window with sound, mouse, touch and
// keyboard until the window is closed. This header is the only part of the SDL folder the app
// sees, so it names no SDL type.
#pragma once

#include "platform/runner/game_session.h"

namespace mb {

// Opens a resizable width x height window titled "Meadowby" (F11: full screen), runs the session
// built from `options` (data folder included) and `setup`, and on close calls the session's Quit,
// which saves. The Screen module follows the drawable size in pixels. Returns the exit code: 0
// after a normal close, 1 when no window could be opened.
int RunDesktop(const SessionOptions& options, const SceneSetup& setup, int width, int height);

}  // namespace mb
