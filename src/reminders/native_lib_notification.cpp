/*
 * Turns a fixed list of delays and texts into scheduled notifications. One pass registers the
 * channel, clears what was there, then queues three fixed messages and one random message for each
 * entry of RANDOM_TEXT_HOURS. Random messages pass through the same method as the fixed ones, with
 * hours turned into minutes. A flag blocks further passes until somebody clears it.
 */
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"
#include "platform/notify/notifications.h"
#include "reminders/reminders.h"

namespace mb {

// The same set whatever waits in the game: the reminders do not look at eggs, crops or hints.
void UNativeLibNotification::ScheduleNotificationsOnce() {
    if (ScheduleNotificationsOneTime) return;
    GenerateChannel();
    auto& service = GetEngine().Module<Notifications>();
    // Schedules carry no id of their own, so a new one cannot replace its predecessor; without
    // this clearing, each pass would add a second set.
    service.CancelAll();
    service.CancelAllDisplayed();
    ShowNotification(60, TEXT_EGGS_IN_THE_HENHOUSE);
    ShowNotification(30, TEXT_GARDEN);
    ShowNotification(24 * 60, TEXT_PZ_FREE_HINT);
    for (int hours : RANDOM_TEXT_HOURS) ShowRandomNotification(hours);
    ScheduleNotificationsOneTime = true;
}

void UNativeLibNotification::GenerateChannel() {
    GetEngine().Module<Notifications>().RegisterChannel(
        {.id = std::string(channelId),
         .name = std::string(channelName),
         .description = std::string(CHANNEL_DESCRIPTION),
         .importance = NotificationImportance::High});
}

void UNativeLibNotification::ShowNotification(int minutes, std::string_view text) {
    Engine& engine = GetEngine();
    engine.Module<Notifications>().Schedule(
        {.id = std::nullopt,
         .title = std::string(notifyAppName),
         .text = std::string(text),
         .smallIcon = std::string(SMALL_ICON),
         .largeIcon = std::string(LARGE_ICON),
         .fireTime = engine.Module<Runtime>().Now().AddMinutes(minutes),
         .channel = std::string(channelId),
         .badgeNumber = 1,
         .autoCancel = true});
}

// Each drawn on its own: the same text may come more than once.
void UNativeLibNotification::ShowRandomNotification(int hours) {
    // The upper bound has to be exclusive: with eight texts the valid picks are 0 to 7.
    const int pick =
        GetEngine().Module<Runtime>().random.Range(0, static_cast<int>(notifyText.size()));
    ShowNotification(hours * 60, notifyText[static_cast<size_t>(pick)]);
}

}  // namespace mb
