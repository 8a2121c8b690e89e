// A whole form built in code, as the program's forms are: panels aligned top, client and bottom,
// labels, an edit, a combo box, a list box, OK and Cancel buttons, a menu and a timer. It is laid
// out, resized, typed into, shown modally and answered through the modal handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// Builds a complete form in a constructor and drives a fresh instance of it per test, or per case
// where a test loops over cases. The handlers append short strings to the form's Log, so comparing
// the whole vector proves both which events fired and in what order. Input comes from the test
// helpers or from a modal handler that acts as the user, while layout tests read bounds back after
// a resize. Log already holds "create" when the form is handed over, so tests that compare later
// events clear it first.
constexpr UINT UM_CHECKORDER = WM_USER + 40;

// Form becomes the owner and Parent the control it sits in; the two differ for controls placed on
// a panel. The name matters as well as the bounds, since the modal tests look controls up by it.
// The trailing underscore in T_ keeps the top coordinate apart from the type parameter T.
template <typename T>
T* Make(TForm* Form, TWinControl* Parent, const char* Name, int L, int T_, int W, int H) {
    auto* c = rtl::Create<T>(Form);
    c->SetName(Name);
    c->SetBounds(L, T_, W, H);
    c->SetParent(Parent);
    return c;
}

// The component pointers are plain observers: every component is created with the form as owner,
// and nothing here deletes one. The handlers capture this, so they rely on the form staying alive
// while they are attached.
class TfrmOrder : public TForm {
public:
    TPanel* pnlTop;
    TPanel* pnlClient;
    TPanel* pnlBottom;
    TLabel* lblName;
    TEdit* edtName;
    TLabel* lblRoute;
    TComboBox* cboRoute;
    TListBox* lstDoses;
    TButton* btnOK;
    TButton* btnCancel;
    TMainMenu* mnuMain;
    TMenuItem* mnuFile;
    TMenuItem* mnuSave;
    TTimer* tmrCheck;
    std::vector<std::string> Log;

    explicit TfrmOrder(TComponent* AOwner) : TForm(AOwner) {
        SetName("frmOrder");
        SetCaption("Order Entry");
        // The size comes before any child is made, because the bounds below are written for a
        // client area of 400 by 300.
        SetClientSize(400, 300);
        SetPosition(poScreenCenter);
        mnuMain = rtl::Create<TMainMenu>(this);
        mnuFile = rtl::Create<TMenuItem>(this);
        mnuFile->SetCaption("&File");
        mnuSave = rtl::Create<TMenuItem>(this);
        mnuSave->SetName("mnuSave");
        mnuSave->SetCaption("&Save");
        mnuSave->SetShortCut(ShortCut('S', ssCtrl));
        mnuSave->OnClick = [this](TObject*) { Log.push_back("save"); };
        mnuFile->Add(mnuSave);
        mnuMain->Items()->Add(mnuFile);
        SetMenu(mnuMain);

        // The width of 185 does not survive alignment. The top and bottom panels keep their height
        // of 41 and stretch to 400, and the client panel takes what is left: 300 - 41 - 41 = 218
        // high, starting at 41.
        pnlTop = Make<TPanel>(this, this, "pnlTop", 0, 0, 185, 41);
        pnlTop->SetAlign(alTop);
        pnlBottom = Make<TPanel>(this, this, "pnlBottom", 0, 0, 185, 41);
        pnlBottom->SetAlign(alBottom);
        pnlClient = Make<TPanel>(this, this, "pnlClient", 0, 0, 185, 41);
        pnlClient->SetAlign(alClient);

        lblName = Make<TLabel>(this, pnlTop, "lblName", 8, 12, 10, 10);
        lblName->SetCaption("&Name:");
        edtName = Make<TEdit>(this, pnlTop, "edtName", 60, 8, 330, 21);
        // Anchored on both sides, the edit keeps its left at 60 and its width follows the panel:
        // 330 becomes 430 when the form grows from 400 to 500.
        edtName->SetAnchors(akLeft | akTop | akRight);
        lblName->SetFocusControl(edtName);
        lblRoute = Make<TLabel>(this, pnlClient, "lblRoute", 8, 12, 10, 10);
        lblRoute->SetCaption("&Route:");
        cboRoute = Make<TComboBox>(this, pnlClient, "cboRoute", 60, 8, 145, 21);
        cboRoute->SetStyle(csDropDownList);
        for (const char* route : {"ORAL", "IV", "IM"}) cboRoute->Items()->Add(route);
        lblRoute->SetFocusControl(cboRoute);
        lstDoses = Make<TListBox>(this, pnlClient, "lstDoses", 8, 40, 384, 170);
        // With all four anchors the list grows both ways, from 384 by 170 to 484 by 230 when the
        // form gains 100 in width and 60 in height.
        lstDoses->SetAnchors(akLeft | akTop | akRight | akBottom);
        for (const char* dose : {"10 MG", "20 MG", "40 MG"}) lstDoses->Items()->Add(dose);
        btnOK = Make<TButton>(this, pnlBottom, "btnOK", 232, 8, 75, 25);
        btnOK->SetCaption("OK");
        btnOK->SetDefault(true);
        btnOK->SetModalResult(mrOk);
        // Without akLeft the button moves instead of stretching: its left goes from 232 to 332 on
        // a form 100 wider, and its width stays 75.
        btnOK->SetAnchors(akTop | akRight);
        btnCancel = Make<TButton>(this, pnlBottom, "btnCancel", 316, 8, 75, 25);
        btnCancel->SetCaption("Cancel");
        btnCancel->SetCancel(true);
        btnCancel->SetModalResult(mrCancel);
        btnCancel->SetAnchors(akTop | akRight);
        tmrCheck = rtl::Create<TTimer>(this);
        // Off until a test turns it on, otherwise a tick could slip into the Log of an unrelated
        // test.
        tmrCheck->SetEnabled(false);
        tmrCheck->SetInterval(1);
        // Switches itself off on the first tick, so one enabling leaves exactly one "timer" entry
        // however long the loop runs.
        tmrCheck->OnTimer = [this](TObject*) {
            Log.push_back("timer");
            tmrCheck->SetEnabled(false);
        };
        // WParam goes into the entry so that several posted messages can be told apart by their
        // number.
        SetMessageHandler(UM_CHECKORDER, [this](TMessage& m) { Log.push_back("check " + std::to_string(m.WParam)); });
        // while the form is made, moving it does not move anchored controls
        SetClientSize(400, 300);
        OnCreate = [this](TObject*) { Log.push_back("create"); };
        edtName->OnChange = [this](TObject*) { Log.push_back("change " + edtName->Text()); };
        // Key is the virtual key code, which ignores case: typing a logs 65, while OnKeyPress
        // below logs the character itself.
        edtName->OnKeyDown = [this](TObject*, Word& Key, TShiftState) { Log.push_back("down " + std::to_string(Key)); };
        edtName->OnKeyPress = [this](TObject*, char32_t& Key) { Log.push_back(std::string("press ") + char(Key)); };
        edtName->OnKeyUp = [this](TObject*, Word& Key, TShiftState) { Log.push_back("up " + std::to_string(Key)); };
        cboRoute->OnChange = [this](TObject*) { Log.push_back("route change"); };
        cboRoute->OnSelect = [this](TObject*) { Log.push_back("route select"); };
        lstDoses->OnClick = [this](TObject*) { Log.push_back("dose click"); };
        // Logs the form's result as it stands when the handler runs, which shows whether it was
        // set before or after OnClick.
        btnOK->OnClick = [this](TObject*) { Log.push_back("ok " + std::to_string(ModalResult())); };
    }
};

// OnCreate is assigned inside the constructor and has already run when this returns, so
// CreateUnique must fire it after construction is complete.
std::unique_ptr<TfrmOrder> MakeOrderForm() { return rtl::CreateUnique<TfrmOrder>(nullptr); }

}  // namespace

TEST(OrderForm, IsLaidOutByAlignmentAndCreatedInTwoSteps) {
    auto form = MakeOrderForm();
    EXPECT_EQ(form->Log, std::vector<std::string>{"create"});
    EXPECT_EQ(form->ClientWidth(), 400);
    EXPECT_EQ(form->ClientHeight(), 300);
    EXPECT_EQ(form->pnlTop->BoundsRect(), Bounds(0, 0, 400, 41));
    // The top is 300 - 41 = 259.
    EXPECT_EQ(form->pnlBottom->BoundsRect(), Bounds(0, 259, 400, 41));
    EXPECT_EQ(form->pnlClient->BoundsRect(), Bounds(0, 41, 400, 218));
    // positions given while the form was made are the ones it has
    EXPECT_EQ(form->edtName->BoundsRect(), Bounds(60, 8, 330, 21));
    EXPECT_EQ(form->btnCancel->BoundsRect(), Bounds(316, 8, 75, 25));
}

TEST(OrderForm, AnchoredControlsFollowAResize) {
    auto form = MakeOrderForm();
    form->SetClientSize(500, 360);
    // The height is 360 - 41 - 41 = 278, so the client panel absorbs the whole change while the
    // other two keep theirs.
    EXPECT_EQ(form->pnlClient->BoundsRect(), Bounds(0, 41, 500, 278));
    EXPECT_EQ(form->pnlBottom->Top(), 319);
    EXPECT_EQ(form->edtName->BoundsRect(), Bounds(60, 8, 430, 21));
    EXPECT_EQ(form->lstDoses->BoundsRect(), Bounds(8, 40, 484, 230));
    EXPECT_EQ(form->btnOK->BoundsRect(), Bounds(332, 8, 75, 25));
    EXPECT_EQ(form->btnCancel->BoundsRect(), Bounds(416, 8, 75, 25));
    // Going back to the first size must restore the first bounds exactly, so anchoring may not
    // accumulate an error over resizes.
    form->SetClientSize(400, 300);
    EXPECT_EQ(form->lstDoses->BoundsRect(), Bounds(8, 40, 384, 170));
}

TEST(OrderForm, TypedTextFiresKeyEventsThenChange) {
    auto form = MakeOrderForm();
    form->Show();
    form->edtName->SetFocus();
    // Drops "create" and anything logged while showing and focusing, leaving just the typing.
    form->Log.clear();
    test::TypeText(form->edtName, "aB");
    // The change comes between press and up, once the character is in the text, so the entries
    // show "a" and then "aB".
    std::vector<std::string> want = {"down 65", "press a", "change a", "up 65",
                                     "down 66", "press B", "change aB", "up 66"};
    EXPECT_EQ(form->Log, want);
    EXPECT_EQ(form->edtName->Text(), "aB");
}

TEST(OrderForm, ProgrammaticChangesFireOnlyTheEventsTheClassLibraryFires) {
    auto form = MakeOrderForm();
    form->Log.clear();
    form->edtName->SetText("WARFARIN");   // OnChange
    form->edtName->SetText("WARFARIN");   // the same text: nothing
    form->cboRoute->SetItemIndex(1);      // nothing
    form->lstDoses->SetItemIndex(2);      // nothing (OnClick is the user's)
    EXPECT_EQ(form->Log, std::vector<std::string>{"change WARFARIN"});
    EXPECT_EQ(form->cboRoute->Text(), "IV");
    EXPECT_EQ(form->lstDoses->ItemIndex(), 2);
}

TEST(OrderForm, TheUsersChoicesFireTheirEvents) {
    auto form = MakeOrderForm();
    form->Show();
    form->Log.clear();
    TRect row = form->lstDoses->ItemRect(1);
    // The point lies a few pixels inside row 1, taken from ItemRect so that it does not depend on
    // the font's row height.
    test::ClickMouse(form->lstDoses, row.Left + 5, row.Top + 2);
    EXPECT_EQ(form->lstDoses->ItemIndex(), 1);
    form->cboRoute->SetFocus();
    test::PressKey(form->cboRoute, VK_DOWN);  // a closed drop-down list moves to the next item
    // No route was chosen before, so the first Down lands on item 0 and not on item 1.
    EXPECT_EQ(form->cboRoute->ItemIndex(), 0);
    // The combo box reports the choice through OnSelect alone; a "route change" entry would fail
    // the comparison.
    EXPECT_EQ(form->Log, (std::vector<std::string>{"dose click", "route select"}));
}

TEST(OrderForm, ShowModalAnswersTheButtonsModalResult) {
    auto form = MakeOrderForm();
    std::vector<std::string> seen;
    // Runs in place of a user while the form is shown modally. It returns mrNone to leave the
    // answer to the button it clicks; the scope object limits the handler to this test.
    TModalHandlerScope handler([&](TCustomForm& f) {
        seen.push_back(f.Caption());
        EXPECT_TRUE(f.Visible());
        auto* name = FindNamed<TEdit>(&f, "edtName");
        EXPECT_NE(name, nullptr);
        // The lambda returns a value, so ASSERT_NE, which returns nothing, cannot be used; the
        // null check ends the dialog by hand.
        if (!name) return mrAbort;
        name->SetText("ASPIRIN");
        FindNamed<TButton>(&f, "btnOK")->Click();
        return mrNone;
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(seen, std::vector<std::string>{"Order Entry"});
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->edtName->Text(), "ASPIRIN");
    // the form's ModalResult is set before the button's OnClick runs
    EXPECT_EQ(form->Log.back(), "ok 1");
}

TEST(OrderForm, EnterAndEscapePressTheDefaultAndCancelButtons) {
    struct Case {
        Word Key;
        TShiftState Shift;
        TModalResult Want;
    };
    const Case cases[] = {{VK_RETURN, 0, mrOk}, {VK_ESCAPE, 0, mrCancel}};
    for (const auto& c : cases) {
        // A new form for each key, so that neither the modal result nor the focus carries over.
        auto form = MakeOrderForm();
        TModalHandlerScope handler([&](TCustomForm& f) {
            auto* name = FindNamed<TEdit>(&f, "edtName");
            // The focus is on the edit, not on a button, so the key has to travel from there to
            // the default or cancel button.
            name->SetFocus();
            test::PressKey(name, c.Key, c.Shift);
            return mrNone;
        });
        EXPECT_EQ(form->ShowModal(), c.Want) << c.Key;
    }
}

TEST(OrderForm, PostedMessagesArriveInOrderAfterTheHandler) {
    auto form = MakeOrderForm();
    form->Log.clear();
    form->SetMessageHandler(WM_USER + 41, [&](TMessage&) {
        // Posted while "check 2" is already waiting, so this message queues behind it and is
        // logged last.
        PostMessage(form->Handle(), UM_CHECKORDER, 3, 0);
        form->Log.push_back("first");
    });
    PostMessage(form->Handle(), WM_USER + 41, 0, 0);
    PostMessage(form->Handle(), UM_CHECKORDER, 2, 0);
    // Posting only queues: nothing may run before the messages are processed.
    EXPECT_TRUE(form->Log.empty());
    // One call also delivers the message that was posted while it was running.
    Application->ProcessMessages();
    EXPECT_EQ(form->Log, (std::vector<std::string>{"first", "check 2", "check 3"}));
}

TEST(OrderForm, LabelsAreAsLargeAsTheirMeasuredText) {
    auto form = MakeOrderForm();
    TCanvas* canvas = form->Canvas();
    // The label's font must be on the canvas before measuring, or the widths compared would belong
    // to different fonts.
    canvas->Font()->Assign(form->lblName->Font());
    // the accelerator mark is not drawn, so it is not measured
    EXPECT_EQ(form->lblName->Width(), canvas->TextWidth("Name:"));
    EXPECT_EQ(form->lblName->Height(), canvas->TextHeight("Name:"));
    // Shows that the colon adds width, so the equality above would notice a label that measured
    // too little text.
    EXPECT_GT(canvas->TextWidth("Name:"), canvas->TextWidth("Name"));
    EXPECT_EQ(form->lblRoute->Width(), canvas->TextWidth("Route:"));
}

TEST(OrderForm, MenuShortcutsAndAcceleratorsReachTheirTargets) {
    auto form = MakeOrderForm();
    form->Show();
    form->edtName->SetFocus();
    form->Log.clear();
    // 83 is the code of S. Neither "down 83" nor a press may appear in the Log.
    test::PressKey(form->edtName, 'S', ssCtrl);
    // the menu took the shortcut before the edit saw the key; only its release reaches the edit
    EXPECT_EQ(form->Log, (std::vector<std::string>{"save", "up 83"}));
    test::PressKey(form->edtName, 'R', ssAlt);  // Alt+R: the route label's control
    EXPECT_EQ(form->ActiveControl(), form->cboRoute);
}

TEST(OrderForm, TimerFiresFromTheMessageLoop) {
    auto form = MakeOrderForm();
    form->Log.clear();
    form->tmrCheck->SetEnabled(true);
    // Waits for the first entry instead of sleeping for a fixed time, so the handler has run
    // before Log is compared.
    EXPECT_TRUE(test::WaitFor([&] { return !form->Log.empty(); }));
    EXPECT_EQ(form->Log, std::vector<std::string>{"timer"});
    EXPECT_FALSE(form->tmrCheck->Active());
}
