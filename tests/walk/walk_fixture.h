// The walk game's scene on a bare engine with every scene of the game registered: the store is
// set up first, then "Play" is loaded as the main scene's fun button loads it. The cow picks a
// coin or star up as it does in play: the pickup is put where the cow's pick-up box is and the
// physics step reports the overlap. Touches and presses go through the input queue.
#pragma once

#include "game_test.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/game_scenes.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/navigation.h"
#include "walk/character_controller_play.h"
#include "walk/forms_manager_play.h"
#include "walk/game_manager_play.h"
#include "walk/main_prefs_play.h"
#include "walk/pickups.h"

namespace mb {

class WalkTest : public GameTest {
  protected:
    using PP = MainPrefsPlay;

    WalkTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {
        RegisterGameScenes(engine);
    }

    // Loads "Play" with the store as it stands and runs its first frame (the start order).
    void StartWalk() {
        engine.LoadSceneNow(PP::SCENE_PLAY);
        Frames(1);
    }
    // Runs until the camera's intro has ended and steering is live.
    void EndIntro() {
        ASSERT_TRUE(RunUntil([this] { return Walker().IsControllerEnabled; }, 5));
    }
    void StartWalking() {
        StartWalk();
        EndIntro();
    }

    GameManagerPlay& Manager() { return *engine.FindComponent<GameManagerPlay>(); }
    CharacterControllerPlay& Walker() { return *engine.FindComponent<CharacterControllerPlay>(); }
    FormsManagerPlay& Forms() { return *engine.FindComponent<FormsManagerPlay>(); }
    GameObject& Cow() { return Object(PP::COW); }
    Vec3 CowPosition() { return Cow().GetTransform().Position(); }
    NavMeshAgent& Agent() { return *Cow().GetComponent<NavMeshAgent>(); }
    Animator& CowAnimator() { return *Object("Cow_Model").GetComponent<Animator>(); }

    // The coins still lying on the course (not picked up).
    std::vector<GameObject*> LyingCoins() {
        std::vector<GameObject*> out;
        for (const auto& c : Object(PP::COINS).Children())
            if (auto* r = c->GetComponent<CoinRotation>(); r && !r->IsPickedUp)
                out.push_back(c.get());
        return out;
    }
    // Puts each pickup into the cow's pick-up box; the next frame's physics step takes them.
    void PutOnCow(const std::vector<GameObject*>& pickups) {
        const Vec3 at = Cow().GetComponent<Collider>()->BoundsCenter();
        for (GameObject* p : pickups) p->GetTransform().SetPosition(at);
    }
    void Take(const std::vector<GameObject*>& pickups) {
        PutOnCow(pickups);
        Frames(1);
    }
    // Takes every coin but the last, then the last: the game is over after this.
    void TakeEveryCoin() {
        std::vector<GameObject*> coins = LyingCoins();
        GameObject* last = coins.back();
        coins.pop_back();
        Take(coins);
        Take({last});
    }

    // The open form's texts and the store's value of a key.
    std::string FormText(size_t index) {
        FormComponentsPlay* c = Forms().FormComponentsInstance.Get();
        if (c == nullptr || index >= c->textComponents.size()) return "<no form text>";
        return c->textComponents[index]->text;
    }
    // The forms of this template under the forms area now.
    int OpenForms(std::string_view templateName) {
        const std::string name = std::string(templateName) + "(Clone)";
        int n = 0;
        for (const auto& c : Object(PP::FORMS_AREA).Children())
            if (c->Name() == name) ++n;
        return n;
    }
    int Pref(std::string_view key) { return Store().GetInt(key, -12345); }
    std::string SceneName() { return engine.ActiveScene()->Name(); }
    // Runs until the walk scene has been replaced by "Main".
    bool ReachedMain(double seconds = 3) {
        return RunUntil([this] { return SceneName() == PP::SCENE_MAIN; }, seconds);
    }
};

}  // namespace mb
