#include "platform/ads/ad_networks.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/log.h"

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
        if (faults_.initialize)
            outcome = Error("initialization failed");
        else if (needsInitialize_ && config.gameId.empty())
            outcome = Error("no game id");
        initialized_ = outcome.ok;
        if (!outcome.ok) Log("{}: {}", name_, outcome.error);
        if (done) done(outcome);
    });
}

std::string AdNetwork::LoadError() const {
    if (needsInitialize_ && !initialized_) return "not initialized";
    if (faults_.load) return "internal error";
    if (!fill_) return "no fill";
    return {};
}

void AdNetwork::Load(AdKind kind, std::string placement, AdDone done) {
    history_.push_back(fmt::format("load {} {}", KindName(kind), placement));
    owner_.Post([this, kind, placement = std::move(placement), done = std::move(done)] {
        std::string error = LoadError();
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
    loaded.erase(it);
    ++shown_[kind];
    const AdTiming& t = owner_.Timing();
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
    return loadedRewarded_.find(placement) != loadedRewarded_.end();
}

void AdNetwork::ShowRewarded(std::string placement, AdFinished done) {
    Show(AdKind::Rewarded, std::move(placement), std::move(done));
}

void AdNetwork::LoadInterstitial(std::string placement, AdDone done) {
    Load(AdKind::Interstitial, std::move(placement), std::move(done));
}

bool AdNetwork::IsInterstitialLoaded(std::string_view placement) const {
    return loadedInterstitial_.find(placement) != loadedInterstitial_.end();
}

void AdNetwork::ShowInterstitial(std::string placement, AdFinished onClosed) {
    Show(AdKind::Interstitial, std::move(placement), std::move(onClosed));
}

void AdNetwork::ShowBanner(std::string placement, BannerPosition position, AdDone loaded) {
    history_.push_back("show banner " + placement);
    banner_ = BannerState{placement, position, false, false};
    const int generation = ++bannerGeneration_;
    owner_.Post([this, generation, loaded = std::move(loaded)] {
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
    if (banner_) banner_->visible = false;
}

void AdNetwork::DestroyBanner() {
    history_.push_back("destroy banner");
    banner_.reset();
    ++bannerGeneration_;
}

void AdNetwork::SetFillAvailable(bool available) {
    fill_ = available;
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
        if (updateFails_) {
            if (done) done(Error("consent information could not be updated"));
            return;
        }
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
    owner_.StartOverlay({AdOverlayKind::ConsentForm,
                         owner_.NetworkA().Name(),
                         "consent",
                         owner_.Timing().consentFormSeconds,
                         0,
                         {},
                         std::move(dismissed)});
}

void AdConsent::LoadAndShowFormIfRequired(AdDone dismissed) {
    if (status_ == ConsentStatus::Required) {
        ShowForm(std::move(dismissed));
        return;
    }
    owner_.Post([dismissed = std::move(dismissed)] {
        if (dismissed) dismissed(Ok());
    });
}

void AdConsent::Reset() {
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
    return AdOverlay{o.kind, o.network, o.placement,
                     static_cast<float>(std::max(0.0, o.length - o.elapsed)),
                     o.elapsed + TIME_EPSILON >= timing_.closeAfterSeconds};
}

bool Ads::CloseOverlay() {
    if (!overlay_ || overlay_->elapsed + TIME_EPSILON < timing_.closeAfterSeconds) return false;
    EndOverlay(overlay_->elapsed + TIME_EPSILON >= overlay_->length);
    return true;
}

void Ads::EndOverlay(bool watchedToEnd) {
    Overlay o = std::move(*overlay_);
    overlay_.reset();
    if (o.kind == AdOverlayKind::ConsentForm) {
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

void Ads::BeforeUpdate() {
    std::vector<std::function<void()>> due;
    due.swap(tasks_);
    for (auto& task : due) task();
}

void Ads::AdvanceAnimation(float dt) {
    if (!overlay_) return;
    overlay_->elapsed += dt;
    if (overlay_->elapsed + TIME_EPSILON >= overlay_->length) EndOverlay(true);
}

}  // namespace mb
