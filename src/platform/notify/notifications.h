// Local notifications as the phone's service keeps them: channels, notifications scheduled for a
// local time, the ones already shown, and the runtime permission to post them. Everything is
// kept in one JSON file in the data folder, written on every change, so a restart (or a kill)
// sees exactly what was scheduled. Headless: nothing is drawn; a due notification moves to the
// shown list when permission is granted and is dropped otherwise.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace mb {

// The platform's importance levels 0-4.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool operator==(const NotificationChannel&) const = default;
};

struct Notification {
    std::optional<int> id;  // given by Schedule when empty
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    DateTime fireTime;  // local time, to the second
    std::string channel;
    int badgeNumber = 0;
    bool autoCancel = true;  // dismissed when tapped
    bool operator==(const Notification&) const = default;
};

enum class PermissionState { NotAsked, Granted, Denied };

inline constexpr const char* POST_NOTIFICATIONS_PERMISSION =
    "android.permission.POST_NOTIFICATIONS";

class Notifications : public EngineModule {
  public:
    using PermissionCallback = std::function<void(PermissionState)>;

    // Loads `file` (a missing file is an empty service; one that does not parse is logged and
    // ignored) and writes every later change to it. `now` is read once per frame to show what
    // has come due. Without Open the service lives in memory and shows nothing.
    void Open(std::filesystem::path file, std::function<DateTime()> now);

    // Registers or updates a channel.
    void RegisterChannel(NotificationChannel channel);
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

    // Schedules a notification; one with the id of a pending one replaces it. Returns its id,
    // or nullopt (logged) when its channel is not registered, as the platform drops those.
    std::optional<int> Schedule(Notification notification);
    void Cancel(int id);
    void CancelAll();           // every scheduled one
    void CancelAllDisplayed();  // every shown one
    const std::vector<Notification>& Scheduled() const { return scheduled_; }
    const std::vector<Notification>& Displayed() const { return displayed_; }
    // The Nth scheduled one from 1, soonest first, as "yyyy-MM-dd HH:mm:ss | title | text";
    // nullopt when there is no such one.
    std::optional<std::string> PendingText(size_t n) const;

    // Permissions. A request is answered on the next frame, never inside the call: Granted
    // stays granted; otherwise the simulated player's answer (default Granted) is stored.
    PermissionState Permission(std::string_view name) const;
    void RequestPermission(std::string name, PermissionCallback done);
    void SetPermissionAnswer(PermissionState answer) { answer_ = answer; }

    // Moves what is due at `now` from scheduled to shown (or drops it without permission).
    // Shown while the app is in the background, each also goes to the presenter: the desktop's
    // own notification service. In the foreground the game itself is on screen.
    void ShowDue(DateTime now, bool inBackground = false);
    using Presenter = std::function<void(const Notification&)>;
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    void BeforeUpdate() override;

  private:
    void Load();
    void Write() const;

    std::filesystem::path file_;
    std::function<DateTime()> now_;
    std::vector<NotificationChannel> channels_;
    std::vector<Notification> scheduled_;
    std::vector<Notification> displayed_;
    std::map<std::string, PermissionState, std::less<>> permissions_;
    int nextId_ = 1;
    PermissionState answer_ = PermissionState::Granted;
    Presenter presenter_;
    struct PendingRequest {
        std::string name;
        PermissionCallback done;
    };
    std::vector<PendingRequest> pendingRequests_;
};

}  // namespace mb
