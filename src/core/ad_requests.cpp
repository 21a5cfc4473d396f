/*
 * Looks the ads object up afresh on each call, so the answer follows the object's current state.
 */
#include "core/ad_requests.h"

#include "core/main_prefs.h"

namespace mb {

AdRequests* AdRequestsOn(GameObject* ads) {
    return ads != nullptr && ads->ActiveInHierarchy() ? ads->GetComponent<AdRequests>() : nullptr;
}

AdRequests* FindAdRequests(const Engine& engine) {
    return AdRequestsOn(engine.Find(MainPrefs::ADS));
}

}  // namespace mb
