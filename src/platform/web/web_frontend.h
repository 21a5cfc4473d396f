// The browser front end: the game on the page's canvas, driven by the browser's animation frames,
// with its store kept in the browser's own storage. The page (shell.html) mounts that storage
// before the game starts and chooses the arguments from the page's address.
#pragma once

#include "platform/runner/driver.h"
#include "platform/runner/game_session.h"

namespace mb {

// Opens the canvas as the game window and hands the loop to the browser; returns only when no
// window could be opened (1). Focus follows the page's visibility, the browser's back button is
// the back key, and sound starts with the first touch, click or key.
int RunWebPage(const SessionOptions& options, const SceneSetup& setup, int width, int height);

// The play-script driver on the canvas: every frame drawn, the last one left showing. Returns
// the driver's exit code; 2 when no canvas opens.
int RunWebScript(const SessionOptions& options, const SceneSetup& setup, const ParsedScript& script,
                 int width, int height, const Screenshotter& screenshot);

// Every successful save of the settings store is copied to the browser's storage.
void KeepStoreInBrowser();

}  // namespace mb
