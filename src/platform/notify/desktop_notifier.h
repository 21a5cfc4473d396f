// Shows a notification through the desktop's notification service (libnotify over D-Bus).
// The library is loaded at run time: without it, or without a session bus or a notification
// daemon, nothing is shown and nothing fails.
#pragma once

#include <string>

#include "platform/notify/notifications.h"

namespace mb {

class DesktopNotifier {
  public:
    explicit DesktopNotifier(std::string appName) : appName_(std::move(appName)) {}
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // The first call loads the library; after one failure every later call is skipped. The call
    // waits for the service's answer, so it belongs where no frame is waiting (the background).
    void Show(const Notification& notification);
    // False once loading or showing failed.
    bool Available() const { return !failed_; }

  private:
    bool Load();

    std::string appName_;
    void* library_ = nullptr;
    bool failed_ = false;
    bool initialized_ = false;
    struct Api;
    Api* api_ = nullptr;
};

}  // namespace mb
