/*
 * Checks how the cow is dressed and shadowed, and that the screen is kept awake, by running real
 * frames on an Engine made anew for every test. The skin tests store an index under "CowSkin", run
 * a frame and read the colours back from the renderers. The shadow tests start a move and follow
 * the object's height, which changes by a fixed step per frame. The components act as frames run,
 * so a change must be followed by RunFrame before it is checked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cow/cow_shadow.h"
#include "cow/cow_skin.h"
#include "platform/engine/appearance.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/store/prefs.h"
#include "yard/never_darken.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// --- Skin ---

// A cow of two coat parts and four patches, as the scene builds it from primitives.
struct CowSkinTest : ::testing::Test {
    // Must stay the first member: the references below are initialised from it in declaration
    // order, and it is destroyed last.
    Engine engine;
    Prefs& prefs = engine.Module<Prefs>();
    GameObject& cow = engine.CreateObject("Cow");
    CowSkin& skin = cow.AddComponent<CowSkin>();
    // Raw pointers that nothing clears when a renderer is destroyed. A test that destroys one must
    // not read that entry again, nor call Seen(), which reads them all.
    std::vector<MeshRenderer*> body, patches;

    CowSkinTest() {
        for (int i = 0; i < 2; ++i)
            body.push_back(&cow.CreateChild("Body_" + std::to_string(i))
                                .AddComponent<MeshRenderer>(Primitive::Box, Color{}));
        for (int i = 0; i < 4; ++i)
            patches.push_back(&cow.CreateChild("Patch_" + std::to_string(i))
                                   .AddComponent<MeshRenderer>(Primitive::Sphere, Color{}));
        for (MeshRenderer* r : body) skin.bodyRenderers.emplace_back(r);
        for (MeshRenderer* r : patches) skin.patchRenderers.emplace_back(r);
    }

    void ShowSkin(int index) {
        prefs.SetInt("CowSkin", index);
        engine.RunFrame(FRAME);
    }
    // What the player sees: coat colour, and the colour of each patch or "hidden".
    std::vector<std::tuple<float, float, float>> Seen() const {
        // A hidden patch becomes (-1, -1, -1) whatever colour it holds, so two solid skins with
        // the same coat compare equal even if their patch colours differ.
        std::vector<std::tuple<float, float, float>> out;
        for (const MeshRenderer* r : body) out.emplace_back(r->color.r, r->color.g, r->color.b);
        for (const MeshRenderer* r : patches)
            out.emplace_back(r->Enabled() ? std::make_tuple(r->color.r, r->color.g, r->color.b)
                                          : std::make_tuple(-1.0f, -1.0f, -1.0f));
        return out;
    }
};

TEST_F(CowSkinTest, EachIndexShowsItsOwnLook) {
    std::set<std::vector<std::tuple<float, float, float>>> looks;
    for (int k = 0; k < COW_SKIN_COUNT; ++k) {
        ShowSkin(k);
        const CowSkinLook* look = FindCowSkinLook(k);
        ASSERT_NE(look, nullptr);
        for (const MeshRenderer* r : body) EXPECT_EQ(r->color, look->body) << look->name;
        for (const MeshRenderer* r : patches) {
            if (r->Enabled()) {
                EXPECT_EQ(r->color, look->patch) << look->name;
            }
        }
        looks.insert(Seen());
    }
    EXPECT_EQ(looks.size(), static_cast<size_t>(COW_SKIN_COUNT))
        << "two skins look the same on the cow";
}

TEST_F(CowSkinTest, PatternsShowAllSomeOrNoPatches) {
    const struct {
        int skin;
        std::vector<bool> shown;
    } cases[] = {
        {0, {true, true, true, true}},      // spots
        {4, {true, false, true, false}},    // alternate
        {2, {false, false, false, false}},  // solid
        {1, {true, true, true, true}},      // back to spots: hidden patches return
    };
    // All cases dress the same cow in turn, so each also checks the change from the one before:
    // skin 4 must turn off patches 1 and 3, which skin 0 showed.
    for (const auto& c : cases) {
        ShowSkin(c.skin);
        for (size_t i = 0; i < patches.size(); ++i)
            EXPECT_EQ(patches[i]->Enabled(), c.shown[i]) << "skin " << c.skin << " patch " << i;
    }
}

TEST_F(CowSkinTest, MissingKeyIsTheDefaultSkinAndOutOfRangeKeepsTheCurrentOne) {
    engine.RunFrame(FRAME);
    EXPECT_EQ(body[0]->color, FindCowSkinLook(0)->body);

    // Skin 5 is not the default, so a bad index that fell back to skin 0 would change Seen() and
    // fail. -1 lies below the range, 12 and 1000 above it.
    ShowSkin(5);
    const auto dressed = Seen();
    for (int bad : {12, -1, 1000}) {
        ShowSkin(bad);
        EXPECT_EQ(Seen(), dressed) << "index " << bad;
    }
    EXPECT_EQ(FindCowSkinLook(12), nullptr);
    EXPECT_EQ(FindCowSkinLook(-1), nullptr);
}

TEST_F(CowSkinTest, StoreIsReadEveryFrameAndSceneLooksOverrideTheTable) {
    // Set on this cow's component and used for index 3 in place of the table's entry. Spots shows
    // all four patches, so patch 2 can be checked.
    skin.Skin3 = {"Test", Color{0.1f, 0.2f, 0.3f, 1}, Color{0.9f, 0.8f, 0.7f, 1},
                  CowPatchPattern::Spots};
    ShowSkin(3);
    EXPECT_EQ(body[1]->color, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(patches[2]->color, (Color{0.9f, 0.8f, 0.7f, 1}));

    // Something else recolours the cow; the next frame dresses it again from the store.
    body[1]->color = Color{1, 0, 0, 1};
    engine.RunFrame(FRAME);
    EXPECT_EQ(body[1]->color, (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(CowSkinTest, DestroyedRenderersAreSkipped) {
    // Destroyed before the first frame, after both were put in the skin's lists. The frame must
    // pass over body[0] and still dress body[1], which comes after it.
    engine.DestroyImmediate(body[0]->GetGameObject());
    engine.DestroyImmediate(patches[3]->GetGameObject());
    ShowSkin(6);
    EXPECT_EQ(body[1]->color, FindCowSkinLook(6)->body);
    EXPECT_EQ(patches[0]->color, FindCowSkinLook(6)->patch);
}

// --- Shadow ---

struct CowShadowTest : ::testing::Test {
    Engine engine;
    GameObject& cow = engine.CreateObject("Cow");
    GameObject& shadowObject = cow.CreateChild("Cow_Shadow");
    CowShadow& shadow = shadowObject.AddComponent<CowShadow>();

    CowShadowTest() {
        // The cow stands at height 0, so the shadow's world height, read by Where(), equals the
        // local SHADOW_Y set below.
        cow.GetTransform().SetPosition({2, 0, -3});
        shadowObject.GetTransform().SetLocalPosition({0.5f, CowShadow::SHADOW_Y, 1});
    }
    Vec3 Where() const { return shadowObject.GetTransform().Position(); }
    // Runs frames until the height stops changing; returns how many frames moved it.
    int FramesUntilStill(int limit = 200) {
        // Heights are compared exactly and the first unchanged frame ends the count, so call this
        // while a move is running: with none it returns 0. A longer move returns limit.
        int moved = 0;
        for (int i = 0; i < limit; ++i) {
            const float before = Where().y;
            engine.RunFrame(FRAME);
            if (Where().y == before) return moved;
            ++moved;
        }
        return moved;
    }
};

TEST_F(CowShadowTest, DownMovesFourThousandthsPerFrameForFiftySixFrames) {
    shadow.StartMoveShadowDown();
    float expected = CowShadow::SHADOW_Y;
    for (int i = 0; i < 10; ++i) {
        engine.RunFrame(FRAME);
        expected -= CowShadow::SPEED;
        EXPECT_FLOAT_EQ(Where().y, expected);
        EXPECT_FLOAT_EQ(shadow.shadowCurrentY, expected);
    }
    // The loop above used 10 frames, so 46 more must move the shadow. The move ends on the first
    // step past SHADOW_Y_MILK, less than one SPEED below it.
    EXPECT_EQ(FramesUntilStill() + 10, 56);
    EXPECT_LT(Where().y, CowShadow::SHADOW_Y_MILK);
    EXPECT_GT(Where().y, CowShadow::SHADOW_Y_MILK - CowShadow::SPEED);
}

TEST_F(CowShadowTest, UpIsTheReverse) {
    // The shadow already rests at SHADOW_Y, yet 56 moving frames end less than one SPEED above it.
    // The climb therefore cannot start from the current height, which would end 56 steps higher.
    shadow.StartMoveShadowUp();
    EXPECT_EQ(FramesUntilStill(), 56);
    EXPECT_GT(Where().y, CowShadow::SHADOW_Y);
    EXPECT_LT(Where().y, CowShadow::SHADOW_Y + CowShadow::SPEED);
}

TEST_F(CowShadowTest, OnlyTheHeightIsSetSoTheShadowFollowsTheCow) {
    shadow.StartMoveShadowDown();
    for (int i = 0; i < 5; ++i) engine.RunFrame(FRAME);
    cow.GetTransform().SetPosition({4, 0, 1});
    for (int i = 0; i < 5; ++i) engine.RunFrame(FRAME);
    const Vec3 p = Where();
    // Cow x 4 plus local 0.5 gives 4.5, and cow z 1 plus local 1 gives 2.
    EXPECT_FLOAT_EQ(p.x, 4.5f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    EXPECT_FLOAT_EQ(p.y, CowShadow::SHADOW_Y - 10 * CowShadow::SPEED);
}

TEST_F(CowShadowTest, OppositeMovesBothRunToTheirEnds) {
    shadow.StartMoveShadowDown();
    for (int i = 0; i < 20; ++i) engine.RunFrame(FRAME);
    shadow.StartMoveShadowUp();
    // The down move ends 36 frames later; the up move runs its full 56 and has the last word.
    EXPECT_EQ(FramesUntilStill(), 56);
    EXPECT_GT(Where().y, CowShadow::SHADOW_Y);
}

// --- Screen ---

TEST(NeverDarken, AsksTheScreenNeverToSleepWhenTheSceneStarts) {
    Engine engine;
    ScreenSleep& sleep = engine.Module<Services>().Sleep();
    engine.CreateObject("Never_Darken").AddComponent<NeverDarken>();
    // Adding the component changes nothing yet; the request comes with the first frame.
    EXPECT_FALSE(sleep.NeverSleep());
    engine.RunFrame(FRAME);
    EXPECT_TRUE(sleep.NeverSleep());
    for (int i = 0; i < 10; ++i) engine.RunFrame(FRAME);
    EXPECT_EQ(sleep.ChangeCount(), 1) << "asked once, at the start";
}

}  // namespace
}  // namespace mb
