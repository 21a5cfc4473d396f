// The ads' share of the main scene's frame: frames while a rewarded video plays and the quiet
// period and interstitial minute run, and a whole coins video from the request to the paid panel.
#include <benchmark/benchmark.h>

#include "ads/ads.h"
#include "bench_session.h"
#include "core/main_prefs.h"
#include "platform/ads/ad_networks.h"
#include "platform/runner/game_session.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60;

struct AdsRun {
    BenchDataDir dir{"meadowby-ads-bench"};
    std::unique_ptr<GameSession> session;
    AdsRun() {
        session = std::make_unique<GameSession>(BenchOptions(dir), RegisterMainScene);
        for (int i = 0; i < 60; ++i) session->Frame(FRAME);
    }
    Engine& E() { return session->GetEngine(); }
    VideoAdShow& Video() { return *E().Find(MainPrefs::ADS)->GetComponent<VideoAdShow>(); }
};

// Every timer of the ads running: a video on screen, its quiet period after it, the pacing
// minute of an interstitial shown before it.
void BM_MainSceneFrameWithAdsRunning(benchmark::State& state) {
    AdsRun run;
    auto* interstitial = run.E().Find(MainPrefs::ADS)->GetComponent<AdMobInterstitialAd>();
    interstitial->ShowInterstitialAfterWhile(0);
    for (int i = 0; i < 6 * 60; ++i) run.session->Frame(FRAME);
    Ads& ads = run.E().Module<Ads>();
    for (auto _ : state) {
        if (!ads.ActiveOverlay())
            run.Video().PlayVideoAdFromAnotherScene(VideoAdShow::REWARD_FREE_COINS);
        run.session->Frame(FRAME);
    }
}
BENCHMARK(BM_MainSceneFrameWithAdsRunning);

// From the request to the reward panel: five seconds of video, its answer and the next load.
void BM_CoinsVideoToThePanel(benchmark::State& state) {
    AdsRun run;
    for (auto _ : state) {
        run.Video().PlayVideoReward(VideoAdShow::REWARD_FREE_COINS);
        for (int i = 0; i < 6 * 60; ++i) run.session->Frame(FRAME);
        run.Video().ReceiveRewardAndHideFullScreenCoinsReawrd();
    }
}
BENCHMARK(BM_CoinsVideoToThePanel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mb
