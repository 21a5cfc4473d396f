// Reminders that fall due while the game stands in the background reach the desktop's service;
// the ones that fall due while the player is in the game are only listed as shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/notify/desktop_notifier.h"
#include "platform/notify/notifications.h"
#include "platform/runner/game_session.h"
#include "services_fixture.h"

namespace mb {
namespace {

Notification Due(Notifications& service, DateTime at, std::string text) {
    Notification n;
    n.title = "Meadowby";
    n.text = std::move(text);
    n.fireTime = at;
    n.channel = "IdChannelMeadowby";
    service.Schedule(n);
    return n;
}

TEST(BackgroundNotifications, OnlyThoseDueInTheBackgroundGoToThePresenter) {
    test::TempDir dir;
    const DateTime start = *DateTime::FromParts(2026, 3, 1, 9, 0, 0);
    SessionOptions options;
    options.dataDir = dir.Path();
    options.wallClock = start;
    GameSession session(options, nullptr);
    Engine& engine = session.GetEngine();
    auto& service = engine.Module<Notifications>();
    std::vector<std::string> presented;
    service.SetPresenter([&](const Notification& n) { presented.push_back(n.text); });
    service.RegisterChannel({"IdChannelMeadowby", "Channel Meadowby", "", {}});
    service.RequestPermission(POST_NOTIFICATIONS_PERMISSION, nullptr);
    Due(service, start.AddSeconds(10), "while playing");
    Due(service, start.AddMinutes(30), "while away");

    session.Frame(1.0f / 60);  // answers the permission
    session.Frame(11.0f);
    ASSERT_EQ(service.Displayed().size(), 1u);
    EXPECT_TRUE(presented.empty());

    engine.SendApplicationFocus(false);
    for (int minute = 0; minute < 30 && presented.empty(); ++minute) session.Frame(60.0f);
    EXPECT_EQ(presented, std::vector<std::string>{"while away"});
    EXPECT_EQ(service.Displayed().size(), 2u);
    EXPECT_TRUE(service.Scheduled().empty());
}

// No session bus to talk to: the first reminder finds no service, nothing fails, and later ones
// do not try again.
TEST(DesktopNotifier, WithoutANotificationServiceNothingIsShownAndNothingFails) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/meadowby-test-bus", 1);
    test::LogCapture log;
    DesktopNotifier desktop("meadowby-test");
    Notification n;
    n.title = "Meadowby";
    n.text = "Hi!";
    desktop.Show(n);
    desktop.Show(n);
    EXPECT_FALSE(desktop.Available());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("desktop notifications"), std::string::npos);
}

}  // namespace
}  // namespace mb
