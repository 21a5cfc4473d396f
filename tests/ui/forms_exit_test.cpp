#include <string>

#include "forms_fixture.h"

namespace mb {
namespace {

using F = MainForms;

// The real start and per-frame steps of Main: the back key reaches the exit form through the
// pet record's step.
class ExitFormTest : public FormsTest {
  protected:
    ExitFormTest() {
        main->SetEnabled(true);
        Frames(2);
    }
    void BackKey() {
        In().QueueBackKey();
        Frames(1);
    }
};

TEST_F(ExitFormTest, BackKeyOpensTheExitFormOnlyWhileNoFormIsOpen) {
    BackKey();
    ASSERT_TRUE(forms->IsFormOpened);
    EXPECT_EQ(forms->LastOpenedFormIndex, FormsManager::FORM_EXIT);
    EXPECT_EQ(Form()->Name(), std::string(F::TEMPLATE_EXIT) + "(Clone)");
    Handle<GameObject> exitForm = Form();

    BackKey();
    EXPECT_EQ(OpenForms(), 1);
    EXPECT_EQ(Form(), exitForm.Get());

    // "Stay" closes it; during the closing motion the key still does nothing.
    Seconds(F::OPEN_SECONDS);
    Press(F::BUTTON_X);
    EXPECT_EQ(FormState(), "Close");
    BackKey();
    EXPECT_EQ(Form(), exitForm.Get());
    Seconds(F::CLOSE_SECONDS + 0.1);
    EXPECT_FALSE(exitForm.Alive());
    EXPECT_FALSE(forms->IsFormOpened);
    EXPECT_EQ(BackgroundCount(), 0) << "staying does not leave";

    BackKey();
    EXPECT_TRUE(forms->IsFormOpened) << "the key works again";
}

TEST_F(ExitFormTest, ExitGoesToTheBackgroundOnlyAfterTheFormIsGone) {
    BackKey();
    Seconds(F::OPEN_SECONDS);
    Handle<GameObject> exitForm = Form();
    Press(F::BUTTON_EXIT_OK);
    EXPECT_EQ(FormState(), "Close");
    EXPECT_EQ(StateOf(F::BUTTON_EXIT_OK), "Click") << "the button's press animation";

    const double start = engine.Time();
    while (exitForm.Alive() && engine.Time() - start < 5) {
        EXPECT_EQ(BackgroundCount(), 0);
        Frames(1);
    }
    EXPECT_FALSE(exitForm.Alive());
    EXPECT_GE(engine.Time() - start, F::CLOSE_SECONDS - 1e-6);
    Frames(1);
    EXPECT_EQ(BackgroundCount(), 1);
    EXPECT_FALSE(forms->IsFormOpened);

    // The game keeps running: on return no form is open and nothing asks to leave again.
    Seconds(1);
    EXPECT_EQ(BackgroundCount(), 1);
    EXPECT_EQ(OpenForms(), 0);
}

}  // namespace
}  // namespace mb
