#include "reminders/reminders.h"

namespace mb {

// Regaining focus leaves the pending reminders as they are; the next loss replaces them.
void NotificationsRegister::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Reschedule();
}

void NotificationsRegister::OnApplicationQuit() {
    Reschedule();
}

void NotificationsRegister::RegisterForNotificationsOnce() {
    if (UNativeLibNotification* n = notifications.Get()) n->ScheduleNotificationsOnce();
}

void NotificationsRegister::Reschedule() {
    if (UNativeLibNotification* n = notifications.Get()) {
        n->ScheduleNotificationsOneTime = false;
        n->ScheduleNotificationsOnce();
    }
}

}  // namespace mb
