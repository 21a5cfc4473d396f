#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Keeps the first copy across scene loads; later copies remove themselves, like the game's
// shared ads and store objects.
class KeepFirst : public Component {
  public:
    void Awake() override {
        for (auto& root : GetEngine().PersistentScene().Roots())
            if (root.get() != &GetGameObject() && root->Name() == Name()) {
                GetEngine().Destroy(GetGameObject());
                return;
            }
        GetEngine().DontDestroyOnLoad(GetGameObject());
    }
};

struct Scenes : ::testing::Test {
    Engine engine;
    int builds = 0;
    Scenes() {
        engine.RegisterScene("Home", 0, [this](Scene& s) {
            ++builds;
            s.CreateObject("HomeThing");
            s.CreateObject("Shared").AddComponent<KeepFirst>();
        });
        engine.RegisterScene("Away", 1, [](Scene& s) {
            s.CreateObject("AwayThing");
            s.fixedTimeStep = 0.01f;
        });
    }
};

TEST_F(Scenes, SingleLoadReplacesAtTheEndOfTheFrame) {
    engine.LoadSceneNow("Home");
    Handle<GameObject> home(engine.Find("HomeThing"));
    ASSERT_TRUE(home.Alive());
    engine.LoadScene("Away");
    EXPECT_TRUE(home.Alive()) << "nothing changes before the frame ends";
    engine.RunFrame(FRAME);
    EXPECT_FALSE(home.Alive());
    EXPECT_EQ(engine.ActiveScene()->Name(), "Away");
    EXPECT_NE(engine.Find("Shared"), nullptr) << "persistent objects survive";
}

TEST_F(Scenes, AsyncLoadLandsOnTheNextFrame) {
    engine.LoadSceneNow("Home");
    auto op = engine.LoadSceneAsync("Away");
    engine.RunFrame(FRAME);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Home");
    engine.RunFrame(FRAME);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Away");
}

TEST_F(Scenes, SecondPersistentCopyRemovesItself) {
    engine.LoadSceneNow("Home");
    Handle<GameObject> first(engine.Find("Shared"));
    engine.LoadScene("Home");
    engine.RunFrame(FRAME);
    engine.RunFrame(FRAME);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(first.Alive());
    EXPECT_EQ(engine.PersistentScene().Roots().size(), 1u);
    EXPECT_EQ(engine.Find("Shared"), first.Get());
}

TEST_F(Scenes, AdditiveLoadAndUnload) {
    engine.LoadSceneNow("Home");
    engine.LoadScene("Away", LoadMode::Additive);
    engine.RunFrame(FRAME);
    EXPECT_EQ(engine.LoadedScenes().size(), 2u);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Home");
    EXPECT_NE(engine.Find("AwayThing"), nullptr);
    auto op = engine.UnloadSceneAsync("Away");
    engine.RunFrame(FRAME);
    engine.RunFrame(FRAME);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.Find("AwayThing"), nullptr);
    EXPECT_NE(engine.Find("HomeThing"), nullptr);
    engine.ReleaseUnusedAssets();
}

TEST_F(Scenes, FixedStepFollowsTheActiveScene) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    engine.LoadSceneNow("Away");  // 0.01 s steps
    auto& c = engine.CreateObject("C").AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) engine.RunFrame(FRAME);
    EXPECT_NEAR(c.steps, 100, 1);
}

TEST_F(Scenes, FrameTimeIsClamped) {
    engine.RunFrame(5.0f);
    EXPECT_FLOAT_EQ(engine.DeltaTime(), Engine::MAX_FRAME_TIME);
    EXPECT_NEAR(engine.Time(), Engine::MAX_FRAME_TIME, 1e-6);
}

TEST_F(Scenes, UnknownSceneIsLoggedAndIgnored) {
    engine.LoadSceneNow("Home");
    engine.LoadScene("Nowhere");
    engine.RunFrame(FRAME);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Home");
}

}  // namespace
}  // namespace mb
