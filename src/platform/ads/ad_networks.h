// Two simulated ad networks and the primary network's consent flow, in the shape the game uses
// the real SDKs: initialise, load / is-loaded / show for rewarded and interstitial ads, a banner,
// and a consent form. "Network A" is the primary network (ad units, consent); "network B" the
// secondary one (a game id and placements). No callback ever runs inside the call that asked for
// it: each is delivered by the Ads module at the start of a later frame, on the main thread.
// A shown ad is a full-screen overlay that the front end draws from ActiveOverlay().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace mb {

class Ads;

enum class AdKind { Rewarded, Interstitial, Banner };
// Completed: watched to the end. Skipped: closed early (no reward). Failed: could not be shown.
enum class AdShowResult { Completed, Skipped, Failed };
enum class BannerPosition { Top, Bottom };

struct AdOutcome {
    bool ok = false;
    std::string error;  // empty when ok
};
using AdDone = std::function<void(const AdOutcome&)>;
using AdFinished = std::function<void(AdShowResult)>;

struct AdInitConfig {
    std::string gameId;  // needed by network B
    bool testMode = false;
};

// Failure injection: while set, the operation fails with an error as the SDK would report one.
struct AdFaults {
    bool initialize = false;
    bool load = false;
    bool show = false;
};

struct BannerState {
    std::string placement;
    BannerPosition position = BannerPosition::Top;
    bool loaded = false;
    bool visible = false;
};

// --- Network ---

class AdNetwork {
  public:
    AdNetwork(Ads& owner, std::string name, bool needsInitialize);
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    const std::string& Name() const { return name_; }

    // Network B fails without a game id; network A needs no id. Loads of a network that needs
    // initialising fail until its initialisation has completed.
    void Initialize(AdInitConfig config, AdDone done = {});
    bool IsInitialized() const { return initialized_; }

    // Rewarded: a load fills `placement` (the ad unit or placement id); a show uses it up.
    void LoadRewarded(std::string placement, AdDone done = {});
    bool IsRewardedLoaded(std::string_view placement) const;
    void ShowRewarded(std::string placement, AdFinished done);

    // Interstitial: as rewarded; `onClosed` gets Completed or Skipped when it closes, Failed
    // when it could not be shown.
    // A targeting keyword, when given, shows in the history line ("... keyword=game").
    void LoadInterstitial(std::string placement, AdDone done = {}, std::string_view keyword = {});
    bool IsInterstitialLoaded(std::string_view placement) const;
    void ShowInterstitial(std::string placement, AdFinished onClosed);

    // Banner: loads and then shows a strip at `position`; a new banner replaces the old one.
    void ShowBanner(std::string placement, BannerPosition position, AdDone loaded = {},
                    std::string_view keyword = {});
    void HideBanner();
    void DestroyBanner();
    const std::optional<BannerState>& Banner() const { return banner_; }

    void SetAppAudioMuted(bool muted) { audioMuted_ = muted; }
    bool AppAudioMuted() const { return audioMuted_; }

    // Simulation: whether the network has ads to give (default true). Turning fill off also
    // drops the loaded, not yet shown ads, as if they had expired.
    void SetFillAvailable(bool available);
    bool FillAvailable() const { return fill_; }
    void SetFaults(AdFaults faults) { faults_ = faults; }
    const AdFaults& Faults() const { return faults_; }
    // Loads (banners too) answer this many seconds of game time late instead of next frame.
    void SetLoadDelay(float seconds) { loadDelay_ = seconds; }

    // What the game asked, one line per call ("load rewarded Rewarded_Android", ...).
    const std::vector<std::string>& History() const { return history_; }
    int ShownCount(AdKind kind) const;

  private:
    friend class Ads;
    void Load(AdKind kind, std::string placement, AdDone done, std::string_view keyword = {});
    void Show(AdKind kind, std::string placement, AdFinished done);
    // Why a load completing now fails, or "".
    std::string LoadError() const;

    Ads& owner_;
    std::string name_;
    bool needsInitialize_;
    bool initialized_ = false;
    bool fill_ = true;
    bool audioMuted_ = false;
    AdFaults faults_;
    float loadDelay_ = 0;
    std::map<std::string, bool, std::less<>> loadedRewarded_, loadedInterstitial_;
    std::optional<BannerState> banner_;
    int bannerGeneration_ = 0;  // a load answer for a replaced or destroyed banner is dropped
    std::vector<std::string> history_;
    std::map<AdKind, int> shown_;
};

// --- Consent (network A) ---

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

class AdConsent {
  public:
    explicit AdConsent(Ads& owner) : owner_(owner) {}
    AdConsent(const AdConsent&) = delete;
    AdConsent& operator=(const AdConsent&) = delete;

    // Asks whether consent is needed here: the status becomes Required or NotRequired (Obtained
    // stays Obtained) and the form becomes available when it is required.
    void RequestInfoUpdate(AdDone done = {});
    bool IsFormAvailable() const { return formAvailable_; }
    // Shows the form as an overlay; when the player dismisses it the status is Obtained.
    void ShowForm(AdDone dismissed = {});
    // The usual call after an update: shows the form only when the status is Required.
    void LoadAndShowFormIfRequired(AdDone dismissed = {});
    ConsentStatus Status() const { return status_; }
    bool CanRequestAds() const {
        return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
    }
    // Forgets the consent given (Unknown, no form).
    void Reset();

    // Simulation: whether the player is where consent is required (default false), and a
    // failing information update.
    void SetRequired(bool required) { required_ = required; }
    void SetUpdateFails(bool fails) { updateFails_ = fails; }

  private:
    friend class Ads;
    Ads& owner_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool formAvailable_ = false;
    bool required_ = false;
    bool updateFails_ = false;
};

// --- Module ---

enum class AdOverlayKind { Rewarded, Interstitial, ConsentForm };

struct AdOverlay {
    AdOverlayKind kind = AdOverlayKind::Rewarded;
    std::string network;
    std::string placement;
    float secondsLeft = 0;
    bool canClose = false;
};

struct AdTiming {
    float rewardedSeconds = 5;  // of game time
    float interstitialSeconds = 5;
    float consentFormSeconds = 3;  // the simulated player answers the form by then
    float closeAfterSeconds = 0;   // an overlay can be closed once this much has run
};

class Ads : public EngineModule {
  public:
    Ads();
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    AdNetwork& NetworkA() { return networkA_; }
    AdNetwork& NetworkB() { return networkB_; }
    const AdNetwork& NetworkA() const { return networkA_; }
    const AdNetwork& NetworkB() const { return networkB_; }
    AdConsent& Consent() { return consent_; }

    // The driver's `ads ready|none`: both networks at once.
    void SetFillAvailable(bool available);
    void SetTiming(AdTiming timing) { timing_ = timing; }
    const AdTiming& Timing() const { return timing_; }

    // The full-screen ad or form now showing. A rewarded video or interstitial ends by itself
    // after its length (Completed); CloseOverlay ends it early (Skipped) or answers the form.
    // One overlay at a time: a show while one is up fails.
    std::optional<AdOverlay> ActiveOverlay() const;
    bool CloseOverlay();

    void BeforeUpdate() override;              // delivers the answers due
    void AdvanceAnimation(float dt) override;  // runs the overlay's time

  private:
    friend class AdNetwork;
    friend class AdConsent;
    struct Overlay {
        AdOverlayKind kind;
        std::string network;
        std::string placement;
        double length = 0;
        double elapsed = 0;
        AdFinished finished;  // ads
        AdDone dismissed;     // consent form
    };
    // Runs `task` at the next BeforeUpdate; tasks posted by a task wait for the frame after.
    void Post(std::function<void()> task) { tasks_.push_back(std::move(task)); }
    // As Post, once `seconds` of game time have passed (0: as Post).
    void PostAfter(double seconds, std::function<void()> task);
    bool OverlayActive() const { return overlay_.has_value(); }
    void StartOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
    void EndOverlay(bool watchedToEnd);

    AdNetwork networkA_;
    AdNetwork networkB_;
    AdConsent consent_;
    AdTiming timing_;
    std::optional<Overlay> overlay_;
    std::vector<std::function<void()>> tasks_;
    struct Delayed {
        double due;
        std::function<void()> task;
    };
    std::vector<Delayed> delayed_;
    double time_ = 0;  // game time the module has seen
};

// --- Driver ---

// What an overlay shows now, for the play-script driver: "rewarded NetworkA unit-id",
// "interstitial ...", "consent NetworkA consent", or "none". With `what` "banner": the visible
// banner ("NetworkA unit-id") or "none".
std::string DescribeAds(const Ads& ads, std::string_view what = {});
// The driver's `ads` command (words[0] is "ads"): ready | none | fail A|B|all | heal A|B|all |
// late SECONDS | close | consent. Returns why it could not run, or "".
std::string RunAdsCommand(Ads& ads, const std::vector<std::string>& words);

}  // namespace mb
