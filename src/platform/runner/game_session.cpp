#include "platform/runner/game_session.h"

#include <cstdlib>

#include "platform/ads/ad_networks.h"
#include "platform/engine/config.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/engine/services.h"
#include "platform/net/web_module.h"
#include "platform/notify/desktop_notifier.h"
#include "platform/notify/notifications.h"
#include "platform/store/prefs.h"

namespace mb {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "meadowby";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "meadowby";
    return std::filesystem::current_path() / "meadowby-data";
}

GameSession::GameSession(const SessionOptions& options, const SceneSetup& setup)
    : engine_(std::make_unique<Engine>()) {
    Engine& e = *engine_;
    auto& runtime = e.Module<Runtime>();
    runtime.dataDir = options.dataDir;
    runtime.random.Seed(options.seed);
    if (options.wallClock)
        runtime.UseManualClock(*options.wallClock);
    else
        runtime.MoveClock(options.clockShiftSeconds);
    e.Module<Screen>().SetSize(options.screenWidth, options.screenHeight);
    e.Module<Prefs>().Open(options.dataDir / "settings.db");
    auto& configModule = e.Module<Config>();
    configModule.layers = ReadConfigFiles(DefaultConfigFile(), options.configFile);
    // The store argument is the last word on the store; the game reads it with the files.
    if (!options.store.empty())
        configModule.layers.push_back({"--store " + options.store, {{"store", options.store}}});
    const EngineConfig& config = configModule.values = EngineConfigOf(configModule.layers);
    e.Module<Ads>().SetTiming({.rewardedSeconds = config.ads.rewardedSeconds,
                               .interstitialSeconds = config.ads.interstitialSeconds});
    e.Module<Notifications>().Open(options.dataDir / "notifications.json",
                                   [&runtime] { return runtime.Now(); });
    WebLimits limits{.maxBodyBytes = static_cast<size_t>(config.web.maxBodyBytes),
                     .timeoutMs = config.web.timeoutMs,
                     .maxPictureSide = config.web.maxPictureSide};
    auto& web = e.Module<Web>();
    web.Use(std::make_unique<RecordingWebClient>(limits));
    if (!options.headless) {
        web.Use(MakeNetworkClient(limits));
        e.Module<Services>().Use(std::make_unique<DesktopUriOpener>());
        auto desktop = std::make_shared<DesktopNotifier>("meadowby");
        e.Module<Notifications>().SetPresenter(
            [desktop](const Notification& n) { desktop->Show(n); });
    }
    if (setup) setup(e);
    std::string first = options.firstScene.empty() ? e.SceneNameOf(0) : options.firstScene;
    if (!first.empty()) e.LoadSceneNow(first);
}

GameSession::~GameSession() = default;

// A game without focus stands still, as a phone suspends an app in the background: no game time
// passes, so nothing happens that the reload at the focus regain would throw away. The wall
// clock goes on, and the regain ages the record by the time away.
void GameSession::Frame(float seconds) {
    auto& runtime = engine_->Module<Runtime>();
    if (runtime.ClockIsManual()) runtime.MoveClock(seconds);
    if (!engine_->HasFocus()) {
        // The platform's service keeps delivering while the game stands still.
        engine_->Module<Notifications>().ShowDue(runtime.Now(), true);
        return;
    }
    engine_->RunFrame(seconds);
}

void GameSession::Quit() {
    engine_->SendApplicationQuit();
}

void GameSession::Kill() {
    engine_->Module<Prefs>().Abandon();
}

DateTime GameSession::Now() const {
    return engine_->Module<Runtime>().Now();
}

}  // namespace mb
