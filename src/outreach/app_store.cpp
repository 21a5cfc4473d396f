/*
 * Works out the two store links, rating and more apps, for the store the build targets. StoreOf
 * turns the configured target into the store value, and SetupURLs then fills both link fields from
 * that value and the link settings, so `store` has to be set before it runs.
 */
#include "outreach/app_store.h"

#include "core/main_prefs.h"

#include "platform/engine/engine.h"

namespace mb {

StoresList StoreOf(TargetStore target) {
    switch (target) {
        case TargetStore::Amazon:
            return StoresList::AmazonAppStore;
        case TargetStore::Huawei:
            return StoresList::HuaweiAppGallery;
        case TargetStore::Default:
            break;
    }
    // Also reached by a value outside the enum, which therefore counts as the default store.
    return StoresList::Default;
}

std::string AppStore::AMAZON_APP_STORE_RATE(const LinksConfig& links) {
    std::string host = links.amazonHost;
    // The path begins with a slash, so one at the end of the host is dropped to avoid a double
    // one.
    if (!host.empty() && host.back() == '/') host.pop_back();
    return host + std::string(AMAZON_APP_STORE_RATE_PATH) + std::string(APP_ID);
}

std::string AppStore::HUAWEI_APP_GALLERY_MORE_APPS(const LinksConfig& links) {
    // Uses the same prefix as the rating link; only the configured id in place of APP_ID makes it
    // lead elsewhere.
    return std::string(HUAWEI_APP_GALLERY_PREFIX) + links.huaweiMoreAppsId;
}

std::string AppStore::HUAWEI_APP_GALLERY_RATE() {
    return std::string(HUAWEI_APP_GALLERY_PREFIX) + std::string(APP_ID);
}

// The host and the Huawei target come from the configuration, which checked them when it was
// read (a host, a package id), so they go into the links as they are.
void AppStore::SetupURLs() {
    const LinksConfig& links = GameSettings::Of(GetEngine()).links;
    switch (store) {
        case StoresList::Default:
            URLMoreApps = LINK_APPS;
            URLRating = LINK_RATE();
            break;
        case StoresList::AmazonAppStore:
            URLMoreApps = AMAZON_APP_STORE_MORE_APPS;
            URLRating = AMAZON_APP_STORE_RATE(links);
            break;
        case StoresList::HuaweiAppGallery:
            URLMoreApps = HUAWEI_APP_GALLERY_MORE_APPS(links);
            URLRating = HUAWEI_APP_GALLERY_RATE();
            break;
    }
}

// Null both when the object is absent and when it has no AppStore component.
AppStore* FindAppStore(const Engine& engine) {
    GameObject* object = engine.Find(MainPrefs::APP_STORE);
    return object ? object->GetComponent<AppStore>() : nullptr;
}

}  // namespace mb
