/*
 * Drives the forms manager through its show, hide and fast-hide calls and checks what is left in
 * the scene as frames pass. ShowForm makes the new clone current and raises IsFormOpened within
 * the call. HideForm only starts the closing state: the clone and the flag last until the form's
 * animator has reached "Destroy", so a test has to run frames before it expects them gone.
 * HideFormFast drops the flag at once, which lets another form open in the same call.
 */
#include <string>

#include "forms_fixture.h"
#include "platform/engine/particles.h"

namespace mb {
namespace {

using F = MainForms;

class FormsManagerTest : public FormsTest {
  protected:
    // Runs frames until the current form is gone; the seconds it took, or -1.
    double RunUntilFormGone(double limit = 5) {
        const double start = engine.Time();
        while (Form() != nullptr) {
            // The limit is engine time, not a frame count, so a form stuck in its closing state
            // ends the loop after 5 simulated seconds instead of hanging the test.
            if (engine.Time() - start > limit) return -1;
            Frames(1);
        }
        // This is 0 when no form was current at the start, so callers that need a real close
        // expect more than 0, which also rejects the -1.
        return engine.Time() - start;
    }
};

TEST_F(FormsManagerTest, OneFormAtATime) {
    forms->ShowForm(FormsManager::FORM_LEVEL_UP);
    GameObject* first = Form();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), std::string(F::TEMPLATE_LEVEL_UP) + "(Clone)");
    EXPECT_TRUE(forms->IsFormOpened);
    EXPECT_EQ(FormState(), "Open") << "every form starts in its entry state";

    // Neither the same index nor another one replaces the open form or is kept for later; the
    // refused calls must leave LastOpenedFormIndex untouched too.
    forms->ShowForm(FormsManager::FORM_LEVEL_UP);
    forms->ShowForm(FormsManager::FORM_EXIT);
    Frames(1);
    EXPECT_EQ(OpenForms(), 1);
    EXPECT_EQ(Form(), first);
    EXPECT_EQ(forms->LastOpenedFormIndex, FormsManager::FORM_LEVEL_UP);

    // Also while it closes.
    forms->HideForm();
    Frames(1);
    forms->ShowForm(FormsManager::FORM_EXIT);
    EXPECT_EQ(Form(), first);
    EXPECT_EQ(OpenForms(), 1);
}

TEST_F(FormsManagerTest, FormsThatDoNotExistAreRefusedWithoutTakingTheFlag) {
    // FORM_RATING is a named index, yet it must be refused like the out-of-range -1 and 7.
    for (int index : {FormsManager::FORM_RATING, -1, 7}) {
        forms->ShowForm(index);
        EXPECT_FALSE(forms->IsFormOpened) << index;
        EXPECT_EQ(OpenForms(), 0) << index;
    }
    // An open flag blocks the next form, so this would fail if one of the refusals had left the
    // flag raised.
    forms->ShowForm(FormsManager::FORM_EXIT);
    EXPECT_TRUE(forms->IsFormOpened);
}

TEST_F(FormsManagerTest, OpensIdlesClosesAndIsDestroyedAtDestroy) {
    forms->ShowForm(FormsManager::FORM_EXIT);
    Seconds(F::OPEN_SECONDS + 0.05);
    EXPECT_EQ(FormState(), "Idle");

    forms->HideForm();
    EXPECT_EQ(FormState(), "Close");
    // A handle can still be asked whether its object lives after the object is destroyed; a raw
    // pointer could not.
    Handle<GameObject> form = Form();
    // Gone once "Close" has run into "Destroy", and the flag holds until then.
    bool sawDestroy = false;
    const double start = engine.Time();
    while (form.Alive() && engine.Time() - start < 5) {
        EXPECT_TRUE(forms->IsFormOpened);
        // Sampled between frames, so "Destroy" has to stay visible for at least one frame before
        // the clone is removed.
        sawDestroy |= FormState() == "Destroy";
        Frames(1);
    }
    EXPECT_FALSE(form.Alive());
    EXPECT_FALSE(forms->IsFormOpened);
    // The 1e-6 absorbs rounding in the summed frame times. The upper bound allows three extra
    // frames for the state change after "Close" and the removal that follows it.
    EXPECT_GE(engine.Time() - start, F::CLOSE_SECONDS - 1e-6);
    EXPECT_LE(engine.Time() - start, F::CLOSE_SECONDS + 3 * FRAME);
    EXPECT_TRUE(sawDestroy) << "removed because it reached \"Destroy\"";
    EXPECT_EQ(forms->LastOpenedFormIndex, FormsManager::FORM_EXIT);
    EXPECT_FALSE(forms->FormComponentsInstance.Alive());

    forms->HideForm();  // no form: nothing happens
    forms->HideFormFast();
    Frames(2);
    EXPECT_FALSE(forms->IsFormOpened);
}

TEST_F(FormsManagerTest, StaysUntilItsStateMachineReachesDestroy) {
    forms->ShowForm(FormsManager::FORM_EXIT);
    Frames(2);
    forms->HideForm();
    Animator* animator = forms->FormComponentsInstance->animatorForm.Get();
    // With the animator frozen, three seconds go by and the form stays, which shows that removal
    // follows the animator's state and not a timer.
    animator->speed = 0;  // stuck in "Close"
    Seconds(3);
    EXPECT_NE(Form(), nullptr);
    EXPECT_TRUE(forms->IsFormOpened);
    animator->speed = 1;
    EXPECT_GT(RunUntilFormGone(), 0);
    EXPECT_FALSE(forms->IsFormOpened);
}

TEST_F(FormsManagerTest, HideFormFastRemovesAtOnceSoTheNextFormCanOpen) {
    forms->ShowForm(FormsManager::FORM_LEVEL_UP);
    Frames(2);
    Handle<GameObject> levelUpForm = Form();
    forms->HideFormFast();
    EXPECT_FALSE(forms->IsFormOpened);
    forms->ShowForm(FormsManager::FORM_EXIT);  // in the same call, as the form switches do
    EXPECT_TRUE(forms->IsFormOpened);
    // An object marked for destruction may still exist until a frame has run, so the old handle is
    // checked only after this one.
    Frames(1);
    EXPECT_FALSE(levelUpForm.Alive());
    EXPECT_EQ(OpenForms(), 1);
    EXPECT_EQ(Form()->Name(), std::string(F::TEMPLATE_EXIT) + "(Clone)");
    EXPECT_EQ(FormState(), "Open") << "no closing motion for the form that went";
}

TEST_F(FormsManagerTest, AClosingRoutineLeavesAFormOpenedAfterAFastHideAlone) {
    // The fast hide comes mid-close, or just as the closing form reached "Destroy" (its routine
    // then still finds it alive in the next frame).
    for (bool atDestroy : {false, true}) {
        forms->ShowForm(FormsManager::FORM_LEVEL_UP);
        Frames(2);
        forms->HideForm();
        Frames(2);
        while (atDestroy && FormState() != "Destroy") Frames(1);
        forms->HideFormFast();
        forms->ShowForm(FormsManager::FORM_EXIT);
        Handle<GameObject> exitForm = Form();
        // Gives the old closing routine plenty of frames in which it could destroy the new form or
        // clear its flag. Reaching "Idle" shows that the exit form's opening ran through
        // undisturbed.
        Seconds(1);
        EXPECT_TRUE(exitForm.Alive()) << atDestroy;
        EXPECT_TRUE(forms->IsFormOpened) << atDestroy;
        EXPECT_EQ(FormState(), "Idle") << atDestroy;
        forms->HideFormFast();
        Frames(1);
    }
}

TEST_F(FormsManagerTest, TwoHideFormsCloseOnceWithoutRestartingTheMotion) {
    forms->ShowForm(FormsManager::FORM_EXIT);
    Seconds(F::OPEN_SECONDS + 0.05);
    forms->HideForm();
    Seconds(F::CLOSE_SECONDS / 2);
    // If this call restarted the motion, the form would need a full CLOSE_SECONDS from here; the
    // limit below allows only the remaining half plus three frames.
    forms->HideForm();
    const double took = RunUntilFormGone();
    EXPECT_GT(took, 0);
    EXPECT_LE(took, F::CLOSE_SECONDS / 2 + 3 * FRAME);
    EXPECT_FALSE(forms->IsFormOpened);
}

TEST_F(FormsManagerTest, ClosingTheLevelUpFormStopsItsParticlesAFastHideDoesNot) {
    auto& leaves = engine.CreateObject("Particles_Leaves").AddComponent<ParticleSystem>();
    levelUp->particlesGOLeafs = &leaves;

    struct Case {
        int form;
        bool fast;
        bool emittingAfter;
    };
    const Case cases[] = {
        {FormsManager::FORM_LEVEL_UP, false, false},
        {FormsManager::FORM_LEVEL_UP, true, true},
        {FormsManager::FORM_EXIT, false, true},
    };
    for (const Case& c : cases) {
        forms->ShowForm(c.form);
        // Started after the form is shown, so each row begins with the leaves emitting and only
        // the hide decides whether they still do.
        leaves.Play();
        Frames(2);
        if (c.fast)
            forms->HideFormFast();
        else
            forms->HideForm();
        RunUntilFormGone();
        EXPECT_EQ(leaves.IsEmitting(), c.emittingAfter) << c.form << (c.fast ? " fast" : "");
        leaves.Stop();
    }
}

TEST_F(FormsManagerTest, LevelUpManagerFillsTheLevelUpFormsSlots) {
    values->Level = 1;
    // Replaces the picture loading with a tiny decoded texture, so the test needs no image file.
    // The 16 entries are 2 x 2 pixels with four each.
    levelUp->pictureLoader = [](const std::string&) {
        auto t = std::make_shared<Texture>();
        t->width = t->height = 2;
        t->pixels.assign(16, 255);
        t->decoded = true;
        return t;
    };
    levelUp->ShowFormLevelUp();
    FormComponents* record = forms->FormComponentsInstance.Get();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(forms->LastOpenedFormIndex, FormsManager::FORM_LEVEL_UP);
    Text* level = engine.Find(F::TEXT_LEVEL_UP_LEVEL)->GetComponent<Text>();
    Text* message = engine.Find(F::TEXT_LEVEL_UP_MESSAGE)->GetComponent<Text>();
    RawImage* picture = engine.Find(F::RAW_IMAGE_UNLOCKED)->GetComponent<RawImage>();
    EXPECT_EQ(level->text, "2");
    EXPECT_NE(message->text.find("level 2"), std::string::npos) << message->text;
    EXPECT_NE(picture->texture, nullptr) << "level 2 unlocks an item";
    for (Text* t : {level, message}) EXPECT_GE(t->fontSize, 36);
    // Asserted rather than expected, because the lines below index this vector.
    ASSERT_EQ(record->buttonComponents.size(), 2u);
    EXPECT_EQ(record->buttonComponents[F::LEVEL_UP_BUTTON_SHARE]->GetGameObject().Name(),
              F::BUTTON_LEVEL_UP_SHARE);
    EXPECT_EQ(record->buttonComponents[F::LEVEL_UP_BUTTON_X]->GetGameObject().Name(), F::BUTTON_X);
}

}  // namespace
}  // namespace mb
