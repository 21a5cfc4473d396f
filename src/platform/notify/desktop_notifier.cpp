/*
 * Sends notifications to the desktop through libnotify, bound at run time so the program starts
 * without it. The first Show calls Load, which opens the library, fills the Api table and starts
 * libnotify; later calls reuse that table. Once loading or showing fails, failed_ stays set and
 * Show returns at once, so the reason is logged a single time.
 */
#include "platform/notify/desktop_notifier.h"

#include <dlfcn.h>

#include <type_traits>

#include "platform/engine/log.h"

namespace mb {

// The few libnotify and GObject calls used, by their C signatures.
struct DesktopNotifier::Api {
    int (*init)(const char* appName) = nullptr;
    void (*uninit)() = nullptr;
    void* (*create)(const char* summary, const char* body, const char* icon) = nullptr;
    int (*show)(void* notification, void** error) = nullptr;
    void (*unref)(void* object) = nullptr;
};

namespace {
constexpr const char* LIBRARY = "libnotify.so.4";
constexpr const char* ICON = "meadowby";  // the installed app icon's theme name
}  // namespace

DesktopNotifier::~DesktopNotifier() {
    // Uninit lives in the library, so it must run before dlclose drops the code. A Load that
    // failed half way skips it but still frees the table and the handle.
    if (initialized_) api_->uninit();
    delete api_;
    if (library_) dlclose(library_);
}

bool DesktopNotifier::Load() {
    library_ = dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library_) return false;
    api_ = new Api;
    // dlsym on the library's handle also finds g_object_unref in GObject, which it loads.
    auto get = [this](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library_, name));
        return fn != nullptr;
    };
    // The chain stops at the first missing function, so init runs only with a full table, and
    // initialized_ means each pointer may be called.
    initialized_ = get(api_->init, "notify_init") && get(api_->uninit, "notify_uninit") &&
                   get(api_->create, "notify_notification_new") &&
                   get(api_->show, "notify_notification_show") &&
                   get(api_->unref, "g_object_unref") && api_->init(appName_.c_str()) != 0;
    return initialized_;
}

void DesktopNotifier::Show(const Notification& notification) {
    if (failed_) return;
    if (!initialized_) {
        if (!Load()) {
            failed_ = true;
            Log("desktop notifications: {} not available; reminders are not shown", LIBRARY);
            return;
        }
    }
    void* n = api_->create(notification.title.c_str(), notification.text.c_str(), ICON);
    if (!n) return;
    const bool shown = api_->show(n, nullptr) != 0;
    api_->unref(n);
    if (!shown) {
        failed_ = true;
        Log("desktop notifications: no notification service answers; reminders are not shown");
    }
}

}  // namespace mb
