#include "platform/web/web_notifier.h"

#include <emscripten.h>

#include "platform/engine/log.h"

namespace {

// Phones' browsers may refuse the constructor (they want a service worker): that is a "no" too.
// clang-format off
EM_JS(int, meadowby_show_notification, (const char* title, const char* text), {
    if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
    try {
        new Notification(UTF8ToString(title), { body: UTF8ToString(text) });
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

namespace mb {

bool ShowWebNotification(const Notification& notification) {
    if (!meadowby_show_notification(notification.title.c_str(), notification.text.c_str()))
        return false;
    Log("web: reminder shown by the browser: {}", notification.text);
    return true;
}

}  // namespace mb
