// The GAF page.
#include "encounter/fGAF.h"

#include <algorithm>
#include <string>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Lists recent GAF scores above a small entry panel and hands the frame a score to store when the
// dialog closes. LoadScores fills the grid and the provider box once, and edtScoreChange keeps the
// typed text and udScore in step. The other methods read the score from udScore, not from the
// text. BADData checks the date and provider while the user works, and GetGAFScore makes the final
// test through ValidGAFData.
const bool Registered = (SpecifyFormIsNotADialog("TfrmGAF"), true);
const char* const CRLF = "\r\n";
const char* const ScoresCaption = "Most recent Global Assessment of Functioning (GAF) scores";

}  // namespace

bool ValidGAFData(int Score, int64_t Staff, double Date) {
    if (Score < 1 || Score > 100 || Date <= 0 || Staff == 0) return false;
    // With no patient or no date of death there is no upper limit on the date. Otherwise a date
    // equal to the date of death still passes and a later one fails.
    const double died = Patient ? Patient->GetDateDied() : 0;
    return died <= 0 || Date <= died;
}

TfrmGAF::TfrmGAF(rtl::TComponent* AOwner) : TfrmVOKBaseGrid(AOwner) {
    (void)Registered;
    SetName("frmGAF");
    FTabName = CT_GAFNm;
    lblScores = ui::Place<ui::TLabel>(this, this, "lblScores", 0, 0, 400, 18);
    lblScores->SetAlign(ui::alTop);
    lblScores->SetAlignment(ui::taCenter);
    lblScores->SetCaption(std::string(ScoresCaption) + ":");
    pnlGrid->SetAlign(ui::alClient);
    lstRenameMe->SetCaption(ScoresCaption);
    // A width of 0 marks a column that sizes itself, here Comment.
    for (const auto& [title, width] : {std::pair<const char*, int>{"GAF Score", 70}, {"Date Determined", 110},
                                       {"Determined By", 160}, {"Comment", 0}}) {
        ui::TListColumn* column = lstRenameMe->Columns()->Add();
        column->SetCaption(title);
        column->SetWidth(width);
        if (width == 0) column->SetAutoSize(true);
    }
    // Matches the four '^' pieces that LoadScores builds for each row.
    lstRenameMe->SetPieces("1,2,3,4");

    auto* entry = pnlEntry = ui::Place<ui::TPanel>(this, this, "pnlEntry", 0, 0, 400, 130);
    entry->SetCaption("");
    entry->SetBevelOuter(ui::bvNone);
    entry->SetAlign(ui::alBottom);
    lblEntry = ui::Place<ui::TLabel>(this, entry, "lblEntry", 0, 0, 400, 18);
    lblEntry->SetAlign(ui::alTop);
    lblEntry->SetAlignment(ui::taCenter);
    lblEntry->SetCaption("Global Assessment of Functioning (GAF) score entry:");
    lblScore = ui::Place<ui::TLabel>(this, entry, "lblScore", 8, 26, 40, 16);
    lblScore->SetCaption("Score:");
    edtScore = ui::Place<ui::TEdit>(this, entry, "edtScore", 50, 22, 40, 21);
    udScore = ui::Place<ui::TUpDown>(this, entry, "udScore", 90, 22, 16, 21);
    udScore->SetMin(0);
    udScore->SetMax(100);
    udScore->SetPosition(0);
    udScore->SetAssociate(edtScore);
    edtScore->SetText("0");
    lblScore->SetFocusControl(edtScore);
    lblDate = ui::Place<ui::TLabel>(this, entry, "lblDate", 120, 26, 100, 16);
    lblDate->SetCaption("Date Determined:");
    dteGAF = ui::Place<TQBDateBox>(this, entry, "dteGAF", 222, 22, 120, 21);
    dteGAF->SetDateOnly(true);
    dteGAF->SetCaption("Date Determined");
    lblDate->SetFocusControl(dteGAF);
    lblDeterminedBy = ui::Place<ui::TLabel>(this, entry, "lblDeterminedBy", 8, 50, 100, 16);
    lblDeterminedBy->SetCaption("Determined By:");
    cboGAFProvider = rtl::Create<TQBComboBox>(this);
    cboGAFProvider->SetName("cboGAFProvider");
    cboGAFProvider->SetParent(entry);
    cboGAFProvider->SetStyle(qbcsSimple);
    cboGAFProvider->SetBounds(110, 48, 232, 70);
    cboGAFProvider->SetCaption("Determined By");
    cboGAFProvider->SetPieces("2,3");
    cboGAFProvider->SetLookupPiece(2);
    cboGAFProvider->SetLongList(true);
    cboGAFProvider->SetListItemsOnly(true);
    lblDeterminedBy->SetFocusControl(cboGAFProvider);
    btnURL = ui::Place<ui::TButton>(this, entry, "btnURL", 352, 22, 140, 25);
    btnURL->SetCaption("Reference Information");
    btnURL->SetHint("GAF Scale Rating Form");
    btnURL->SetShowHint(true);
    // Hidden when there is no user, no web access or no address, so btnURLClick is not offered
    // without a page to open.
    btnURL->SetVisible(User && User->WebAccess() && !GAFURL().empty());
    // The panel was added after the base page's buttons, so they are raised to keep it from
    // covering them.
    btnOK->BringToFront();
    btnCancel->BringToFront();

    // Hooked up after the initial "0" was set, so building the page does not run the handler.
    edtScore->OnChange = [this](rtl::TObject* Sender) { edtScoreChange(Sender); };
    btnURL->OnClick = [this](rtl::TObject* Sender) { btnURLClick(Sender); };
    cboGAFProvider->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboGAFProvider->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    // The answer is ignored here; the call is made for its message and for the provider it may
    // fill in.
    cboGAFProvider->OnExit = [this](rtl::TObject*) { BADData(true); };
    // Comes last so that the provider box has its OnNeedData handler before InitLongList is called
    // on it.
    LoadScores();
}

TfrmGAF::~TfrmGAF() = default;

// Lays the entry rows out from measured text. With a line height of 13, boxes are 21 high, the
// first row starts at 13 + 4 + 4 = 21 and the second at 21 + 21 + 8 = 50. The provider box is 4 *
// 21 = 84 high, so the panel becomes 50 + 84 + 4 = 138.
void TfrmGAF::SetFontSize(int NewFontSize) {
    TfrmVOKBaseGrid::SetFontSize(NewFontSize);
    const ui::TFont* font = Font();
    const int gap = 4, margin = 8;
    const int line = TextHeightByFont(font, "Wg");
    const int boxHeight = line + 8;
    auto width = [font](const std::string& Text) { return TextWidthByFont(font, Text); };
    // a label beside the box of its row, centred on it; answers where the box starts
    auto label = [&](ui::TLabel* Label, int Left, int Top) {
        Label->SetBounds(Left, Top + (boxHeight - line) / 2, width(Label->Caption()) + 2, line);
        return Label->Left() + Label->Width() + gap;
    };
    lblScores->SetHeight(line + gap);
    lblEntry->SetHeight(line + gap);
    const int first = lblEntry->Height() + gap;
    int x = label(lblScore, margin, first);
    edtScore->SetBounds(x, first, width("000") + 12, boxHeight);
    udScore->SetBounds(edtScore->Left() + edtScore->Width(), first, std::max(16, line), boxHeight);
    x = label(lblDate, udScore->Left() + udScore->Width() + 3 * gap, first);
    dteGAF->SetBounds(x, first, width("MMM DD, YYYY") + boxHeight + 12, boxHeight);
    btnURL->SetBounds(dteGAF->Left() + dteGAF->Width() + 3 * gap, first, width(btnURL->Caption()) + 16, boxHeight);
    const int second = first + boxHeight + 2 * gap;
    // The provider box ends level with the date box, but is never narrower than 20 letters "X".
    x = label(lblDeterminedBy, margin, second);
    cboGAFProvider->SetBounds(x, second, std::max(dteGAF->Left() + dteGAF->Width() - x, 20 * width("X")),
                              4 * boxHeight);
    pnlEntry->SetHeight(cboGAFProvider->Top() + cboGAFProvider->Height() + gap);
}

void TfrmGAF::DisplayPage() {
    TfrmVOKBaseGrid::DisplayPage();
    // Returns at once if the constructor's load has already run, so showing the page again neither
    // repeats rows nor resets the provider.
    LoadScores();
    if (edtScore->CanFocus()) edtScore->SetFocus();
}

void TfrmGAF::LoadScores() {
    if (FDataLoaded) return;
    // Set before the work, so a load that fails part way is not tried again.
    FDataLoaded = true;
    RecentGAFScores(3);
    // This is a reference to the broker's own result list, so the rows are taken from it before
    // anything below can make another call.
    const rtl::TStringList& lines = RPCBrokerV->Results();
    if (lines.Count() > 0 && lines[0] == "[DATA]")
        for (int i = 1; i < lines.Count(); ++i) {
            const std::string line = lines[i];
            // Picks pieces 5, 2, 7 and 8, cutting piece 2 at '@'. For example, "a^b@c^d^e^f^g^h^i"
            // becomes "f^b^h^i".
            lstRenameMe->Add(Piece(line, '^', 5) + "^" + Piece(Piece(line, '^', 2), '@', 1) + "^" + Piece(line, '^', 7) +
                             "^" + Piece(line, '^', 8));
        }
    // Also covers a reply that does not start with "[DATA]".
    if (lstRenameMe->Items()->Count() == 0) lstRenameMe->Add("No GAF scores found.");
    cboGAFProvider->InitLongList(Encounter ? Encounter->ProviderName() : std::string());
    // A silent pass that corrects the date and fills in a missing provider before the user starts.
    BADData(false);
}

void TfrmGAF::edtScoreChange(rtl::TObject*) {
    // Setting the position and the text below can raise this event again, and the flag stops that
    // recursion.
    if (FChangingScore) return;
    FChangingScore = true;
    // Empty or non-numeric text falls back to the minimum, 0. Out-of-range values also become 0
    // rather than the nearest limit, so 101 gives 0, not 100.
    int value = rtl::StrToIntDef(rtl::Trim(edtScore->Text()), udScore->Min());
    if (value < 0 || value > 100) value = 0;
    udScore->SetPosition(value);
    edtScore->SetText(std::to_string(value));
    // Puts the caret back at the end after the text is replaced, so typing carries on from there.
    edtScore->SetSelStart(static_cast<int>(edtScore->Text().size()));
    FChangingScore = false;
}

bool TfrmGAF::BADData(bool ShowMessage) {
    double date = dteGAF->WQDateTime();
    std::string msg = ValidateGAFDate(date);
    // ValidateGAFDate may change the date it is given; the box is written only when that happened.
    if (date != dteGAF->WQDateTime()) dteGAF->SetWQDateTime(date);
    // Filling in a provider does not clear the message, so this call still reports a fault and a
    // second call can pass.
    if (cboGAFProvider->ItemIEN() == 0) {
        if (!msg.empty()) msg += CRLF;
        msg += "A determining party is required to enter a GAF score.";
        const int64_t provider = uProviders ? uProviders->VOKProvider() : 0;
        if (provider != 0) {
            const std::string name = uProviders->VOKProviderName();
            msg += "  Determined By changed to " + name + ".";
            // If the provider is not among the loaded rows, the list is reloaded around the name
            // and the selection tried once more.
            if (cboGAFProvider->SelectByIEN(provider) < 0) {
                cboGAFProvider->InitLongList(name);
                cboGAFProvider->SelectByIEN(provider);
            }
        }
    }
    if (ShowMessage && !msg.empty()) InfoBox(msg, "Invalid GAF Data", ui::MB_OK);
    // Faults count only once a score is entered. With score 0 and no provider the message may
    // appear, yet the answer is false and the user can leave the tab.
    return udScore->Position() > 0 && !msg.empty();
}

void TfrmGAF::AllowTabChange(bool& AllowChange) {
    AllowChange = !BADData(true);
    // The base page is asked only after this page agrees, and it can still refuse.
    if (AllowChange) TfrmVOKBaseGrid::AllowTabChange(AllowChange);
}

void TfrmGAF::GetGAFScore(int& Score, double& Date, int64_t& Staff) {
    // Runs before the values are read because it may correct the date or fill in the provider. An
    // entry can therefore pass below even though a message was just shown.
    if (udScore->Position() > 0) BADData(true);
    Score = udScore->Position();
    Date = dteGAF->WQDateTime();
    Staff = cboGAFProvider->ItemIEN();
    // All three values are zeroed together, so the caller never gets half an entry.
    if (!ValidGAFData(Score, Staff, Date)) {
        Score = 0;
        Date = 0;
        Staff = 0;
    }
}

void TfrmGAF::btnURLClick(rtl::TObject*) { GotoWebPage(GAFURL()); }

}  // namespace zelt
