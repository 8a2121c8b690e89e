// The save dialog: a file that need not exist yet, in a folder that must.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/Dialogs.h"
#include "support/ScratchFolder.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

// Runs TSaveDialog by two routes that both end in Execute(). In the first a scoped handler gives
// the answer and no window is involved; in the second a real QFileDialog comes up and a callback
// queued beforehand fills it in and accepts it. In both, Execute()'s result says whether
// FileName() takes the new name.
TEST(SaveDialog, AHandlerSeesItAsTheOpenDialogAndCancelKeepsTheFileName) {
    TSaveDialog dialog(nullptr);
    dialog.SetFileName("Pain Assessment");
    bool wasSave = false;
    {
        TOpenDialogHandlerScope scope([&](TOpenDialog& d) {
            wasSave = dynamic_cast<TSaveDialog*>(&d) != nullptr;
            d.SetFileName("/tmp/elsewhere.txml");
            return false;
        });
        EXPECT_FALSE(dialog.Execute());
    }
    EXPECT_TRUE(wasSave);
    EXPECT_EQ(dialog.FileName(), "Pain Assessment");
    EXPECT_EQ(dialog.Options(), static_cast<TOpenOptions>(ofPathMustExist)) << "the file need not exist";
}

// On screen, answered as a user would: a new name typed in the proposed folder is taken, and a
// file that exists is taken without a question of the dialog's own.
TEST(SaveDialog, OnScreenItSavesANewOrAnExistingFile) {
    const zelt::test::TScratchFolder dir("zelt-save");
    const std::string existing = (dir / "old.txml").string();
    std::ofstream(existing) << "x";
    // With no handlers set, Execute() brings up a QFileDialog, which the queued answer then finds
    // as the active modal widget.
    SetUnattendedHandlers({});
    std::string seen;
    auto answer = [&seen](const std::string& File) {
        // The callback runs once an event loop turns, and that happens inside the modal Execute(),
        // so answer() has to be called before it. File is copied because the callback outlives
        // this call.
        QTimer::singleShot(0, [&seen, File] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no file dialog is shown";
                // Whatever modal window is up instead is closed, so that Execute() can return and
                // the test does not hang.
                if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
                return;
            }
            seen += d->acceptMode() == QFileDialog::AcceptSave ? "save " : "open ";
            seen += d->windowTitle().toStdString() + "; ";
            d->selectFile(QString::fromStdString(File));
            // QFileDialog::accept is a protected slot, so it is invoked by name.
            QMetaObject::invokeMethod(d, "accept");
        });
    };
    TSaveDialog dialog(nullptr);
    dialog.SetFilter("Template Files|*.txml|All Files|*.*");
    dialog.SetInitialDir(dir.String());
    const std::string fresh = (dir / "new one.txml").string();
    answer(fresh);
    const bool saved = dialog.Execute();
    // Kept now, because the second Execute() on the same dialog replaces FileName().
    const std::string chosen = dialog.FileName();
    answer(existing);
    const bool replaced = dialog.Execute();
    test::FailOnUnansweredWindows();
    EXPECT_TRUE(saved);
    EXPECT_EQ(chosen, fresh);
    EXPECT_FALSE(std::filesystem::exists(fresh)) << "the dialog only names the file";
    EXPECT_TRUE(replaced);
    EXPECT_EQ(dialog.FileName(), existing);
    EXPECT_EQ(seen, "save Save As; save Save As; ");
}
