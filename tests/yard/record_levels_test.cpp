// Coins, XP and levels: the coin rule and its counter, XP turning into levels, and what a
// level-up does besides its form (coins, sound, particles, share link).
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/character_audio_manager.h"
#include "core/game_config.h"
#include "core/game_sounds.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/particles.h"
#include "platform/engine/services.h"
#include "record_fixture.h"
#include "ui/events_manager.h"
#include "ui/form_components.h"
#include "ui/forms_content.h"
#include "ui/forms_manager.h"
#include "yard/main_buttons.h"
#include "yard/main_forms.h"

namespace mb {
namespace {

using P = MainPrefs;

// --- Coins ---

struct CoinCase {
    // The balance is put into the store before the record loads, so the case starts from a counter
    // at rest.
    int coins;
    int value;
    bool increase;
    int expect;
    // The value of `isCoinsProcessing` expected straight after the call, before another frame
    // runs. It is true even for 10 - 10, because the shown number still has to travel from 10 down
    // to 0.
    bool counterMoves;
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failing case would be reported as raw bytes.
void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.coins << (c.increase ? " + " : " - ") << c.value;
}

class RecordCoinTest : public RecordTest, public ::testing::WithParamInterface<CoinCase> {};

// The balance changes at once and the display follows, so the two are checked separately. A
// decrease is refused when the balance is zero: 0 - 10 stays 0, logs one line and starts no
// counter, while 25 - 10 gives 15.
TEST_P(RecordCoinTest, CoinsChangeExceptADecreaseAtZero) {
    const CoinCase& c = GetParam();
    Store().SetInt(P::PREF_COINS, c.coins);
    values->Initialize(*main);
    std::vector<std::string> log;
    // The sink is swapped after the load, so lines logged by `Initialize` stay out of the
    // comparison. It has to be put back before the test ends, because the lambda refers to the
    // local `log`.
    LogSink old = SetLogSink([&](const std::string& line) { log.push_back(line); });
    values->UpdateCoins(c.value, c.increase);
    SetLogSink(old);

    EXPECT_EQ(values->Coins, c.expect);
    EXPECT_EQ(values->isCoinsProcessing, c.counterMoves);
    const bool refused = !c.increase && c.coins == 0;
    // The whole log is compared, so an accepted change must be silent and a refused one must write
    // exactly one line.
    EXPECT_EQ(log,
              refused ? std::vector<std::string>{"Sorry! No money"} : std::vector<std::string>{});
    if (refused) {
        EXPECT_EQ(values->textCoins->text, "0") << "the counter does not move";
    }
}

INSTANTIATE_TEST_SUITE_P(Rule, RecordCoinTest,
                         ::testing::Values(CoinCase{0, 10, false, 0, false},
                                           CoinCase{0, 10, true, 10, true},
                                           CoinCase{25, 10, false, 15, true},
                                           CoinCase{10, 10, false, 0, true},
                                           CoinCase{90, 40, true, 130, true}));

// The counter's first step runs inside UpdateCoins with the last frame's time: a 0.125 s frame
// makes it cover 0.75 of the distance, which lands on halves for even distances.
struct CounterCase {
    // The stored balance and the balance after the change. Their difference gives both the amount
    // and the direction passed to `UpdateCoins`.
    int from, to;
    const char* shown;  // after the first step
};

void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.from << " to " << c.to;
}

class RecordCounterTest : public RecordTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(RecordCounterTest, ShowsTheNearestIntegerWithHalvesToEven) {
    const CounterCase& c = GetParam();
    Store().SetInt(P::PREF_COINS, c.from);
    values->Initialize(*main);
    // This frame must come before the change, because the step inside `UpdateCoins` takes its time
    // from the last frame that ran.
    Frames(1, 0.125f);
    // The amount is passed as a positive number and the flag carries the sign, so 10 to 0 becomes
    // a decrease of 10.
    values->UpdateCoins(c.to > c.from ? c.to - c.from : c.from - c.to, c.to > c.from);
    EXPECT_EQ(values->textCoins->text, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Halves, RecordCounterTest,
                         ::testing::Values(CounterCase{0, 2, "2"},     // 1.5
                                           CounterCase{0, 6, "4"},     // 4.5
                                           CounterCase{0, 10, "8"},    // 7.5
                                           CounterCase{0, 14, "10"},   // 10.5
                                           CounterCase{10, 0, "2"},    // 2.5
                                           CounterCase{20, 0, "5"}));  // 5.0

// Each step covers 6 x 1/60 = 0.1 of what is left, so the rest shrinks by a factor of 0.9. About
// 0.0105 coins remain after 87 steps and about 0.0094 after 88, which is why the count depends on
// both the easing speed and the stop distance.
TEST_F(RecordTest, TheCounterEasesToTheBalanceAndStops) {
    Store().SetInt(P::PREF_COINS, 0);
    values->Initialize(*main);
    Frames(1);
    values->UpdateCoins(100, true);  // step 1
    std::vector<int> shown{std::stoi(values->textCoins->text)};
    int steps = 1;
    // The limit turns a counter that never settles into a failed step count instead of an endless
    // loop.
    while (values->isCoinsProcessing && steps < 1000) {
        Frames(1);
        ++steps;
        shown.push_back(std::stoi(values->textCoins->text));
    }
    // At 60 frames per second a tenth of the distance per frame: 100 coins settle in 88 steps.
    EXPECT_EQ(steps, 88);
    // The first entry was read before the loop ran a frame, so it proves that `UpdateCoins` itself
    // takes a step: 0.1 of 100 is 10.
    EXPECT_EQ(shown.front(), 10);
    EXPECT_EQ(shown.back(), 100);
    // The shown number may repeat near the end, when a step is smaller than one coin, but it must
    // not run backwards.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_NEAR(values->tempCoins.x, 100, CharacterValues::FLOAT_MIN);
    // Further frames must leave the settled text alone.
    Frames(5);
    EXPECT_EQ(values->textCoins->text, "100");
}

TEST_F(RecordTest, ASecondChangeRestartsTheCounterFromTheNewBalance) {
    Store().SetInt(P::PREF_COINS, 0);
    values->Initialize(*main);
    Frames(1);
    values->UpdateCoins(100, true);
    Frames(2);
    EXPECT_EQ(values->textCoins->text, "27");
    values->UpdateCoins(50, true);  // runs from 100, not from 27
    EXPECT_EQ(values->textCoins->text, "105");
}

TEST_F(RecordTest, ALongFrameMovesTheCounterAllTheWay) {
    // No coins are stored, so the balance starts at the default 90, and 90 + 37 gives the expected
    // 127.
    values->Initialize(*main);
    Frames(1, 0.5f);  // the engine clamps it to 1/3 s, and 6 x 1/3 clamps to 1
    values->UpdateCoins(37, true);
    EXPECT_EQ(values->textCoins->text, "127");
    EXPECT_FALSE(values->isCoinsProcessing);
}

// --- XP and levels ---

struct XpCase {
    // This also becomes the suffix of the test name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    int xp;
    int value;
    bool increase;
    int expectXp;
    int levels;  // gained
};

void PrintTo(const XpCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordXpTest : public RecordTest, public ::testing::WithParamInterface<XpCase> {};

// A level-up resets XP to zero instead of carrying the rest over. From 97, a gain of 5 reaches 102
// and leaves 0, not 2, and a gain of 1000 still pays for one level. The coins start at the default
// 90, so one level gives 100. The displays are checked as well, since they must show the values
// after the reset.
TEST_P(RecordXpTest, EveryHundredXpIsOneLevelAndTenCoins) {
    const XpCase& c = GetParam();
    Store().SetInt(P::PREF_LEVEL, 4);
    Store().SetInt(P::PREF_XP, c.xp);
    values->Initialize(*main);
    levelUp->Initialize(*main);
    values->UpdateXP(c.value, c.increase);
    EXPECT_EQ(values->XP, c.expectXp);
    EXPECT_EQ(values->Level, 4 + c.levels);
    EXPECT_EQ(values->Coins, 90 + 10 * c.levels);
    EXPECT_EQ(values->textXP->text, "XP: " + std::to_string(c.expectXp) + "%");
    EXPECT_FLOAT_EQ(values->imageLevelXP->FillAmount(), c.expectXp / 100.0f);
    EXPECT_EQ(values->textLevel->text, std::to_string(4 + c.levels));
}

INSTANTIATE_TEST_SUITE_P(
    Rule, RecordXpTest,
    ::testing::Values(XpCase{"NinetySevenPlusFiveDropsTheExcess", 97, 5, true, 0, 1},
                      XpCase{"NinetyNinePlusOne", 99, 1, true, 0, 1},
                      XpCase{"BelowAHundredStays", 50, 49, true, 99, 0},
                      XpCase{"ThreeMinusFiveStopsAtZero", 3, 5, false, 0, 0},
                      XpCase{"AHugeGainIsStillOneLevel", 0, 1000, true, 0, 1},
                      XpCase{"ZeroOnlyShows", 42, 0, true, 42, 0}),
    [](const ::testing::TestParamInfo<XpCase>& info) { return std::string(info.param.name); });

// A stored value above the limit survives the load and is settled when the level-up manager
// initializes, so the order of the two calls matters. The other 150 XP are dropped, not turned
// into a second level.
TEST_F(RecordTest, StoredXpFromTheWalkGameGivesExactlyOneLevelAtStart) {
    Store().SetInt(P::PREF_XP, 250);
    values->Initialize(*main);
    EXPECT_EQ(values->XP, 250) << "the load itself does not test for a level-up";
    EXPECT_EQ(values->Level, 1);

    levelUp->Initialize(*main);
    EXPECT_EQ(values->XP, 0);
    EXPECT_EQ(values->Level, 2);
    EXPECT_EQ(values->Coins, 100);
    EXPECT_EQ(values->textXP->text, "XP: 0%");
    EXPECT_EQ(values->textLevel->text, "2");
}

// 3 - 5 would be -2, and the update holds it at 1 and shows the held value.
TEST_F(RecordTest, TheLevelNeverFallsBelowOne) {
    values->Initialize(*main);
    values->Level = 3;
    values->UpdateLevel(5, false);
    EXPECT_EQ(values->Level, 1);
    EXPECT_EQ(values->textLevel->text, "1");
}

TEST_F(RecordTest, ALevelUpPlaysItsSoundAndParticles) {
    GameObject& sound = engine.CreateObject("Audio");
    auto& source = sound.AddComponent<AudioSource>();
    auto& audio = sound.AddComponent<CharacterAudioManager>();
    audio.audioSrc = &source;
    AudioClips& clips = engine.Module<AudioClips>();
    RegisterGameClips(clips);
    audio.UseDefaultClips(clips);
    // The level-up reaches the sound through this reference, so it is set before any XP is gained.
    main->audioManager = &audio;

    ParticleSystem& leaves = engine.CreateObject("Particles_Leaves").AddComponent<ParticleSystem>();
    ParticleSystem& lights =
        engine.CreateObject("Particles_Rainbow_Lights").AddComponent<ParticleSystem>();
    levelUp->particlesGOLeafs = &leaves;
    levelUp->particlesGORainbowLights = &lights;
    // Both systems are switched off first, so emission seen later can come from the level-up
    // alone.
    levelUp->ShowParticles(false);

    Store().SetInt(P::PREF_XP, 99);
    values->Initialize(*main);
    levelUp->Initialize(*main);
    EXPECT_EQ(values->Level, 1) << "99 XP is no level";
    EXPECT_FALSE(leaves.IsEmitting());

    // 99 + 1 reaches exactly 100, the smallest value that counts as a level.
    values->UpdateXP(1, true);
    EXPECT_TRUE(leaves.IsEmitting());
    EXPECT_TRUE(lights.IsEmitting());
    auto played = engine.Module<AudioSystem>().LastPlayed();
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->clip, audio.audioLevelUp->name);
    EXPECT_TRUE(played->oneShot);

    levelUp->ShowParticles(false);
    EXPECT_FALSE(leaves.IsEmitting());
    EXPECT_FALSE(lights.IsEmitting());
}

// The level is appended to the configured link as plain digits, and the refused count shows that
// the address was accepted for opening.
TEST_F(RecordTest, TheShareLinkCarriesTheCurrentLevel) {
    Store().SetInt(P::PREF_LEVEL, 12);
    values->Initialize(*main);
    levelUp->Initialize(*main);
    levelUp->LevelUpShare();
    const std::string& link = GameSettings::Of(engine).links.levelShareLink;
    EXPECT_EQ(engine.Module<Services>().Uri().LastUri(), link + "12");
    EXPECT_EQ(engine.Module<Services>().Uri().RefusedCount(), 0);
}

// --- The level-up form and the exit form ---

class RecordFormsTest : public RecordTest {
  protected:
    // The base constructor has already built the engine, the record and the level-up manager, so
    // this one can hand `levelUp` to the forms and add the form manager to `main`. The record
    // itself is left for the tests to initialize.
    RecordFormsTest() {
        GameObject& canvas = engine.CreateObject("Canvas_Main");
        canvas.AddComponent<Canvas>();
        RectTransform& area = canvas.CreateChild("Forms").AddComponent<RectTransform>();
        area.Stretch();
        forms = &engine.CreateObject("Forms_Manager").AddComponent<FormsManager>();
        SetUpMainForms(engine, *forms, area, {.levelUp = levelUp});
        // The scene's dispatcher, whose table the forms' own dispatchers take.
        EventsManager& events = engine.CreateObject("Events_Manager").AddComponent<EventsManager>();
        events.Initialize(MainButtonTable(*main), nullptr);
        forms->Initialize(events);
        main->formsManager = forms;
        // Pictures are replaced by empty textures, and every requested path is recorded. Level 99
        // returns null to act as a missing picture.
        levelUp->pictureLoader = [this](const std::string& path) {
            loaded.push_back(path);
            return path == "LevelUnlocked/99" ? nullptr : std::make_shared<Texture>();
        };
    }

    // Reaches `level` by the XP rule, starting one XP short.
    void LevelUpTo(int level) {
        // Level and XP are set directly, without refreshing the displays, so any level can be
        // reached in one call. The final point makes 100 XP and runs the real rule, including its
        // 10 coins.
        values->Level = level - 1;
        values->XP = 99;
        values->UpdateXP(1, true);
    }
    // These helpers look the open form up again at each call, so they must be used after the form
    // has opened. The slot lookups throw when an index is out of range.
    FormComponents* Form() { return forms->FormComponentsInstance.Get(); }
    std::string FormText(size_t slot) { return Form()->textComponents.at(slot)->text; }
    RawImage* FormPicture() { return Form()->rawImageComponents.at(0).Get(); }

    FormsManager* forms = nullptr;
    std::vector<std::string> loaded;
};

// Level 8 is one of the unlocking levels, so the message names an unlock and one picture is
// requested by the level number. Coins go from the default 90 to 100.
TEST_F(RecordFormsTest, LevelEightShowsTheUnlockedItemAndItsPicture) {
    values->Initialize(*main);
    levelUp->Initialize(*main);
    LevelUpTo(8);

    ASSERT_TRUE(forms->IsFormOpened);
    EXPECT_EQ(forms->LastOpenedFormIndex, FormsManager::FORM_LEVEL_UP);
    EXPECT_EQ(FormText(0), "8");
    EXPECT_EQ(FormText(1),
              "Congratulations!\nYou reached <color=\"#C3E32C\">level 8</color> "
              "and<color=\"#C3E32C\"> unlocked</color> follow item:");
    EXPECT_EQ(loaded, std::vector<std::string>{"LevelUnlocked/8"});
    ASSERT_NE(FormPicture(), nullptr);
    EXPECT_NE(FormPicture()->texture, nullptr);
    EXPECT_TRUE(FormPicture()->GetGameObject().ActiveSelf());
    EXPECT_EQ(values->Coins, 100);
}

// A level without an unlock must hide the picture object and not ask the loader at all.
TEST_F(RecordFormsTest, LevelNineShowsWhatWasWonAndNoPicture) {
    values->Initialize(*main);
    levelUp->Initialize(*main);
    LevelUpTo(9);

    EXPECT_EQ(FormText(0), "9");
    EXPECT_EQ(FormText(1),
              "Congratulations!\nYou reached <color=\"#C3E32C\">level 9</color>\nand won:");
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(FormPicture()->GetGameObject().ActiveSelf());
}

// All levels from 2 to 101 are tried, so an extra or missing unlock shows up in the list. Level 99
// counts although its loader returns null, because the picture object stays active.
TEST_F(RecordFormsTest, OnlyTheFourteenUnlockingLevelsShowAPicture) {
    values->Initialize(*main);
    levelUp->Initialize(*main);
    std::vector<int> unlocking;
    for (int level = 2; level <= 101; ++level) {
        LevelUpTo(level);
        ASSERT_TRUE(forms->IsFormOpened) << level;
        if (FormPicture()->GetGameObject().ActiveSelf()) unlocking.push_back(level);
        // The form has to be gone before the next level-up, since an open form is kept and not
        // rewritten.
        forms->HideFormFast();
        Frames(1);
    }
    EXPECT_EQ(unlocking, (std::vector<int>{2, 5, 8, 11, 16, 24, 32, 40, 48, 56, 64, 72, 80, 99}));
    EXPECT_EQ(loaded.size(), 14u);
}

TEST_F(RecordFormsTest, AMissingPictureLeavesTheImageEmpty) {
    values->Initialize(*main);
    levelUp->Initialize(*main);
    LevelUpTo(99);
    EXPECT_EQ(FormPicture()->texture, nullptr);
    EXPECT_EQ(FormText(0), "99");
    EXPECT_EQ(values->Level, 99);
}

// Level 8 would normally request a picture, so an empty `loaded` shows that the form part was
// skipped as a whole. The level, the XP reset and the coins must not depend on the form.
TEST_F(RecordFormsTest, WithAnotherFormOpenTheLevelUpStillPaysButWritesNoForm) {
    values->Initialize(*main);
    levelUp->Initialize(*main);
    forms->ShowForm(FormsManager::FORM_EXIT);
    FormComponents* exitForm = Form();
    // The text is copied, so writing into the same form object would show as a difference.
    const std::string question = exitForm->textComponents.at(0)->text;

    LevelUpTo(8);
    EXPECT_EQ(values->Level, 8);
    EXPECT_EQ(values->XP, 0);
    EXPECT_EQ(values->Coins, 100);
    EXPECT_EQ(forms->LastOpenedFormIndex, FormsManager::FORM_EXIT);
    EXPECT_EQ(Form(), exitForm);
    EXPECT_EQ(exitForm->textComponents.at(0)->text, question);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(RecordFormsTest, TheShareButtonOfTheFormOpensTheLinkWithTheLevel) {
    values->Initialize(*main);
    levelUp->Initialize(*main);
    LevelUpTo(5);
    Button* share = Form()->buttonComponents.at(MainForms::LEVEL_UP_BUTTON_SHARE).Get();
    ASSERT_NE(share, nullptr);
    // The press goes through the form's own dispatcher, which checks the button table taken over
    // from the scene as well as the link.
    Form()->eventsManager->CanvasButtonEvent(share->GetGameObject());
    EXPECT_EQ(engine.Module<Services>().Uri().LastUri(),
              GameSettings::Of(engine).links.levelShareLink + "5");
}

// The key is tried in four states: no form, an open form, a closing form and closed again.
// Comparing the form pointer shows that the presses in between neither replace nor reopen it.
TEST_F(RecordFormsTest, TheBackKeyOpensTheExitFormOnlyWhileNoFormIsOpen) {
    values->Initialize(*main);
    Input& input = engine.Module<Input>();
    Frames(1);
    EXPECT_FALSE(forms->IsFormOpened);

    input.QueueBackKey();
    Frames(1);
    ASSERT_TRUE(forms->IsFormOpened);
    EXPECT_EQ(forms->LastOpenedFormIndex, FormsManager::FORM_EXIT);
    GameObject* exitForm = forms->currentForm.Get();

    input.QueueBackKey();
    Frames(1);
    EXPECT_EQ(forms->currentForm.Get(), exitForm) << "a second press opens nothing";

    // Also while the form plays its closing motion.
    forms->HideForm();
    Frames(1);
    input.QueueBackKey();
    Frames(1);
    EXPECT_EQ(forms->currentForm.Get(), exitForm);
    // 120 frames are two seconds, enough for the closing motion to end. The form then counts as
    // closed and the key works again.
    Frames(120);
    EXPECT_FALSE(forms->IsFormOpened);

    input.QueueBackKey();
    Frames(1);
    EXPECT_TRUE(forms->IsFormOpened);
    EXPECT_NE(forms->currentForm.Get(), nullptr);
}

}  // namespace
}  // namespace mb
