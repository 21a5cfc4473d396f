/*
 * Covers a scene change with an animated full-screen image. PZLoadScene hands the build index to
 * the fader, which fades out, waits for the animation's length and then loads. The fader outlives
 * the load, and its Update compares a running count of loads with the last one seen to learn that
 * the new scene is in. It then fades in and switches the image off, so presses reach the screen
 * again.
 */
#include "puzzle/pz_screen_fader.h"

#include <string>

#include "platform/engine/tween.h"

namespace mb {

Handle<PZScreenFader> PZScreenFader::instance;

std::shared_ptr<const AnimatorController> PZScreenFader::Controller() {
    // Built once and shared. The out state names no next state, so the cover stays opaque until
    // the fade-in trigger; the in state passes on to clear by itself.
    static const auto controller = ControllerBuilder("PZ_Screen_Fader")
                                       .State(std::string(STATE_CLEAR), 1, LOOP)
                                       .Default()
                                       .Alpha({{0, 0}, {1, 0}})
                                       .State(std::string(STATE_OUT), DURATION)
                                       .Alpha({{0, 0}, {1, 1}}, Ease::Smooth)
                                       .State(std::string(STATE_IN), DURATION)
                                       .Alpha({{0, 1}, {1, 0}}, Ease::Smooth)
                                       .Next(std::string(STATE_CLEAR))
                                       .AnyState(std::string(STATE_OUT))
                                       .OnTrigger(std::string(TRIGGER_FADE_OUT))
                                       .AnyState(std::string(STATE_IN))
                                       .OnTrigger(std::string(TRIGGER_FADE_IN))
                                       .Build();
    return controller;
}

void PZScreenFader::Awake() {
    instance = this;
    if (!anim.Alive()) anim = GetComponent<Animator>();
    if (Image* i = image.Get()) i->SetEnabled(false);
    // Starts from the current count, so loads from before this fader existed don't set off a
    // fade-in.
    loadsSeen_ = GetEngine().Module<PZSceneLoads>().count;
}

void PZScreenFader::OnDestroy() {
    // Clears the handle only if it still points here, so a newer fader's registration survives.
    if (instance.Get() == this) instance = {};
}

void PZScreenFader::Update() {
    const uint64_t loads = GetEngine().Module<PZSceneLoads>().count;
    if (loads == loadsSeen_) return;
    loadsSeen_ = loads;
    // A scene was loaded while the screen stood faded out: bring the new one in.
    if (Animator* a = anim.Get(); a && a->GetCurrentStateInfo().IsName(STATE_OUT)) FadeIn({});
}

void PZScreenFader::FadeOut(std::function<void()> onComplete) {
    if (Animator* a = anim.Get()) a->SetTrigger(TRIGGER_FADE_OUT);
    if (Image* i = image.Get()) i->SetEnabled(true);
    // The delay equals the out state's length, so the callback runs as the cover becomes opaque.
    GetEngine().Module<Tweens>().Delay(DURATION, std::move(onComplete), &GetGameObject());
}

void PZScreenFader::FadeIn(std::function<void()> onComplete) {
    if (Animator* a = anim.Get()) a->SetTrigger(TRIGGER_FADE_IN);
    const Handle<PZScreenFader> self(this);
    GetEngine().Module<Tweens>().Delay(
        DURATION,
        [self, done = std::move(onComplete)]() {
            if (PZScreenFader* f = self.Get())
                if (Image* i = f->image.Get()) i->SetEnabled(false);
            // Update passes an empty function, and calling one would throw.
            if (done) done();
        },
        &GetGameObject());
}

void PZScreenFader::GotoScene(int sceneIndex) {
    Engine* engine = &GetEngine();
    FadeOut([engine, sceneIndex]() {
        engine->LoadScene(engine->SceneNameOf(sceneIndex), LoadMode::Single);
    });
}

void PZLoadScene(Engine& engine, int sceneIndex, bool useScreenFader) {
    // Without a fader, or when none is wanted, the scene changes at once.
    if (PZScreenFader* fader = PZScreenFader::instance.Get(); fader && useScreenFader) {
        fader->GotoScene(sceneIndex);
        return;
    }
    engine.LoadScene(engine.SceneNameOf(sceneIndex), LoadMode::Single);
}

}  // namespace mb
