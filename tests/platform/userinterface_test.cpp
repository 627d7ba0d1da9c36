// Boxes nobody looks at (the console fallback, the command line, tests
// without a script) answer with the button a user pressing Enter would get.
#include "common/testsupport.h"
#include "platform/userinterface.h"

using namespace zp;

TEST(UserInterface, UnattendedBoxesGetTheDefaultButtonOfTheirSet)
{
    struct Case {
        TMsgButtons buttons;
        TMsgResult answer;
    } const cases[] = {
        {TMsgButtons::mbOK, TMsgResult::mrOK},           {TMsgButtons::mbOKCancel, TMsgResult::mrOK},
        {TMsgButtons::mbYesNo, TMsgResult::mrYes},       {TMsgButtons::mbYesNoCancel, TMsgResult::mrYes},
        {TMsgButtons::mbYesNoIgnore, TMsgResult::mrYes}, {TMsgButtons::mbAbortIgnore, TMsgResult::mrAbort},
        {TMsgButtons::mbRecoverDiscard, TMsgResult::mrYes},
        {TMsgButtons::mbCancel, TMsgResult::mrCancel},
    };
    TConsoleUserInterface console;
    for (const Case &c : cases) {
        EXPECT_EQ(defaultAnswer(c.buttons), c.answer) << int(c.buttons);
        testing::internal::CaptureStderr();
        const TMsgResult shown = console.messageBox(QStringLiteral("Overwrite?"), TMsgKind::mkWarning, c.buttons);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown, c.answer) << int(c.buttons);
        EXPECT_EQ(printed, "Warning: Overwrite?\n");
    }
}
