/*
 * Simulates two ad networks and a consent form inside the process, with fill, faults and delays
 * set by commands. Each request is answered through Ads::Post or PostAfter instead of inside the
 * call, and BeforeUpdate runs the waiting answers. Full-screen ads of both networks and the
 * consent form share a single overlay, so one blocks the others. AdvanceAnimation moves the clock
 * that times the overlay and the delayed answers, and EndOverlay reports how the overlay ended.
 */
#include "platform/ads/ad_networks.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/number_text.h"

namespace mb {

namespace {

// Answers below the tolerance count as done: frame times summed in floats miss exact sums.
constexpr double TIME_EPSILON = 1e-4;

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Banner:
            return "banner";
    }
    return "?";
}

// An empty keyword leaves the history line unchanged.
std::string WithKeyword(std::string line, std::string_view keyword) {
    if (!keyword.empty()) line += fmt::format(" keyword={}", keyword);
    return line;
}

AdOutcome Ok() {
    return {true, {}};
}
AdOutcome Error(std::string text) {
    return {false, std::move(text)};
}

}  // namespace

// --- AdNetwork ---

AdNetwork::AdNetwork(Ads& owner, std::string name, bool needsInitialize)
    : owner_(owner), name_(std::move(name)), needsInitialize_(needsInitialize) {}

void AdNetwork::Initialize(AdInitConfig config, AdDone done) {
    history_.push_back("initialize");
    owner_.Post([this, config = std::move(config), done = std::move(done)] {
        AdOutcome outcome = Ok();
        // The injected fault is tested first, so it hides a missing game id. Only a network that
        // needs initialization insists on the id.
        if (faults_.initialize)
            outcome = Error("initialization failed");
        else if (needsInitialize_ && config.gameId.empty())
            outcome = Error("no game id");
        // A later failed attempt clears the flag again, and a network that needs it then refuses
        // loads.
        initialized_ = outcome.ok;
        if (!outcome.ok) Log("{}: {}", name_, outcome.error);
        if (done) done(outcome);
    });
}

// Returns the first reason that applies, or an empty text when a load may succeed. Load and
// ShowBanner ask when the answer is due, so the state at that moment decides.
std::string AdNetwork::LoadError() const {
    if (needsInitialize_ && !initialized_) return "not initialized";
    if (faults_.load) return "internal error";
    if (!fill_) return "no fill";
    return {};
}

void AdNetwork::Load(AdKind kind, std::string placement, AdDone done, std::string_view keyword) {
    history_.push_back(WithKeyword(fmt::format("load {} {}", KindName(kind), placement), keyword));
    // The delay is read now, but the outcome is settled later: with a delay of 2 seconds, fill
    // withdrawn after 1 second makes this load end in "no fill".
    owner_.PostAfter(loadDelay_, [this, kind, placement = std::move(placement),
                                  done = std::move(done)] {
        std::string error = LoadError();
        // Each placement holds at most one ad, so loading it twice still gives a single show.
        if (error.empty())
            (kind == AdKind::Rewarded ? loadedRewarded_ : loadedInterstitial_)[placement] = true;
        if (done) done(error.empty() ? Ok() : Error(error));
    });
}

void AdNetwork::Show(AdKind kind, std::string placement, AdFinished done) {
    history_.push_back(fmt::format("show {} {}", KindName(kind), placement));
    auto& loaded = kind == AdKind::Rewarded ? loadedRewarded_ : loadedInterstitial_;
    auto it = loaded.find(placement);
    std::string error;
    // The checks run in this order and the first match gives the reason. With no show fault set,
    // an ad blocked by another overlay stays loaded and can be shown later.
    if (it == loaded.end())
        error = "not loaded";
    else if (owner_.OverlayActive())
        error = "another ad is showing";
    else if (faults_.show)
        error = "show failed";
    if (!error.empty()) {
        // A failed show of a loaded ad uses it up, as the SDKs do.
        if (it != loaded.end() && faults_.show) loaded.erase(it);
        Log("{}: {} {} not shown: {}", name_, KindName(kind), placement, error);
        owner_.Post([done = std::move(done)] {
            if (done) done(AdShowResult::Failed);
        });
        return;
    }
    // An ad is good for one show, so the placement has to be loaded again afterwards.
    loaded.erase(it);
    // Counted at the start, so ads that are skipped later are included.
    ++shown_[kind];
    const AdTiming& t = owner_.Timing();
    // The 0 is the elapsed time, and the last field, the consent form's callback, stays empty.
    // EndOverlay later answers `done` with Completed or Skipped.
    owner_.StartOverlay(
        {kind == AdKind::Rewarded ? AdOverlayKind::Rewarded : AdOverlayKind::Interstitial,
         name_,
         std::move(placement),
         kind == AdKind::Rewarded ? t.rewardedSeconds : t.interstitialSeconds,
         0,
         std::move(done),
         {}});
}

void AdNetwork::LoadRewarded(std::string placement, AdDone done) {
    Load(AdKind::Rewarded, std::move(placement), std::move(done));
}

bool AdNetwork::IsRewardedLoaded(std::string_view placement) const {
    // Being in the map is enough, since used or withdrawn ads are erased instead of being set to
    // false.
    return loadedRewarded_.find(placement) != loadedRewarded_.end();
}

void AdNetwork::ShowRewarded(std::string placement, AdFinished done) {
    Show(AdKind::Rewarded, std::move(placement), std::move(done));
}

void AdNetwork::LoadInterstitial(std::string placement, AdDone done, std::string_view keyword) {
    Load(AdKind::Interstitial, std::move(placement), std::move(done), keyword);
}

bool AdNetwork::IsInterstitialLoaded(std::string_view placement) const {
    return loadedInterstitial_.find(placement) != loadedInterstitial_.end();
}

// The callback also runs with Failed when the ad could not be shown, so a call to it doesn't prove
// that an ad appeared.
void AdNetwork::ShowInterstitial(std::string placement, AdFinished onClosed) {
    Show(AdKind::Interstitial, std::move(placement), std::move(onClosed));
}

void AdNetwork::ShowBanner(std::string placement, BannerPosition position, AdDone loaded,
                           std::string_view keyword) {
    history_.push_back(WithKeyword("show banner " + placement, keyword));
    // Replaces an earlier banner at once; the new one counts as neither loaded nor visible until
    // its answer comes.
    banner_ = BannerState{placement, position, false, false};
    const int generation = ++bannerGeneration_;
    owner_.PostAfter(loadDelay_, [this, generation, loaded = std::move(loaded)] {
        // If a second banner is asked for while the first loads, generation 1 meets 2 here and
        // returns without calling its callback.
        if (generation != bannerGeneration_ || !banner_) return;  // replaced or destroyed since
        std::string error = LoadError();
        if (error.empty()) {
            banner_->loaded = true;
            banner_->visible = true;
            ++shown_[AdKind::Banner];
        }
        if (loaded) loaded(error.empty() ? Ok() : Error(error));
    });
}

void AdNetwork::HideBanner() {
    history_.push_back("hide banner");
    // The banner is kept, unlike in DestroyBanner, and only stops counting as visible.
    if (banner_) banner_->visible = false;
}

void AdNetwork::DestroyBanner() {
    history_.push_back("destroy banner");
    banner_.reset();
    // Makes an answer still on its way stale, so it can't act on a banner shown later.
    ++bannerGeneration_;
}

void AdNetwork::SetFillAvailable(bool available) {
    fill_ = available;
    // Losing fill also drops ads already loaded. Restoring it doesn't bring them back; they need a
    // new load.
    if (!available) {
        loadedRewarded_.clear();
        loadedInterstitial_.clear();
    }
}

int AdNetwork::ShownCount(AdKind kind) const {
    auto it = shown_.find(kind);
    return it == shown_.end() ? 0 : it->second;
}

// --- AdConsent ---

void AdConsent::RequestInfoUpdate(AdDone done) {
    owner_.Post([this, done = std::move(done)] {
        // A failed update leaves the status and the form's availability as they were.
        if (updateFails_) {
            if (done) done(Error("consent information could not be updated"));
            return;
        }
        // Consent once obtained survives further updates until Reset. The form stays available
        // while consent is required, so ShowForm can open it again.
        if (status_ != ConsentStatus::Obtained)
            status_ = required_ ? ConsentStatus::Required : ConsentStatus::NotRequired;
        formAvailable_ = required_;
        if (done) done(Ok());
    });
}

void AdConsent::ShowForm(AdDone dismissed) {
    std::string error;
    if (!formAvailable_)
        error = "no consent form available";
    else if (owner_.OverlayActive())
        error = "another overlay is showing";
    if (!error.empty()) {
        owner_.Post([dismissed = std::move(dismissed), error] {
            if (dismissed) dismissed(Error(error));
        });
        return;
    }
    // The form runs as an overlay under the first network's name. The ad callback is left empty,
    // and `dismissed` is answered when the overlay ends.
    owner_.StartOverlay({AdOverlayKind::ConsentForm,
                         owner_.NetworkA().Name(),
                         "consent",
                         owner_.Timing().consentFormSeconds,
                         0,
                         {},
                         std::move(dismissed)});
}

void AdConsent::LoadAndShowFormIfRequired(AdDone dismissed) {
    // The status is Required only after RequestInfoUpdate has answered. In any other state,
    // Unknown included, no form opens and the answer is a plain success.
    if (status_ == ConsentStatus::Required) {
        ShowForm(std::move(dismissed));
        return;
    }
    owner_.Post([dismissed = std::move(dismissed)] {
        if (dismissed) dismissed(Ok());
    });
}

void AdConsent::Reset() {
    // Whether consent is required isn't touched, so the next update can lead to Required again.
    status_ = ConsentStatus::Unknown;
    formAvailable_ = false;
}

// --- Ads ---

Ads::Ads()
    : networkA_(*this, "NetworkA", false), networkB_(*this, "NetworkB", true), consent_(*this) {}

void Ads::SetFillAvailable(bool available) {
    networkA_.SetFillAvailable(available);
    networkB_.SetFillAvailable(available);
}

std::optional<AdOverlay> Ads::ActiveOverlay() const {
    if (!overlay_) return std::nullopt;
    const Overlay& o = *overlay_;
    // The time left never drops below zero: a length of 30 with 12.5 elapsed gives 17.5.
    return AdOverlay{o.kind, o.network, o.placement,
                     static_cast<float>(std::max(0.0, o.length - o.elapsed)),
                     o.elapsed + TIME_EPSILON >= timing_.closeAfterSeconds};
}

bool Ads::CloseOverlay() {
    // With closing allowed after 5 seconds and a length of 15, a call at 4 is refused, while one
    // at 6 closes the ad as Skipped.
    if (!overlay_ || overlay_->elapsed + TIME_EPSILON < timing_.closeAfterSeconds) return false;
    EndOverlay(overlay_->elapsed + TIME_EPSILON >= overlay_->length);
    return true;
}

void Ads::EndOverlay(bool watchedToEnd) {
    // Needs an active overlay, which both callers check. It is moved out and cleared before the
    // answer is posted, so the callback finds the screen free and may start another ad.
    Overlay o = std::move(*overlay_);
    overlay_.reset();
    if (o.kind == AdOverlayKind::ConsentForm) {
        // Any end of the form counts as consent obtained, whether it was closed early or ran its
        // full length.
        consent_.status_ = ConsentStatus::Obtained;
        Post([dismissed = std::move(o.dismissed)] {
            if (dismissed) dismissed(Ok());
        });
        return;
    }
    const AdShowResult result = watchedToEnd ? AdShowResult::Completed : AdShowResult::Skipped;
    Post([finished = std::move(o.finished), result] {
        if (finished) finished(result);
    });
}

void Ads::PostAfter(double seconds, std::function<void()> task) {
    if (seconds <= 0) {
        Post(std::move(task));
        return;
    }
    // Due times are on the clock that AdvanceAnimation moves, so a delayed answer waits for as
    // long as that isn't called.
    delayed_.push_back({time_ + seconds, std::move(task)});
}

void Ads::BeforeUpdate() {
    std::vector<std::function<void()>> due;
    // The tasks are taken out before any runs, so one that queues more work can't disturb the loop
    // below; the new work waits for the next call.
    due.swap(tasks_);
    // Delayed answers come in the order they were asked for.
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        // At time 1.99995 a task due at 2.0 already runs, because the tolerance covers the
        // rounding gap.
        if (it->due <= time_ + TIME_EPSILON) {
            due.push_back(std::move(it->task));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& task : due) task();
}

void Ads::AdvanceAnimation(float dt) {
    // The clock moves even with no overlay, since delayed load answers depend on it.
    time_ += dt;
    if (!overlay_) return;
    overlay_->elapsed += dt;
    if (overlay_->elapsed + TIME_EPSILON >= overlay_->length) EndOverlay(true);
}

// --- Driver ---

namespace {

const char* OverlayKindName(AdOverlayKind kind) {
    switch (kind) {
        case AdOverlayKind::Rewarded:
            return "rewarded";
        case AdOverlayKind::Interstitial:
            return "interstitial";
        case AdOverlayKind::ConsentForm:
            return "consent";
    }
    return "?";
}

}  // namespace

std::string DescribeAds(const Ads& ads, std::string_view what) {
    if (what == "banner") {
        // The first network is asked first, so its banner is the one reported when both have one
        // visible.
        for (const AdNetwork* network : {&ads.NetworkA(), &ads.NetworkB()}) {
            const std::optional<BannerState>& banner = network->Banner();
            if (banner && banner->loaded && banner->visible)
                return network->Name() + " " + banner->placement;
        }
        return "none";
    }
    const std::optional<AdOverlay> overlay = ads.ActiveOverlay();
    if (!overlay) return "none";
    return fmt::format("{} {} {}", OverlayKindName(overlay->kind), overlay->network,
                       overlay->placement);
}

std::string RunAdsCommand(Ads& ads, const std::vector<std::string>& w) {
    // An empty result means the command worked; any other text is the message to show. The first
    // word is not checked here.
    const std::string usage =
        "ads ready|none|close|consent, ads fail|heal A|B|all, ads late SECONDS";
    if (w.size() == 2) {
        if (w[1] == "ready" || w[1] == "none") {
            ads.SetFillAvailable(w[1] == "ready");
        } else if (w[1] == "close") {
            if (!ads.CloseOverlay()) return "no ad to close now";
        } else if (w[1] == "consent") {
            // Sets only the requirement; the consent status follows at the next successful
            // RequestInfoUpdate.
            ads.Consent().SetRequired(true);
        } else {
            return usage;
        }
        return {};
    }
    if (w.size() != 3) return usage;
    if (w[1] == "late") {
        const float seconds = ParseNumberText<float>(w[2]).value_or(-1);
        // Text that isn't a number becomes -1 and is refused here. The negated comparison also
        // catches NaN, which a plain `seconds < 0` would let through.
        if (!(seconds >= 0) || seconds > 3600) return "ads late takes 0 to 3600 seconds";
        ads.NetworkA().SetLoadDelay(seconds);
        ads.NetworkB().SetLoadDelay(seconds);
        return {};
    }
    if (w[1] != "fail" && w[1] != "heal") return usage;
    std::vector<AdNetwork*> networks;
    if (w[2] == "A" || w[2] == "all") networks.push_back(&ads.NetworkA());
    if (w[2] == "B" || w[2] == "all") networks.push_back(&ads.NetworkB());
    if (networks.empty()) return "ads " + w[1] + " takes A, B or all";
    const bool fail = w[1] == "fail";
    // Sets or clears all the faults together, so "fail" makes initializing, loading and showing
    // fail alike.
    for (AdNetwork* network : networks) network->SetFaults({fail, fail, fail});
    return {};
}

}  // namespace mb
