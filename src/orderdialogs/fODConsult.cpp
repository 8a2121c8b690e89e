/*
 * Builds a consult order from a service picked in a combo or tree, from a quick order, or from an
 * existing order that is edited or copied. The chosen service line drives the prerequisites, the
 * reason template, the diagnosis rules and the earliest date; ControlChange then copies the
 * controls into the responses and redraws the order text. While FChanging is set the change
 * handlers return at once, so code fills controls under it and calls ControlChange afterwards. A
 * declined prerequisite or cancelled template aborts the order. Accepting and quitting wrap the
 * base's handlers with billing steps.
 */
#include "orderdialogs/fODConsult.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "consults/rConsults.h"
#include "consults/rConsultsServices.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBDtTm.h"
#include "encounter/fVOKLex.h"
#include "encounter/rVOK.h"
#include "encounter/uBillingAware.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/UBACore.h"
#include "orders/UBAGlobals.h"
#include "orders/fBALocalDiagnoses.h"
#include "orders/fPrerequisites.h"
#include "orders/uODBase.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "templates/uTemplates.h"

namespace zelt {

namespace {

constexpr const char* CRLF = "\r\n";
const char* const NotOrderable = "This is not an orderable service. Please select a subspecialty";

// The tree node chosen when the last consult order was accepted; the next new order starts there.
int LastNode = 0;

std::string Trimmed(const std::string& S) { return rtl::Trim(S); }

}  // namespace

TfrmODCslt::TfrmODCslt(rtl::TComponent* AOwner) : TfrmODConsultBase(AOwner) {
    SetName("frmODCslt");
    SetCaption("Order a Consult");
    SetClientSize(590, 442);
    pnlCombatVet = ui::Place<ui::TPanel>(this, this, "pnlCombatVet", 0, 0, 590, 20);
    txtCombatVet = ui::Place<ui::TStaticText>(this, pnlCombatVet, "txtCombatVet", 4, 3, 580, 15);
    // The band's height pushes down the controls placed below, since their positions are counted
    // from top.
    FCombatHeight = ShowCombatVetBand(pnlCombatVet, txtCombatVet);
    const int top = FCombatHeight;

    lblService = LabelAt(this, "lblService", "Consult to Service/Specialty", 8, top + 6, 200);
    cboService = ui::Place<TQBComboBox>(this, this, "cboService", 8, top + 22, 260, 200);
    cboService->SetStyle(qbcsSimple);
    // The combo shows the second piece of each line, which is the name; the other pieces stay
    // available through SelectedServiceLine.
    cboService->SetPieces("2");
    cboService->SetListItemsOnly(true);
    cboService->SetSynonymChars("<>");
    cboService->SetDropDownCount(16);
    cboService->SetCaption("Consult to Service/Specialty");
    cboService->OnMouseClick = [this](rtl::TObject*) { cboServiceSelect(); };
    // Leaving the combo applies a typed service only if it differs from FLastServiceID. Otherwise
    // merely tabbing through would show the prerequisites and fill the reason again.
    cboService->OnExit = [this](rtl::TObject*) {
        // a service chosen by typing takes effect when the combo is left
        if (!cboService->ItemID().empty() && cboService->ItemID() != "0" && cboService->ItemID() != FLastServiceID)
            cboServiceSelect();
    };
    cboService->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) cboServiceSelect();
    };
    pnlServiceTreeButton = ui::Place<TKeyClickPanel>(this, this, "pnlServiceTreeButton", 272, top + 22, 260, 21);
    pnlServiceTreeButton->SetCaption("View services/specialties hierarchically");
    pnlServiceTreeButton->SetHint("View services/specialties hierarchically");
    pnlServiceTreeButton->SetTabStop(true);
    pnlServiceTreeButton->OnClick = [this](rtl::TObject*) { btnServiceTreeClick(); };
    treService = ui::Place<TQBTreeView>(this, this, "treService", 8, top + 46, 260, 200);
    treService->SetReadOnly(true);
    treService->SetVisible(false);
    // Enter and Space choose the current node, Escape closes the tree, and other keys only move.
    // The handled keys are set to 0 so that they go no further.
    treService->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN || Key == ui::VK_SPACE) {
            // Must be cleared first, because treServiceChange does nothing while it is set.
            FKeyBoarding = false;
            treServiceChange();
            Key = 0;
        } else if (Key == ui::VK_ESCAPE) {
            btnServiceTreeClick();
            Key = 0;
        } else {
            // browsing by keys moves through the tree without choosing
            FKeyBoarding = true;
        }
    };
    treService->OnKeyUp = [this](rtl::TObject*, ui::Word&, ui::TShiftState) { FKeyBoarding = false; };
    treService->OnClick = [this](rtl::TObject*) { treServiceChange(); };
    // Collapsing a branch drops the selection under FChanging, so that it does not count as
    // choosing a service.
    treService->OnCollapsed = [this](rtl::TObject*, ui::TTreeNode*) {
        FChanging = true;
        treService->SetSelected(nullptr);
        FChanging = false;
    };
    // Escape quits the dialog, but in the tree it closes the tree
    cmdQuit->SetCancel(true);
    // With the focus in the tree, Escape must reach the tree's key handler, so the quit button
    // gives up its Cancel role until the tree is left.
    treService->OnEnter = [this](rtl::TObject*) { cmdQuit->SetCancel(false); };
    treService->OnExit = [this](rtl::TObject*) {
        cmdQuit->SetCancel(true);
        ShowServiceMessage();
    };

    PlaceReasonBox(top + 50, 130);

    const int row = top + 188;
    PlaceRequestFields(row);
    btnDiagnosis = ui::Place<ui::TButton>(this, this, "btnDiagnosis", 486, row + 104, 96, 25);
    btnDiagnosis->SetCaption("Diagnosis");
    btnDiagnosis->OnClick = [this](rtl::TObject*) { btnDiagnosisClick(); };
    // Only one of the two diagnosis buttons is visible. SetProvDiagPromptingMode picks the same
    // one for its prompts.
    btnDiagnosis->SetVisible(BILLING_AWARE);
    cmdLexSearch->SetVisible(!BILLING_AWARE);
    // Lies where the service combo is and is shown by setup508Label when a screen reader is active
    // and the combo is disabled.
    servicelbl508 = ui::Place<ui::TStaticText>(this, this, "servicelbl508", 8, top + 22, 260, 17);
    servicelbl508->SetVisible(false);

    const int bottom = row + 140;
    memOrder->SetBounds(8, bottom, 400, 60);
    pnlMessage->SetBounds(8, bottom, 400, 60);
    cmdAccept->SetBounds(420, bottom + 4, 76, 25);
    cmdQuit->SetBounds(506, bottom + 4, 76, 25);
    cmdAccept->OnClick = [this](rtl::TObject*) { cmdAcceptConsultClick(); };
    cmdQuit->OnClick = [this](rtl::TObject*) { cmdQuitConsultClick(); };
    SetClientHeight(bottom + 70);

    SetAllowQuickOrder(true);
    LastNode = 0;
    SetFillerID("KJYQ");
    StatusText("Loading Dialog Definition");
    FResponses->SetDialog("KJYQQB CONSULT");
    StatusText("Loading Default Values");
    // The defaults must be loaded before InitDialog, which takes the quick order list and the
    // earliest date choices from them.
    FDefaults.Assign(&ODForConsults());
    FCtrlInits->LoadDefaults(&FDefaults);
    txtAttn->InitLongList("");
    PreserveControl(txtAttn);
    PreserveControl(calEarliest);
    PreserveControl(treService);
    PreserveControl(cboService);
    InitDialog();
    StatusText("");
    consultQuickOrder = false;
}

TfrmODCslt::~TfrmODCslt() = default;

// Brings the dialog back to an empty order and undoes LockService, so a service can be chosen
// again after a quick order had fixed it.
void TfrmODCslt::InitDialog() {
    TfrmODBase::InitDialog();
    FChanging = true;
    // Forgetting the last service lets the same one be chosen again and take full effect.
    FLastServiceID.clear();
    FQuickList.Clear();
    ExtractItems(&FQuickList, &FDefaults, "ShortList");
    SetCategory(OrderForInpatient());
    FCtrlInits->SetControl(calEarliest, "EarliestDate");
    memOrder->Clear();
    memReason->Clear();
    cboService->SetEnabled(true);
    cboService->Font()->SetColor(ui::clWindowText);
    pnlServiceTreeButton->SetEnabled(true);
    FChanging = false;
    SetProvDiagPromptingMode();
    setup508Label();
    if (FocusableWhenShown(cboService)) SetActiveControl(cboService);
}

// A KJYQNOAT value above 0 disables the attention field and greys it. Otherwise the field is
// enabled explicitly, so that an earlier setting does not linger.
void TfrmODCslt::ReadServerVariables() {
    if (rtl::StrToIntDef(GetKeyVariable("KJYQNOAT"), 0) > 0) {
        txtAttn->SetEnabled(false);
        txtAttn->Font()->SetColor(ui::clGrayText);
        txtAttn->SetColor(ui::clBtnFace);
        lblAttn->SetEnabled(false);
    } else {
        txtAttn->SetEnabled(true);
        txtAttn->Font()->SetColor(ui::clWindowText);
        txtAttn->SetColor(ui::clWindow);
        lblAttn->SetEnabled(true);
    }
    // When not empty, this rule takes the place of the service's own in SetupReasonForRequest.
    KJYQREAF = GetKeyVariable("KJYQREAF");
    SetProvDiagPromptingMode();
}

// A copy of the chosen line, empty when nothing is chosen. Piece 1 is the ID, starting with Q for
// a quick order; piece 2 is the name; piece 5 is "1" for a grouper, "2" for tracking only and "S"
// for a synonym; piece 6 is the orderable item.
std::string TfrmODCslt::SelectedServiceLine() const {
    const int index = cboService->ItemIndex();
    return index < 0 ? std::string() : (*cboService->Items())[index];
}

// Service 57 gives "57;99CON". Without a service the result is empty.
std::string TfrmODCslt::ServicePointer() const {
    return cboService->ItemIEN() > 0 ? std::to_string(cboService->ItemIEN()) + ";99CON" : std::string();
}

// Fills the combo with the quick orders, a separator and a blank line, and then the services by
// name. Without quick orders it holds services only.
void TfrmODCslt::LoadServiceCombo() {
    cboService->Items()->Clear();
    // With -1 for no separator, a search that starts at LLS_LINE_INDEX + 1 covers the whole list.
    LLS_LINE_INDEX = -1;
    if (FQuickList.Count() > 0) {
        for (int i = 0; i < FQuickList.Count(); ++i) cboService->Items()->Add(FQuickList[i]);
        // With three quick orders the separator is at 3, the blank line at 4 and the first service
        // at 5.
        LLS_LINE_INDEX = cboService->Items()->Add(ConsultSeparator);
        cboService->Items()->Add("^ ");
    }
    rtl::TStringList sorted;
    // Sorting works on a copy, so FSvcList keeps the order in which it was loaded.
    sorted.Assign(&FSvcList);
    std::vector<std::string> rows;
    for (int i = 0; i < sorted.Count(); ++i) rows.push_back(sorted[i]);
    // Case is ignored, and the stable sort keeps lines of equal name in their loaded order. That
    // decides which one survives the duplicate check below.
    std::stable_sort(rows.begin(), rows.end(), [](const std::string& A, const std::string& B) {
        return rtl::UpperCase(Piece(A, '^', 2)) < rtl::UpperCase(Piece(B, '^', 2));
    });
    // names already below the line and the services by ID, so that a long list stays linear
    std::unordered_set<std::string> listed;
    std::unordered_map<std::string, std::string> serviceNames;
    // Synonym lines share the ID of their service and are left out, so the map gives the service's
    // real name. The first line for an ID wins.
    for (int i = 0; i < FSvcList.Count(); ++i)
        if (Piece(FSvcList[i], '^', 5) != "S") serviceNames.emplace(Piece(FSvcList[i], '^', 1), Piece(FSvcList[i], '^', 2));
    for (const std::string& line : rows) {
        // Groupers cannot be ordered from, so the combo leaves them out.
        if (Piece(line, '^', 5) == "1") continue;
        // a synonym shows the service's name between the marks
        std::string shown = line;
        if (Piece(line, '^', 5) == "S") {
            const auto service = serviceNames.find(Piece(line, '^', 1));
            // A synonym CARDS for CARDIOLOGY is shown as "CARDS <CARDIOLOGY>". The other pieces
            // are unchanged, so choosing it still gives the service's ID.
            SetPiece(shown, '^', 2,
                     Piece(line, '^', 2) + " <" + (service == serviceNames.end() ? std::string() : service->second) + ">");
        }
        // Duplicates are judged by the name before the marks are added; insert reports true only
        // the first time a name is seen.
        if (listed.insert(Piece(line, '^', 2)).second) cboService->Items()->Add(shown);
    }
}

// A new order gets the full tree and combo and may start on the last used node. An edited, copied
// or quick order gets a combo with its own service alone, after checks that the service still
// takes requests.
void TfrmODCslt::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    ReadServerVariables();
    if (OrderAction != OA_CHANGE && OrderAction != OA_COPY && OrderAction != OA_QUICK) {
        FChanging = true;
        treService->Items()->Clear();
        if (FQuickList.Count() > 0) {
            // This heading gets no string data, so treServiceChange answers a click on it with the
            // not-orderable message.
            auto* quick = static_cast<TQBTreeNode*>(treService->Items()->AddChild(nullptr, "Quick Orders"));
            for (int i = 0; i < FQuickList.Count(); ++i) {
                auto* node =
                    static_cast<TQBTreeNode*>(treService->Items()->AddChild(quick, Piece(FQuickList[i], '^', 2)));
                // The node keeps the whole line, so that its ID and usage can be read again when
                // it is chosen.
                node->SetStringData(FQuickList[i]);
            }
        }
        FSvcList.Assign(&LoadServiceListWithSynonyms(1));
        BuildServiceTree(treService, &FSvcList);
        for (int i = 0; i < treService->Items()->Count(); ++i) {
            ui::TTreeNode* node = treService->Items()->Item(i);
            if (node->Level() == 0) node->Expand(false);
            else node->Collapse(false);
        }
        // The remembered index may lie beyond the end of a shorter tree; then no node is
        // preselected.
        ui::TTreeNode* start = LastNode < treService->Items()->Count() ? treService->Items()->Item(LastNode) : nullptr;
        if (start) {
            treService->SetTopItem(start);
            treService->SetSelected(start);
        }
        LoadServiceCombo();
        cboService->SetItemIndex(-1);
        if (auto* node = static_cast<TQBTreeNode*>(treService->Selected())) {
            const std::string data = node->StringData();
            // The combo follows the tree only when the start node is a service that takes
            // requests. Headings, groupers and quick orders leave it empty. The empty test comes
            // first because data[0] is read last.
            if (!data.empty() && Piece(data, '^', 5) != "1" && data[0] != 'Q') {
                for (int i = 0; i < cboService->Items()->Count(); ++i)
                    if (Piece((*cboService->Items())[i], '^', 2) == Trimmed(node->Text())) {
                        cboService->SetItemIndex(i);
                        break;
                    }
            }
        }
        FChanging = false;
        if (cboService->ItemIEN() > 0) {
            // A preselected service goes through the same steps as one picked by hand. Recording
            // it here keeps the combo's exit handler from running them again.
            FLastServiceID = cboService->ItemID();
            if (!ShowPrerequisites()) return AbortAndClose();
            memReason->Lines()->SetText(DefaultReasonForRequest(true));
            if (WasTemplateDialogCanceled()) return AbortAndClose();
            SetProvDiagPromptingMode();
            SetUpEarliestDate();
        }
        ControlChange();
        return;
    }
    // an edited, copied or quick order: its service must still take requests
    FChanging = true;
    // FChanging stays set from here until the order is back; AbortAndClose clears it on the ways
    // out.
    const std::string orderable = FResponses->IValueFor("ORDERABLE", 1);
    if (orderable.empty()) {
        InfoBox(std::string("The order or quick order you have selected does not specify a consult service.") + CRLF +
                    "Please contact your Clinical Coordinator/IRM staff to fix this order.",
                "No service specified", ui::MB_OK | ui::MB_ICONSTOP);
        return AbortAndClose();
    }
    const std::string serviceIEN = GetServiceIEN(orderable);
    if (serviceIEN == "-1") {
        InfoBox(std::string("This consult service is currently inactive and not receiving requests.") + CRLF +
                    "Please contact your Clinical Coordinator/IRM staff to fix this order.",
                "Inactive Service", ui::MB_OK);
        return AbortAndClose();
    }
    const int ien = rtl::StrToIntDef(serviceIEN, 1);
    const rtl::TStrings& own = LoadServiceList(false, ien, 0);
    std::string line;
    // The line with exactly this ID is preferred; failing that, the first one returned stands in.
    for (int i = 0; i < own.Count() && line.empty(); ++i)
        if (Piece(own[i], '^', 1) == serviceIEN) line = own[i];
    if (line.empty() && own.Count() > 0) line = own[0];
    FSvcList.Clear();
    if (!line.empty()) FSvcList.Add(line);
    if (Piece(line, '^', 5) == "1") {
        InfoBox(std::string("This consult service is currently set to grouper only and not receiving requests.") +
                    CRLF + "Please contact your Clinical Coordinator/IRM staff to fix this order.",
                "Grouping Service", ui::MB_OK | ui::MB_ICONSTOP);
        return AbortAndClose();
    }
    // A tracking-only service needs a user level of at least 2. An unreadable level counts as 0
    // and is refused.
    if (Piece(line, '^', 5) == "2" && rtl::StrToIntDef(GetServiceUserLevel(ien), 0) < 2) {
        InfoBox(std::string("This consult service is currently set to tracking only and can only be ordered by") +
                    CRLF + "authorized personnel. Please contact your Clinical Coordinator/IRM staff if you feel" +
                    CRLF + "you've received this message in error.",
                "Tracking Service", ui::MB_OK | ui::MB_ICONSTOP);
        return AbortAndClose();
    }
    cboService->Items()->Clear();
    // Builds a service line by hand: service 57 with orderable 412 becomes "57^name^^^^412", which
    // puts the orderable in piece 6, where ControlChange and ShowServiceMessage read it.
    cboService->Items()->Add(serviceIEN + "^" + FResponses->EValueFor("ORDERABLE", 1) + "^^^^" + orderable);
    cboService->SetItemIndex(0);
    FLastServiceID = serviceIEN;
    if (OrderAction == OA_QUICK) consultQuickOrder = true;
    const std::string category = FResponses->IValueFor("CLASS", 1);
    // Without a saved class, the category that InitDialog set from the patient's status stays.
    if (!category.empty()) SetCategory(category == "I");
    TakeRequestResponses();
    SetUpEarliestDate();
    LockService();
    // An edited order does not show the prerequisites again; a copy or quick order is a new
    // request and does.
    if (OrderAction == OA_COPY || OrderAction == OA_QUICK) {
        if (!ShowPrerequisites()) return AbortAndClose();
    }
    SetProvDiagPromptingMode();
    GetProvDxandValidateCode();
    // Cleared first, so that an earlier cancelled template is not mistaken for one cancelled while
    // the comment is put back.
    SetTemplateDialogCanceled(false);
    FResponses->SetControl(memReason, "COMMENT", 1);
    if (WasTemplateDialogCanceled() || FAbortOrder) return AbortAndClose();
    SetupReasonForRequest(OrderAction);
    if (WasTemplateDialogCanceled()) return AbortAndClose();
    // From here on changes count again, and the single ControlChange below writes the restored
    // controls to the responses.
    FChanging = false;
    ShowServiceMessage();
    ControlChange();
}

// The common way out when the order cannot go on. It also releases FChanging, because several
// callers return while they hold it.
void TfrmODCslt::AbortAndClose() {
    FChanging = false;
    memOrder->Clear();
    FAbortOrder = true;
    // the launcher closes a dialog that aborted its order; one already shown closes itself
    if (Visible()) Close();
}

// Closes both ways of choosing, the combo and the tree button, once the service is fixed.
// InitDialog opens them again.
void TfrmODCslt::LockService() {
    cboService->SetEnabled(false);
    cboService->Font()->SetColor(ui::clGrayText);
    pnlServiceTreeButton->SetEnabled(false);
    setup508Label();
}

void TfrmODCslt::setup508Label() {
    // A disabled combo cannot take the focus, so a screen reader would not come across the
    // service's name there; the label gives it instead.
    if (ScreenReaderSystemActive() && !cboService->Enabled()) {
        servicelbl508->SetCaption(lblService->Caption() + ", " + cboService->Text());
        servicelbl508->SetVisible(true);
    } else {
        servicelbl508->SetVisible(false);
    }
}

void TfrmODCslt::ShowServiceMessage() {
    const std::string line = SelectedServiceLine();
    // the tree left with no service chosen has no service's message to show
    if (rtl::StrToIntDef(Piece(line, '^', 6), 0) <= 0) return;
    OrderMessage(ConsultMessage(rtl::StrToIntDef(Piece(line, '^', 6), 0)));
}

// Puts a quick order's answers into the controls. False means that the dialog has already been
// aborted and the caller must simply return.
bool TfrmODCslt::TakeQuickOrderResponses() {
    FChanging = true;
    const std::string category = FResponses->IValueFor("CLASS", 1);
    if (!category.empty()) SetCategory(category == "I");
    TakeRequestResponses();
    SetTemplateDialogCanceled(false);
    FResponses->SetControl(memReason, "COMMENT", 1);
    // A cancelled template ends the order only when it contains objects; otherwise the quick order
    // goes on with the text it has.
    if (WasTemplateDialogCanceled() && FResponses->OrderContainsObjects()) {
        AbortAndClose();
        return false;
    }
    SetupReasonForRequest(OA_QUICK);
    GetProvDxandValidateCode();
    FChanging = false;
    return true;
}

// Makes the chosen line the order's service. A blank or grouper line empties the orderable, a
// quick order loads its saved answers, and a plain service starts from cleared responses. A
// declined prerequisite or cancelled template leaves through AbortAndClose.
void TfrmODCslt::cboServiceSelect() {
    if (FChanging) return;
    FChanging = true;
    // The reason belonged to the service chosen before. It is cleared under the guard so that no
    // half-changed order is written.
    memReason->Clear();
    FChanging = false;
    setup508Label();
    const std::string line = SelectedServiceLine();
    if (line.empty() || Piece(line, '^', 1).empty()) {
        // Covers an empty selection and the blank line below the separator. Emptying the orderable
        // keeps the previous service from staying in the order.
        FResponses->Update("ORDERABLE", 1, "", "");
        memOrder->Clear();
        FLastServiceID.clear();
        return;
    }
    if (Piece(line, '^', 5) == "1") {
        FResponses->Update("ORDERABLE", 1, "", "");
        memOrder->Clear();
        FLastServiceID.clear();
        OrderMessage(NotOrderable);
        return;
    }
    FLastServiceID = Piece(line, '^', 1);
    if (FLastServiceID[0] == 'Q') {
        // The number follows the Q: "Q541" loads quick order 541.
        FResponses->SetQuickOrder(rtl::StrToIntDef(FLastServiceID.substr(1), 0));
        consultQuickOrder = true;
        const std::string name = Trimmed(FResponses->EValueFor("ORDERABLE", 1));
        // Looks for the quick order's service by name, below the separator and never among the
        // quick orders, since one of those may bear the same name.
        int found = -1;
        for (int i = 0; i < cboService->Items()->Count(); ++i)
            if (rtl::UpperCase(Piece((*cboService->Items())[i], '^', 2)) == rtl::UpperCase(name) &&
                (LLS_LINE_INDEX < 0 || i > LLS_LINE_INDEX) && Piece((*cboService->Items())[i], '^', 1)[0] != 'Q') {
                found = i;
                break;
            }
        FChanging = true;
        cboService->SetItemIndex(found);
        FChanging = false;
        // Replaces the Q entry with the service's ID, so leaving the combo does not start the
        // quick order again.
        FLastServiceID = cboService->ItemID();
        LockService();
        if (!ShowPrerequisites()) return AbortAndClose();
        // A quick order that brought no responses is treated like a new order for the service
        // found.
        if (FResponses->TheList().empty()) {
            if (cboService->ItemIEN() > 0) {
                memReason->Lines()->SetText(DefaultReasonForRequest(true));
                if (WasTemplateDialogCanceled()) return AbortAndClose();
                SetupReasonForRequest(OA_NEW);
            }
        } else if (!TakeQuickOrderResponses()) {
            return;
        }
    } else {
        // Answers given for another service must not carry over, so they go before the new
        // service's steps begin.
        FResponses->Clear();
        if (!ShowPrerequisites()) return AbortAndClose();
        FChanging = true;
        memReason->Lines()->SetText(DefaultReasonForRequest(true));
        FChanging = false;
        if (WasTemplateDialogCanceled()) return AbortAndClose();
        SetupReasonForRequest(OA_NEW);
        // a tracking-only service takes requests from its own users alone
        if (Piece(SelectedServiceLine(), '^', 5) == "2" && rtl::StrToIntDef(GetServiceUserLevel(cboService->ItemIEN()), 0) < 2) {
            InfoBox(std::string("This consult service is currently set to tracking only and can only be ordered by") +
                        CRLF + "authorized personnel. Please contact your Clinical Coordinator/IRM staff if you feel" +
                        CRLF + "you've received this message in error.",
                    "Tracking Service", ui::MB_OK | ui::MB_ICONSTOP);
            // Undoes the choice completely: selection, text, reason, last service and order text.
            // The guard keeps these resets from being handled as edits.
            FChanging = true;
            cboService->SetItemIndex(-1);
            cboService->SetText("");
            memReason->Clear();
            FChanging = false;
            FLastServiceID.clear();
            memOrder->Clear();
            return;
        }
    }
    treService->SetVisible(false);
    SetProvDiagPromptingMode();
    ShowServiceMessage();
    ControlChange();
    // Can follow ControlChange because it writes the EARLIEST response itself when it empties the
    // date.
    SetUpEarliestDate();
    setup508Label();
}

// Carries a node chosen in the tree over to the combo and then runs cboServiceSelect, so both ways
// of choosing share one path. While arrow keys move through the tree, nothing is chosen.
void TfrmODCslt::treServiceChange() {
    ShowOrderMessage(false);
    if (FChanging || FKeyBoarding) return;
    auto* node = static_cast<TQBTreeNode*>(treService->Selected());
    if (!node) return;
    const std::string data = node->StringData();
    // Nodes without data are headings, and groupers only hold other services. The combo is emptied
    // so that it does not show a service other than the chosen node.
    if (data.empty() || Piece(data, '^', 5) == "1") {
        OrderMessage(NotOrderable);
        cboService->SetItemIndex(-1);
        return;
    }
    int found = -1;
    const std::string name = Trimmed(node->Text());
    // Names can occur both as quick order and as service. A quick order node searches from the
    // top; a service node starts below the separator, so with the separator at 3 the search begins
    // at 4.
    for (int i = (data[0] == 'Q' ? 0 : LLS_LINE_INDEX + 1); i < cboService->Items()->Count(); ++i)
        if (Piece((*cboService->Items())[i], '^', 2) == name) {
            found = i;
            break;
        }
    if (found < 0) return;
    // The service is already in effect. Running it again would clear the reason that has been
    // typed.
    if (Piece(cboService->Items()->Strings(found), '^', 1) == FLastServiceID) {
        treService->SetVisible(false);
        return;
    }
    FChanging = true;
    cboService->SetItemIndex(found);
    FChanging = false;
    treService->SetVisible(false);
    pnlServiceTreeButton->SetCaption("View services/specialties hierarchically");
    cboServiceSelect();
}

// Opens or closes the tree, with caption and hint telling what the next click does. On opening,
// the combo's current service is selected in it.
void TfrmODCslt::btnServiceTreeClick() {
    const bool show = !treService->Visible();
    treService->SetVisible(show);
    const char* text = show ? "Close services/specialties hierarchy tree view" : "View services/specialties hierarchically";
    pnlServiceTreeButton->SetCaption(text);
    pnlServiceTreeButton->SetHint(text);
    treService->SetCaption(show ? "services/specialties hierarchy" : "");
    if (show) {
        treService->BringToFront();
        for (int i = 0; i < treService->Items()->Count(); ++i) {
            auto* node = static_cast<TQBTreeNode*>(treService->Items()->Item(i));
            if (!cboService->ItemID().empty() && Piece(node->StringData(), '^', 1) == cboService->ItemID()) {
                // Selecting under the guard only shows the current service and does not choose it
                // again.
                FChanging = true;
                treService->SetSelected(node);
                FChanging = false;
                if (Piece(node->StringData(), '^', 5) == "1") node->Expand(false);
                break;
            }
        }
        if (treService->CanFocus()) treService->SetFocus();
    } else if (pnlServiceTreeButton->CanFocus()) {
        pnlServiceTreeButton->SetFocus();
    }
}

// True means that the order may go on, also when there is no service or no prerequisite text.
// False means that the user declined: FAbortOrder is then set, but closing is left to the caller.
bool TfrmODCslt::ShowPrerequisites() {
    FAbortOrder = false;
    if (cboService->ItemIEN() <= 0) return true;
    rtl::TStringList text;
    text.Assign(&GetServicePrerequisites(ServicePointer()));
    if (text.Count() == 0) return true;
    if (DisplayPrerequisites(&text, "Service Prerequisites - " + cboService->DisplayText(cboService->ItemIndex())))
        return true;
    memOrder->Clear();
    FAbortOrder = true;
    return false;
}

// Fetches the service's default reason, expands the objects in it and runs the template. A cancel
// returns an empty string, just as a service without a default can, so callers must ask
// WasTemplateDialogCanceled() to tell the two apart.
std::string TfrmODCslt::DefaultReasonForRequest(bool Resolve) {
    SetTemplateDialogCanceled(false);
    if (cboService->ItemIEN() <= 0) return "";
    rtl::TStringList lines;
    lines.Assign(&GetDefaultReasonForRequest(ServicePointer(), Resolve));
    std::string text = lines.Text();
    bool objects = false;
    ExpandOrderObjects(text, objects);
    std::string docInfo;
    SetTemplateBPHasObjects(false);
    ExecuteTemplateOrBoilerPlate(text, cboService->ItemIEN(), TTemplateLinkType::ltConsult, this,
                                 "Reason for Request: " + cboService->DisplayText(cboService->ItemIndex()), docInfo);
    // Objects may come from the default text or from the template; either marks the order as
    // containing them, which TakeQuickOrderResponses reads after a cancel.
    if (objects || TemplateBPHasObjects()) FResponses->SetOrderContainsObjects(true);
    if (WasTemplateDialogCanceled()) {
        FAbortOrder = true;
        return "";
    }
    return text;
}

void TfrmODCslt::SetupReasonForRequest(int OrderAction) {
    // A quick order that brought its own reason keeps it; only an empty one is filled with the
    // service's default.
    if (OrderAction == OA_QUICK && cboService->ItemIEN() > 0 && memReason->Lines()->Text().empty()) {
        const bool was = FChanging;
        FChanging = true;
        memReason->Lines()->SetText(DefaultReasonForRequest(true));
        FChanging = was;
    }
    // The server variable outranks the service's own rule, which is looked up only when the
    // variable is empty.
    const std::string rule = !KJYQREAF.empty() ? KJYQREAF : ReasonForRequestEditable(ServicePointer());
    ShowReasonEditable(memReason, lblReason, ReasonIsEditable(rule, OrderAction));
}

// Sets how the diagnosis is asked for, according to the chosen service. It is called again
// whenever the service or the server variables change.
void TfrmODCslt::SetProvDiagPromptingMode() {
    TProvDxControls controls;
    controls.Label = lblProvDiag;
    controls.Field = txtProvDiag;
    controls.Button = BILLING_AWARE ? btnDiagnosis : cmdLexSearch;
    controls.LookupHint = BILLING_AWARE
                              ? "You must use the \"Diagnosis\" button to select a diagnosis for this service."
                              : "You must use the \"Lexicon\" button to select a provisional diagnosis for this service.";
    // A KJYQNOPD value above 0 turns the diagnosis off before the service's own rule is looked at.
    if (rtl::StrToIntDef(GetKeyVariable("KJYQNOPD"), 0) > 0) {
        DisableProvDx(controls);
        return;
    }
    if (SetProvDxPromptingMode(FProvDx, ServicePointer(), controls)) ControlChange();
}

void TfrmODCslt::GetProvDxandValidateCode() {
    SourceOrderID = FResponses->CopyOrder();
    TfrmODConsultBase::GetProvDxandValidateCode();
}

// For a prosthetics service the date is disabled and emptied; Validate then skips it because the
// label is disabled. Any answer but "1" counts as another kind of service.
void TfrmODCslt::SetUpEarliestDate() {
    if (cboService->ItemIEN() <= 0) return;
    if (IsProstheticsService(cboService->ItemIEN()) != "1") {
        lblEarliest->SetEnabled(true);
        calEarliest->SetEnabled(true);
        if (calEarliest->Text() == "T") calEarliest->SetText("TODAY");
    } else {
        lblEarliest->SetEnabled(false);
        calEarliest->SetEnabled(false);
        const bool was = FChanging;
        FChanging = true;
        calEarliest->SetText("");
        FChanging = was;
        // The box was emptied under the guard, so the response has to be cleared here directly.
        FResponses->Update("EARLIEST", 1, "", "");
    }
}

void TfrmODCslt::btnDiagnosisClick() {
    BAtmpOrderList.Clear();
    BAtmpOrderList.Add(FResponses->OrderText());
    if (consultQuickOrder) {
        const std::string field = txtProvDiag->Text();
        // From "Cough (786.2)" this takes 786.2, and the list line becomes "Primary^Cough:786.2".
        // Without brackets the code is empty and nothing is offered.
        const std::string code = Piece(Piece(field, '(', 2), ')', 1);
        if (!code.empty() && IsICD9CodeActive(code, "ICD", WQToday())) {
            BAConsultDxList.Clear();
            BAConsultDxList.Add("Primary^" + Trimmed(Piece(field, '(', 1)) + ":" + code);
        }
    }
    TfrmBALocalDiagnoses::Enter(3, &BAtmpOrderList);
    // A cancelled dialog leaves the present diagnosis as it is, while an empty result below clears
    // it.
    if (displayDXCode == "DXCANCEL") return;
    if (displayDXCode.empty()) {
        FProvDx.Text.clear();
        FProvDx.Code.clear();
    } else {
        // The result is text and code around a colon: "Cough:786.2" gives Cough and 786.2.
        FProvDx.Text = Piece(displayDXCode, ':', 1);
        FProvDx.Code = Piece(displayDXCode, ':', 2);
    }
    FProvDx.CodeInactive = false;
    ShowProvDx();
    ControlChange();
}

// Writes the controls into the responses and shows the resulting order text. It does nothing while
// FChanging is set or without a service, so code that fills controls under the guard must call it
// afterwards.
void TfrmODCslt::ControlChange(rtl::TObject*) {
    if (FChanging || cboService->ItemIEN() == 0) return;
    const std::string line = SelectedServiceLine();
    if (cboService->ItemIEN() > 0 && Piece(line, '^', 5) != "1")
        FResponses->Update("ORDERABLE", 1, Piece(line, '^', 6), OrderableNameOf(cboService->Text()));
    else
        FResponses->Update("ORDERABLE", 1, "", "");
    // The reason goes in as the external value, without trailing blanks and line ends; "^WP^"
    // takes the place of an internal value.
    FResponses->Update("COMMENT", 1, "^WP^", rtl::TrimRight(memReason->Lines()->Text()));
    FResponses->Update("CLASS", 1, cboCategory->ItemID(), cboCategory->Text());
    FResponses->Update("URGENCY", 1, cboUrgency->ItemID(), cboUrgency->Text());
    FResponses->Update("PLACE", 1, cboPlace->ItemID(), cboPlace->Text());
    FResponses->Update("PROVIDER", 1, txtAttn->ItemID(), txtAttn->Text());
    // An empty date removes the response altogether, where the other fields are written even when
    // blank.
    if (!calEarliest->Text().empty()) FResponses->Update("EARLIEST", 1, calEarliest->Text(), calEarliest->Text());
    else FResponses->Remove("EARLIEST", 1);
    FResponses->Update("MISC", 1, FProvDx.Text, FProvDx.Text);
    FResponses->Update("CODE", 1, FProvDx.Code, FProvDx.Code);
    memOrder->Lines()->SetText(FResponses->OrderText());
}

// Adds its messages to the base's and does not stop at the first, so the user sees the problems
// together.
void TfrmODCslt::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    // Blanks and line ends alone do not count as a reason.
    if (!HasVisibleText(memReason->Lines()->Text())) AddMessageLine(AnErrMsg, "A reason for this consult must be entered.");
    if (cboUrgency->ItemIEN() == 0) AddMessageLine(AnErrMsg, "An urgency must be specified.");
    if (cboPlace->ItemID().empty()) AddMessageLine(AnErrMsg, "A place of consultation must be specified");
    const std::string line = SelectedServiceLine();
    if (cboService->ItemIEN() == 0) {
        AddMessageLine(AnErrMsg, "A service must be specified.");
    } else if (Piece(line, '^', 5) == "1") {
        AddMessageLine(AnErrMsg, "Consults cannot be ordered from this service");
    } else {
        if (Piece(line, '^', 6).empty())
            AddMessageLine(AnErrMsg, std::string("This service has not been defined in your Orderable Items file.") + CRLF +
                                         "Contact IRM for assistance.");
        // checked here too: a tracking-only service may have been loaded some other way
        if (Piece(line, '^', 5) == "2" && rtl::StrToIntDef(GetServiceUserLevel(cboService->ItemIEN()), 0) < 2)
            AddMessageLine(AnErrMsg, "This consult service is currently set to tracking only and can only be ordered by "
                                     "authorized personnel.");
    }
    // The message depends on the prompt mode: with "F" the diagnosis has to be entered, otherwise
    // it has to be selected.
    if (FProvDx.Reqd == "R" && !HasVisibleText(txtProvDiag->Text())) {
        if (FProvDx.PromptMode == "F") AddMessageLine(AnErrMsg, "A provisional diagnosis must be entered for consults to this service.");
        else AddMessageLine(AnErrMsg, "You must select a diagnosis for consults to this service.");
    }
    if (lblEarliest->Enabled()) {
        const double earliest = calEarliest->Text().empty() ? 0 : StrToWQDateTime(calEarliest->Text());
        // Dropping the fractions compares whole days, so a time earlier today passes. An empty
        // date counts as 0 and is refused.
        if (static_cast<int>(earliest) < static_cast<int>(WQToday()))
            AddMessageLine(AnErrMsg, "Earliest appropriate date must be today or later.");
    }
}

// Runs the base's accept and, after a successful save, hands the diagnosis on to billing. The
// chosen tree node is remembered even if the save was refused.
void TfrmODCslt::cmdAcceptConsultClick() {
    const bool quick = consultQuickOrder;
    cmdAcceptClick(this);
    if (auto* node = treService->Selected()) LastNode = node->AbsoluteIndex();
    if (!WUZQOkToSave) return;
    if (BILLING_AWARE) {
        // A quick order can be accepted without opening the diagnosis dialog, so its active code
        // is put on the list here.
        if (btnDiagnosis->Enabled() && quick && !FProvDx.Code.empty() &&
            IsICD9CodeActive(FProvDx.Code, "ICD", WQToday())) {
            BAConsultDxList.Clear();
            BAConsultDxList.Add("Primary^" + FProvDx.Text + ":" + FProvDx.Code);
        }
        if (BAConsultDxList.Count() > 0) {
            CompleteConsultOrderRec(BAOrderID, BAConsultDxList);
            // Emptied after use, so that the next consult does not take over this one's diagnoses.
            BAConsultDxList.Clear();
        }
    } else if (rpcGetBAMasterSwStatus() && User && User->OrderRole() == 2 && !FProvDx.Text.empty()) {
        // a nurse's consult order carries its diagnosis to the billing record at release
        rtl::TStringList orders;
        orders.Add(BAOrderID);
        const std::string factors = ConvertPIMTreatmentFactors(GetPatientTFactors(orders));
        // Order ID, "1" and factors are joined without a separator, then the code follows a caret:
        // order 812 with factors NN and code 786.2 gives "8121NN^786.2".
        BANurseConsultOrders.Add(BAOrderID + "1" + factors + "^" + FProvDx.Code);
    }
}

void TfrmODCslt::cmdQuitConsultClick() {
    cmdQuitClick(this);
    // Diagnoses picked for the order that was given up must not reach the next one.
    if (BILLING_AWARE) BAConsultDxList.Clear();
}

void TfrmODCslt::SetFontSize(int FontSize) {
    TfrmODBase::SetFontSize(FontSize);
    memReason->Font()->SetSize(FontSize);
    // The tree's font is an eighth smaller, rounded down: 12 gives 10 and 8 gives 7.
    treService->Font()->SetSize(FontSize * 7 / 8);
}

}  // namespace zelt
