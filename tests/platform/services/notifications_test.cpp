/*
 * Exercises the notification service through its file, its clock and the engine's frames. A test
 * registers a channel, schedules reminders, moves the fixture's clock and runs a frame, which is
 * when permission requests are answered and due reminders are shown. Restarts are played by
 * building a second Run on the same file, so what must survive has to come back from disk. The
 * tests also cover replaced ids, unknown channels and files that cannot be read.
 */
#include "platform/notify/notifications.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "services_fixture.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The parts must form a real date and time, because the result is dereferenced unchecked. The
// fixed day also fixes the text in the saved file, which the damaged-file test searches for.
DateTime At(int hour, int minute, int second = 0) {
    return *DateTime::FromParts(2024, 3, 1, hour, minute, second);
}

const NotificationChannel CHANNEL{"IdChannelMeadowby", "Channel Meadowby", "Generic notifications",
                                  NotificationImportance::High};

// The id is left unset, so Schedule picks one and returns it; tests that need a certain id set it
// afterwards.
Notification Reminder(std::string text, DateTime fire) {
    Notification n;
    n.title = "Meadowby";
    n.text = std::move(text);
    n.smallIcon = "notify_icon_small";
    n.largeIcon = "notify_icon_large";
    n.fireTime = fire;
    n.channel = CHANNEL.id;
    n.badgeNumber = 1;
    return n;
}

// One engine run over a notifications file; a new Run on the same folder is a restart.
class NotificationsTest : public ::testing::Test {
  protected:
    // The engine owns the module that service refers to, so engine must stay declared first:
    // members are initialised in declaration order.
    struct Run {
        Engine engine;
        Notifications& service;
        Run(const std::filesystem::path& file, const DateTime* now)
            : service(engine.Module<Notifications>()) {
            // The clock reads through a pointer, so a test that changes now is seen by a service
            // already running. The DateTime must outlive the Run.
            service.Open(file, [now] { return *now; });
        }
    };
    // With run = Start() the new Run is built before the old one is destroyed. The new service
    // therefore sees only what the old one had saved while still running, not anything written at
    // shutdown.
    std::unique_ptr<Run> Start() { return std::make_unique<Run>(file, &now); }

    test::TempDir dir;
    // Built from dir, so it has to stay declared after it.
    std::filesystem::path file = dir.Path() / "notifications.json";
    DateTime now = At(10, 0);
};

TEST_F(NotificationsTest, ScheduledSetSurvivesARestartAndCancelAllToo) {
    auto run = Start();
    run->service.RegisterChannel(CHANNEL);
    // Seconds only: the stored date text has no fraction, and a reload must compare equal.
    const std::optional<int> eggs =
        run->service.Schedule(Reminder("eggs", now.AddMinutes(60).AddSeconds(0.25)));
    const std::optional<int> garden = run->service.Schedule(Reminder("garden", now.AddMinutes(30)));
    ASSERT_TRUE(eggs && garden);
    EXPECT_NE(*eggs, *garden);
    const std::vector<Notification> before = run->service.Scheduled();
    // The quarter second is dropped at scheduling: 11:00:00.25 is listed as 11:00:00. Eggs comes
    // first although garden is due at 10:30, so the list is not sorted by due time.
    EXPECT_EQ(before[0].fireTime, now.AddMinutes(60));

    run = Start();
    EXPECT_EQ(run->service.Channels(), std::vector<NotificationChannel>{CHANNEL});
    EXPECT_EQ(run->service.Scheduled(), before);
    // Ids keep counting after a restart, so a new one never replaces an old one by accident.
    const std::optional<int> hint = run->service.Schedule(Reminder("hint", now.AddHours(24)));
    ASSERT_TRUE(hint);
    EXPECT_GT(*hint, std::max(*eggs, *garden));

    run->service.CancelAll();
    run = Start();
    EXPECT_TRUE(run->service.Scheduled().empty());
    // CancelAll drops the reminders but keeps the channel, on disk as well.
    EXPECT_EQ(run->service.Channels().size(), 1u);
}

TEST_F(NotificationsTest, ScheduleWithAnExistingIdReplacesAndUnknownChannelIsDropped) {
    auto run = Start();
    run->service.RegisterChannel(CHANNEL);
    Notification first = Reminder("first", now.AddHours(3));
    first.id = 7;
    // An id set by the caller is kept and returned instead of a fresh one.
    ASSERT_EQ(run->service.Schedule(first), 7);
    Notification second = Reminder("second", now.AddHours(12));
    second.id = 7;
    run->service.Schedule(second);
    ASSERT_EQ(run->service.Scheduled().size(), 1u);
    EXPECT_EQ(run->service.Scheduled()[0].text, "second");

    test::LogCapture log;
    Notification stray = Reminder("stray", now.AddHours(1));
    stray.channel = "NoSuchChannel";
    // The refusal comes back as an empty optional, and the reminder with id 7 is untouched.
    EXPECT_FALSE(run->service.Schedule(stray).has_value());
    EXPECT_EQ(run->service.Scheduled().size(), 1u);
    EXPECT_TRUE(log.Contains("NoSuchChannel"));
}

// Saves one good file, then damages a copy of it in a single spot per case, so that the loader
// gets past everything before that spot.
TEST_F(NotificationsTest, DamagedFileIsLoggedAndTheServiceStartsEmpty) {
    std::string good;
    {
        auto run = Start();
        run->service.RegisterChannel(CHANNEL);
        run->service.Schedule(Reminder("eggs", now.AddMinutes(60)));
    }
    {
        std::ifstream in(file);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces the first match in a copy of the good text. The searched text must match the saved
    // file to the letter, spacing included: 11:00:00 is 10:00 plus 60 minutes, and 1 is the id
    // given to the only reminder.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"not JSON", "this is not json"},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"empty object", "{}"},
        {"a JSON array", "[1, 2, 3]"},
        {"date text that does not parse", replaced("2024-03-01 11:00:00", "tomorrow")},
        {"id of the wrong type", replaced("\"id\": 1", "\"id\": \"one\"")},
        {"unknown permission state",
         replaced("\"permissions\": {}", "\"permissions\": {\"p\": \"Maybe\"}")},
        {"other version", replaced("\"version\": 1", "\"version\": 99")},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before Start reads it.
        std::ofstream(file, std::ios::trunc) << c.content;
        test::LogCapture log;
        auto run = Start();
        EXPECT_TRUE(run->service.Scheduled().empty()) << c.what;
        // Loading is all or nothing: a bad date in the reminder also discards the channel, though
        // its own entry is intact.
        EXPECT_TRUE(run->service.Channels().empty()) << c.what;
        EXPECT_TRUE(log.Contains("starting empty")) << c.what;
        // The next change writes a sound file again.
        run->service.RegisterChannel(CHANNEL);
        run->service.Schedule(Reminder("garden", now.AddMinutes(30)));
        // Exactly one: garden was saved, and eggs from the damaged file has not come back.
        EXPECT_EQ(Start()->service.Scheduled().size(), 1u) << c.what;
    }
}

TEST_F(NotificationsTest, PermissionIsAnsweredOnTheNextFrameAndKept) {
    auto run = Start();
    EXPECT_EQ(run->service.Permission(POST_NOTIFICATIONS_PERMISSION), PermissionState::NotAsked);
    std::optional<PermissionState> answer;
    run->service.RequestPermission(POST_NOTIFICATIONS_PERMISSION,
                                   [&](PermissionState s) { answer = s; });
    // The request only queues the question; the callback runs inside the next RunFrame, so what it
    // captures must live until then.
    EXPECT_FALSE(answer.has_value());
    run->engine.RunFrame(FRAME);
    EXPECT_EQ(answer, PermissionState::Granted);
    // Once granted it stays granted, whatever the simulated player would answer now.
    run->service.SetPermissionAnswer(PermissionState::Denied);
    run->service.RequestPermission(POST_NOTIFICATIONS_PERMISSION,
                                   [&](PermissionState s) { answer = s; });
    run->engine.RunFrame(FRAME);
    EXPECT_EQ(answer, PermissionState::Granted);

    run = Start();
    EXPECT_EQ(run->service.Permission(POST_NOTIFICATIONS_PERMISSION), PermissionState::Granted);
}

// Plays the same timeline once per answer: reminders due at 10:30 and 11:00, a restart at 10:30.
TEST_F(NotificationsTest, DueRemindersAreShownOnlyWithPermission) {
    for (PermissionState answer : {PermissionState::Granted, PermissionState::Denied}) {
        // Permission is kept in the file, and a granted one stays granted. Without the removal the
        // second round would start with the first round's Granted and never test Denied.
        std::filesystem::remove(file);
        now = At(10, 0);
        auto run = Start();
        run->service.SetPermissionAnswer(answer);
        run->service.RequestPermission(POST_NOTIFICATIONS_PERMISSION, {});
        run->service.RegisterChannel(CHANNEL);
        run->service.Schedule(Reminder("garden", now.AddMinutes(30)));
        run->service.Schedule(Reminder("eggs", now.AddMinutes(60)));

        // 10:29:59, one second before garden is due. This frame also answers the permission
        // request, which has to happen before the restart below.
        now = now.AddMinutes(30).AddSeconds(-1);
        run->engine.RunFrame(FRAME);
        EXPECT_EQ(run->service.Scheduled().size(), 2u);
        EXPECT_TRUE(run->service.Displayed().empty());

        // Closed over the due time: the next start shows what came due meanwhile.
        now = now.AddSeconds(1);
        run = Start();
        // The clock stands at exactly 10:30:00, so a reminder whose time equals now counts as due.
        run->engine.RunFrame(FRAME);
        // Garden leaves the schedule under both answers; without permission it is dropped rather
        // than held back for later.
        ASSERT_EQ(run->service.Scheduled().size(), 1u);
        EXPECT_EQ(run->service.Scheduled()[0].text, "eggs");
        if (answer == PermissionState::Granted) {
            ASSERT_EQ(run->service.Displayed().size(), 1u);
            EXPECT_EQ(run->service.Displayed()[0].text, "garden");
            run->service.CancelAllDisplayed();
            // Clearing the shown list is saved too, since a fresh start does not bring garden
            // back.
            EXPECT_TRUE(Start()->service.Displayed().empty());
        } else {
            EXPECT_TRUE(run->service.Displayed().empty());
        }
    }
}

}  // namespace
}  // namespace mb
