// The application's loop and the screen's notices; stay-on-top windows, pictures and z-order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

TEST(ApplicationLoop, OnIdleRunsWhenTheQueueIsEmpty) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* timer = rtl::Create<TTimer>(form.get());
    timer->SetInterval(5);
    bool fired = false;
    timer->OnTimer = [&](TObject*) { fired = true; };
    int idles = 0;
    Application->OnIdle = [&](TObject*, bool& Done) {
        ++idles;
        Done = true;
    };
    // The round limit ends the loop if the timer does not fire, so the test then fails at the
    // check below.
    for (int round = 0; round < 1000 && !fired; ++round) Application->HandleMessage();
    // Application outlives this test and the handler refers to local variables, so it has to be
    // removed before they go.
    Application->OnIdle = nullptr;
    EXPECT_TRUE(fired);
    EXPECT_GT(idles, 0);
}

TEST(ApplicationLoop, ExeNameIsTheProgramFile) {
    std::string exe = Application->ExeName();
    // Takes the part after the last slash. The expected name is that of this test program, so
    // renaming the program means changing it here too.
    EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "test_platform_ui");
    EXPECT_EQ(access(exe.c_str(), X_OK), 0);
}

// A program that returns from main without Finalize, a window's deletion still posted, must end
// cleanly: the toolkit's per-thread state is gone by the time the exit handlers run.
TEST(ApplicationExit, AProgramLeavingWithADeletionPostedEndsCleanly) {
    // Error output is joined to standard output, so that messages from the toolkit show up when a
    // check fails.
    const std::string command = std::string(ZELT_EXIT_PENDING_DELETION) + " 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, child)) output.append(buffer, n);
    // The output is read to its end first; closing the pipe earlier could end a child that is
    // still writing.
    const int status = pclose(child);
    // Shows that the child got as far as the end of main, so that a good exit status is not that
    // of a program that stopped early.
    EXPECT_NE(output.find("leaving main"), std::string::npos) << output;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << "\n" << output;
    // popen runs the command through a shell, which may turn a fatal signal into a non-zero exit
    // code. This check catches that case where the one above does not.
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
}

TEST(ScreenNotices, ActiveControlChangesAreReported) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* a = rtl::Create<TEdit>(form.get());
    a->SetParent(form.get());
    auto* b = rtl::Create<TEdit>(form.get());
    b->SetParent(form.get());
    std::vector<TWinControl*> seen;
    Screen->OnActiveControlChange = [&](TObject*) { seen.push_back(Screen->ActiveControl()); };
    form->Show();
    b->SetFocus();
    b->SetFocus();  // no change, no notice
    form->Hide();
    // The handler refers to seen, which is destroyed before form, so it must be gone before the
    // form is torn down.
    Screen->OnActiveControlChange = nullptr;
    // Showing the form activates the first edit, the first SetFocus moves to the second, and
    // hiding the form leaves no active control.
    EXPECT_EQ(seen, (std::vector<TWinControl*>{a, b, nullptr}));
}

TEST(WindowFlags, StayOnTopAndBorderStyleReachTheWindow) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetFormStyle(fsStayOnTop);
    form->SetBorderStyle(bsDialog);
    form->Show();
    QWidget* window = WidgetOf(form.get());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // The window type is a value within a mask and not a single bit, so it is masked out and
    // compared whole.
    EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());  // a dialog frame does not size
    form->SetFormStyle(fsNormal);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a widget when its window flags change, so this shows that the window was shown
    // again after the style change. The same widget is used throughout.
    EXPECT_TRUE(window->isVisible());
    form->SetCaption("Order Checks");
    EXPECT_EQ(window->windowTitle().toStdString(), "Order Checks");
}

TEST(Pictures, AnImageTakesThePictureSizeWhenAutoSized) {
    TBitmap bitmap;
    bitmap.SetSize(30, 20);
    bitmap.Canvas()->Brush()->SetColor(clTeal);
    bitmap.Canvas()->FillRect(Rect(0, 0, 30, 20));
    char path[] = "/tmp/zelt-picture-XXXXXX.png";
    // The 4 is the length of ".png", which stays in place while the six X characters before it are
    // replaced. The name is written back into path, so that has to be a writable array.
    int fd = mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    bitmap.SaveToFile(path);
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* image = rtl::Create<TImage>(form.get());
    image->SetParent(form.get());
    image->SetAutoSize(true);
    image->Picture()->LoadFromFile(path);
    std::remove(path);
    EXPECT_EQ(image->Width(), 30);
    EXPECT_EQ(image->Height(), 20);
    // This is the last pixel of a 30 by 20 picture, so the whole area was filled, saved and
    // loaded. The file is already removed, so the picture no longer depends on it.
    EXPECT_EQ(image->Picture()->Bitmap()->Pixel(29, 19), clTeal);
    EXPECT_THROW(image->Picture()->LoadFromFile("/nonexistent/picture.png"), rtl::Exception);
    image->SetAutoSize(false);
    image->SetBounds(0, 0, 60, 60);
    image->SetStretch(true);
    image->SetProportional(true);
    // The picture fits the 60 by 60 box twice in width and three times in height. The smaller
    // factor, 2, gives 60 by 40, placed at the top left and not centred.
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 60, 40));
}

TEST(ZOrder, BringToFrontAndSendToBackReorderWithinTheirKind) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto add = [&](bool windowed) -> TControl* {
        // The casts give both branches one common type, which the conditional operator needs.
        TControl* c = windowed ? static_cast<TControl*>(rtl::Create<TPanel>(form.get()))
                               : static_cast<TControl*>(rtl::Create<TBevel>(form.get()));
        c->SetParent(form.get());
        return c;
    };
    TControl* p1 = add(true);
    TControl* p2 = add(true);
    TControl* b1 = add(false);
    TControl* b2 = add(false);
    p1->BringToFront();
    b1->BringToFront();
    std::vector<TControl*> order;
    for (int i = 0; i < form->ControlCount(); ++i) order.push_back(form->Controls(i));
    // Controls without a window come before windowed ones, whatever the order of adding. Within
    // each kind the front control is last, so p1 and b1 each end their group.
    EXPECT_EQ(order, (std::vector<TControl*>{b2, b1, p2, p1}));
    p1->SendToBack();
    // Sent to the back, p1 comes first among the windowed controls but stays behind the two bevels
    // in the list, hence index 2.
    EXPECT_EQ(form->Controls(2), p1);
    EXPECT_EQ(dynamic_cast<TWinControl*>(p1)->TabOrder(), 0);  // z-order is not tab order
}
