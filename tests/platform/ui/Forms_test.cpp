// Forms: creation in two steps, showing and activation, closing with its actions, modality
// through the handler, focus, frames and the application's exception handling.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

#if __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define ZELT_TEST_XCB 1
#endif

using namespace ui;

namespace {

using TLog = std::vector<std::string>;

// A form whose descendant overrides are called during its second creation step.
class TLoggingForm : public TForm {
public:
    TLoggingForm(TComponent* AOwner, TLog& Log) : TForm(AOwner), FLog(Log) {
        Edit = rtl::Create<TEdit>(this);
        Edit->SetName("edtOne");
        Edit->SetParent(this);
        FLog.push_back(std::string("constructor loading=") + (IsLoading() ? "yes" : "no"));
        OnCreate = [this](TObject*) { FLog.push_back("OnCreate"); };
        OnShow = [this](TObject*) { FLog.push_back("OnShow " + Caption()); };
        OnActivate = [this](TObject*) { FLog.push_back("OnActivate " + Caption()); };
        OnDeactivate = [this](TObject*) { FLog.push_back("OnDeactivate " + Caption()); };
        OnHide = [this](TObject*) { FLog.push_back("OnHide " + Caption()); };
        OnDestroy = [this](TObject*) { FLog.push_back("OnDestroy " + Caption() + " with " + Edit->Name()); };
    }
    void Loaded() override {
        TForm::Loaded();
        FLog.push_back("Loaded " + std::to_string(ComponentCount()));
    }
    TEdit* Edit;

private:
    TLog& FLog;
};

TButton* AddButton(TForm* Form, const char* Name, TModalResult Result) {
    auto* b = rtl::Create<TButton>(Form);
    b->SetName(Name);
    b->SetCaption(Name);
    b->SetModalResult(Result);
    b->SetParent(Form);
    return b;
}

// Whether a window manager manages the X display: it names itself on the root window.
bool WindowManagerRuns() {
#ifdef ZELT_TEST_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    bool runs = false;
    if (atom && atom->atom != XCB_NONE) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            c, xcb_get_property(c, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        runs = property && xcb_get_property_value_length(property) > 0;
        std::free(property);
    }
    std::free(atom);
    return runs;
#else
    return false;
#endif
}

}  // namespace

TEST(FormLifecycle, LoadedAndOnCreateRunAfterTheWholeFormExists) {
    TLog log;
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* form = rtl::Create<TLoggingForm>(owner.get(), log);
    EXPECT_EQ(log, (TLog{"constructor loading=yes", "Loaded 1", "OnCreate"}));
    EXPECT_FALSE(form->IsLoading());
    EXPECT_FALSE(form->Visible());
    log.clear();
    form->SetCaption("A");
    FreeComponent(form);
    // OnDestroy runs while the form and its controls are whole
    EXPECT_EQ(log, TLog{"OnDestroy A with edtOne"});
    EXPECT_EQ(owner->ComponentCount(), 0);
}

TEST(FormLifecycle, ShowingAndHidingMovesTheActivation) {
    TLog log;
    auto a = rtl::CreateUnique<TLoggingForm>(nullptr, log);
    auto b = rtl::CreateUnique<TLoggingForm>(nullptr, log);
    a->SetCaption("A");
    b->SetCaption("B");
    log.clear();
    a->Show();
    EXPECT_EQ(log, (TLog{"OnShow A", "OnActivate A"}));
    EXPECT_EQ(Screen->ActiveForm(), a.get());
    EXPECT_EQ(a->ActiveControl(), a->Edit);  // the first control in tab order
    EXPECT_EQ(Screen->ActiveControl(), a->Edit);
    log.clear();
    b->Show();
    EXPECT_EQ(log, (TLog{"OnShow B", "OnDeactivate A", "OnActivate B"}));
    EXPECT_EQ(Screen->Forms(0), b.get());
    log.clear();
    b->Hide();
    Application->ProcessMessages();
    EXPECT_EQ(log, (TLog{"OnHide B", "OnDeactivate B", "OnActivate A"}));
    EXPECT_EQ(Screen->ActiveForm(), a.get());
    a->Hide();
    EXPECT_EQ(Screen->ActiveForm(), nullptr);
}

TEST(FormClose, AsksOnCloseQueryThenActsOnTheCloseAction) {
    struct Case {
        bool CanClose;
        TCloseAction Action;
        bool StillVisible;
        bool StillThere;
    };
    const Case cases[] = {
        {false, caHide, true, true},  // refused: OnClose does not run
        {true, caHide, false, true},
        {true, caNone, true, true},
        {true, caMinimize, true, true},
        {true, caFree, false, false},
    };
    for (const auto& c : cases) {
        auto owner = rtl::CreateUnique<TComponent>(nullptr);
        auto* form = rtl::Create<TForm>(owner.get());
        form->SetName("frmClose");
        bool closeRan = false;
        form->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = c.CanClose; };
        form->OnClose = [&](TObject*, TCloseAction& Action) {
            closeRan = true;
            EXPECT_EQ(Action, caHide);  // the default
            Action = c.Action;
        };
        form->Show();
        ASSERT_TRUE(test::WaitUntilOnScreen(form));
        form->Close();
        EXPECT_EQ(closeRan, c.CanClose);
        Application->ProcessMessages();
        TForm* found = FindNamed<TForm>(owner.get(), "frmClose");
        EXPECT_EQ(found != nullptr, c.StillThere) << "action " << c.Action;
        if (found) {
            EXPECT_EQ(found->Visible(), c.StillVisible) << "action " << c.Action;
            if (c.Action == caMinimize) {
                EXPECT_EQ(found->WindowState(), wsMinimized);
            }
        }
    }
}

TEST(FormClose, ReleaseWaitsForTheRunningHandler) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* form = rtl::Create<TForm>(owner.get());
    auto* button = AddButton(form, "btnDone", mrNone);
    button->OnClick = [&](TObject*) {
        form->Release();
        EXPECT_EQ(owner->ComponentCount(), 1);  // still whole while the handler runs
    };
    form->Show();
    button->Click();
    EXPECT_EQ(owner->ComponentCount(), 1);
    Application->ProcessMessages();
    EXPECT_EQ(owner->ComponentCount(), 0);
}

// A form released and then freed before its release comes up is freed once, also when a failure
// while it is freed is told in a box whose event loop serves the queue meanwhile.
TEST(FormClose, AReleasedFormFreedMeanwhileIsFreedOnceThoughItsErrorBoxServesTheQueue) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* form = rtl::Create<TForm>(owner.get());
    form->Show();
    int destroyed = 0, boxes = 0;
    form->OnDestroy = [&](TObject* Sender) {
        ++destroyed;
        // a failure in a handler of the closing form, told in a box as the layer tells any
        try {
            throw rtl::Exception("Failed while closing");
        } catch (...) {
            Application->HandleException(Sender);
        }
    };
    TMessageBoxHandlerScope box([&](const TMessageBoxRequest&) {
        ++boxes;
        Application->ProcessMessages();  // the box's own loop
        return mrOk;
    });
    form->Release();
    FreeComponent(form);  // its owner lets it go before the release is served
    Application->ProcessMessages();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(owner->ComponentCount(), 0);
}

// A modal window opened from a stay-on-top window comes up above it, as a window above its owner,
// and goes back to its own place when it closes; over an ordinary window it is not put on top.
TEST(ShowModal, OverAStayOnTopWindowItIsOnTopWithItAndHeldAboveIt) {
    for (TFormStyle style : {fsStayOnTop, fsNormal}) {
        SCOPED_TRACE(style == fsStayOnTop ? "stay on top" : "normal");
        auto owner = rtl::CreateUnique<TForm>(nullptr);
        owner->SetFormStyle(style);
        owner->Show();
        ASSERT_EQ(Screen->ActiveForm(), owner.get());
        auto dialog = rtl::CreateUnique<TForm>(nullptr);
        bool onTop = false;
        QWindow* above = nullptr;
        TModalHandlerScope scope([&](TCustomForm& f) {
            QWidget* view = WidgetOf(&f);
            onTop = view->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            above = view->windowHandle() ? view->windowHandle()->transientParent() : nullptr;
            return mrOk;
        });
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_EQ(onTop, style == fsStayOnTop);
        EXPECT_EQ(above, WidgetOf(owner.get())->windowHandle());
        EXPECT_FALSE(WidgetOf(dialog.get())->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(WidgetOf(dialog.get())->windowHandle()->transientParent(), nullptr);
        owner->Hide();
    }
}

TEST(ShowModal, HandlerAnswerBecomesTheResultUnlessAButtonAnswered) {
    struct Case {
        TModalResult Answer;
        const char* Button;
        TModalResult Want;
    };
    const Case cases[] = {
        {mrYes, nullptr, mrYes},
        {mrNone, nullptr, mrCancel},  // the window's close box
        {mrNo, "btnOK", mrOk},        // a button pressed inside the handler wins
    };
    for (const auto& c : cases) {
        auto form = rtl::CreateUnique<TForm>(nullptr);
        AddButton(form.get(), "btnOK", mrOk);
        TModalHandlerScope scope([&](TCustomForm& f) {
            if (c.Button) FindNamed<TButton>(&f, c.Button)->Click();
            return c.Answer;
        });
        EXPECT_EQ(form->ShowModal(), c.Want);
        EXPECT_EQ(form->ModalResult(), c.Want);
        EXPECT_FALSE(form->Visible());
        EXPECT_FALSE(form->Modal());
        EXPECT_EQ(Application->ModalLevel(), 0);
    }
}

TEST(ShowModal, RefusedCloseAsksTheHandlerAgain) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* ok = AddButton(form.get(), "btnOK", mrOk);
    int queries = 0, rounds = 0;
    form->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = ++queries > 1; };
    TModalHandlerScope scope([&](TCustomForm&) {
        ++rounds;
        ok->Click();
        return mrNone;
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(queries, 2);
}

TEST(ShowModal, AHandlerThatNeverClosesEndsWithAnError) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetCaption("Stuck");
    form->OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
    TModalHandlerScope scope([](TCustomForm&) { return mrOk; });
    EXPECT_THROW(form->ShowModal(), rtl::EInvalidOperation);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());
}

TEST(ShowModal, NestedModalFormsReachTheSameHandler) {
    auto outer = rtl::CreateUnique<TForm>(nullptr);
    outer->SetCaption("Outer");
    auto inner = rtl::CreateUnique<TForm>(nullptr);
    inner->SetCaption("Inner");
    auto* open = AddButton(outer.get(), "btnOpen", mrNone);
    TModalResult innerResult = mrNone;
    open->OnClick = [&](TObject*) { innerResult = inner->ShowModal(); };
    TLog seen;
    TModalHandlerScope scope([&](TCustomForm& f) {
        seen.push_back(f.Caption() + " level " + std::to_string(Application->ModalLevel()));
        if (&f == outer.get()) FindNamed<TButton>(&f, "btnOpen")->Click();
        return &f == outer.get() ? mrOk : mrRetry;
    });
    EXPECT_EQ(outer->ShowModal(), mrOk);
    EXPECT_EQ(innerResult, mrRetry);
    EXPECT_EQ(seen, (TLog{"Outer level 1", "Inner level 2"}));
}

TEST(ShowModal, AVisibleFormCannotBecomeModal) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->Show();
    EXPECT_THROW(form->ShowModal(), rtl::EInvalidOperation);
}

TEST(ShowModal, AnUnexpectedModalWindowFailsTheTestNamingIt) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetCaption("Order Check");
    auto* label = rtl::Create<TLabel>(form.get());
    label->SetParent(form.get());
    label->SetCaption("Duplicate order");
    EXPECT_NONFATAL_FAILURE(form->ShowModal(), "Unexpected modal window \"Order Check\": Order Check\nDuplicate order");
}

TEST(Focus, ControlsThatCannotTakeTheFocusRefuseIt) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* edit = rtl::Create<TEdit>(form.get());
    edit->SetParent(form.get());
    // a hidden form
    EXPECT_THROW(edit->SetFocus(), rtl::EInvalidOperation);
    form->Show();
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->CanFocus());
    EXPECT_THROW(edit->SetFocus(), rtl::EInvalidOperation);
    edit->SetEnabled(true);
    edit->SetFocus();
    EXPECT_TRUE(edit->Focused());
    edit->Hide();  // the focus leaves a control that is hidden
    EXPECT_EQ(form->ActiveControl(), nullptr);
    auto lone = rtl::CreateUnique<TEdit>(nullptr);
    EXPECT_THROW(lone->SetFocus(), rtl::EInvalidOperation);
}

TEST(Focus, EnterAndExitRunAlongTheParentChains) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    TLog log;
    auto panel = [&](const char* name) {
        auto* p = rtl::Create<TPanel>(form.get());
        p->SetName(name);
        p->SetParent(form.get());
        p->OnEnter = [&log, p](TObject*) { log.push_back("enter " + p->Name()); };
        p->OnExit = [&log, p](TObject*) { log.push_back("exit " + p->Name()); };
        return p;
    };
    auto edit = [&](const char* name, TPanel* parent) {
        auto* e = rtl::Create<TEdit>(form.get());
        e->SetName(name);
        e->SetParent(parent);
        e->OnEnter = [&log, e](TObject*) { log.push_back("enter " + e->Name()); };
        e->OnExit = [&log, e](TObject*) { log.push_back("exit " + e->Name()); };
        return e;
    };
    TPanel* left = panel("left");
    TPanel* right = panel("right");
    TEdit* a = edit("a", left);
    TEdit* b = edit("b", left);
    TEdit* c = edit("c", right);
    form->Show();
    EXPECT_EQ(log, (TLog{"enter left", "enter a"}));
    log.clear();
    b->SetFocus();
    EXPECT_EQ(log, (TLog{"exit a", "enter b"}));
    log.clear();
    c->SetFocus();
    EXPECT_EQ(log, (TLog{"exit b", "exit left", "enter right", "enter c"}));
    log.clear();
    test::PressKey(c, VK_TAB, ssShift);  // back to b, in tab order
    EXPECT_EQ(log, (TLog{"exit c", "exit right", "enter left", "enter b"}));
    EXPECT_EQ(form->ActiveControl(), b);
    (void)a;
}

TEST(Focus, AFreedPanelTakesTheFocusedEditItOwnsOutOfTheFormsRecords) {
    // The edit goes first with its owner; by the time it leaves its parent only its control part
    // is left, and the forms must still let go of it: a later hide looked at the freed edit.
    struct TCase {
        const char* Name;
        bool OnEmbeddedForm;
    };
    for (const TCase c : {TCase{"on the form", false}, TCase{"on a form embedded in it", true}}) {
        auto form = rtl::CreateUnique<TForm>(nullptr);
        TWinControl* host = form.get();
        if (c.OnEmbeddedForm) {
            auto* inner = rtl::Create<TForm>(form.get());
            inner->SetParent(form.get());
            inner->SetBounds(0, 0, 300, 200);
            inner->Show();
            host = inner;
        }
        form->Show();
        auto* panel = rtl::Create<TPanel>(host);
        panel->SetParent(host);
        auto* edit = rtl::Create<TEdit>(panel);
        edit->SetParent(panel);
        edit->SetFocus();
        ASSERT_EQ(form->ActiveControl(), edit) << c.Name;
        FreeComponent(panel);
        EXPECT_EQ(form->ActiveControl(), nullptr) << c.Name;
        EXPECT_EQ(Screen->ActiveControl(), nullptr) << c.Name;
        if (host != form.get()) {
            EXPECT_EQ(static_cast<TCustomForm*>(host)->ActiveControl(), nullptr) << c.Name;
        }
        host->SetVisible(false);
        form->Hide();
    }
}

// A window torn down while it shows: each control freed must leave the forms' focus, or the next
// focus change of the window reads the freed control.
TEST(Focus, AFreedControlLeavesTheFocusOfEveryFormHoldingIt) {
    auto outer = rtl::CreateUnique<TForm>(nullptr);
    auto* inner = rtl::Create<TForm>(outer.get());
    inner->SetParent(outer.get());
    inner->Show();
    auto edit = [](TWinControl* Parent) {
        auto* e = rtl::Create<TEdit>(Parent);
        e->SetParent(Parent);
        return e;
    };
    TEdit* own = edit(outer.get());
    TEdit* embedded = edit(inner);
    outer->Show();
    own->SetFocus();
    ASSERT_EQ(outer->ActiveControl(), own);
    FreeComponent(own);
    EXPECT_EQ(outer->ActiveControl(), nullptr);
    EXPECT_EQ(Screen->ActiveControl(), nullptr);
    // a control of an embedded form, named by the form that holds it and by its own
    inner->SetActiveControl(embedded);
    ASSERT_EQ(outer->ActiveControl(), embedded);
    ASSERT_EQ(inner->ActiveControl(), embedded);
    FreeComponent(embedded);
    EXPECT_EQ(outer->ActiveControl(), nullptr);
    EXPECT_EQ(inner->ActiveControl(), nullptr);
    // taken out of the embedded form without being freed
    TEdit* moved = edit(inner);
    inner->SetActiveControl(moved);
    moved->SetParent(nullptr);
    EXPECT_EQ(inner->ActiveControl(), nullptr);
    EXPECT_EQ(outer->ActiveControl(), nullptr);
    FreeComponent(moved);
}

// A window freed while it shows, its focus on an edit inside a panel: the toolkit moves the
// focus off each view taken down, and must never reach a control already freed on the way.
TEST(Focus, AFormFreedWhileItShowsWithTheFocusInAPanel) {
    struct TCase {
        const char* Name;
        const char* Order;  // p panel, e edit, b button: the order they are made in
        bool ButtonInPanel;
        bool PanelOwns = false;  // the panel owns the edit and the button
    };
    for (const TCase c : {TCase{"button last", "peb", false}, TCase{"button first", "bpe", false},
                          TCase{"button between", "pbe", false}, TCase{"button in the panel", "peb", true},
                          TCase{"button first in the panel", "pbe", true},
                          TCase{"owned by the panel", "peb", true, true}, TCase{"owned by the panel, button first", "pbe", true, true},
                          TCase{"owned by the panel, button beside it", "peb", false, true}}) {
        auto form = rtl::CreateUnique<TForm>(nullptr);
        form->SetBounds(10, 10, 300, 200);
        TPanel* panel = nullptr;
        TEdit* edit = nullptr;
        TButton* button = nullptr;
        for (const char* k = c.Order; *k; ++k) {
            if (*k == 'p') {
                panel = rtl::Create<TPanel>(form.get());
                panel->SetParent(form.get());
                panel->SetBounds(0, 0, 250, 100);
            } else if (*k == 'e') {
                edit = rtl::Create<TEdit>(c.PanelOwns ? static_cast<TComponent*>(panel) : form.get());
                edit->SetParent(panel);
            } else {
                button = rtl::Create<TButton>(c.PanelOwns ? static_cast<TComponent*>(panel) : form.get());
                button->SetParent(c.ButtonInPanel ? static_cast<TWinControl*>(panel) : form.get());
                button->SetTop(60);
                button->SetDefault(true);
            }
        }
        form->Show();
        edit->SetFocus();
        ASSERT_TRUE(test::WaitFor([&] { return form->ActiveControl() == edit; })) << c.Name;
        const TControl* freedEdit = edit;
        const TControl* freedButton = button;
        form.reset();
        EXPECT_NE(Screen->ActiveControl(), freedEdit) << c.Name;
        EXPECT_NE(Screen->ActiveControl(), freedButton) << c.Name;
        EXPECT_EQ(Screen->ActiveControl(), nullptr) << c.Name;
    }
}

TEST(Frames, LoadWithTheirFormAndTheirControlsCanBeFound) {
    struct TfraNote : TFrame {
        TLog& Log;
        TfraNote(TComponent* Owner, TLog& L) : TFrame(Owner), Log(L) {
            auto* memo = rtl::Create<TMemo>(this);
            memo->SetName("memNote");
            memo->SetParent(this);
        }
        void Loaded() override {
            TFrame::Loaded();
            Log.push_back("frame loaded");
        }
    };
    struct TfrmHost : TForm {
        TfraNote* Frame;
        TfrmHost(TComponent* Owner, TLog& L) : TForm(Owner) {
            Frame = rtl::Create<TfraNote>(this, L);
            Frame->SetParent(this);
            Frame->SetAlign(alClient);
            L.push_back("form built");
        }
    };
    TLog log;
    auto form = rtl::CreateUnique<TfrmHost>(nullptr, log);
    EXPECT_EQ(log, (TLog{"form built", "frame loaded"}));
    EXPECT_NE(FindNamed<TMemo>(form.get(), "memNote"), nullptr);
    EXPECT_EQ(form->Frame->BoundsRect(), Bounds(0, 0, form->ClientWidth(), form->ClientHeight()));
    // a frame made later loads at once
    log.clear();
    rtl::Create<TfraNote>(form.get(), log);
    EXPECT_EQ(log, TLog{"frame loaded"});
}

TEST(Application, ShowsExceptionsWithAFullStopButPassesOverAbort) {
    struct Case {
        const char* Message;
        const char* Shown;
    };
    const Case cases[] = {
        // as on the platform: a full stop after any last character above "."
        {"Server Error", "Server Error."}, {"Done.", "Done."}, {"Done!", "Done!"}, {"Error 5", "Error 5."},
        {"Really?", "Really?."}, {"", ""},
    };
    for (const auto& c : cases) {
        std::string shown;
        TMessageBoxHandlerScope scope([&](const TMessageBoxRequest& r) {
            shown = r.Text;
            EXPECT_EQ(r.Type, mtError);
            return mrOk;
        });
        try {
            throw rtl::Exception(c.Message);
        } catch (...) {
            Application->HandleException(nullptr);
        }
        EXPECT_EQ(shown, c.Shown);
    }
    TMessageBoxHandlerScope none([](const TMessageBoxRequest&) -> TModalResult {
        ADD_FAILURE() << "EAbort must not be shown";
        return mrOk;
    });
    try {
        rtl::Abort();
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

TEST(Application, OnExceptionReplacesTheDefaultHandler) {
    std::string got;
    TObject* sender = nullptr;
    auto form = rtl::CreateUnique<TForm>(nullptr);
    Application->OnException = [&](TObject* Sender, const rtl::Exception& E) {
        got = E.Message();
        sender = Sender;
    };
    try {
        throw std::runtime_error("plain failure");
    } catch (...) {
        Application->HandleException(form.get());
    }
    Application->OnException = nullptr;
    EXPECT_EQ(got, "plain failure");
    EXPECT_EQ(sender, form.get());
}

TEST(Screen, HasTheDensityAndAWorkArea) {
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    TRect work = Screen->WorkAreaRect();
    EXPECT_GT(work.Width(), 0);
    EXPECT_GT(work.Height(), 0);
    EXPECT_LE(work.Width(), Screen->Width());
    EXPECT_GE(Screen->Fonts()->IndexOf("Liberation Sans"), 0);
}

TEST(Screen, HourGlassCursorShowsUntilDefaultComesBack) {
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    Screen->SetCursor(crSQLWait);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST(FormFrame, WidthAndHeightIncludeTheFrameAndMenu) {
    struct Case {
        TBorderStyle Style;
        int FrameX;
        int Top;
    };
    const Case cases[] = {{bsSizeable, 4, 23}, {bsDialog, 3, 22}, {bsSingle, 3, 22}, {bsToolWindow, 3, 18}, {bsNone, 0, 0}};
    for (const auto& c : cases) {
        auto form = rtl::CreateUnique<TForm>(nullptr);
        form->SetBorderStyle(c.Style);
        form->SetBounds(0, 0, 648, 488);
        EXPECT_EQ(form->ClientWidth(), 648 - 2 * c.FrameX) << c.Style;
        EXPECT_EQ(form->ClientHeight(), 488 - c.Top - c.FrameX) << c.Style;
        EXPECT_EQ(form->CaptionAndMenuHeight(), c.Top) << c.Style;
    }
}

TEST(FormPosition, ScreenCenterPlacesTheFormWhenShown) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->SetPosition(poScreenCenter);
    form->Show();
    EXPECT_EQ(form->Left(), (Screen->Width() - 300) / 2);
    EXPECT_EQ(form->Top(), (Screen->Height() - 200) / 2);
}

TEST(FormPosition, AnOwnerCentredFormGoesOverItsOwnerOnTheScreenAndStaysInsideTheWorkArea) {
    // A form centred on an owner that is shown inside another window (a chart page in the main
    // window) went to the owner's place in its parent, at the top of the screen.
    const TRect work = Screen->WorkAreaRect();
    auto main = rtl::CreateUnique<TForm>(nullptr);
    main->SetBounds(work.Right - 600, work.Bottom - 500, 600, 500);  // in the bottom right corner
    auto* panel = rtl::Create<TPanel>(main.get());
    panel->SetParent(main.get());
    panel->SetBounds(0, 100, 560, 360);
    auto page = rtl::CreateUnique<TForm>(nullptr);
    page->SetParent(panel);
    page->SetBounds(20, 10, 500, 300);
    page->SetVisible(true);
    main->Show();
    ASSERT_TRUE(page->IsShowing());
    const TPoint pageOnScreen = panel->ClientToScreen({20, 10});

    struct Case {
        const char* What;
        int Width, Height;
        TPoint Expected;
    };
    const Case cases[] = {
        {"smaller than the owner", 200, 100,
         {pageOnScreen.X + (500 - 200) / 2, pageOnScreen.Y + (300 - 100) / 2}},
        // centred on the owner it would pass the right and bottom edges
        {"larger than the room left", 800, 600, {work.Right - 800, work.Bottom - 600}},
        {"larger than the work area", work.Width() + 50, work.Height() + 50, {work.Left, work.Top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto dialog = rtl::CreateUnique<TForm>(page.get());
        dialog->SetPosition(poOwnerFormCenter);
        dialog->SetBounds(0, 0, c.Width, c.Height);
        dialog->Show();
        EXPECT_EQ(dialog->Left(), c.Expected.X);
        EXPECT_EQ(dialog->Top(), c.Expected.Y);
        dialog->Hide();
    }
}

TEST(FormPosition, AFormPlacedByCodeIsKeptInsideTheWorkArea) {
    const TRect work = Screen->WorkAreaRect();
    struct Case {
        const char* What;
        TRect Bounds;
        TPoint Expected;
    };
    const Case cases[] = {
        {"inside: left where it is", Bounds(work.Left + 10, work.Top + 20, 100, 80), {work.Left + 10, work.Top + 20}},
        {"past the right and bottom edges", Bounds(work.Right - 50, work.Bottom - 30, 100, 80),
         {work.Right - 100, work.Bottom - 80}},
        {"above and left of the area", Bounds(work.Left - 70, work.Top - 90, 100, 80), {work.Left, work.Top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto form = rtl::CreateUnique<TForm>(nullptr);
        form->SetPosition(poDesigned);
        form->SetBoundsRect(c.Bounds);
        form->Show();
        EXPECT_EQ(form->Left(), c.Expected.X);
        EXPECT_EQ(form->Top(), c.Expected.Y);
        EXPECT_EQ(form->Width(), c.Bounds.Width());
    }
}

TEST(FormActivation, ALateReportOfAnEarlierActivationDoesNotTakeTheFormBack) {
    // A window system acts on activations when it gets to them: a window shown a moment ago is
    // activated once it is mapped, after the program has moved on to another form.
    auto first = rtl::CreateUnique<TForm>(nullptr);
    auto second = rtl::CreateUnique<TForm>(nullptr);
    first->Show();
    second->Show();
    first->SetFocus();
    second->SetFocus();
    ASSERT_EQ(Screen->ActiveForm(), second.get());
    test::ReportWindowActivated(first.get());
    EXPECT_EQ(Screen->ActiveForm(), second.get());
    test::ReportWindowActivated(second.get());
    EXPECT_EQ(Screen->ActiveForm(), second.get());

    // the user's click on the other window is a choice the window system then reports
    test::MouseDown(first.get());
    test::ReportWindowActivated(first.get());
    EXPECT_EQ(Screen->ActiveForm(), first.get());

    // a form the layer did not activate itself is the user's or the window system's choice
    first->SetFocus();
    test::ReportWindowActivated(second.get());
    EXPECT_EQ(Screen->ActiveForm(), second.get());
}

TEST(FormActivation, AWindowOvertakenBeforeItsMapLeavesTheKeyboardToTheLatest) {
    // On X a window is mapped after it is shown; the program may have shown and activated
    // another meanwhile (a modal one over it), which must keep the keys typed into it.
    if (QGuiApplication::platformName() != "xcb" || WindowManagerRuns())
        GTEST_SKIP() << "a bare X server's: elsewhere a window is active when shown, and a window manager "
                        "gives each new window the keyboard itself";
    auto first = rtl::CreateUnique<TForm>(nullptr);
    first->SetBounds(10, 10, 300, 200);
    auto second = rtl::CreateUnique<TForm>(nullptr);
    second->SetBounds(60, 60, 200, 120);
    std::vector<QWindow*> focused;
    const QMetaObject::Connection watch = QObject::connect(
        qGuiApp, &QGuiApplication::focusWindowChanged, [&](QWindow* Window) { if (Window) focused.push_back(Window); });
    first->Show();
    second->Show();
    QWindow* latest = WidgetOf(second.get())->windowHandle();
    ASSERT_TRUE(test::WaitFor([&] { return QGuiApplication::focusWindow() == latest; }));
    QObject::disconnect(watch);
    for (QWindow* window : focused) EXPECT_EQ(window, latest) << "the first window had the keyboard";
}

TEST(FormActivation, TheKeysOfTheDisplayGoToTheFormsActiveControlOnceItIsShown) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetBounds(10, 10, 300, 200);
    auto* first = rtl::Create<TEdit>(form.get());
    first->SetParent(form.get());
    auto* second = rtl::Create<TEdit>(form.get());
    second->SetParent(form.get());
    second->SetTop(40);
    form->SetActiveControl(second);
    form->Show();
    ASSERT_TRUE(test::WaitFor([] { return QGuiApplication::focusWindow() != nullptr; }));
    EXPECT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == second; }));
    EXPECT_EQ(form->ActiveControl(), second);
}

TEST(FormActivation, AnEmbeddedFormIsActiveWithItsWindowNeverInItsPlace) {
    // Every widget of a window hears of its activation, an embedded form's among them.
    auto outer = rtl::CreateUnique<TForm>(nullptr);
    outer->SetBounds(10, 10, 400, 300);
    auto* edit = rtl::Create<TEdit>(outer.get());
    edit->SetParent(outer.get());
    auto* inner = rtl::Create<TForm>(outer.get());
    inner->SetParent(outer.get());
    inner->SetBounds(0, 60, 200, 100);
    auto* innerButton = rtl::Create<TButton>(inner);
    innerButton->SetParent(inner);
    inner->Show();
    outer->SetActiveControl(edit);
    outer->Show();
    ASSERT_EQ(Screen->ActiveForm(), outer.get());
    test::ReportWindowActivated(inner);
    EXPECT_EQ(Screen->ActiveForm(), outer.get());
    EXPECT_EQ(outer->ActiveControl(), edit);
}

TEST(FormWindowState, TheUsersMinimiseMaximiseAndRestoreReachTheFormAsSystemCommands) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetBounds(40, 40, 300, 200);
    form->Show();
    ASSERT_TRUE(test::WaitUntilOnScreen(form.get()));
    Application->ProcessMessages();
    std::vector<WPARAM> commands;
    form->SetMessageHandler(WM_SYSCOMMAND, [&](TMessage& Message) { commands.push_back(Message.WParam); });
    struct TCase {
        TWindowState State;
        WPARAM Command;
    };
    const TCase cases[] = {
        {wsMaximized, SC_MAXIMIZE}, {wsNormal, SC_RESTORE}, {wsMinimized, SC_MINIMIZE}, {wsNormal, SC_RESTORE}};
    for (const TCase& c : cases) {
        commands.clear();
        test::UserSetsWindowState(form.get(), c.State);
        EXPECT_TRUE(commands.empty()) << c.Command << ": the form hears of it after the window system";
        EXPECT_TRUE(test::WaitFor([&] { return !commands.empty(); })) << c.Command;
        Application->ProcessMessages();
        EXPECT_EQ(commands, std::vector<WPARAM>{c.Command});
        EXPECT_EQ(form->WindowState(), c.State) << c.Command;
    }
    // the program's own change is no command
    commands.clear();
    form->SetWindowState(wsMaximized);
    test::WaitFor([&] { return !commands.empty(); }, 300);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(form->WindowState(), wsMaximized);
}

TEST(FormBounds, TheWindowSystemsLateAnswerToAnEarlierSizeDoesNotUndoTheFormsBounds) {
    // A busy program's window manager answers the size the window was shown at after the
    // program has set the bounds it keeps for the user: that answer is no size of the user's.
    // The answer is made here by resizing the window, which on X asks the server for that size
    // again and so brings one more answer of its own: the main window's test shows it there.
    if (QGuiApplication::platformName() == "xcb") GTEST_SKIP() << "on X the late answer cannot be made without a request of its own";
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetBounds(40, 40, 600, 400);
    form->Show();
    ASSERT_TRUE(test::WaitUntilOnScreen(form.get()));
    Application->ProcessMessages();
    QWidget* view = WidgetOf(form.get());
    ASSERT_NE(view, nullptr);
    const QSize shownAt = view->size();
    form->SetBounds(10, 20, 450, 300);
    const QSize wanted = view->size();
    ASSERT_NE(wanted, shownAt);
    view->resize(shownAt);  // the window system's late answer, as its configure event brings it
    EXPECT_EQ(form->Width(), 450);
    EXPECT_EQ(form->Height(), 300);
    EXPECT_TRUE(test::WaitFor([&] { return view->size() == wanted; })) << "the window is asked for the form's size again";
    Application->ProcessMessages();
    EXPECT_EQ(form->Width(), 450);
    EXPECT_EQ(form->Height(), 300);

    // a size the form never asked for is the user's, and so is the shown size once it is past
    view->resize(wanted.width() + 30, wanted.height() + 20);
    EXPECT_EQ(form->Width(), 480);
    EXPECT_EQ(form->Height(), 320);
    view->resize(shownAt);
    EXPECT_EQ(form->Width(), 600);
    EXPECT_EQ(form->Height(), 400);
}
