// The code lookup dialog.
#include "encounter/fVOKLex.h"

#include <algorithm>

#include "controls/QBCtrlsCaption.h"
#include "controls/mTreeGrid.h"
#include "encounter/fLexLookup.h"
#include "encounter/rProbs.h"
#include "encounter/rVOK.h"
#include "encounter/uBillingAware.h"
#include "encounter/uProbs.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Runs a modal search of the clinical lexicon and turns the chosen term into a caret-delimited
// item string. LexiconLookup works out the date, sets up TfrmVOKLex and shows it; the setters must
// run before ShowModal, since FormShow reads their results and may start a search at once.
// processSearch asks for the terms, AddNodes builds the tree from the reply, and ExpandNode
// fetches deeper terms when a node is opened. FExtend and FI10Active steer the search, and
// cmdOKClick leaves the answer in FCode, which LexiconLookup reads after the form closes.
const char* const CRLF = "\r\n";
constexpr int MinWidth = LexMinWidth;
constexpr int MinHeight = LexMinHeight;
// ExpandNode, SelectionChanged and cmdOKClick recognise an unfetched child by this exact text, so
// such nodes must be made with this constant.
const char* const Placeholder = "Searching...";

bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

// The text converts to a number, with "." as the decimal point.
bool isNumeric(const std::string& Text) {
    double value = 0;
    return rtl::TryStrToFloat(rtl::Trim(Text), value);
}

// Encounters of these categories lend no date to LexiconLookup, which then keeps the date its
// caller gave.
bool Uncategorised(char Category) { return Category == 'E' || Category == 'H' || Category == 'D'; }

}  // namespace

TfrmVOKLex::TfrmVOKLex(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmVOKLex");
    SetCaption("Lookup Other Diagnosis");
    SetBorderStyle(ui::bsSizeable);
    SetPosition(ui::poMainFormCenter);
    SetClientSize(MinWidth, MinHeight);
    Constraints()->SetMinWidth(MinWidth);
    Constraints()->SetMinHeight(MinHeight);

    pnlSearch = NewLexPanel(this, this, "pnlSearch", ui::alTop, 64);
    pnlSearch->SetHeight(64);
    lblSearch = ui::Place<ui::TLabel>(this, pnlSearch, "lblSearch", 8, 6, 520, 16);
    lblSearch->SetWordWrap(true);
    lblSearch->SetAutoSize(false);
    lblSearch->SetBounds(8, 6, 520, 16);
    lblSearch->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    lblSearch->SetCaption("Search for Diagnosis:");
    txtSearch = ui::Place<TCaptionEdit>(this, pnlSearch, "txtSearch", 8, 28, 520, 21);
    txtSearch->SetCaption("Search for Diagnosis");
    txtSearch->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    lblSearch->SetFocusControl(txtSearch);
    cmdSearch = ui::Place<ui::TButton>(this, pnlSearch, "cmdSearch", 536, 27, 96, 23);
    cmdSearch->SetCaption("&Search");
    cmdSearch->SetHint("Click to execute the search.");
    cmdSearch->SetShowHint(true);
    cmdSearch->SetDefault(true);
    cmdSearch->SetAnchors(ui::akTop | ui::akRight);

    // pnlButtons is set up by this call, so it must come before the buttons placed on that panel.
    PlaceLexStatus(this, lblStatus, pnlButtons);
    cmdExtendedSearch = ui::Place<ui::TButton>(this, pnlButtons, "cmdExtendedSearch", 8, 6, 110, 25);
    cmdExtendedSearch->SetCaption("&Extend Search");
    cmdExtendedSearch->SetVisible(false);
    cmdExtendedSearch->SetEnabled(false);
    cmdExtendedSearch->SetShowHint(true);
    cmdOK = ui::Place<ui::TButton>(this, pnlButtons, "cmdOK", MinWidth - 168, 6, 75, 25);
    cmdOK->SetCaption("&OK");
    cmdOK->SetEnabled(false);
    cmdOK->SetHint("Click to accept selected term.");
    cmdOK->SetShowHint(true);
    cmdOK->SetAnchors(ui::akTop | ui::akRight);
    cmdCancel = ui::Place<ui::TButton>(this, pnlButtons, "cmdCancel", MinWidth - 84, 6, 75, 25);
    cmdCancel->SetCaption("&Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetHint("Click to cancel the search.");
    cmdCancel->SetShowHint(true);
    cmdCancel->SetAnchors(ui::akTop | ui::akRight);

    // lblSelect and tgfLex are set up by this call; the lines below dereference them and so have
    // to follow it.
    PlaceLexList(this, "Term", [this] { SelectionChanged(); }, pnlList, lblSelect, tgfLex);
    lblSelect->SetVisible(false);

    // the user's setting that hides codes, read for this lookup alone: the problems page's
    // settings (its view, filters and comments) stay as the user left them
    rtl::TStringList user;
    InitUser(&user, User ? User->RUR() : 0);
    FSuppressCodes = TPLUserParams(&user, Patient && Patient->Inpatient()).usSuppressCodes;

    cmdSearch->OnClick = [this](rtl::TObject* Sender) { cmdSearchClick(Sender); };
    cmdExtendedSearch->OnClick = [this](rtl::TObject* Sender) { cmdExtendedSearchClick(Sender); };
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    txtSearch->OnChange = [this](rtl::TObject* Sender) { txtSearchChange(Sender); };
    tgfLex->tv->OnClick = [this](rtl::TObject*) { SelectionChanged(); };
    // A double click accepts a term as OK does, except on a "+" node, which is there to be opened.
    tgfLex->tv->OnDblClick = [this](rtl::TObject*) {
        TLexTreeNode* node = tgfLex->SelectedNode();
        if (node && node->VUID != "+") cmdOKClick(cmdOK);
    };
    tgfLex->tv->OnEnter = [this](rtl::TObject*) { cmdOK->SetEnabled(tgfLex->SelectedNode() != nullptr); };
    tgfLex->tv->OnExit = [this](rtl::TObject*) { cmdOK->SetEnabled(tgfLex->SelectedNode() != nullptr); };
    tgfLex->tv->OnExpanding = [this](rtl::TObject*, ui::TTreeNode* Node, bool& AllowExpansion) {
        ExpandNode(Node);
        AllowExpansion = true;
    };
    OnShow = [this](rtl::TObject*) { FormShow(); };
}

TfrmVOKLex::~TfrmVOKLex() = default;

// Applications other than LX_ICD and LX_CPT keep the constructor's diagnosis captions. The edit's
// caption is the label up to its colon, such as "Search for Diagnosis".
void TfrmVOKLex::SetApp(int LexApp) {
    FLexApp = LexApp;
    if (LexApp == LX_ICD) {
        SetCaption("Lookup Diagnosis");
        lblSearch->SetCaption("Search for Diagnosis:");
    } else if (LexApp == LX_CPT) {
        SetCaption("Lookup Procedure");
        lblSearch->SetCaption("Search for Procedure:");
    }
    txtSearch->SetCaption(Piece(lblSearch->Caption(), ':', 1));
}

void TfrmVOKLex::SetICDVersion(const std::string&) {
    // The version comes from the encounter being entered only when that is neither inpatient nor
    // the current one. Otherwise the current encounter decides, or ICD-10-CM when there is none.
    if (!uEncVOKData || uEncVOKData->FEncInpatient || uEncVOKData->FEncUseCurr)
        FICDVersion = Encounter ? Encounter->GetICDVersion() : "10D^ICD-10-CM";
    else
        FICDVersion = uEncVOKData->GetICDVersion();
    // The version string is a code ^ a name: "10D^ICD-10-CM" makes FI10Active true and gives the
    // hint "Search ICD-10-CM Diagnoses...".
    FI10Active = Piece(FICDVersion, '^', 1) == "10D";
    cmdExtendedSearch->SetHint("Search " + Piece(FICDVersion, '^', 2) + " Diagnoses...");
    tgfLex->SetTargetTitle(Piece(FICDVersion, '^', 2) + ":  ");
}

void TfrmVOKLex::FormShow() {
    tgfLex->SetShowCode(!FSuppressCodes);
    tgfLex->SetShowTargetCode(!FSuppressCodes && !FI10Active);
    tgfLex->SetShowDescription(true);
    tgfLex->SetHorizPanelSpace(8);
    tgfLex->SetVertPanelSpace(4);
    FitLexStatus(lblStatus);
    FBaseLabel = lblSearch->Caption();
    if (!FMessage.empty()) {
        lblSearch->SetCaption(FMessage + CRLF + CRLF + FBaseLabel);
        // the label grows by the message's wrapped lines and the empty one
        ui::TCanvas canvas;
        canvas.SetFont(lblSearch->Font());
        const int lineHeight = canvas.TextHeight("Wg");
        // A message 1100 pixels wide over a label 520 wide gives 1 + 1100 / 512 + 1 = 4 lines. The
        // lower bound of 1 keeps a very narrow label from causing a division by zero.
        const int lines = 1 + canvas.TextWidth(FMessage) / std::max(1, lblSearch->Width() - 8) + 1;
        const int added = lines * lineHeight;
        // The controls below the label move by the same amount, and the form grows with them so
        // that the list keeps its room.
        lblSearch->SetHeight(lblSearch->Height() + added);
        txtSearch->SetTop(txtSearch->Top() + added);
        cmdSearch->SetTop(cmdSearch->Top() + added);
        pnlSearch->SetHeight(pnlSearch->Height() + added);
        SetHeight(Height() + added);
    }
    CenterForm(MinWidth);
    // A lookup opened with text and the extended flag searches without a click.
    if (FExtend && !rtl::Trim(txtSearch->Text()).empty()) cmdExtendedSearchClick(cmdExtendedSearch);
}

void TfrmVOKLex::SetDefault(ui::TButton* Button) {
    for (ui::TButton* b : {cmdSearch, cmdOK, cmdCancel}) b->SetDefault(b == Button);
}

void TfrmVOKLex::ClearResults() {
    // With no results shown there is nothing to reset, and typing must not shrink a form the user
    // has widened.
    if (tgfLex->tv->Items()->Count() == 0 && !lblSelect->Visible()) return;
    tgfLex->ClearData();
    tgfLex->SetShowCode(!FSuppressCodes);
    tgfLex->SetShowTargetCode(!FSuppressCodes && !FI10Active);
    tgfLex->SetShowDescription(true);
    lblSelect->SetVisible(false);
    cmdOK->SetEnabled(false);
    SetClientWidth(MinWidth);
}

// Results belong to the text they were found for, so an edit drops them and makes Search the
// default again. With ICD-10 active FExtend stays as it was, so an extended lookup remains
// extended for the next term.
void TfrmVOKLex::txtSearchChange(rtl::TObject*) {
    SetDefault(cmdSearch);
    cmdExtendedSearch->SetVisible(false);
    cmdExtendedSearch->SetEnabled(false);
    if (!FI10Active) FExtend = false;
    ClearResults();
}

void TfrmVOKLex::cmdSearchClick(rtl::TObject*) {
    FCodeSys.clear();
    FSingleCodeSys = true;
    // Outside ICD-10 a plain diagnosis search goes back to SNOMED CT concepts, even after an
    // extended one.
    if (FLexApp == LX_ICD && !FI10Active) FExtend = false;
    tgfLex->SetShowTargetCode(!FSuppressCodes);
    processSearch();
}

void TfrmVOKLex::cmdExtendedSearchClick(rtl::TObject*) {
    FExtend = true;
    FCodeSys.clear();
    FSingleCodeSys = true;
    processSearch();
    cmdExtendedSearch->SetVisible(false);
    cmdExtendedSearch->SetEnabled(false);
}

void TfrmVOKLex::processSearch() {
    const std::string text = rtl::Trim(txtSearch->Text());
    if (text.empty()) {
        InfoBox("Enter a term to search for, then click \"SEARCH\"", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    std::string subset;
    // The name is used for the status texts and the StartLexSearch call; ListLexicon is steered by
    // FLexApp, FExtend and FI10Active instead.
    if (FLexApp == LX_ICD && FExtend) subset = Piece(FICDVersion, '^', 2) + " Diagnoses";
    else if (FLexApp == LX_ICD || FLexApp == LX_SCT) subset = "SNOMED CT Concepts";
    else if (FLexApp == LX_CPT) subset = "Current Procedural Terminology (CPT)";
    else subset = "Clinical Lexicon";
    TLexSearchCursor hourglass;
    if (!StartLexSearch(lblStatus, subset, text)) return;
    rtl::TStringList lines;
    ListLexicon(&lines, text, FLexApp, FDate, FExtend, FI10Active);
    const std::string searchOf = FExtend ? " by " + subset + " Search." : std::string(".");
    // A reply whose first piece is -1 counts as no match, just like an empty one.
    if (lines.Count() > 0 && Piece(lines[0], '^', 1) != "-1") {
        lblStatus->SetCaption(std::to_string(lines.Count()) + " matches found" + searchOf);
        tgfLex->tv->Items()->Clear();
        AddNodes(&lines, nullptr);
        Widen();
        lblSelect->SetVisible(true);
        tgfLex->tv->SetEnabled(true);
        if (tgfLex->tv->CanFocus()) tgfLex->tv->SetFocus();
        if (tgfLex->FindNode(text)) {
            cmdOK->SetEnabled(true);
            SetActiveControl(tgfLex->tv);
        } else {
            // Without a node found for the text the selection is cleared, so SelectionChanged
            // keeps OK disabled until the user picks a term.
            tgfLex->SetSelectedNode(nullptr);
        }
        SelectionChanged();
        // The extended search is offered for words only: "asthma" shows the button, "493.90" does
        // not.
        if (FLexApp == LX_ICD && !FExtend && !isNumeric(text)) {
            cmdExtendedSearch->SetVisible(true);
            cmdExtendedSearch->SetEnabled(true);
        }
        cmdSearch->SetDefault(false);
    } else {
        lblStatus->SetCaption("0 matches found" + searchOf);
        lblSelect->SetVisible(false);
        if (txtSearch->CanFocus()) txtSearch->SetFocus();
        txtSearch->SelectAll();
        cmdOK->SetEnabled(false);
        cmdOK->SetDefault(false);
        tgfLex->tv->Items()->Clear();
        tgfLex->tv->SetEnabled(false);
        cmdCancel->SetDefault(false);
        cmdSearch->SetDefault(true);
        // A diagnosis search without matches goes straight on to the extended one. FExtend is then
        // true, so the nested call cannot come back here, and the return leaves the display as
        // that call set it.
        if (FLexApp == LX_ICD && !FExtend) {
            cmdExtendedSearchClick(cmdExtendedSearch);
            return;
        }
    }
    if (FExtend) tgfLex->SetShowTargetCode(false);
}

void TfrmVOKLex::AddNodes(const rtl::TStrings* Lines, ui::TTreeNode* Parent) {
    std::vector<ui::TTreeNode*> added;
    for (int i = 0; i < Lines->Count(); ++i) {
        const std::string line = Lines->Strings(i);
        const std::string text = Piece(line, '^', 2);
        ui::TTreeNode* parent = Parent;
        const std::string parentPiece = Piece(line, '^', 8);
        int position = 0;
        // Piece 8 is the 1-based place of the parent among the lines of this reply: 3 hangs the
        // term under added[2]. A parent has to come before its children; an empty, non-numeric or
        // out-of-range place falls back to Parent.
        if (!parentPiece.empty() && rtl::TryStrToInt(parentPiece, position) && position >= 1 &&
            position <= static_cast<int>(added.size()))
            parent = added[static_cast<size_t>(position - 1)];
        // The casts rely on the tree creating its nodes as TLexTreeNode.
        auto* node = static_cast<TLexTreeNode*>(parent ? tgfLex->tv->Items()->AddChild(parent, text)
                                                       : tgfLex->tv->Items()->Add(nullptr, text));
        added.push_back(node);
        node->ResultLine = line;
        node->VUID = Piece(line, '^', 1);
        node->CodeDescription = text;
        node->CodeSys = Piece(line, '^', 3);
        node->Code = Piece(line, '^', 4);
        node->ParentIndex = parentPiece.empty() ? std::string() : std::to_string(position - 1);
        // For SNOMED CT the code itself fills CodeIEN; other systems send it in piece 9.
        node->CodeIEN = node->CodeSys == "SNOMED CT" ? node->Code : Piece(line, '^', 9);
        node->TargetCode = Piece(line, '^', 6);
        node->TargetCodeSys = Piece(FICDVersion, '^', 2);
        if (!FCodeSys.empty() && node->CodeSys != FCodeSys) FSingleCodeSys = false;
        FCodeSys = node->CodeSys;
        // The dummy child makes the node expandable, and ExpandNode swaps it for the real terms on
        // the first opening.
        if (node->VUID == "+") {
            auto* placeholder = static_cast<TLexTreeNode*>(tgfLex->tv->Items()->AddChild(node, Placeholder));
            placeholder->CodeSys = "ICD-10-CM";
            placeholder->CodeDescription = Placeholder;
            placeholder->ParentIndex = std::to_string(added.size() - 1);
        }
    }
    tgfLex->tv->AlphaSort(true);
}

void TfrmVOKLex::ExpandNode(ui::TTreeNode* Node) {
    auto* node = dynamic_cast<TLexTreeNode*>(Node);
    if (!node || node->VUID != "+") return;
    // only a node still holding its placeholder is fetched
    if (node->Count() != 1 || node->Item(0)->Text() != Placeholder) return;
    rtl::TStringList lines;
    ListLexicon(&lines, node->Code, FLexApp, FDate, true, FI10Active);
    // The placeholder goes even when the reply is empty or -1, so such a fetch is not repeated at
    // the next opening.
    node->DeleteChildren();
    if (lines.Count() > 0 && Piece(lines[0], '^', 1) != "-1") AddNodes(&lines, node);
    tgfLex->tv->AlphaSort(true);
    tgfLex->tv->Invalidate();
}

void TfrmVOKLex::SelectionChanged() {
    TLexTreeNode* node = tgfLex->SelectedNode();
    const bool usable = node && node->VUID != "+" && node->Text() != Placeholder;
    cmdOK->SetEnabled(usable);
    // Making OK the default lets Enter accept the term instead of repeating the search.
    if (usable) SetDefault(cmdOK);
}

void TfrmVOKLex::Widen() { FitLexFormToTerms(this, tgfLex, pnlList); }

void TfrmVOKLex::CenterForm(int W) { CenterLexForm(this, tgfLex, pnlList, W); }

void TfrmVOKLex::cmdOKClick(rtl::TObject*) {
    TLexTreeNode* node = tgfLex->SelectedNode();
    // Checked again because the tree's enter and exit handlers enable OK for any selected node.
    if (!node || node->VUID == "+" || node->Text() == Placeholder) return;
    const std::string text = node->CodeDescription;
    if ((FLexApp == LX_ICD || FLexApp == LX_SCT) && !node->Code.empty()) {
        // An ICD term puts its own code first, as in "J45.909^Asthma". A SNOMED CT term puts the
        // target code first and moves its own into the text: target 493.90 and code 195967001 give
        // "493.90^Asthma (SNOMED CT 195967001)^195967001^SNOMED CT".
        if (node->CodeSys.rfind("ICD", 0) == 0)
            FCode = node->Code + "^" + text;
        else if (node->CodeSys.rfind("SNO", 0) == 0)
            FCode = node->TargetCode + "^" + text + " (SNOMED CT " + node->Code + ")";
        else
            FCode = node->Code + "^" + text;
        FCode += "^" + node->CodeIEN + "^" + node->CodeSys;
    } else {
        // Other applications, and terms without a code, get their code from LexiconToCode by the
        // number in VUID, with 0 standing in for a VUID that is not a number.
        const int id = rtl::StrToIntDef(node->VUID, 0);
        FCode = LexiconToCode(id, FLexApp, FDate) + "^" + text;
        if (BAPersonalDX) FCode += "^" + node->VUID;
    }
    SetModalResult(ui::mrOk);
}

void TfrmVOKLex::cmdCancelClick(rtl::TObject*) {
    FCode.clear();
    SetModalResult(ui::mrCancel);
}

// "Asthma (ICD-10-CM J45.909)" gives "J45.909^Asthma". The markers are tried in the listed order,
// not by position. Without one the whole narrative follows an empty first piece, and without a
// closing parenthesis the rest of the text counts as inside.
std::string ParseNarrCode(const std::string& ANarrative) {
    size_t marker = std::string::npos;
    for (const char* m : {"(SCT", "(SNOMED", "(ICD"}) {
        marker = ANarrative.find(m);
        if (marker != std::string::npos) break;
    }
    if (marker == std::string::npos) return "^" + ANarrative;
    const std::string narrative = rtl::TrimRight(ANarrative.substr(0, marker));
    const size_t close = ANarrative.find(')', marker);
    const std::string inside =
        ANarrative.substr(marker + 1, close == std::string::npos ? std::string::npos : close - marker - 1);
    return Piece(rtl::Trim(inside), ' ', 2) + "^" + narrative;
}

void LexiconLookup(std::string& Code, int ALexApp, double ADate, bool AExtend, const std::string& AInputString,
                   const std::string& AMessage, bool ADefaultToInput) {
    auto form = rtl::CreateUnique<TfrmVOKLex>(nullptr);
    ResizeFormToFont(form.get());
    double date = ADate;
    // For the current encounter a date given by the caller wins, and the encounter's own is used
    // only when ADate is 0. For another encounter the visit date replaces even a non-zero ADate.
    // Inpatient data leaves ADate as it is.
    if (uEncVOKData && !uEncVOKData->FEncInpatient) {
        if (uEncVOKData->FEncUseCurr) {
            if (date == 0 && Encounter && !Encounter->NeedVisit() && !Uncategorised(Encounter->VisitCategory()))
                date = Encounter->DateTime();
        } else if (uEncVOKData->VisitDateTime() != 0 && !Uncategorised(uEncVOKData->FEncSvcCat)) {
            date = uEncVOKData->VisitDateTime();
        }
    }
    if (ADefaultToInput && !AInputString.empty()) form->txtSearch->SetText(Piece(ParseNarrCode(AInputString), '^', 2));
    form->SetApp(ALexApp);
    form->SetDate(date);
    form->SetICDVersion();
    form->SetMessage(AMessage);
    // SetExtend follows the filling of the text, because txtSearchChange clears FExtend while
    // FI10Active is false. A diagnosis lookup starts extended whatever AExtend says, so with text
    // already in the box FormShow searches at once.
    form->SetExtend(ALexApp == LX_ICD ? true : AExtend);
    form->ShowModal();
    Code = form->ModalResult() == ui::mrOk ? form->Code() : std::string();
    if (Contains(AInputString, "(SCT") && ALexApp != LX_SCT) SetPiece(Code, '^', 2, AInputString);
}

bool LexiconSearchTooBroad(const std::string& Text) {
    // The limit itself still passes: 5000 records go ahead, 5001 bring up the box.
    constexpr int FreqLimit = 5000;
    const int freq = GetFreqOfText(rtl::UpperCase(Text));
    if (freq <= FreqLimit) return false;
    InfoBox("Your search '" + Text + "'" + " matched " + std::to_string(freq) + " records, too many to display." + CRLF +
                CRLF + "Suggestions:" + CRLF + "    *   Refine your search by adding more words" + CRLF +
                "    *   Try different keywords",
            "Refine Search", ui::MB_OK | ui::MB_ICONINFORMATION);
    return true;
}
}  // namespace zelt
