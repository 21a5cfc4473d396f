// The frame every pop-up form shares: a dimmed backdrop over the whole screen that keeps presses
// off what lies below, the form's record and own dispatcher, a rounded panel in the middle, the
// round close button, and the state machine that grows the panel in and shrinks it away.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/canvas.h"
#include "ui/ui_kit.h"

namespace mb {

class EventsManager;
class FormComponents;

namespace ui_kit {

// The panel's object name; the form's motion reaches the panel by it.
inline constexpr std::string_view FORM_PANEL = "Panel";

struct FormParts {
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    FormComponents* components = nullptr;
    EventsManager* events = nullptr;
};

// The backdrop, the record, the dispatcher and the panel (`lift` px above the screen's middle,
// less when that would reach into the hint's place: a hint must not cover the form's top).
FormParts BeginForm(GameObject& root, Vec2 panelSize, float lift = 40);
// A round close button with the cross icon.
Button& AddCloseButton(GameObject& parent, std::string_view name, Rect r);
// A rounded button of a form: a darker lip under it, a white label and the press animation.
Button& AddFormButton(GameObject& parent, std::string_view name, Rect r, Color color,
                      std::string_view label);
// Once the tree is complete: the state machine on the root (named `name`, moving as `motion`
// says), and every button of the form pointed at the form's own dispatcher.
void FinishForm(FormParts& parts, std::string name, FormMotion motion);

}  // namespace ui_kit
}  // namespace mb
