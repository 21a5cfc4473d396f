// What the controller of one kind of form does when the forms manager opens or closes that form:
// fill it from the state it shows, hand it the links its buttons need, stop its effects.
#pragma once

namespace mb {

class GameObject;

class FormController {
  public:
    virtual ~FormController() = default;
    // The form was just created under the forms area and counts as open.
    virtual void OnFormOpened(GameObject& form) = 0;
    // The form starts its closing motion.
    virtual void OnFormHiding() {}
};

}  // namespace mb
