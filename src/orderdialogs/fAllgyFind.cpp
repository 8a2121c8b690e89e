/*
 * Runs the agent search and turns the chosen tree node into the caller's result. cmdSearchClick
 * fetches the reply; with matches FillTree builds the tree, and with headings alone control passes
 * straight to cmdOKClick, which ends in AskNotFound. Each node points at its whole reply line in
 * FNodeLines, and cmdOKClick reads that line rather than the node's caption. A line's pieces used
 * here are 1 its ID, 2 its caption, 3 its source, 5 its parent's ID and 6 a "+" when it can have
 * children. uFileCount has to match the tree, because TreeHoldsAgents subtracts it.
 */
#include "orderdialogs/fAllgyFind.h"

#include <map>
#include <set>
#include <vector>

#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZProcesses.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/fKUVFreeTextMsg.h"
#include "orderdialogs/rODAllergy.h"
#include "platform/rtl/Component.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"

namespace zelt {

namespace {

// Kept outside the form so that AllergySearchFileCount can still answer after the dialog is gone;
// a new search overwrites it.
int uFileCount = 0;

constexpr int StateMatches = 1;     // a heading with matches
constexpr int StateNoMatches = 2;   // a heading without
const char* const NoSearchItems = "No Search Items to Display";

bool ScreenReader() { return ScreenReaderActive(); }

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Blank, a filled square and a hollow one: the headings' state images.
void AddStateImages(ui::TImageList* list) {
    list->SetSize(16, 16);
    // An image's position in the list is the state number, so 1 and 2 here must stay in step with
    // StateMatches and StateNoMatches.
    for (int i = 0; i < 3; ++i) {
        ui::TBitmap image;
        image.SetSize(16, 16);
        ui::TCanvas* c = image.Canvas();
        c->Brush()->SetColor(ui::clWindow);
        c->FillRect(ui::Rect(0, 0, 16, 16));
        if (i == StateMatches) {
            c->Brush()->SetColor(ui::clGreen);
            c->FillRect(ui::Rect(3, 3, 13, 13));
        } else if (i == StateNoMatches) {
            c->Pen()->SetColor(ui::clGray);
            c->Rectangle(3, 3, 13, 13);
        }
        list->Add(&image);
    }
}

}  // namespace

int AllergySearchFileCount() { return uFileCount; }

std::string AgentNotFoundText() {
    const std::string six(6, ' ');
    const char* const lines[] = {
        "The agent you typed was not found in the database.",
        "Consider the common causes of search failure:",
        nullptr,
        nullptr,
        nullptr,
        "",
        "Select \"NO\" to attempt the search again.  Carefully check your spelling,",
        "try an alternate spelling, a trade name, a generic name or just entering",
        "the first few characters (minimum of 3).  Enter only one allergy at a time.",
        "Use the \"No Known Allergies\" check box to mark a patient as NKA.",
        "",
        "Select \"YES\" to send a bulletin to the allergy coordinator to request assistance.",
        "Only do this if you've tried alternate methods of finding the causative agent",
        "and have been unsuccessful.",
        "",
        "Select \"CANCEL\" to abort this entry process.",
    };
    std::string text;
    // Entries 2 to 4 are null and get their indented text here. The three branches must cover
    // exactly those indexes, since building a string from a null pointer is undefined; an added
    // line also moves the bound of 16.
    for (int i = 0; i < 16; ++i) {
        std::string line;
        if (i == 2) line = six + "Misspellings";
        else if (i == 3) line = six + "Typing more than one agent in a single entry ";
        else if (i == 4) line = six + "Typing \"No known allergies\"";
        else line = lines[i];
        text += (i ? "\r\n" : "") + line;
    }
    return text;
}

TfrmAllgyFind::TfrmAllgyFind(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmAllgyFind");
    SetCaption("Causative Agent Lookup");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(440, 420);
    lblDetail = ui::Place<ui::TLabel>(this, this, "lblDetail", 8, 8, 424, 15);
    lblDetail->SetCaption("Enter causative agent for Allergy or Adverse Drug Reaction:");
    lblSearchCaption = ui::Place<ui::TLabel>(this, this, "lblSearchCaption", 8, 26, 424, 44);
    lblSearchCaption->SetAutoSize(false);
    lblSearchCaption->SetWordWrap(true);
    lblSearchCaption->SetCaption(
        "(Enter the FIRST FEW LETTERS of the causative agent (minimum of 3) to allow for a comprehensive search. Only "
        "one reactant may be entered at a time)");
    lblSearch = ui::Place<ui::TLabel>(this, this, "lblSearch", 8, 78, 70, 15);
    lblSearch->SetCaption("Search for:");
    txtSearch = ui::Place<ui::TEdit>(this, this, "txtSearch", 80, 74, 270, 21);
    txtSearch->SetTabOrder(0);
    txtSearch->OnChange = [this](rtl::TObject* Sender) { txtSearchChange(Sender); };
    lblSearch->SetFocusControl(txtSearch);
    cmdSearch = ui::Place<ui::TButton>(this, this, "cmdSearch", 357, 73, 75, 23);
    cmdSearch->SetCaption("&Search");
    cmdSearch->SetTabOrder(1);
    cmdSearch->SetDefault(true);
    cmdSearch->OnClick = [this](rtl::TObject* Sender) { cmdSearchClick(Sender); };
    lblSelect = ui::Place<ui::TLabel>(this, this, "lblSelect", 8, 104, 300, 15);
    lblSelect->SetCaption("Select one of the following items");
    lblSelect->SetVisible(false);
    imTree = rtl::Create<ui::TImageList>(this);
    imTree->SetName("imTree");
    AddStateImages(imTree);
    tvAgent = ui::Place<TCaptionTreeView>(this, this, "tvAgent", 8, 122, 424, 220);
    tvAgent->SetCaption("Select from one of the following items");
    tvAgent->SetReadOnly(true);
    tvAgent->SetHideSelection(false);
    tvAgent->SetStateImages(imTree);
    tvAgent->SetTabOrder(2);
    tvAgent->SetTabStop(false);
    tvAgent->OnDblClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    ckNoKnownAllergies = ui::Place<ui::TCheckBox>(this, this, "ckNoKnownAllergies", 8, 350, 180, 17);
    ckNoKnownAllergies->SetCaption("&No Known Allergies");
    ckNoKnownAllergies->SetTabOrder(3);
    ckNoKnownAllergies->OnClick = [this](rtl::TObject* Sender) { ckNoKnownAllergiesClick(Sender); };
    NoAllergylbl508 = ui::Place<ui::TStaticText>(this, this, "NoAllergylbl508", 24, 350, 180, 17);
    NoAllergylbl508->SetCaption("No Known Allergies. Read Only.");
    NoAllergylbl508->SetVisible(false);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 276, 348, 75, 23);
    cmdOK->SetCaption("&OK");
    cmdOK->SetTabOrder(4);
    cmdOK->SetEnabled(false);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 357, 348, 75, 23);
    cmdCancel->SetCaption("&Cancel");
    cmdCancel->SetTabOrder(5);
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    stsFound = rtl::Create<ui::TStatusBar>(this);
    stsFound->SetName("stsFound");
    stsFound->SetParent(this);
    stsFound->SetAlign(ui::alBottom);
    stsFound->SetSimplePanel(true);
    stsFound->SetTabStop(false);
    QZ508CompTree = new TQZ508ComponentAccessibility(this);
    QZ508CompTree->SetComponent(tvAgent);
    // Replaces the spoken caption while FTreeSpokenText holds something; cmdSearchClick empties it
    // once there are matches to read.
    QZ508CompTree->OnCaptionQuery = [this](rtl::TObject*, std::string& Text) {
        if (!FTreeSpokenText.empty()) Text = FTreeSpokenText;
    };
    // With a screen reader the empty tree stays in the tab order, so that the user can reach it
    // and hear that it has no items.
    if (ScreenReader()) {
        tvAgent->SetTabStop(true);
        FTreeSpokenText = NoSearchItems;
    }
}

const std::string& TfrmAllgyFind::NodeLine(const ui::TTreeNode* Node) {
    // A shared empty string lets the function return a reference even for a null node or one
    // without data; Piece of it then matches neither "FREETEXT" nor "+".
    static const std::string none;
    return Node && Node->Data() ? *static_cast<const std::string*>(Node->Data()) : none;
}

void TfrmAllgyFind::SetStatus(const std::string& Text) {
    stsFound->SetSimpleText(Text);
    // The bar joins the tab order just for a screen reader and while it has text, so other users
    // do not tab through it.
    stsFound->SetTabStop(!Text.empty() && ScreenReader());
}

// Editing the text hands the Enter key back to Search and disables OK until another search
// succeeds.
void TfrmAllgyFind::txtSearchChange(rtl::TObject*) {
    cmdOK->SetDefault(false);
    cmdSearch->SetDefault(true);
    cmdOK->SetEnabled(false);
}

void TfrmAllgyFind::FillTree(const rtl::TStrings& Reply, const std::string& SearchText) {
    FNodeLines.clear();
    tvAgent->Items()->Clear();
    uFileCount = 0;
    for (int i = 0; i < Reply.Count(); ++i) uFileCount += Piece(Reply[i], '^', 5) == "TOP";
    std::vector<std::string> lines;
    lines.reserve(Reply.Count() + 3);
    // The added root has the ID "TOP" that the reply's headings name as parent, and its own parent
    // "0" is where the build starts. A reply of 5 lines with 2 headings gives "3 matches found."
    lines.push_back("TOP^" + std::to_string(Reply.Count() - uFileCount) + " matches found.^^^0^+");
    for (int i = 0; i < Reply.Count(); ++i) lines.push_back(Reply[i]);
    // The free-text heading hangs under the root like a file heading; its one child is the search
    // text, whose parent "FREETEXT" is what cmdOKClick recognises.
    lines.push_back("FREETEXT^Add new free-text allergy^^^TOP^+");
    lines.push_back("^" + Upper(SearchText) + "^^^FREETEXT^");
    // the lines under each parent ID, in reply order, so that each level is built in one pass
    std::map<std::string, std::vector<size_t>> byParent;
    for (size_t i = 0; i < lines.size(); ++i) byParent[Piece(lines[i], '^', 5)].push_back(i);
    ui::TTreeNodes* nodes = tvAgent->Items();
    nodes->BeginUpdate();
    struct TLevel {
        std::string ParentID;
        ui::TTreeNode* ParentNode;
    };
    // Taken from the back and filled at the front, so it works as a queue: the root comes first,
    // then its headings, then their matches. A parent's node therefore exists before its children
    // are added.
    std::vector<TLevel> pending{{"0", nullptr}};
    std::set<std::string> builtParents;
    while (!pending.empty()) {
        const TLevel level = pending.back();
        pending.pop_back();
        // each ID is built once: a line under its own ID would otherwise build without end
        if (!builtParents.insert(level.ParentID).second) continue;
        auto found = byParent.find(level.ParentID);
        if (found == byParent.end()) continue;
        // Captions are compared within one parent: a repeated name under the same heading is
        // dropped, while the same name under two headings appears twice.
        std::set<std::string> captions;
        for (size_t index : found->second) {
            const std::string& line = lines[index];
            const std::string caption = Piece(line, '^', 2);
            if (!captions.insert(caption).second) continue;
            // The node keeps a pointer to this copy, as lines is gone when the function returns. A
            // deque does not move its elements on push_back; a vector could, and would leave
            // earlier nodes pointing at freed memory.
            FNodeLines.push_back(line);
            ui::TTreeNode* node = nodes->AddChildObject(level.ParentNode, caption, &FNodeLines.back());
            if (Piece(line, '^', 6) == "+") pending.insert(pending.begin(), {Piece(line, '^', 1), node});
        }
    }
    nodes->EndUpdate();
    ui::TTreeNode* root = nodes->GetFirstNode();
    if (!root) return;
    root->Expand(false);
    bool boldDone = false;
    // Covers the free-text heading too, which has one child and so gets "  (1)" and the matches
    // image.
    for (ui::TTreeNode* heading = root->getFirstChild(); heading; heading = heading->getNextSibling()) {
        if (heading->Count() > 0) {
            // Changes the node's caption alone; the line behind it keeps the plain name, so the
            // count does not reach the result.
            heading->SetText(heading->Text() + "  (" + std::to_string(heading->Count()) + ")");
            heading->SetStateIndex(StateMatches);
            // The first heading with matches is bold and opened; later ones stay closed, to keep
            // the list short.
            if (!boldDone) {
                heading->SetBold(true);
                heading->Expand(true);
                boldDone = true;
            }
        } else {
            heading->SetText(heading->Text() + "  (no matches)");
            heading->SetStateIndex(StateNoMatches);
        }
    }
}

bool TfrmAllgyFind::TreeHoldsAgents() const {
    // the root, its headings and the free-text heading with its one entry are not agents
    return tvAgent->Items()->Count() > uFileCount + 3;
}

void TfrmAllgyFind::cmdSearchClick(rtl::TObject*) {
    const std::string text = txtSearch->Text();
    // Checked before anything is cleared, so a text that is too short leaves the earlier results
    // in place.
    if (text.size() < 3) {
        InfoBox("Enter at least 3 characters for a search.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    SetStatus("Searching for allergies...");
    FExpanded = false;
    tvAgent->Items()->Clear();
    rtl::TStringList reply;
    reply.Assign(&SearchForAllergies(Upper(text)));
    int headings = 0;
    for (int i = 0; i < reply.Count(); ++i) headings += Piece(reply[i], '^', 5) == "TOP";
    uFileCount = headings;
    // True for an empty reply as well, since 0 equals 0.
    if (headings == reply.Count()) {
        lblSelect->SetVisible(false);
        if (txtSearch->CanFocus()) txtSearch->SetFocus();
        txtSearch->SelectAll();
        cmdOK->SetDefault(false);
        cmdSearch->SetDefault(true);
        stsFound->SetSimpleText("No matching items were found.");
        if (ScreenReader()) FTreeSpokenText = NoSearchItems;
        else tvAgent->SetTabStop(false);
        // The tree was emptied above, so nothing is selected and the typed text is not empty: this
        // call goes through to the not-found question.
        cmdOKClick(this);
        return;
    }
    FillTree(reply, text);
    lblSelect->SetVisible(true);
    tvAgent->SetTabStop(true);
    if (ScreenReader()) FTreeSpokenText.clear();
    if (tvAgent->CanFocus()) tvAgent->SetFocus();
    cmdOK->SetEnabled(true);
    cmdSearch->SetDefault(false);
    cmdOK->SetDefault(true);
    stsFound->SetSimpleText("Select from the matching entries on the list, or search again.");
    stsFound->SetTabStop(ScreenReader());
}

// Serves the OK button, a double click in the tree and a search without matches. It closes the
// form itself for no known allergies or an agent, stays open for a heading, and leaves the rest to
// AskNotFound.
void TfrmAllgyFind::cmdOKClick(rtl::TObject*) {
    if (ckNoKnownAllergies->Checked()) {
        FAllergy = "-1^No Known Allergy^";
        SetModalResult(ui::mrOk);
        return;
    }
    ui::TTreeNode* selected = tvAgent->Selected();
    const bool usable = selected && TreeHoldsAgents();
    // Nothing typed and nothing to pick: the dialog stays open without asking.
    if (txtSearch->Text().empty() && !usable) {
        FAllergy.clear();
        return;
    }
    if (usable && Piece(NodeLine(selected), '^', 5) != "FREETEXT") {
        const std::string& line = NodeLine(selected);
        // A line marked "+" is a heading or other group, not an agent, so choosing it neither
        // closes the dialog nor sets a result.
        if (Piece(line, '^', 6) == "+") {
            FAllergy.clear();
            return;
        }
        std::string agent = line;
        const std::string root = Piece(line, '^', 3);
        const std::string name = Piece(line, '^', 2);
        // For these two sources the name is cut before the bracket together with the one character
        // ahead of it: "ABC <XYZ>" has its bracket at 4, before is "ABC " and piece 2 becomes
        // "ABC". A name that starts with the bracket becomes empty.
        const size_t bracket = name.find('<');
        if ((root.find("KJYU") != std::string::npos || root.find("XZDRUG") != std::string::npos) &&
            bracket != std::string::npos) {
            const std::string before = name.substr(0, bracket);
            SetPiece(agent, '^', 2, before.empty() ? before : before.substr(0, before.size() - 1));
        }
        FAllergy = agent;
        SetModalResult(ui::mrOk);
        return;
    }
    // Reached from the free-text entry or when no agent is usable. The result is emptied first
    // because none of AskNotFound's outcomes gives the caller an agent.
    FAllergy.clear();
    AskNotFound();
}

void TfrmAllgyFind::AskNotFound() {
    const std::string text = Upper(txtSearch->Text());
    // The second button, No, is the default, so a quick Enter returns to the search instead of
    // starting a bulletin.
    const int answer = InfoBox(AgentNotFoundText(), "Causative Agent Not On File - No Matches for " + text,
                               ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2);
    if (answer == ui::IDCANCEL) {
        SetModalResult(ui::mrCancel);
        return;
    }
    if (answer != ui::IDYES) {
        SetStatus("");
        if (txtSearch->CanFocus()) txtSearch->SetFocus();
        return;
    }
    rtl::TStringList comments;
    bool okToContinue = false;
    GetFreeTextKUVComment(&comments, okToContinue);
    // Backing out of the comment counts like No: nothing is sent and the user is back at the
    // search box.
    if (!okToContinue) {
        SetStatus("");
        if (txtSearch->CanFocus()) txtSearch->SetFocus();
        return;
    }
    const std::string reply = SendKUVBulletin(text, &comments);
    // Piece 1 of the reply is the outcome; for values other than "-1" and "1", piece 2 is the
    // message shown.
    const std::string outcome = Piece(reply, '^', 1);
    if (outcome == "-1")
        InfoBox("Free text entries are no longer allowed.\r\nPlease contact your allergy coordinator if you need assistance.",
                "Unable to Send Bulletin", ui::MB_OK | ui::MB_ICONWARNING);
    else if (outcome == "1")
        InfoBox("Bulletin has been sent.\r\nNOTE: This reactant was NOT added for this patient.", "Information",
                ui::MB_OK | ui::MB_ICONINFORMATION);
    else
        InfoBox(Piece(reply, '^', 2), "Unable to Send Bulletin", ui::MB_OK | ui::MB_ICONWARNING);
    // Closes as cancelled even after a bulletin was sent, since the reactant was not added to the
    // patient.
    SetModalResult(ui::mrCancel);
}

void TfrmAllgyFind::cmdCancelClick(rtl::TObject*) {
    FAllergy.clear();
    SetModalResult(ui::mrCancel);
}

void TfrmAllgyFind::ckNoKnownAllergiesClick(rtl::TObject*) {
    const bool searching = !ckNoKnownAllergies->Checked();
    txtSearch->SetEnabled(searching);
    cmdSearch->SetEnabled(searching);
    lblSearch->SetEnabled(searching);
    lblSelect->SetEnabled(searching);
    tvAgent->SetEnabled(searching);
    // While the box is checked OK needs no tree selection; when it is cleared, OK depends on
    // whether the tree still has nodes from a search.
    cmdOK->SetEnabled(!searching || tvAgent->Items()->Count() > 0);
}

void AllergyLookup(std::string& Allergy, bool NKAEnabled) {
    auto form = rtl::CreateUnique<TfrmAllgyFind>(nullptr);
    ResizeFormToFont(form.get());
    // Moves the read-only label left by 3, 6 or 10 pixels at font sizes 12, 14 and 18; other sizes
    // leave it where the resize put it.
    const int shift = MainFontSize() == 12 ? 3 : MainFontSize() == 14 ? 6 : MainFontSize() == 18 ? 10 : 0;
    form->NoAllergylbl508->SetLeft(form->NoAllergylbl508->Left() - shift);
    form->ckNoKnownAllergies->SetEnabled(NKAEnabled);
    // A disabled check box cannot take the focus, so a screen reader user gets this static text in
    // its place.
    if (ScreenReader()) form->NoAllergylbl508->SetVisible(!NKAEnabled);
    form->SetActiveControl(form->txtSearch);
    form->ShowModal();
    // The modal result needs no check: FAllergy is filled just where the form closes with mrOk,
    // and is empty however else it closes.
    Allergy = form->FAllergy;
}

}  // namespace zelt
