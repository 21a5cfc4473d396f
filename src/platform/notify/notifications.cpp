/*
 * Keeps notification channels, pending and shown notifications and permission answers in memory
 * and mirrors them to one JSON file. Open clears the state and loads the file; later changes to
 * that state rewrite the whole file through Write. Once per frame BeforeUpdate answers the queued
 * permission requests and then hands the current time to ShowDue, which moves due entries from
 * scheduled_ to displayed_ or drops them. Answers come first, so a permission granted in a frame
 * already counts for what falls due in it.
 */
#include "platform/notify/notifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/engine/log.h"

namespace mb {

namespace {

using Json = nlohmann::json;

// Load treats another number as damage and starts empty, so raising it discards the files already
// saved.
constexpr int FILE_VERSION = 1;
// The game keeps eight reminders; a file far larger than that many is not ours.
constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

// --- JSON form ---

const char* PermissionName(PermissionState s) {
    // Written as names, so reordering the enum leaves saved files readable; PermissionFromName
    // must accept the same three words.
    switch (s) {
        case PermissionState::NotAsked:
            return "NotAsked";
        case PermissionState::Granted:
            return "Granted";
        case PermissionState::Denied:
            return "Denied";
    }
    return "NotAsked";
}

PermissionState PermissionFromName(const std::string& name) {
    if (name == "NotAsked") return PermissionState::NotAsked;
    if (name == "Granted") return PermissionState::Granted;
    if (name == "Denied") return PermissionState::Denied;
    // Thrown inside Load's try block, so one unknown word there discards the whole file.
    throw std::runtime_error("unknown permission state " + name);
}

Json ToJson(const Notification& n) {
    // Id 0 stands for an empty id, which NotificationFromJson refuses; entries that came through
    // Schedule carry one of their own.
    return {{"id", n.id.value_or(0)},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireTime", FormatDateText(n.fireTime)},
            {"channel", n.channel},
            {"badgeNumber", n.badgeNumber},
            {"autoCancel", n.autoCancel}};
}

// Throws on anything that is not exactly what ToJson writes.
Notification NotificationFromJson(const Json& j) {
    Notification n;
    // at() throws on a missing key and get() on a type it cannot convert; Load catches both.
    n.id = j.at("id").get<int>();
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.largeIcon = j.at("largeIcon").get<std::string>();
    std::optional<DateTime> fire = ParseDateText(j.at("fireTime").get<std::string>());
    if (!fire) throw std::runtime_error("fire time does not parse");
    n.fireTime = *fire;
    n.channel = j.at("channel").get<std::string>();
    n.badgeNumber = j.at("badgeNumber").get<int>();
    n.autoCancel = j.at("autoCancel").get<bool>();
    if (*n.id <= 0) throw std::runtime_error("id not positive");
    return n;
}

}  // namespace

// --- Open and persistence ---

void Notifications::Open(std::filesystem::path file, std::function<DateTime()> now) {
    file_ = std::move(file);
    now_ = std::move(now);
    // State of an earlier file is dropped first, because Load returns without touching the members
    // when the file is missing or bad. Queued permission requests, the simulated answer and the
    // presenter survive.
    channels_.clear();
    scheduled_.clear();
    displayed_.clear();
    permissions_.clear();
    nextId_ = 1;
    Load();
}

void Notifications::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    const std::string source = file_.string();
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // The size is checked before reading, so a huge file is not pulled into memory; exactly
    // 1048576 bytes still passes.
    if (ec || size > MAX_FILE_BYTES) {
        Log("notifications {}: unreadable or too large; starting empty", source);
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    // A file that cannot be opened reads as empty text, which fails to parse and ends in the
    // damaged branch below.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Read into locals first: a file that fails half way leaves the service empty, not half full.
    std::vector<NotificationChannel> channels;
    std::vector<Notification> scheduled, displayed;
    std::map<std::string, PermissionState, std::less<>> permissions;
    int nextId = 1;
    try {
        const Json j = Json::parse(text);
        if (j.at("version").get<int>() != FILE_VERSION) throw std::runtime_error("unknown version");
        nextId = j.at("nextId").get<int>();
        for (const Json& c : j.at("channels")) {
            int importance = c.at("importance").get<int>();
            if (importance < 0 || importance > 4) throw std::runtime_error("bad importance");
            channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                c.at("description").get<std::string>(),
                                static_cast<NotificationImportance>(importance)});
        }
        for (const Json& n : j.at("scheduled")) scheduled.push_back(NotificationFromJson(n));
        for (const Json& n : j.at("displayed")) displayed.push_back(NotificationFromJson(n));
        for (const auto& [name, state] : j.at("permissions").items())
            permissions[name] = PermissionFromName(state.get<std::string>());
    } catch (const std::exception& e) {
        Log("notifications {}: damaged ({}); starting empty", source, e.what());
        return;
    }
    // Ids in the lists outrank the saved counter: with nextId 3 and a scheduled id 7 the next id
    // is 8, so a new notification cannot replace a restored one.
    for (const auto& list : {&scheduled, &displayed})
        for (const Notification& n : *list) nextId = std::max(nextId, *n.id + 1);
    channels_ = std::move(channels);
    scheduled_ = std::move(scheduled);
    displayed_ = std::move(displayed);
    permissions_ = std::move(permissions);
    nextId_ = std::max(nextId, 1);
}

void Notifications::Write() const {
    if (file_.empty()) return;
    Json j;
    j["version"] = FILE_VERSION;
    j["nextId"] = nextId_;
    // Set to an empty array up front, because Load requires the key even when there is nothing in
    // it.
    j["channels"] = Json::array();
    for (const NotificationChannel& c : channels_)
        j["channels"].push_back({{"id", c.id},
                                 {"name", c.name},
                                 {"description", c.description},
                                 {"importance", static_cast<int>(c.importance)}});
    j["scheduled"] = Json::array();
    for (const Notification& n : scheduled_) j["scheduled"].push_back(ToJson(n));
    j["displayed"] = Json::array();
    for (const Notification& n : displayed_) j["displayed"].push_back(ToJson(n));
    j["permissions"] = Json::object();
    for (const auto& [name, state] : permissions_) j["permissions"][name] = PermissionName(state);

    // Written beside the file and renamed over it, so a kill mid-write keeps the old content.
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(1);
        // Flushing here surfaces a full disk before the rename; on failure the old file stays as
        // it was.
        if (!out.flush()) {
            Log("notifications {}: cannot be written", tmp.string());
            return;
        }
    }
    // The stream was closed at the end of the block above, so the rename moves a finished file.
    std::error_code ec;
    std::filesystem::rename(tmp, file_, ec);
    if (ec) Log("notifications {}: cannot be replaced ({})", file_.string(), ec.message());
}

// --- Channels and scheduling ---

void Notifications::RegisterChannel(NotificationChannel channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != channels_.end())
        *it = std::move(channel);
    else
        channels_.push_back(std::move(channel));
    Write();
}

std::optional<int> Notifications::Schedule(Notification notification) {
    if (std::none_of(channels_.begin(), channels_.end(),
                     [&](const NotificationChannel& c) { return c.id == notification.channel; })) {
        Log("notification dropped: channel \"{}\" is not registered", notification.channel);
        return std::nullopt;
    }
    // Stored to the second, as it is written: a reload gives back the same value.
    std::optional<DateTime> second = ParseDateText(FormatDateText(notification.fireTime));
    notification.fireTime = second.value_or(notification.fireTime);
    if (!notification.id || *notification.id <= 0) notification.id = nextId_;
    // A caller's own id also pushes the counter: with nextId_ 4, an id of 10 makes it 11, while an
    // id of 2 leaves it at 4.
    nextId_ = std::max(nextId_, *notification.id + 1);
    const int id = *notification.id;
    auto same = [id](const Notification& n) { return n.id == id; };
    // Replacing keeps the old slot, which decides the order PendingText gives to equal fire times.
    if (auto it = std::find_if(scheduled_.begin(), scheduled_.end(), same); it != scheduled_.end())
        *it = std::move(notification);
    else
        scheduled_.push_back(std::move(notification));
    Write();
    return id;
}

void Notifications::Cancel(int id) {
    std::erase_if(scheduled_, [id](const Notification& n) { return n.id == id; });
    Write();
}

void Notifications::CancelAll() {
    scheduled_.clear();
    Write();
}

void Notifications::CancelAllDisplayed() {
    displayed_.clear();
    Write();
}

std::optional<std::string> Notifications::PendingText(size_t n) const {
    if (n < 1 || n > scheduled_.size()) return std::nullopt;
    std::vector<const Notification*> order;
    for (const Notification& s : scheduled_) order.push_back(&s);
    // Pointers are sorted so that scheduled_ keeps its own order, and the stable sort leaves equal
    // times in that order. Fire times 10:00, 09:00 and 10:00 give the entries 2, 1, 3.
    std::stable_sort(order.begin(), order.end(), [](const Notification* a, const Notification* b) {
        return a->fireTime < b->fireTime;
    });
    const Notification& pick = *order[n - 1];
    return FormatDateText(pick.fireTime) + " | " + pick.title + " | " + pick.text;
}

void Notifications::ShowDue(DateTime now, bool inBackground) {
    bool changed = false;
    const bool allowed = Permission(POST_NOTIFICATIONS_PERMISSION) == PermissionState::Granted;
    // Due means at or before now, so whatever was missed while the program was not running is
    // handled in one pass, in list order and not by time.
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->fireTime > now) {
            ++it;
            continue;
        }
        if (allowed) {
            // The presenter sees the entry before the move empties it. It must not schedule or
            // cancel, which would invalidate the iterator this loop holds.
            if (inBackground && presenter_) presenter_(*it);
            displayed_.push_back(std::move(*it));
        } else {
            Log("notification {} not shown: no permission to post", *it->id);
        }
        // Erased in both cases: without permission the entry is lost, not kept for a later grant.
        it = scheduled_.erase(it);
        changed = true;
    }
    if (changed) Write();
}

// --- Permission ---

PermissionState Notifications::Permission(std::string_view name) const {
    auto it = permissions_.find(name);
    return it == permissions_.end() ? PermissionState::NotAsked : it->second;
}

void Notifications::RequestPermission(std::string name, PermissionCallback done) {
    pendingRequests_.push_back({std::move(name), std::move(done)});
}

void Notifications::BeforeUpdate() {
    // Requests made by these callbacks wait for the next frame.
    std::vector<PendingRequest> requests;
    // Swapped out because a callback may call RequestPermission, which would grow the vector being
    // looped over.
    requests.swap(pendingRequests_);
    for (PendingRequest& r : requests) {
        PermissionState state = Permission(r.name);
        // Denied is not final: a new request takes the current answer_ again and overwrites the
        // stored state.
        if (state != PermissionState::Granted) {
            state = answer_;
            permissions_[r.name] = state;
            Write();
        }
        if (r.done) r.done(state);
    }
    // now_ is empty until Open sets it, and calling an empty std::function throws.
    if (now_) ShowDue(now_());
}

}  // namespace mb
