// A short message near the foot of a puzzle screen that goes away by itself after its time; a
// new message replaces the one showing.
#pragma once

#include <string_view>

#include "platform/engine/canvas.h"
#include "platform/engine/tween.h"

namespace mb {

class PZToast : public Component {
  public:
    static constexpr std::string_view OBJECT = "Toast";
    Handle<GameObject> pill;  // shown while a message is up
    Handle<Text> text;

    void Show(std::string_view message, float seconds);
    // On the scene's toast; nothing when the scene has none.
    static void Show(Engine& engine, std::string_view message, float seconds);

  private:
    TweenId hide_{};
};

// The toast's pill under `canvas`, hidden until a message comes.
PZToast& AddPZToast(GameObject& canvas);

}  // namespace mb
