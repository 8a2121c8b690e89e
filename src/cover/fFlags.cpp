// The record flags viewer.
#include "cover/fFlags.h"

#include "broker/QBNet.h"
#include "chart/uNotifyApps.h"
#include "controls/QBCtrls.h"
#include "cover/rCover.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "session/uOrPtf.h"

namespace zelt {

namespace {

// Builds a modal window that sorts the session's flag list into two list boxes and shows the text
// and linked notes of whichever flag is selected. ShowFlags fills the lists before the window
// appears; FormShow then highlights the first category and has ActivateFlag pick the starting
// flag. A click in either list and that automatic choice both end in lstFlagsClick, which fetches
// the flag's text and passes its ID to LoadLinkedNotes. The notes' lines stay in FPRFNotes, where
// OpenSelectedNote looks up the selected row to open the note in a report box.
constexpr ui::TColor FlagHighlight = 0x3ABEF3;
constexpr const char* NoteCaption = "Press enter or space bar to view this note:";

ui::TLabel* NewLabel(ui::TForm* Form, const char* Name, const char* Caption, int Top) {
    auto* label = rtl::Create<ui::TLabel>(Form);
    label->SetName(Name);
    label->SetParent(Form);
    label->SetBounds(8, Top, 500, 16);
    label->SetCaption(Caption);
    return label;
}

// Piece 2 of a line is what the box displays, while the whole line stays in Items, so other code
// can still read the ID from piece 1 and the category from piece 3. Making the list the label's
// focus control ties the caption to it for keyboard users.
TQBListBox* NewFlagList(ui::TForm* Form, const char* Name, int Top, ui::TLabel* Label) {
    auto* list = rtl::Create<TQBListBox>(Form);
    list->SetName(Name);
    list->SetParent(Form);
    list->SetBounds(8, Top, 180, 90);
    list->SetPieces("2");
    list->SetShowHint(true);
    Label->SetFocusControl(list);
    return list;
}

// With a count of 2, "Category I Flags" becomes "Category I Flags: 2 Item(s)"; with 0 the base
// text is returned unchanged.
std::string CountCaption(const std::string& Base, int Count) {
    return Count > 0 ? Base + ": " + std::to_string(Count) + " Item(s)" : Base;
}

}  // namespace

TPRFNotes::TPRFNotes() : FPRFNoteList(std::make_unique<rtl::TStringList>()) {}

TPRFNotes::~TPRFNotes() = default;

void TPRFNotes::Load(const std::string& DFN, int64_t TitleIEN) {
    tCallV(FPRFNoteList.get(), "DNX GET LINKED PRF NOTES", {DFN, TitleIEN, 1});
}

// Rows are added in the order of the stored lines, one row per line, so a row's index is also the
// index getNoteIEN expects. Sorting or filtering the view alone would open the wrong note. The
// stored order is action, date, author, but the columns run date, action, author, hence pieces 3,
// 2 and 4.
void TPRFNotes::ShowActionsOnList(ui::TListView* DisplayList) const {
    DisplayList->Items()->Clear();
    for (int i = 0; i < FPRFNoteList->Count(); ++i) {
        const std::string line = (*FPRFNoteList)[i];
        ui::TListItem* item = DisplayList->Items()->Add();
        item->SetCaption(NoteCaption);
        item->SubItems()->Add(Piece(line, '^', 3));
        item->SubItems()->Add(Piece(line, '^', 2));
        item->SubItems()->Add(Piece(line, '^', 4));
    }
}

// An index outside the list gives an empty string, which OpenSelectedNote takes as nothing to
// open.
std::string TPRFNotes::getNoteIEN(int Index) const {
    if (Index < 0 || Index >= FPRFNoteList->Count()) return {};
    return Piece((*FPRFNoteList)[Index], '^', 1);
}

int TPRFNotes::Count() const { return FPRFNoteList->Count(); }

TfrmFlags::TfrmFlags(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmFlags");
    SetCaption("Patient Record Flags");
    SetPosition(ui::poMainFormCenter);
    SetClientSize(640, 420);
    lblCat1 = NewLabel(this, "lblCat1", "Category I Flags", 8);
    lstFlagsCat1 = NewFlagList(this, "lstFlagsCat1", 26, lblCat1);
    lblFlags = NewLabel(this, "lblFlags", "Category II Flags", 124);
    lstFlagsCat2 = NewFlagList(this, "lstFlagsCat2", 142, lblFlags);
    memFlags = ui::Place<ui::TRichEdit>(this, this, "memFlags", 196, 26, 436, 206);
    memFlags->SetReadOnly(true);
    memFlags->SetPlainText(true);
    memFlags->SetWordWrap(false);
    memFlags->SetScrollBars(ui::ssBoth);
    lblNoteTitle = NewLabel(this, "lblNoteTitle", "Signed, Linked Notes of Title: ", 240);
    lvPRF = ui::Place<ui::TListView>(this, this, "lvPRF", 8, 258, 624, 120);
    lvPRF->SetViewStyle(ui::vsReport);
    lvPRF->SetRowSelect(true);
    lvPRF->SetReadOnly(true);
    // The first column carries the row's caption, an instruction meant for screen readers, so it
    // is made one pixel wide and the visible columns begin with the date. The order here must
    // match the order in which ShowActionsOnList adds its subitems.
    const char* captions[] = {"Used For Screen Readers", "Date", "Action", "Author"};
    for (int i = 0; i < 4; ++i) {
        ui::TListColumn* column = lvPRF->Columns()->Add();
        column->SetCaption(captions[i]);
        if (i == 0)
            column->SetWidth(1);
        else
            column->SetAutoSize(true);
    }
    lblNoteTitle->SetFocusControl(lvPRF);
    btnClose = ui::Place<ui::TButton>(this, this, "btnClose", 557, 388, 75, 25);
    btnClose->SetCaption("Close");
    btnClose->SetDefault(true);
    btnClose->SetCancel(true);
    btnClose->SetModalResult(ui::mrCancel);
    TimerTextFlash = rtl::Create<ui::TTimer>(this);
    TimerTextFlash->SetName("TimerTextFlash");
    // The timer starts disabled; FormShow turns it on when there are first-category flags, and
    // FormClose turns it off.
    TimerTextFlash->SetEnabled(false);
    TimerTextFlash->SetInterval(750);
    TimerTextFlash->OnTimer = [this](rtl::TObject* Sender) { TimerTextFlashTimer(Sender); };

    lstFlagsCat1->OnClick = [this](rtl::TObject*) { lstFlagsClick(lstFlagsCat1); };
    lstFlagsCat2->OnClick = [this](rtl::TObject*) { lstFlagsClick(lstFlagsCat2); };
    lvPRF->OnClick = [this](rtl::TObject*) { OpenSelectedNote(); };
    // Space and Enter do the same as a click, so the notes can be opened without a mouse.
    lvPRF->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_SPACE || Key == ui::VK_RETURN) OpenSelectedNote();
    };
    OnShow = [this](rtl::TObject* Sender) { FormShow(Sender); };
    OnClose = [this](rtl::TObject* Sender, ui::TCloseAction& Action) { FormClose(Sender, Action); };
}

TfrmFlags::~TfrmFlags() = default;

// Both boxes are emptied first, so a second call does not duplicate lines. Piece 3 equal to "1"
// selects the first category; any other value, an empty one included, goes to the second, so no
// flag is dropped. A null FlagList leaves both boxes empty and their captions without a count.
void TfrmFlags::LoadFlags() {
    lstFlagsCat1->Clear();
    lstFlagsCat2->Clear();
    if (FlagList)
        for (int i = 0; i < FlagList->Count(); ++i) {
            const std::string line = (*FlagList)[i];
            (Piece(line, '^', 3) == "1" ? lstFlagsCat1 : lstFlagsCat2)->Items()->Add(line);
        }
    lblCat1->SetCaption(CountCaption("Category I Flags", lstFlagsCat1->Items()->Count()));
    lblFlags->SetCaption(CountCaption("Category II Flags", lstFlagsCat2->Items()->Count()));
}

void TfrmFlags::FormShow(rtl::TObject*) {
    SetFormPosition(this);
    // The enlarged font, the highlight colour and the flashing apply when the first category holds
    // at least one flag. The sizes are raised relative to the current font, so this adds to the
    // scaling ShowFlags did before showing the window.
    if (lstFlagsCat1->Items()->Count() > 0) {
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{lblCat1, lstFlagsCat1}) {
            control->Font()->SetSize(control->Font()->Size() + 4);
            control->Font()->SetColor(Get508CompliantColor(ui::clWhite));
            control->SetColor(Get508CompliantColor(FlagHighlight));
        }
        // A transparent label would not paint the background colour just set.
        lblCat1->SetTransparent(false);
        TimerTextFlash->SetEnabled(true);
    }
    ActivateFlag();
}

// Selects the requested flag, looking in the first category and then the second. If FFlagID is 0
// or in neither list, the first line of the first category is taken, or of the second when the
// first is empty. With both lists empty nothing is selected and no server call is made.
void TfrmFlags::ActivateFlag() {
    TQBListBox* list = nullptr;
    if (FFlagID > 0) {
        if (lstFlagsCat1->SelectByIEN(FFlagID) >= 0)
            list = lstFlagsCat1;
        else if (lstFlagsCat2->SelectByIEN(FFlagID) >= 0)
            list = lstFlagsCat2;
    }
    if (!list) {
        list = lstFlagsCat1->Items()->Count() > 0 ? lstFlagsCat1 : lstFlagsCat2;
        if (list->Items()->Count() > 0) list->SetItemIndex(0);
    }
    if (list->ItemIndex() < 0) return;
    // Called directly so that the text and notes load for a selection made in code, without
    // relying on a click event.
    lstFlagsClick(list);
    if (memFlags->CanFocus()) SetActiveControl(memFlags);
}

void TfrmFlags::lstFlagsClick(TQBListBox* Clicked) {
    if (Clicked->ItemIndex() < 0) return;
    TQBListBox* other = Clicked == lstFlagsCat1 ? lstFlagsCat2 : lstFlagsCat1;
    // The two boxes act as one selection: choosing in one clears the other, so the text shown
    // belongs to the single highlighted flag.
    other->SetItemIndex(-1);
    const std::string flagID = Piece(Clicked->Items()->Strings(Clicked->ItemIndex()), '^', 1);
    rtl::TStringList text;
    GetActiveFlg(&text, Patient ? Patient->DFN() : std::string(), flagID);
    // a flag the host sends no text for must not show the text of the flag selected before
    memFlags->Lines()->Assign(&text);
    memFlags->SetSelStart(0);
    LoadLinkedNotes(flagID);
}

void TfrmFlags::LoadLinkedNotes(const std::string& FlagID) {
    if (!FPRFNotes) FPRFNotes = std::make_unique<TPRFNotes>();
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    rtl::TStringList reply;
    // The reply's first line holds the title's IEN in piece 1 and its name in piece 2. An empty
    // reply yields an empty name and an IEN of 0, which takes the branch below that empties the
    // view.
    tCallV(&reply, "DNX GET PRF TITLE", {dfn, rtl::StrToInt64Def(FlagID, 0)});
    const std::string first = reply.Count() > 0 ? reply[0] : std::string();
    FNoteTitle = Piece(first, '^', 2);
    lblNoteTitle->SetCaption("Signed, Linked Notes of Title: " + FNoteTitle);
    const int64_t titleIEN = rtl::StrToInt64Def(Piece(first, '^', 1), 0);
    // no title: no notes can be linked to it
    if (titleIEN <= 0) {
        lvPRF->Items()->Clear();
        return;
    }
    FPRFNotes->Load(dfn, titleIEN);
    FPRFNotes->ShowActionsOnList(lvPRF);
}

void TfrmFlags::OpenSelectedNote() {
    if (!FPRFNotes || !lvPRF->Selected()) return;
    const std::string noteIEN = FPRFNotes->getNoteIEN(lvPRF->Selected()->Index());
    if (noteIEN.empty()) return;
    NotifyOtherApps("RPT", "DNX^" + noteIEN);
    rtl::TStringList text;
    // DetailPosting returns the broker's shared result buffer, which the next server call
    // overwrites, so the text is copied before the report box opens.
    text.Assign(&DetailPosting(noteIEN));
    ReportBox(&text, FNoteTitle, true);
}

void TfrmFlags::TimerTextFlashTimer(rtl::TObject*) {
    // Each tick swaps white and black; any colour other than white becomes white first.
    lblCat1->Font()->SetColor(lblCat1->Font()->Color() == ui::clWhite ? ui::clBlack : ui::clWhite);
}

void TfrmFlags::FormClose(rtl::TObject*, ui::TCloseAction&) {
    TimerTextFlash->SetEnabled(false);
    SaveUserBounds(this);
}

// The flag ID and the lists must be set before ShowModal, because FormShow reads the list counts
// and ActivateFlag reads FFlagID. Without flags the function returns with nothing shown, and the
// form is destroyed on either path.
void ShowFlags(int FlagId) {
    auto form = rtl::CreateUnique<TfrmFlags>(nullptr);
    SetFormPosition(form.get());
    if (!HasFlag) return;
    form->FFlagID = FlagId;
    form->LoadFlags();
    form->memFlags->SetSelStart(0);
    ResizeAnchoredFormToFont(form.get());
    form->ShowModal();
}

}  // namespace zelt
