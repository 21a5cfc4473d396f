// The cross-promotion badge of the main scene: a small picture of another of the publisher's
// apps, from a list downloaded from the publisher's web host, that opens the app's store page.
// It never shows the game itself or an app already opened through it, and stays hidden whenever
// the list or the picture cannot be had.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

struct WebResponse;

struct BadgeItem {
    int Id = 0;       // the entry's position in the downloaded list, from 0
    std::string Url;  // the entry as downloaded
    std::string ToString() const { return "Id: " + std::to_string(Id) + ", Url: " + Url; }
};

class Badge : public Component {
  public:
    static constexpr std::string_view BUTTON_BADGE = "Button_Badge";
    static constexpr std::string_view LIST_PATH = "/android/ad_badge/new/urlsAndroid.txt";
    // Entry i's picture is PICTURE_PATH_PREFIX + i + PICTURE_PATH_SUFFIX.
    static constexpr std::string_view PICTURE_PATH_PREFIX = "/android/ad_badge/new/i";
    static constexpr std::string_view PICTURE_PATH_SUFFIX = ".png";
    static constexpr std::string_view OPEN_BADGE_URL_PREFIX = "market://details?id=";
    static constexpr std::string_view PREF_LOCAL_BADGE_URLS0 = "Pref_Local_Badge_Urls0";
    static constexpr char SEPARATOR = ';';
    // Downloaded pictures are kept here, under the data folder.
    static constexpr std::string_view CACHE_FOLDER = "badges";

    Handle<GameObject> rawBadgeObj;  // the button, hidden while no picture is ready
    Handle<RawImage> rawBadge1;
    std::shared_ptr<Texture> badge1;
    std::string badgeUrl1;  // the app advertised now ("" at first)
    std::vector<std::string> serverUrls;

    // Main scene start, default store only: downloads the list, then the first picture.
    void Initialize();
    // "Button_Badge": records the app, opens its store page, moves on to the next app.
    void OpenBadge1Url();
    void HideBadgeAd();
    std::vector<std::string> LoadLocalBadgeUrls();
    void InsertLocalBadgeUrl(const std::string& newUrl);
    void UpdateBadge();

    // What the badge shows: "hidden", or the advertised item's text form.
    std::string Describe() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnList(const WebResponse& response);
    void ShowPicture(std::string bytes, int width, int height);
    void LoadPicture(const BadgeItem& item);
    void OnPicture(const WebResponse& response, std::string cacheFile, uint64_t request);
    std::string Host();

    std::optional<BadgeItem> shown_;
    std::optional<BadgeItem> loading_;
    uint64_t request_ = 0;  // answers to an older picture request are dropped
};

// --- The list's rules, on their own for their tests ---

// An Android package identifier: two or more dot-separated parts, each a letter followed by
// letters, digits or underscores. Only these reach a store link or a log line.
bool IsPackageIdentifier(std::string_view text);
// The text split at every separator, empty pieces kept.
std::vector<std::string> SplitBadgeList(std::string_view text);
// Leading and trailing white space removed.
std::string_view TrimSpace(std::string_view text);
// The items still to advertise, in the list's order: the downloaded entries minus, for each
// local identifier in turn, the first entry equal to it once trimmed. Empty entries are skipped.
std::vector<BadgeItem> RemainingBadgeItems(const std::vector<std::string>& serverUrls,
                                           const std::vector<std::string>& local);
// The cache file name of an item's picture: made from a hash of its position and identifier,
// never from the downloaded text itself.
std::string BadgeCacheFileName(const BadgeItem& item);

}  // namespace mb
