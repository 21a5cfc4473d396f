/*
 * Advertises one app at a time from a downloaded list. Initialize fetches the list, OnList accepts
 * or rejects it as a whole, and UpdateBadge picks the first entry that the local record doesn't
 * hold yet. LoadPicture then takes the picture from the disk cache or the web, and ShowPicture
 * makes the badge visible. A click records the app and runs UpdateBadge again, so the record moves
 * the badge through the list.
 */
#include "outreach/badge.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/game_config.h"
#include "outreach/app_store.h"
#include "platform/engine/config.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/observables.h"
#include "platform/engine/runtime.h"
#include "platform/engine/services.h"
#include "platform/net/web_module.h"
#include "platform/store/prefs.h"

namespace mb {

namespace {

constexpr int EMPTY_PICTURE_SIDE = 4;

// A 4 by 4 picture of 64 zero bytes, four per pixel. Its pixels are filled in directly and marked
// decoded, whereas ShowPicture supplies encoded bytes.
std::shared_ptr<Texture> EmptyPicture() {
    auto t = std::make_shared<Texture>();
    t->width = t->height = EMPTY_PICTURE_SIDE;
    t->pixels.assign(EMPTY_PICTURE_SIDE * EMPTY_PICTURE_SIDE * 4, 0);
    t->decoded = true;
    return t;
}

// A cached picture checked as a download is: bounded in size, a PNG or JPEG of sane sides.
std::optional<WebResponse> ReadCachedPicture(const std::filesystem::path& file,
                                             const WebConfig& limits) {
    std::error_code ec;
    // The size is checked before reading, so an oversized file is never pulled into memory.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > static_cast<std::uintmax_t>(limits.maxBodyBytes))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    WebResponse r{.result = WebResult::Success, .picture = true};
    r.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The response starts out as Success, and the check's verdict is read back from the same
    // object.
    CheckPicture(r, limits.maxPictureSide);
    if (r.result != WebResult::Success) return std::nullopt;
    return r;
}

// Written beside its place and renamed, so a kill mid-write never leaves half a picture.
void WriteCachedPicture(const std::filesystem::path& file, const std::string& bytes) {
    // Errors are not reported: a picture that can't be stored is simply downloaded again next
    // time.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename, and a failed write returns without
        // touching the existing cache file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush()) return;
    }
    std::filesystem::rename(tmp, file, ec);
}

}  // namespace

// --- Download ---

void Badge::Initialize() {
    badge1 = EmptyPicture();
    HideBadgeAd();
    serverUrls.clear();
    // The answer may arrive after the badge is gone; the handle then yields null and the answer is
    // ignored.
    Handle<Badge> self(this);
    GetEngine().Module<Web>().Client().GetText(Host() + std::string(LIST_PATH),
                                               [self](const WebResponse& r) {
                                                   if (Badge* b = self.Get()) b->OnList(r);
                                               });
}

// A missing list (an error page), a cut-off one or one that is not all identifiers is no list:
// nothing of it may reach a store link.
void Badge::OnList(const WebResponse& response) {
    if (response.result != WebResult::Success) {
        Log("Error: {} ({})", response.error, response.url);
        return;
    }
    std::vector<std::string> pieces = SplitBadgeList(response.body);
    const bool allValid = std::all_of(pieces.begin(), pieces.end(), [](const std::string& p) {
        const std::string_view id = TrimSpace(p);
        // Empty pieces are allowed, so a trailing separator or a blank line at the end doesn't
        // spoil the list.
        return id.empty() || IsPackageIdentifier(id);
    });
    const bool anyEntry = std::any_of(pieces.begin(), pieces.end(),
                                      [](const std::string& p) { return !TrimSpace(p).empty(); });
    if (!allValid || !anyEntry) {
        Log("Error: the badge list is not a list of app identifiers ({})", response.url);
        return;
    }
    // Empty pieces are kept because an entry's position names its picture: in "a.b;;c.d" the last
    // entry is number 2, not 1.
    serverUrls = std::move(pieces);
    UpdateBadge();
}

void Badge::UpdateBadge() {
    HideBadgeAd();
    ++request_;  // a picture still on its way is for an app no longer advertised
    const std::vector<BadgeItem> items = RemainingBadgeItems(serverUrls, LoadLocalBadgeUrls());
    // With nothing left, badgeUrl1 keeps its old value, but the cleared shown_ stops OpenBadge1Url
    // from using it.
    if (items.empty()) return;
    badgeUrl1 = std::string(TrimSpace(items.front().Url));
    LoadPicture(items.front());
}

void Badge::LoadPicture(const BadgeItem& item) {
    // Becomes shown_ only once the picture is there, so a failed download leaves the badge hidden.
    loading_ = item;
    const uint64_t request = ++request_;
    Engine& engine = GetEngine();
    std::filesystem::path cacheFile;
    // Without a data folder cacheFile stays empty, which tells OnPicture not to store the
    // download.
    if (const auto& dataDir = engine.Module<Runtime>().dataDir; !dataDir.empty()) {
        cacheFile = dataDir / CACHE_FOLDER / BadgeCacheFileName(item);
        if (auto cached = ReadCachedPicture(cacheFile, engine.Module<Config>().values.web)) {
            ShowPicture(std::move(cached->body), cached->pictureWidth, cached->pictureHeight);
            return;
        }
    }
    const std::string url = Host() + std::string(PICTURE_PATH_PREFIX) + std::to_string(item.Id) +
                            std::string(PICTURE_PATH_SUFFIX);
    Handle<Badge> self(this);
    engine.Module<Web>().Client().GetPicture(
        url, [self, file = cacheFile.string(), request](const WebResponse& r) {
            if (Badge* b = self.Get()) b->OnPicture(r, file, request);
        });
}

void Badge::OnPicture(const WebResponse& response, std::string cacheFile, uint64_t request) {
    // UpdateBadge and LoadPicture each raise the number. The first picture is request 2; another
    // update makes it 3 and then 4, so a late answer to 2 is dropped.
    if (request != request_) return;
    if (response.result != WebResult::Success) {
        Log("Error: {} ({})", response.error, response.url);
        return;
    }
    if (!cacheFile.empty()) WriteCachedPicture(cacheFile, response.body);
    ShowPicture(response.body, response.pictureWidth, response.pictureHeight);
}

void Badge::ShowPicture(std::string bytes, int width, int height) {
    auto picture = std::make_shared<Texture>();
    picture->width = width;
    picture->height = height;
    picture->encoded.assign(bytes.begin(), bytes.end());
    badge1 = std::move(picture);
    if (RawImage* image = rawBadge1.Get()) image->texture = badge1;
    shown_ = loading_;
    if (GameObject* o = rawBadgeObj.Get()) o->SetActive(true);
}

void Badge::HideBadgeAd() {
    // OpenBadge1Url and Describe go by shown_, so clearing it also turns a click into a no-op.
    shown_.reset();
    if (GameObject* o = rawBadgeObj.Get()) o->SetActive(false);
}

std::string Badge::Host() {
    std::string host = GameSettings::Of(GetEngine()).links.badgeHost;
    if (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

// --- Opening and the local record ---

void Badge::OpenBadge1Url() {
    if (!shown_) return;
    HideBadgeAd();
    // Must come before UpdateBadge, which reads the record and would otherwise offer the same app
    // again. It also saves the record before the store page opens.
    InsertLocalBadgeUrl(badgeUrl1);
    GetEngine().Module<Services>().Uri().OpenUri(std::string(OPEN_BADGE_URL_PREFIX) + badgeUrl1);
    UpdateBadge();
}

std::vector<std::string> Badge::LoadLocalBadgeUrls() {
    Prefs& prefs = GetEngine().Module<Prefs>();
    // An empty record is seeded with the game's own identifier, so the game is filtered out of the
    // list like an app already opened.
    std::string record = prefs.GetString(PREF_LOCAL_BADGE_URLS0, "");
    if (record.empty()) {
        record = std::string(AppStore::APP_ID);
        prefs.SetString(PREF_LOCAL_BADGE_URLS0, record);
    }
    return SplitBadgeList(record);
}

void Badge::InsertLocalBadgeUrl(const std::string& newUrl) {
    // This call also seeds an empty record, so the append below has an entry to follow the
    // separator.
    const std::vector<std::string> local = LoadLocalBadgeUrls();
    if (std::any_of(local.begin(), local.end(),
                    [&](const std::string& id) { return TrimSpace(id) == newUrl; }))
        return;
    Prefs& prefs = GetEngine().Module<Prefs>();
    prefs.SetString(PREF_LOCAL_BADGE_URLS0,
                    prefs.GetString(PREF_LOCAL_BADGE_URLS0, "") + SEPARATOR + newUrl);
    prefs.Save();
}

// --- What the badge shows ---

std::string Badge::Describe() const {
    return shown_ ? shown_->ToString() : "hidden";
}

void Badge::OnEnable() {
    GetEngine().Module<Observables>().Publish("badge", [this] { return Describe(); });
}

void Badge::OnDisable() {
    // The published callback holds a bare `this`, so it has to be withdrawn when the component is
    // disabled.
    GetEngine().Module<Observables>().Withdraw("badge");
}

}  // namespace mb
