// Stand-ins for the side scenes, for testing the switcher on its own: "Play" (the walk game),
// "Coop", "Egg" and "Farm". Each is a small screen of its own (a sky
// over a meadow, a card with the scene's title and name, a "Button_Go_Home") and keeps the
// contract every side scene keeps when it goes home:
//   1. write back the shared values it changed, at least "Coins" (a placeholder wins nothing, but
//      it reads the stored balance, adds its winnings and writes the result back, made durable);
//   2. close its open form and wait until it is gone (a placeholder opens none);
//   3. show its loading overlay;
//   4. load "Main" in single mode, synchronously (at the end of the frame).
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

struct PlaceholderNames {
    PlaceholderNames() = delete;

    static constexpr std::string_view ROOT = "Placeholder_Scene";
    static constexpr std::string_view CANVAS = "Canvas_Placeholder";
    static constexpr std::string_view BUTTON_GO_HOME = "Button_Go_Home";
    static constexpr std::string_view TEXT_TITLE = "Text_Title";
    static constexpr std::string_view TEXT_SCENE_NAME = "Text_Scene_Name";
    static constexpr std::string_view LOADING = "Loading";

    static constexpr std::string_view TEXT_GO_HOME = "Go Home";
    static constexpr std::string_view TEXT_COMING_SOON =
        "This corner of the farm is still being built.";
};

// The scene root of a placeholder: its way home.
class PlaceholderScene : public Component {
  public:
    // Set by the scene builder.
    std::string sceneName;
    Handle<GameObject> loadingObj;
    // Coins won during this visit, added to the stored balance on the way home.
    int coinsWon = 0;

    // The way home, once: a second press while leaving is ignored.
    void GoHome();
    bool IsLeaving() const { return leaving_; }

  private:
    bool leaving_ = false;
};

// Registers a placeholder for every side scene that no real scene has been registered for yet.
void RegisterPlaceholderScenes(Engine& engine);

}  // namespace mb
