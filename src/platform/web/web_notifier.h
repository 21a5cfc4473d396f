// Reminders as the browser's own notifications (the Web Notifications API). Shown only where the
// player allowed them (the page asks on the first touch, click or key); in a browser that was
// refused or has no such API, silently none.
#pragma once

#include "platform/notify/notifications.h"

namespace mb {

// True when the browser took the notification.
bool ShowWebNotification(const Notification& notification);

}  // namespace mb
