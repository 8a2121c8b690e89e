// The tracking action dialog.
#include "consults/fConsultAct.h"

#include "consults/rConsults.h"
#include "consults/rConsultsServices.h"
#include "consults/uConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TreeView.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

namespace {

// Runs one modal dialog that serves eight tracking actions on the consult held in ConsultRec.
// SetActionContext creates the form, stores the action code and the user's standing, and calls one
// Setup method, which hides the panels the action does not use and loads its lists. Arrange then
// stacks what is left, so it has to come after the setup. cmdOKClick checks the input by action
// code, copies it into the F fields and makes the host call for that code; the reply decides
// FChanged, which SetActionContext returns. When a consult is forwarded, the service box and the
// service tree follow each other, and FToService holds the choice.
constexpr int FormWidth = 460;
constexpr int CommentWidth = 74;

// Indexed by action code minus one, so the order must not change: code 4 reads entry 3, "Forward
// Consult". Codes 6, 7 and 11 have captions here although SetActionContext opens no dialog for
// them.
const char* const ActionCaptions[] = {"Receive Consult",
                                      "Cancel (Deny) Consult",
                                      "Discontinue Consult",
                                      "Forward Consult",
                                      "Add Comment to Consult",
                                      "Complete Consult",
                                      "Make Addendum to Consult",
                                      "Update Significant Findings",
                                      "Administratively Complete",
                                      "Schedule Consult",
                                      "Complete Clinical Procedure"};

// The fixed false lets a setup step show its message and fail in a single return statement, as
// SetupForward does.
bool Warn(const std::string& Text, const std::string& Caption) {
    InfoBox(Text, Caption, ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

}  // namespace

std::string ConsultActionCaption(int ActionCode) {
    return ActionCode >= 1 && ActionCode <= 11 ? ActionCaptions[ActionCode - 1] : "";
}

// Places the four panels at design size, whatever the action; the Setup methods later hide what is
// not needed. The panel heights add up to the client height: 210 + 50 + 190 + 70 = 520.
TfrmConsultAction::TfrmConsultAction(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmConsultAction");
    SetBorderIcons({});
    SetPosition(ui::poScreenCenter);
    SetClientSize(FormWidth, 520);

    pnlForward = Place<ui::TPanel>(this, this, "pnlForward", 0, 0, FormWidth, 210);
    pnlForward->SetBevelOuter(ui::bvNone);
    lblToService = Place<ui::TLabel>(this, pnlForward, "lblToService", 8, 6, 200, 16);
    lblToService->SetCaption("To service");
    cboService = Place<TQBComboBox>(this, pnlForward, "cboService", 8, 24, 230, 21);
    cboService->SetStyle(qbcsSimple);
    cboService->SetPieces("2");
    cboService->SetSorted(true);
    cboService->SetCaption("To service");
    lblToService->SetFocusControl(cboService);
    // A pause in typing and a mouse click both end in cboServiceChoose, so either way of choosing
    // updates the tree and FToService alike.
    cboService->OnKeyPause = [this](rtl::TObject*) { cboServiceChoose(); };
    cboService->OnMouseClick = [this](rtl::TObject*) { cboServiceChoose(); };
    treService = Place<TQBTreeView>(this, pnlForward, "treService", 8, 90, 230, 114);
    treService->SetCaption("To service");
    treService->SetReadOnly(true);
    treService->SetHideSelection(false);
    treService->OnChange = [this](rtl::TObject*, ui::TTreeNode* Node) { treServiceChange(Node); };
    // Takes the same rectangle as treService. SetupForward shows this note and hides the tree for
    // a procedure; otherwise the note stays hidden.
    txtProcedureNote = Place<ui::TMemo>(this, pnlForward, "txtProcedureNote", 8, 90, 230, 114);
    txtProcedureNote->SetReadOnly(true);
    txtProcedureNote->SetTabStop(false);
    txtProcedureNote->SetAlignment(ui::taCenter);
    txtProcedureNote->Lines()->SetText(
        "A procedure can only be forwarded to other services defined as being able to perform that "
        "procedure.  Valid selections for this procedure are listed in the drop-down box above.");
    txtProcedureNote->SetVisible(false);
    lblAttentionOf = Place<ui::TLabel>(this, pnlForward, "lblAttentionOf", 250, 6, 200, 16);
    lblAttentionOf->SetCaption("Attention");
    cboAttentionOf = Place<TQBComboBox>(this, pnlForward, "cboAttentionOf", 250, 24, 200, 120);
    cboAttentionOf->SetStyle(qbcsSimple);
    cboAttentionOf->SetLongList(true);
    cboAttentionOf->SetPieces("2,3");
    cboAttentionOf->SetCaption("Attention");
    lblAttentionOf->SetFocusControl(cboAttentionOf);
    // The box asks for names by start text and direction as the user moves through the list, and
    // each batch from the host is handed back through ForDataUse.
    cboAttentionOf->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboAttentionOf->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    lblUrgency = Place<ui::TLabel>(this, pnlForward, "lblUrgency", 250, 150, 200, 16);
    lblUrgency->SetCaption("Urgency");
    cboUrgency = Place<TQBComboBox>(this, pnlForward, "cboUrgency", 250, 168, 200, 21);
    cboUrgency->SetStyle(qbcsDropDown);
    cboUrgency->SetPieces("2");
    cboUrgency->SetCaption("Urgency");
    lblUrgency->SetFocusControl(cboUrgency);

    pnlSigFind = Place<ui::TPanel>(this, this, "pnlSigFind", 0, 210, FormWidth, 50);
    pnlSigFind->SetBevelOuter(ui::bvNone);
    radSigFind = Place<ui::TRadioGroup>(this, pnlSigFind, "radSigFind", 8, 4, FormWidth - 16, 42);
    radSigFind->SetCaption("Significant Findings - Current status:  ");
    radSigFind->SetColumns(3);
    // The letter after the ampersand is also data: SigFindPanelShow compares it with
    // ConsultRec.Findings and cmdOKClick sends it, both through substr(1, 1), so "&Yes" stands for
    // Y. Another accelerator letter would change the value sent.
    radSigFind->Items()->Add("&Yes");
    radSigFind->Items()->Add("&No");
    radSigFind->Items()->Add("&Unknown");

    pnlComments = Place<ui::TPanel>(this, this, "pnlComments", 0, 260, FormWidth, 190);
    pnlComments->SetBevelOuter(ui::bvNone);
    lblComments = Place<ui::TLabel>(this, pnlComments, "lblComments", 8, 4, 200, 16);
    lblComments->SetCaption("Comments");
    memComments = Place<ui::TMemo>(this, pnlComments, "memComments", 8, 22, FormWidth - 16, 110);
    memComments->SetScrollBars(ui::ssVertical);
    lblComments->SetFocusControl(memComments);
    lblAutoAlerts = Place<ui::TLabel>(this, pnlComments, "lblAutoAlerts", 8, 138, FormWidth - 16, 28);
    lblAutoAlerts->SetWordWrap(true);
    ckAlert = Place<ui::TCheckBox>(this, pnlComments, "ckAlert", 8, 168, 200, 18);
    ckAlert->SetCaption("Send additional alerts");
    ckAlert->OnClick = [this](rtl::TObject*) { ckAlertClick(); };

    pnlBottom = Place<ui::TPanel>(this, this, "pnlBottom", 0, 450, FormWidth, 70);
    pnlBottom->SetBevelOuter(ui::bvNone);
    lblActionBy = Place<ui::TLabel>(this, pnlBottom, "lblActionBy", 8, 4, 180, 16);
    lblActionBy->SetCaption("Action by");
    cboPerson = Place<TQBComboBox>(this, pnlBottom, "cboPerson", 8, 22, 180, 21);
    cboPerson->SetStyle(qbcsDropDown);
    cboPerson->SetLongList(true);
    cboPerson->SetPieces("2,3");
    cboPerson->SetCaption("Action by");
    lblActionBy->SetFocusControl(cboPerson);
    cboPerson->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboPerson->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    lblDateofAction = Place<ui::TLabel>(this, pnlBottom, "lblDateofAction", 196, 4, 120, 16);
    lblDateofAction->SetCaption("Date/time of this action");
    calDateofAction = Place<TQBDateBox>(this, pnlBottom, "calDateofAction", 196, 22, 120, 21);
    calDateofAction->SetCaption("Date/time of this action");
    // Matches the default in cmdOKClick, where an emptied box also means the current time.
    calDateofAction->SetText("Now");
    lblDateofAction->SetFocusControl(calDateofAction);
    // Left 0 is only provisional for both buttons; SetActionContext sets their real positions once
    // the font has settled their widths.
    cmdOK = Place<ui::TButton>(this, pnlBottom, "cmdOK", 0, 22, 60, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = Place<ui::TButton>(this, pnlBottom, "cmdCancel", 0, 22, 60, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) {
        FChanged = false;
        Close();
    };
}

// Goes by the visibility the Setup method left behind. For a receive at design size, the comments
// panel shrinks to 22 + 110 + 6 = 138, the bottom panel moves up to top 138, and the form ends 138
// + 70 = 208 high.
void TfrmConsultAction::Arrange() {
    // no alert line: the comments end under the memo
    if (!ckAlert->Visible()) pnlComments->SetHeight(memComments->Top() + memComments->Height() + 6);
    int top = 0;
    for (ui::TPanel* panel : {pnlForward, pnlSigFind, pnlComments, pnlBottom}) {
        if (!panel->Visible()) continue;
        panel->SetTop(top);
        top += panel->Height();
    }
    SetClientHeight(top);
}

// The long list is started at the user's own name before SelectByIEN, so that the entry to select
// is among the names loaded. Without a User the list starts at the beginning and nobody is
// preselected.
void TfrmConsultAction::SetupPerson(const std::string& Label) {
    lblActionBy->SetCaption(Label);
    cboPerson->SetCaption(Label);
    cboPerson->InitLongList(User ? User->Name() : std::string());
    if (User) cboPerson->SelectByIEN(User->RUR());
}

// Used for codes 5 and 8, the same two that cmdOKClick exempts from the person check. The two
// places must agree, or the user would be asked for a person the dialog does not show.
void TfrmConsultAction::HidePerson() {
    lblActionBy->SetVisible(false);
    cboPerson->SetVisible(false);
}

void TfrmConsultAction::SetupReceive() {
    pnlForward->SetVisible(false);
    pnlSigFind->SetVisible(false);
    lblAutoAlerts->SetVisible(false);
    ckAlert->SetVisible(false);
    SetupPerson("Action by");
    SetActiveControl(calDateofAction);
}

// Serves both deny and discontinue. cmdOKClick demands a comment for these, hence the empty memo
// with the focus in it.
void TfrmConsultAction::SetupOther() {
    pnlForward->SetVisible(false);
    pnlSigFind->SetVisible(false);
    lblAutoAlerts->SetVisible(false);
    ckAlert->SetVisible(false);
    SetupPerson("Action by");
    memComments->Clear();
    SetActiveControl(memComments);
}

// Returns false after a message when there is nowhere to forward to, and SetActionContext then
// drops the form without showing it. A procedure is chosen from the box alone, a consult from the
// box or the tree, both filled from SvcList. SvcList is kept because cmdOKClick looks a
// procedure's chosen service up in it again.
bool TfrmConsultAction::SetupForward(bool IsProcedure, int ProcIEN) {
    SvcList.Clear();
    if (IsProcedure) {
        SvcList.Assign(&GetProcedureServices(ProcIEN));
        // not to the service that already has it
        for (int i = SvcList.Count() - 1; i >= 0; --i)
            if (rtl::StrToIntDef(Piece(SvcList[i], '^', 1), 0) == ConsultRec.ToService) SvcList.Delete(i);
        treService->SetVisible(false);
        txtProcedureNote->SetVisible(true);
        if (SvcList.Count() == 0)
            return Warn("There are no additional services that can perform this procedure.", "Unable to forward");
    } else {
        SvcList.Assign(&LoadServiceListWithSynonyms(1, ConsultRec.IEN));
        // The list reports "nothing available" as a first line whose first piece is -1, not as a
        // service to offer.
        if (SvcList.Count() > 0 && Piece(SvcList[0], '^', 1) == "-1")
            return Warn("There are no services that you can forward this consult to", "Unable to forward");
    }
    for (int i = 0; i < SvcList.Count(); ++i) {
        const std::string& line = SvcList.LineRef(i);
        // A 1 in the fifth piece marks a service that cannot itself receive a consult. It is left
        // out of the box but can still be picked in the tree, so cmdOKClick tests the same piece
        // again.
        if (Piece(line, '^', 5) == "1") continue;
        const std::string name = rtl::Trim(Piece(line, '^', 2));
        // The list can name a service more than once, and only the first line of each trimmed name
        // enters the box. With 12^CARDIOLOGY present, a later 15^CARDIOLOGY is skipped.
        bool there = false;
        for (int j = 0; j < cboService->Items()->Count() && !there; ++j)
            there = Piece((*cboService->Items())[j], '^', 2) == name;
        if (!there) cboService->Items()->Add(Piece(line, '^', 1) + "^" + name);
    }
    if (!IsProcedure) {
        // Selecting a node below would otherwise run treServiceChange and take the first node as
        // the user's choice. The guard clears the flag when this block is left, even by an
        // exception.
        rtl::TScopeExit done([this] { uChanging = false; });
        uChanging = true;
        BuildServiceTree(treService, &SvcList);
        // Opens only the top level, so the user first sees the root services with their direct
        // children.
        for (ui::TTreeNode* n = treService->Items()->GetFirstNode(); n; n = n->GetNext()) {
            if (n->Level() == 0) n->Expand(false);
            else n->Collapse(false);
        }
        if (ui::TTreeNode* first = treService->Items()->GetFirstNode()) {
            treService->SetTopItem(first);
            treService->SetSelected(first);
        }
    }
    // A single possible service is chosen for the user; with several, the box is left as it is.
    if (cboService->Items()->Count() == 1) cboService->SetItemIndex(0);
    FToService = static_cast<int>(cboService->ItemIEN());
    FAttentionOf = ConsultRec.Attention;
    // The list is opened at the current attention person's name so that SelectByIEN can find that
    // entry. With nobody to notify it starts at the beginning with no selection.
    cboAttentionOf->InitLongList(FAttentionOf > 0 ? ExternalName(FAttentionOf, 200) : std::string());
    if (FAttentionOf > 0) cboAttentionOf->SelectByIEN(FAttentionOf);
    cboUrgency->Items()->Assign(&SubSetOfUrgencies(ConsultRec.IEN));
    // The consult's own urgency comes first. If it is not offered for this consult, "Routine" is
    // taken, and failing that the first entry, so a non-empty list ends up with a selection.
    if (cboUrgency->SelectByIEN(ConsultRec.Urgency) < 0 && cboUrgency->Items()->Count() > 0) {
        for (int i = 0; i < cboUrgency->Items()->Count(); ++i)
            if (Piece((*cboUrgency->Items())[i], '^', 2) == "Routine") cboUrgency->SetItemIndex(i);
        if (cboUrgency->ItemIndex() < 0) cboUrgency->SetItemIndex(0);
    }
    FUrgency = static_cast<int>(cboUrgency->ItemIEN());
    pnlSigFind->SetVisible(false);
    lblAutoAlerts->SetVisible(false);
    ckAlert->SetVisible(false);
    SetupPerson("Responsible Person");
    return true;
}

void TfrmConsultAction::SetupAddComment() {
    pnlForward->SetVisible(false);
    pnlSigFind->SetVisible(false);
    HidePerson();
    ShowAutoAlertText();
    SetActiveControl(memComments);
}

void TfrmConsultAction::SetupSigFindings() {
    pnlForward->SetVisible(false);
    SigFindPanelShow();
    HidePerson();
    ShowAutoAlertText();
}

void TfrmConsultAction::SetupAdminComplete() {
    pnlForward->SetVisible(false);
    SigFindPanelShow();
    lblAutoAlerts->SetVisible(false);
    ckAlert->SetVisible(false);
    SetupPerson("Responsible Person");
}

// Combines the alert controls with a responsible person. Comments stay optional, since cmdOKClick
// does not ask for them with code 10.
void TfrmConsultAction::SetupSchedule() {
    pnlForward->SetVisible(false);
    pnlSigFind->SetVisible(false);
    ShowAutoAlertText();
    SetupPerson("Responsible Person");
}

// Preselects the finding already on the consult by its letter: Findings "N" matches "&No", giving
// item 1 and a caption that ends in that choice.
void TfrmConsultAction::SigFindPanelShow() {
    pnlSigFind->SetVisible(true);
    const std::string base = "Significant Findings - Current status:  ";
    for (int i = 0; i < radSigFind->Items()->Count(); ++i) {
        const std::string choice = (*radSigFind->Items())[i];
        if (choice.substr(1, 1) == ConsultRec.Findings) {
            radSigFind->SetItemIndex(i);
            radSigFind->SetCaption(base + choice);
            return;
        }
    }
    // No letter matched, so "&Unknown" is preselected while the caption says that nothing has been
    // entered.
    radSigFind->SetItemIndex(2);
    radSigFind->SetCaption(base + "Not yet entered");
}

// Says who is alerted without the user's doing, so that the check box is understood as adding to
// it. A requester is not told of an alert to the ordering provider, being that person.
void TfrmConsultAction::ShowAutoAlertText() {
    std::string text;
    // Levels 0, 1 and 5 name both the ordering provider and the service's recipients; levels 2 to
    // 4 name the provider only, or the service's recipients if the user is the requester. Above 5
    // the text stays empty.
    if (FUserLevel < 2 || FUserLevel == 5)
        text = FUserIsRequester
                   ? "An alert will automatically be sent to notification recipients for this service."
                   : "An alert will automatically be sent to the ordering provider and to notification "
                     "recipients for this service.";
    else if (FUserLevel <= 4)
        text = FUserIsRequester ? "An alert will automatically be sent to notification recipients for this service."
                                : "An alert will automatically be sent to the ordering provider.";
    lblAutoAlerts->SetCaption(text);
    lblAutoAlerts->SetVisible(true);
    ckAlert->SetVisible(true);
}

// The tree's half of the pairing: a node picked by the user sets FToService and moves the box to
// the entry of the same name. Nothing happens while code is moving the selection, or for a
// procedure, whose tree is hidden.
void TfrmConsultAction::treServiceChange(ui::TTreeNode* Node) {
    if (uChanging || FIsProcedure || !Node) return;
    FToService = rtl::StrToIntDef(Piece(static_cast<TQBTreeNode*>(Node)->StringData(), '^', 1), 0);
    const std::string name = rtl::Trim(Node->Text());
    // Matched by name, not by number, because the box keeps one entry per name. A node that was
    // left out of the box leaves the box's selection unchanged.
    for (int j = 0; j < cboService->Items()->Count(); ++j)
        if (Piece((*cboService->Items())[j], '^', 2) == name) {
            cboService->SetItemIndex(j);
            break;
        }
    if (cboService->CanFocus()) cboService->SetFocus();
}

// The box's half of the pairing. For a procedure the box's number is the answer; for a consult the
// matching tree node is selected and FToService is read from the tree's selection.
void TfrmConsultAction::cboServiceChoose() {
    if (cboService->ItemIndex() < 0) return;
    if (FIsProcedure) {
        FToService = static_cast<int>(cboService->ItemIEN());
        return;
    }
    // Keeps treServiceChange from answering the selection made here by setting the box and the
    // focus again.
    rtl::TScopeExit done([this] { uChanging = false; });
    uChanging = true;
    if (ui::TTreeNode* node = treService->FindPieceNode(cboService->ItemID(), 1, '\0', nullptr))
        treService->SetSelected(node);
    if (ui::TTreeNode* node = treService->Selected())
        FToService = rtl::StrToIntDef(Piece(static_cast<TQBTreeNode*>(node)->StringData(), '^', 1), 0);
}

void TfrmConsultAction::ckAlertClick() {
    // Opens the recipients dialog only when the box becomes ticked. Unticking keeps the list, but
    // cmdOKClick then ignores it.
    if (ckAlert->Checked()) SelectRecipients(Font()->Size(), FActionType, RecipientList);
}

bool TfrmConsultAction::Refuse(const std::string& Text, const std::string& Caption) { return Warn(Text, Caption); }

// Each refusal returns before any host call and leaves the dialog open for correction. Once the
// checks have passed, the action is sent and the dialog closes, whatever the host answers.
void TfrmConsultAction::cmdOKClick() {
    if (FActionType != 5 && FActionType != 8 && cboPerson->ItemIEN() <= 0) {
        Refuse("Select a person to perform this action or press Cancel.", "Missing person");
        return;
    }
    if ((FActionType == 8 || FActionType == 9) && radSigFind->ItemIndex() < 0) {
        Refuse("A significant findings selection is required.", "No significant findings status entered");
        return;
    }
    // Text of blanks or line breaks counts as no comment. Codes 2, 3, 5 and 9 need one; the others
    // send the memo even if it is empty.
    const bool noComment = rtl::Trim(memComments->Lines()->Text()).empty();
    if ((FActionType == 2 || FActionType == 3 || FActionType == 5 || FActionType == 9) && noComment) {
        Refuse("Comments are required for this action.", "No comments entered");
        return;
    }
    if (FActionType == 4) {
        // A procedure has no visible tree, so its choice is judged by the box and a consult's by
        // the tree.
        const bool noTarget = FIsProcedure ? cboService->ItemIndex() < 0 : treService->Selected() == nullptr;
        if (noTarget || FToService == 0) {
            Refuse("Service must be specified.", "Unable to forward");
            return;
        }
        // Not needed for a procedure, because SetupForward has already removed the current service
        // from that list.
        if (!FIsProcedure && cboService->ItemIEN() == ConsultRec.ToService) {
            Refuse("A consult cannot be forwarded to the same service already responsible.", "Unable to forward");
            return;
        }
        if (cboUrgency->ItemIndex() < 0) {
            Refuse("Urgency must be specified", "Unable to forward");
            return;
        }
        std::string chosen;
        // Finds the full service line behind the choice, since the box entries hold only number
        // and name while the test below needs the fifth piece.
        if (FIsProcedure) {
            for (int i = 0; i < SvcList.Count() && chosen.empty(); ++i)
                if (Piece(SvcList[i], '^', 1) == cboService->ItemID()) chosen = SvcList[i];
        } else {
            chosen = static_cast<TQBTreeNode*>(treService->Selected())->StringData();
        }
        if (Piece(chosen, '^', 5) == "1") {
            Refuse("Consults cannot be forwarded to this service. Please select a subspecialty", "Unable to forward");
            return;
        }
    }
    const std::string dateText = rtl::Trim(calDateofAction->Text());
    if (dateText.empty()) {
        FActionDate = WQNow();
    } else {
        FActionDate = StrToWQDateTime(dateText);
        // 0 is no date either
        if (FActionDate <= 0) {
            Refuse("Enter a valid date for this action.", "Invalid date");
            calDateofAction->SetFocus();
            return;
        }
        // Compared with the time at the moment of OK, so a dialog left open for long accepts times
        // that have passed meanwhile.
        if (FActionDate > WQNow()) {
            Refuse("Dates or times in the future are not allowed.", "Invalid date");
            calDateofAction->SetFocus();
            return;
        }
    }
    FActionBy = cboPerson->ItemIEN();
    FAttentionOf = cboAttentionOf->ItemIEN();
    FUrgency = static_cast<int>(cboUrgency->ItemIEN());
    if (FActionType == 8 || FActionType == 9) FSigFind = (*radSigFind->Items())[radSigFind->ItemIndex()].substr(1, 1);
    // Must come before the copy, so that FComments takes the lines as limited to 74 columns.
    LimitEditWidth(memComments, CommentWidth);
    FComments.Assign(memComments->Lines());
    // Extra recipients are sent only if the box is still ticked and the last recipients dialog
    // ended with OK; otherwise both alert fields are reset.
    if (ckAlert->Checked() && RecipientList.Changed) {
        FAlert = 1;
        FAlertTo = RecipientList.Recipients;
    } else {
        FAlert = 0;
        FAlertTo.clear();
    }
    rtl::TStringList reply;
    const int ien = ConsultRec.IEN;
    // The calls differ in which fields they take and in what order. Alert fields go only with
    // codes 5, 8, 9 and 10, a person with all but 5 and 8.
    switch (FActionType) {
    case 1: ReceiveConsult(&reply, ien, FActionBy, FActionDate, &FComments); break;
    case 2: DenyConsult(&reply, ien, FActionBy, FActionDate, &FComments); break;
    case 3: DiscontinueConsult(&reply, ien, FActionBy, FActionDate, &FComments); break;
    case 4:
        ForwardConsult(&reply, ien, FToService, FActionBy, FAttentionOf, FUrgency, FActionDate, &FComments);
        break;
    case 5: AddComment(&reply, ien, &FComments, FActionDate, FAlert, FAlertTo); break;
    case 8: SigFindings(&reply, ien, FSigFind, &FComments, FActionDate, FAlert, FAlertTo); break;
    case 9: AdminComplete(&reply, ien, FSigFind, &FComments, FActionBy, FActionDate, FAlert, FAlertTo); break;
    case 10: ScheduleConsult(&reply, ien, FActionBy, FActionDate, FAlert, FAlertTo, &FComments); break;
    default: break;
    }
    // A first piece of 1 or more means the host refused: "1^Consult is locked" shows the second
    // piece as the message and leaves FChanged false. No reply, 0 or a piece that is no number
    // counts as done.
    if (reply.Count() == 0 || rtl::StrToIntDef(Piece(reply[0], '^', 1), 0) < 1)
        FChanged = true;
    else
        InfoBox(Piece(reply[0], '^', 2), "Unable to " + ConsultActionCaption(FActionType),
                ui::MB_OK | ui::MB_ICONWARNING);
    Close();
}

bool SetActionContext(int /*FontSize*/, int ActionCode, bool IsProcedure, int UserLevel, const std::string& ProcID) {
    auto form = rtl::CreateUnique<TfrmConsultAction>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    // Placed from the right edge inwards, and only after the font resize, because the button and
    // panel widths may have changed. OK depends on Cancel's new position.
    form->cmdCancel->SetLeft(form->pnlBottom->ClientWidth() - form->cmdCancel->Width() - 7);
    form->cmdOK->SetLeft(form->cmdCancel->Left() - form->cmdOK->Width() - 10);
    form->FChanged = false;
    form->FActionType = ActionCode;
    form->FIsProcedure = IsProcedure;
    // The number is the part before the first semicolon, so "45;ABC" gives 45; a part that is no
    // number gives 0.
    form->FProcIEN = rtl::StrToIntDef(Piece(ProcID, ';', 1), 0);
    form->FUserLevel = UserLevel;
    // Read by ShowAutoAlertText, so it must be set before the Setup method runs. Without a User it
    // is false.
    form->FUserIsRequester = User && User->RUR() == ConsultRec.SendingProvider;
    form->SetCaption(ConsultActionCaption(ActionCode));
    form->RecipientList = TRecipientList();
    switch (ActionCode) {
    case 1: form->SetupReceive(); break;
    case 2:
    case 3: form->SetupOther(); break;
    case 4:
        if (!form->SetupForward(IsProcedure, form->FProcIEN)) return false;
        break;
    case 5: form->SetupAddComment(); break;
    case 8: form->SetupSigFindings(); break;
    case 9: form->SetupAdminComplete(); break;
    case 10: form->SetupSchedule(); break;
    // Codes without a Setup method end here, before anything is shown, and report that nothing
    // changed.
    default: return false;
    }
    form->Arrange();
    form->ShowModal();
    return form->FChanged;
}

}  // namespace zelt
