#include "templates/editor/fTemplateView.h"

#include "foundation/QBFn.h"
#include "platform/ui/Forms.h"
#include "reports/fRptBox.h"
#include "session/rMisc.h"
#include "templates/fields/fTemplateDialog.h"

namespace zelt {

TfrmTemplateView* frmTemplateView = nullptr;
bool LastStayOnTop = false;

TfrmTemplateView::TfrmTemplateView(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmTemplateView");
    SetCaption("View Template");
    SetPosition(ui::poScreenCenter);
    SetClientSize(500, 400);
    pnlBottom = rtl::Create<ui::TPanel>(this);
    pnlBottom->SetName("pnlBottom");
    pnlBottom->SetParent(this);
    pnlBottom->SetBevelOuter(ui::bvNone);
    pnlBottom->SetCaption("");
    pnlBottom->SetHeight(33);
    pnlBottom->SetAlign(ui::alBottom);
    cbStayOnTop = rtl::Create<ui::TCheckBox>(this);
    cbStayOnTop->SetName("cbStayOnTop");
    cbStayOnTop->SetParent(pnlBottom);
    cbStayOnTop->SetCaption("Stay on Top");
    cbStayOnTop->SetBounds(8, 8, 97, 17);
    cbStayOnTop->OnClick = [this](rtl::TObject* Sender) { cbStayOnTopClick(Sender); };
    btnPrint = rtl::Create<ui::TButton>(this);
    btnPrint->SetName("btnPrint");
    btnPrint->SetParent(pnlBottom);
    btnPrint->SetCaption("Print");
    btnPrint->SetBounds(334, 4, 75, 25);
    btnPrint->OnClick = [this](rtl::TObject* Sender) { btnPrintClick(Sender); };
    btnClose = rtl::Create<ui::TButton>(this);
    btnClose->SetName("btnClose");
    btnClose->SetParent(pnlBottom);
    btnClose->SetCaption("Close");
    btnClose->SetBounds(417, 4, 75, 25);
    btnClose->SetDefault(true);
    btnClose->SetCancel(true);
    btnClose->OnClick = [this](rtl::TObject* Sender) { btnCloseClick(Sender); };
    popView = rtl::Create<ui::TPopupMenu>(this);
    popView->SetName("popView");
    popView->OnPopup = [this](rtl::TObject* Sender) { popViewPopup(Sender); };
    mnuCopy = rtl::Create<ui::TMenuItem>(this);
    mnuCopy->SetName("Copy1");
    mnuCopy->SetCaption("&Copy");
    mnuCopy->SetShortCut(ui::ShortCut('C', ui::ssCtrl));
    mnuCopy->OnClick = [this](rtl::TObject* Sender) { Copy1Click(Sender); };
    popView->Items()->Add(mnuCopy);
    mnuSelectAll = rtl::Create<ui::TMenuItem>(this);
    mnuSelectAll->SetName("SelectAll1");
    mnuSelectAll->SetCaption("Select &All");
    mnuSelectAll->SetShortCut(ui::ShortCut('A', ui::ssCtrl));
    mnuSelectAll->OnClick = [this](rtl::TObject* Sender) { SelectAll1Click(Sender); };
    popView->Items()->Add(mnuSelectAll);
    reMain = rtl::Create<ui::TRichEdit>(this);
    reMain->SetName("reMain");
    reMain->SetParent(this);
    reMain->SetAlign(ui::alClient);
    reMain->SetColor(ui::clCream);
    reMain->SetReadOnly(true);
    reMain->SetScrollBars(ui::ssBoth);
    reMain->SetWordWrap(false);
    reMain->SetHideSelection(false);
    reMain->SetPopupMenu(popView);
    OnClose = [this](rtl::TObject* Sender, ui::TCloseAction& Action) { FormClose(Sender, Action); };
    ResizeFormToFont(this);
    SetFormPosition(this);
}

TfrmTemplateView::~TfrmTemplateView() {
    if (frmTemplateView == this) frmTemplateView = nullptr;
}

void TfrmTemplateView::FormClose(rtl::TObject*, ui::TCloseAction& Action) {
    SaveUserBounds(this);
    Action = ui::caFree;
    // it is freed a little later: a preview meanwhile makes a new view of the same name
    if (frmTemplateView == this) frmTemplateView = nullptr;
    SetName("");
}

void TfrmTemplateView::AlignButtons() {
    btnClose->SetLeft(pnlBottom->ClientWidth() - btnClose->Width() - 8);
    btnPrint->SetLeft(btnClose->Left() - btnPrint->Width() - 8);
}

void TfrmTemplateView::cbStayOnTopClick(rtl::TObject*) {
    SetFormStyle(cbStayOnTop->Checked() ? ui::fsStayOnTop : ui::fsNormal);
    LastStayOnTop = cbStayOnTop->Checked();
}

void TfrmTemplateView::popViewPopup(rtl::TObject*) {
    mnuCopy->SetEnabled(reMain->SelLength() > 0);
    mnuSelectAll->SetEnabled(reMain->Lines()->Count() > 0);
}

void TfrmTemplateView::Copy1Click(rtl::TObject*) { reMain->CopyToClipboard(); }

void TfrmTemplateView::SelectAll1Click(rtl::TObject*) { reMain->SelectAll(); }

void TfrmTemplateView::btnPrintClick(rtl::TObject*) {
    PrintStrings(this, reMain->Lines(), Caption(), "End of template");
}

void TfrmTemplateView::btnCloseClick(rtl::TObject*) { Close(); }

void ShowTemplateData(ui::TCustomForm*, const std::string& Title, const std::string& Text) {
    if (!frmTemplateView) frmTemplateView = rtl::Create<TfrmTemplateView>(ui::Application);
    TfrmTemplateView* view = frmTemplateView;
    view->AlignButtons();
    view->reMain->Clear();
    view->SetCaption("Template: " + Title);
    rtl::TStringList lines;
    lines.SetText(Text);
    const int hadLines = lines.Count();
    CheckBoilerplate4Fields(&lines, view->Caption(), true);
    if (hadLines > 0 && lines.Count() == 0) {
        // the template dialog was cancelled: nothing to show
        frmTemplateView = nullptr;
        ui::FreeComponent(view);
        return;
    }
    view->reMain->Lines()->Assign(&lines);
    view->cbStayOnTop->SetChecked(LastStayOnTop);
    view->SetFormStyle(LastStayOnTop ? ui::fsStayOnTop : ui::fsNormal);
    view->SetActiveControl(view->btnClose);
    view->Show();
    ui::Application->ProcessMessages();
    if (frmTemplateView == view) {
        view->reMain->SetSelStart(0);
        view->reMain->SetSelLength(0);
        view->reMain->LineScroll(-view->reMain->FirstVisibleLine());
    }
}

}  // namespace zelt
