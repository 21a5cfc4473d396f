// Local reminders: when the player leaves the main scene (focus lost or quit), every earlier
// reminder is cancelled and the fixed set is scheduled afresh, counted from that moment. The
// platform's notification service keeps and delivers them.
#pragma once

#include <array>
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

// Owns the reminders' channel and their schedule.
class UNativeLibNotification : public Component {
  public:
    static constexpr std::string_view notifyAppName = "Meadowby";
    static constexpr std::string_view channelId = "IdChannelMeadowby";
    static constexpr std::string_view channelName = "Channel Meadowby";
    static constexpr std::string_view CHANNEL_DESCRIPTION = "Generic notifications";
    static constexpr std::string_view SMALL_ICON = "notify_icon_small";
    static constexpr std::string_view LARGE_ICON = "notify_icon_large";

    static constexpr std::string_view TEXT_EGGS_IN_THE_HENHOUSE =
        "There are eggs in the henhouse. Come get them.";
    static constexpr std::string_view TEXT_GARDEN = "Don't forget your garden.";
    static constexpr std::string_view TEXT_PZ_FREE_HINT = "Get your FREE hint in mini puzzle game.";
    static constexpr std::array<std::string_view, 8> notifyText = {
        "Hey would you walk me around, please, please!!!",
        "Someone here needs food and water please!",
        "It's poking time! Anyone?",
        "Come sing with me!",
        "Hi!",
        "Myyyyy myyy myy!",
        "Let's play together?",
        "Where have you been ?",
    };
    // The cow's own messages, hours after leaving: spread over six days.
    static constexpr std::array<int, 5> RANDOM_TEXT_HOURS = {3, 12, 24, 72, 144};

    // True once a schedule has been made; the register clears it to schedule again.
    bool ScheduleNotificationsOneTime = false;

    void ScheduleNotificationsOnce();
    void GenerateChannel();
    void ShowNotification(int minutes, std::string_view text);
    void ShowRandomNotification(int hours);
};

// Part of the main scene: reschedules the reminders whenever the app leaves it.
class NotificationsRegister : public Component {
  public:
    Handle<UNativeLibNotification> notifications;

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    // Schedules without clearing the flag: nothing after the first schedule of the run.
    void RegisterForNotificationsOnce();

  private:
    void Reschedule();
};

}  // namespace mb
