// Small builders the scene and form content share. Elements are laid out at the 1080 x 1920
// reference, each rect measured from its parent's bottom-left corner.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"

namespace mb {

// The canvas buttons' state machine: "Btn_Idle" (default, at rest), "Btn_Up_Down" (a looping
// bounce that asks for attention) and "Click" (a short press that returns to "Btn_Idle").
std::shared_ptr<const AnimatorController> ButtonController();
// A form button's state machine: "Btn_Idle" at rest and a short "Click" press back into it.
std::shared_ptr<const AnimatorController> FormButtonController();

namespace ui_kit {

// The smallest text a player is asked to read, at the reference resolution.
inline constexpr int SMALLEST_TEXT = 36;

// A child with a RectTransform covering `r`.
RectTransform& Place(GameObject& parent, std::string_view name, Rect r);
// A picture that lets presses through to what lies under it.
Image& AddImage(GameObject& parent, std::string_view name, Rect r, const std::string& sprite,
                Color color);
// A centred label that lets presses through; it shrinks to fit its box, down to SMALLEST_TEXT.
Text& AddText(GameObject& parent, std::string_view name, Rect r, std::string_view text, int size,
              Color color, bool bold = false);
// An alpha track for a form's fade, eased smoothly.
Track AlphaTrack(const std::string& target, std::vector<Keyframe> keys);
// Paths (from `path`, the object's own; "" for the object itself) of every object under `object`
// that has a colour to fade, leaving out each subtree whose own state machine fades it.
void CollectFaded(const GameObject& object, const std::string& path, std::vector<std::string>& out);

// How a form moves: state lengths in seconds and how far the panel overshoots as it opens and
// just before it shrinks away.
struct FormMotion {
    float openSeconds;
    float closeSeconds;
    float destroySeconds;
    float openOvershoot = 1.05f;
    float closeOvershoot = 1.04f;
};

// A form's state machine, for the form root: "Open" -> "Idle", "Close" -> "Destroy". The panel at
// `panelPath` scales; the root's backdrop and every graphic of the panel fade.
std::shared_ptr<const AnimatorController> FormFadeController(std::string name,
                                                             const GameObject& panel,
                                                             const std::string& panelPath,
                                                             FormMotion motion);

}  // namespace ui_kit
}  // namespace mb
