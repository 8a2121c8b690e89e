// The main of UI test binaries: Qt on its offscreen platform (no display needed), the layer's
// application object, and handlers that fail the test for any modal window, message box or popup
// menu the test did not answer itself.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace {

class TResetHandlers : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ui::SetModalHandler({});
        ui::SetMessageBoxHandler({});
        ui::SetPopupMenuHandler({});
        ui::SetOpenDialogHandler({});
        ui::ResetKeyStates();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        ui::Application->ProcessMessages();  // what the test released goes now
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ui::Application->Initialize(argc, argv);
    ui::SetUnattendedHandlers({
        [](ui::TCustomForm& Form) {
            ADD_FAILURE() << "Unexpected modal window \"" << Form.Caption() << "\": " << ui::FormText(Form);
            return ui::mrCancel;
        },
        [](const ui::TMessageBoxRequest& Request) {
            ADD_FAILURE() << "Unexpected message box \"" << Request.Caption << "\": " << Request.Text;
            return Request.CancelButton != ui::mrNone ? Request.CancelButton : Request.Buttons.front();
        },
        [](ui::TPopupMenu& Menu, int, int) -> ui::TMenuItem* {
            ADD_FAILURE() << "Unexpected popup menu " << Menu.Name();
            return nullptr;
        },
        [](ui::TOpenDialog& Dialog) {
            ADD_FAILURE() << "Unexpected open dialog \"" << Dialog.Title() << "\"";
            return false;
        },
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new TResetHandlers);
    int result = RUN_ALL_TESTS();
    ui::Application->Finalize();
    return result;
}
