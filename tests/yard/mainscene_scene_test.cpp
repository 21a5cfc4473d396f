// The main scene's content: where the player can touch the cow, how big the controls are, and the
// two objects that outlive scene loads.
#include <vector>

#include "mainscene_fixture.h"
#include "platform/engine/event_system.h"
#include "platform/engine/screen.h"

namespace mb {
namespace {

class MainSceneZoneTest : public MainSceneTest,
                          public ::testing::WithParamInterface<const char*> {};

// A tap at the zone's centre must reach that zone first (no other zone or prop in front) and
// must not land on the canvas, which would swallow it.
TEST_P(MainSceneZoneTest, ATapAtTheZoneCentreHitsThatZoneAndNoCanvasElement) {
    StartScene();
    const Vec2 p = TapPoint(GetParam());
    const Screen& screen = ScreenOf(engine);
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, static_cast<float>(screen.width));
    EXPECT_EQ(engine.Module<EventSystem>().RaycastObject(p), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, Camera::Main(engine)->ScreenPointToRay(p), 1000, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(CowZones, MainSceneZoneTest,
                         ::testing::Values("Collider_Head", "Collider_Kick", "Collider_Tickle",
                                           "Collider_Stumble", "Collider_Udder"));

TEST_F(MainSceneTest, EveryButtonIsAComfortableTargetAndEveryTextIsReadable) {
    StartScene();
    GameObject& canvas = Object(MainSceneNames::MAIN_CANVAS);
    std::vector<Button*> buttons;
    canvas.GetComponentsInChildren(buttons, true);
    EXPECT_GE(buttons.size(), 10u);
    for (Button* b : buttons) {
        Rect r = b->GetComponent<RectTransform>()->WorldRect();
        EXPECT_GE(r.width, 120) << b->Name();
        EXPECT_GE(r.height, 120) << b->Name();
    }
    std::vector<Text*> texts;
    canvas.GetComponentsInChildren(texts, true);
    for (Text* t : texts) {
        EXPECT_GE(t->fontSize, 36) << t->Name();
        if (t->bestFit) {
            EXPECT_GE(t->bestFitMinSize, 36) << t->Name();
        }
    }
}

TEST_F(MainSceneTest, TheSurvivingObjectsOutliveAReloadAndLaterCopiesGoAway) {
    StartScene();
    Handle<GameObject> ads = &Object(MainPrefs::ADS);
    Handle<GameObject> store = &Object(MainPrefs::APP_STORE);
    EXPECT_EQ(ads->GetScene(), &engine.PersistentScene());
    EXPECT_EQ(store->GetScene(), &engine.PersistentScene());
    EXPECT_EQ(Root().adsObject, ads);
    EXPECT_EQ(Root().appStoreObject, store);

    for (int reload = 0; reload < 2; ++reload) {
        engine.LoadScene(MAIN_SCENE);
        Frames(1);  // the load is applied at the end of this frame
        Frames(1);  // the new scene's start
        ASSERT_TRUE(ads.Alive());
        ASSERT_TRUE(store.Alive());
        // The new main found the first instances, and exactly one of each is left.
        EXPECT_EQ(Root().adsObject, ads);
        EXPECT_EQ(Root().appStoreObject, store);
        int adsCount = 0, storeCount = 0;
        for (Scene* s : engine.LoadedScenes())
            for (auto& root : s->Roots()) {
                adsCount += root->Name() == MainPrefs::ADS;
                storeCount += root->Name() == MainPrefs::APP_STORE;
            }
        for (auto& root : engine.PersistentScene().Roots()) {
            adsCount += root->Name() == MainPrefs::ADS;
            storeCount += root->Name() == MainPrefs::APP_STORE;
        }
        EXPECT_EQ(adsCount, 1);
        EXPECT_EQ(storeCount, 1);
    }
}

TEST_F(MainSceneTest, FirstStartShowsTheDefaultRecord) {
    StartScene();
    const struct {
        std::string_view object;
        const char* text;
    } shown[] = {
        {MainSceneNames::TEXT_COINS, "90"},          {MainSceneNames::TEXT_LEVEL, "1"},
        {MainSceneNames::TEXT_XP, "XP: 1%"},         {MainSceneNames::TEXT_WATER_PERCENT, "0%"},
        {MainSceneNames::TEXT_FOOD_PERCENT, "0%"},   {MainSceneNames::TEXT_FUN_PERCENT, "0%"},
        {MainSceneNames::TEXT_SLEEP_PERCENT, "20%"}, {MainSceneNames::TEXT_COW_MILK_PERCENT, "0%"},
        {MainSceneNames::INPUT_COW_NAME, "Bramblee"}};
    for (const auto& s : shown) EXPECT_EQ(TextOf(s.object), s.text) << s.object;
    // No hint shows at start.
    Transform* panel = Object(MainSceneNames::HINT).GetTransform().Find(MainSceneNames::HINT_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetGameObject().ActiveInHierarchy());
}

TEST_F(MainSceneTest, TheRootDrivesTheRecordEveryFrame) {
    StartScene();
    // Sleep falls one percent once more than 80 s of frames have passed (away from the boundary,
    // where the float sum of frame times decides).
    Frames(79 * 60);
    EXPECT_EQ(TextOf(MainSceneNames::TEXT_SLEEP_PERCENT), "20%");
    Frames(2 * 60);
    EXPECT_EQ(TextOf(MainSceneNames::TEXT_SLEEP_PERCENT), "19%");
}

TEST_F(MainSceneTest, AnEditedNameIsWrittenWhenTheEditEnds) {
    StartScene();
    Press(MainSceneNames::INPUT_COW_NAME);
    InputField* field = Object(MainSceneNames::INPUT_COW_NAME).GetComponent<InputField>();
    ASSERT_TRUE(field->IsFocused());
    for (int i = 0; i < 8; ++i) engine.Module<Input>().QueueKey(KeyCode::Backspace);
    engine.Module<Input>().QueueText("Daisy");
    Frames(1);
    EXPECT_FALSE(Store().HasKey(MainPrefs::PREF_COW_NAME));  // not before the edit ends
    engine.Module<Input>().QueueKey(KeyCode::Return);
    Frames(1);
    EXPECT_EQ(Store().GetString(MainPrefs::PREF_COW_NAME), "Daisy");
}

}  // namespace
}  // namespace mb
