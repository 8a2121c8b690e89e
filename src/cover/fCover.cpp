/*
 * Builds the patient's cover sheet from definition lines sent by the host, one for each panel.
 * DisplayPage starts a background job on the host, and ApplyDefinition then loads the foreground
 * panels at once through LoadList and ListGeneric while the others show a waiting line.
 * timPollTimer fetches the rest until the host reports that it is done. FLoadingForDFN names the
 * patient whose job is open, so that ClearPtData and the destructor can stop it. Interactive
 * reminders take their own way through RemindersChange, and later events reload single panels from
 * the stored definitions.
 */
#include "cover/fCover.h"

#include <cstdio>
#include <iostream>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "chart/uInit.h"
#include "chart/uNotifyApps.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsMenus.h"
#include "cover/fFlags.h"
#include "cover/rCover.h"
#include "encounter/fVitals.h"
#include "encounter/rVOK.h"
#include "encounter/rVitals.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "meds/rMeds.h"
#include "orderdialogs/rODAllergy.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Animate.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ColorNames.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "reminders/rReminders.h"
#include "reminders/uReminders.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"

namespace zelt {

// Set by the page's constructor and cleared by its destructor, so it has to be tested before use.
TfrmCover* frmCover = nullptr;
// Hooks for the allergy dialogs. Each is tested before it is called here, so a hook left unset
// just switches its function off.
TCoverAllergyEntry CoverAllergyEntry;
// The host's two replies for the header. After UpdateQZAButton both have a first line, where "0"
// means there is nothing to show.
rtl::TStringList QZAFlag;
rtl::TStringList TKQFlag;
std::string QZA_DFN;
bool PtIsQZA = false;
bool PtIsTKQ = false;

namespace {

// Names the background job to the host together with the window handle text; start, poll and stop
// must pass the same pair.
std::string uIPAddress;
// The definition line of panel 20, kept for UpdateAllergiesList; while it is empty that method
// does nothing.
std::string uKUVCoverSheetParams;

struct TRegisterCover {
    // Runs while the program's static objects are built, so the name is known before any form
    // exists.
    TRegisterCover() { SpecifyFormIsNotADialog("TfrmCover"); }
} uRegisterCover;

constexpr int PollInterval = 2600;
// The first poll, and the one after a poll that brought lists, come at once: the host is likely
// to have more ready. The full interval is kept for a host that had nothing new.
constexpr int SoonPollInterval = 5;
constexpr int MinPanelSize = 50;
// timPollTimer finds panels that still wait by comparing with this exact text, so both must go on
// using the one constant. The 0 in piece 1 marks a line that stands for no item.
constexpr const char* WaitingText = "0^Retrieving in background...";

struct SlotDesign {
    int Tag;
    const char* TabStops;
};
// What each slot starts with. ApplyLook later replaces the tag with the definition's ID, and the
// tab stops when the definition has some.
constexpr SlotDesign Designs[8] = {{10, "2,3"}, {20, ""},   {30, "20"},         {40, "35"},
                                   {50, "34,44"}, {60, "34"}, {70, "4,13,15,24"}, {80, "15,35"}};

// The bounds are set before the alignment because the starting position decides on which side of
// its siblings a panel ends up: 900 puts one beyond those already there. With alClient, Size and
// Position are not used.
ui::TPanel* Area(TfrmCover* Page, ui::TWinControl* Parent, const char* Name, ui::TAlign Align, int Size,
                 int Position = 0) {
    auto* panel = rtl::Create<ui::TPanel>(Page);
    panel->SetName(Name);
    panel->SetParent(Parent);
    panel->SetCaption("");
    panel->SetBevelOuter(ui::bvNone);
    if (Align == ui::alTop || Align == ui::alBottom) panel->SetBounds(0, Position, 100, Size);
    if (Align == ui::alLeft || Align == ui::alRight) panel->SetBounds(Position, 0, Size, 100);
    panel->SetAlign(Align);
    return panel;
}

// A splitter that never makes its neighbour smaller than 50 pixels.
ui::TSplitter* Splitter(TfrmCover* Page, ui::TWinControl* Parent, const char* Name, ui::TAlign Align,
                        int Position) {
    auto* splitter = rtl::Create<ui::TSplitter>(Page);
    splitter->SetName(Name);
    splitter->SetParent(Parent);
    // aligned first: a splitter turns its thickness with its alignment
    splitter->SetAlign(Align);
    if (Align == ui::alTop || Align == ui::alBottom) {
        splitter->SetTop(Position);
        splitter->SetHeight(3);
    } else {
        splitter->SetLeft(Position);
        splitter->SetWidth(3);
    }
    splitter->SetMinSize(MinPanelSize);
    // A size that is too small is raised, not refused: a drag to 30 pixels ends at 50.
    splitter->OnCanResize = [](rtl::TObject*, int& NewSize, bool&) {
        if (NewSize < MinPanelSize) NewSize = MinPanelSize;
    };
    return splitter;
}

// Digits only: an empty text, a sign, a blank or a decimal point makes it false.
bool IsNumber(const std::string& Text) {
    if (Text.empty()) return false;
    for (char c : Text)
        if (c < '0' || c > '9') return false;
    return true;
}

// At most nine digits are converted, which fits an int, so std::stoi cannot throw. "80" gives 80;
// "", "-5" and "1234567890" give 0.
int ToInt(const std::string& Text) { return IsNumber(Text) && Text.size() < 10 ? std::stoi(Text) : 0; }

bool ContainsID(const std::string& Foreground, const std::string& ID) {
    // "10;20;" holds "20;" but "120;" must not count as "20;"
    const std::string wanted = ID + ";";
    // In "120;20;" the first hit, at 1, follows a digit and is passed over; the second, at 4,
    // follows a semicolon and counts.
    for (size_t at = Foreground.find(wanted); at != std::string::npos; at = Foreground.find(wanted, at + 1))
        if (at == 0 || Foreground[at - 1] == ';') return true;
    return false;
}

// The pieces of a panel definition line the page uses.
struct TDefinition {
    std::string ID, Name, Rpc, Colour, DateFormat, Param1, TabStops, Pieces, Detail;
    bool Case = false, Invert = false;
    int DatePiece = 0;
};

// Turns one definition line into named fields. A missing or non-numeric date piece becomes 0,
// which ListGeneric reads as no date to format.
TDefinition Cut(const std::string& Line) {
    TDefinition d;
    d.ID = Piece(Line, '^', 1);
    d.Name = Piece(Line, '^', 2);
    d.Rpc = Piece(Line, '^', 6);
    d.Case = Piece(Line, '^', 7) == "1";
    d.Invert = Piece(Line, '^', 8) == "1";
    // The prefix makes a colour name IdentToColor can look up: "Red" becomes "clRed". It is added
    // only to a given name, so that an empty field stays empty and ApplyLook leaves the font
    // alone.
    if (!Piece(Line, '^', 9).empty()) d.Colour = "cl" + Piece(Line, '^', 9);
    d.DateFormat = Piece(Line, '^', 10);
    d.DatePiece = ToInt(Piece(Line, '^', 11));
    d.Param1 = Piece(Line, '^', 12);
    d.TabStops = Piece(Line, '^', 14);
    d.Pieces = Piece(Line, '^', 15);
    d.Detail = Piece(Line, '^', 16);
    return d;
}

// An empty field leaves the list as it is. The tag is set in every case, because ListOfID and
// ShowItemDetail go by it.
void ApplyLook(const TDefinition& d, TQBListBox* List) {
    if (!d.TabStops.empty()) List->SetTabPositions(d.TabStops);
    if (!d.Colour.empty()) {
        ui::TColor colour = List->Font()->Color();
        // A colour name that is not known leaves the font unchanged.
        if (ui::IdentToColor(d.Colour, colour)) List->Font()->SetColor(Get508CompliantColor(colour));
    }
    if (!d.Pieces.empty()) List->SetPieces(d.Pieces);
    List->SetTag(ToInt(d.ID));
}

void Upper(std::string& Text) {
    // The cast is needed because std::toupper is undefined for negative values, which a plain char
    // above 127 can have.
    for (char& c : Text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

// ---- the panel table ------------------------------------------------------------------------

void TCoverSheetList::Add(ui::TPanel* APanel, TQBOffsetLabel* ALabel, TQBListBox* AListBox) {
    // The three vectors run in parallel: one index gives the panel, its label and its list, so
    // they may grow only together.
    FPanel.push_back(APanel);
    FLabel.push_back(ALabel);
    FListBox.push_back(AListBox);
}

// ---- shaping --------------------------------------------------------------------------------

std::string NoDataText(bool Reminders) { return Reminders ? "0^No reminders due" : "0^No data found"; }

void ListGeneric(rtl::TStrings* Dest, const std::string& ARpc, bool ACase, bool AInvert, int ADatePiece,
                 const std::string& ADateFormat, const std::string& AParam1, const std::string& ADetail,
                 const std::string& AID) {
    // Panel 10 sends the encounter time along with the patient; the others send the patient alone,
    // or an empty text when there is none.
    const std::string first = AID == "10" ? DFNWithEncounterTime(false) : (Patient ? Patient->DFN() : "");
    rtl::TStringList lines;
    // Reminders leave early: the call, casing, order, date and detail settings of the definition
    // do not apply to them.
    if (AID == "50") {
        // The interactive reply is passed on unformatted, as RemindersEvaluated takes it and
        // RemindersChange formats the dates later. The plain list gets its due dates formatted
        // here.
        if (InteractiveRemindersActive()) {
            tCallV(&lines, "QBQQKYJW REMINDERS APPLICABLE",
                   {first, static_cast<int64_t>(Encounter ? Encounter->Location() : 0)});
        } else {
            tCallV(&lines, "QBQQKY REMINDERS LIST", {first});
            for (int i = 0; i < lines.Count(); ++i) {
                std::string line = lines[i];
                const std::string due = Piece(line, '^', 3);
                if (due.empty()) continue;
                SetPiece(line, '^', 3, FormatWQDateTimeStr("mmm dd,yy", due));
                lines.SetStrings(i, line);
            }
        }
        Dest->Assign(&lines);
        return;
    }
    if (AParam1.empty()) tCallV(&lines, ARpc, {first});
    else tCallV(&lines, ARpc, {first, AParam1});
    // The reply is cut down to the medications that belong on the page. ExtractActiveMeds already
    // reverses and cases them, so AInvert on this panel would turn the order round again.
    if (AID == "40") {
        rtl::TStringList meds;
        ExtractActiveMeds(&meds, &lines);
        lines.Assign(&meds);
    }
    if (ACase) MixedCaseList(&lines);
    if (AID == "10") {
        for (int i = 0; i < lines.Count(); ++i) {
            std::string line = lines[i];
            // Comes after MixedCaseList, which would otherwise undo the upper-case codes.
            UpperCaseCodeText(line);
            // With 1 in piece 17 the text before the first dash is put in capitals: "Abc def-ghi"
            // becomes "ABC DEF-ghi". Without a dash the whole text is.
            if (Piece(line, '^', 17) == "1") {
                std::string text = Piece(line, '^', 2);
                const size_t dash = text.find('-');
                std::string head = text.substr(0, dash);
                Upper(head);
                SetPiece(line, '^', 2, head + (dash == std::string::npos ? "" : text.substr(dash)));
            }
            lines.SetStrings(i, line);
        }
    }
    if (AInvert) InvertStringList(&lines);
    // Format "D" shows the date alone; any other value, also an empty one, adds the time.
    if (ADatePiece > 0)
        SetListWQDateTime(ADateFormat == "D" ? "mmm dd,yyyy" : "mmm dd,yyyy hh:nn", &lines, '^', ADatePiece, true);
    // The name of the detail call travels in piece 12 of each line, where ShowItemDetail picks it
    // up on a click.
    if (!ADetail.empty())
        for (int i = 0; i < lines.Count(); ++i) {
            std::string line = lines[i];
            SetPiece(line, '^', 12, ADetail);
            lines.SetStrings(i, line);
        }
    // Dest is written only here and at the reminders' return, so an exception on the way leaves
    // its old lines in place.
    Dest->Assign(&lines);
}

void ExtractActiveMeds(rtl::TStrings* Dest, const rtl::TStrings* Src) {
    // Outpatients see kind O, inpatients kind I, and inpatients whose ward service is "D" see
    // both.
    std::string kinds = "O";
    if (Patient && Patient->Inpatient()) kinds = Patient->WardService() == "D" ? "IO" : "I";
    rtl::TStringList kept;
    for (int i = 0; i < Src->Count(); ++i) {
        std::string line = (*Src)[i];
        const std::string id = Piece(line, '^', 1);
        // The kind is the second part of the id: "12R;O" gives "O". Clinic lines are kept whatever
        // their kind.
        const std::string kind = Piece(id, ';', 2);
        const bool clinic = Piece(line, '^', 5) == "C";
        // a kind is one letter of the wanted ones; an empty kind is none of them
        const bool wanted = kind.size() == 1 && kinds.find(kind) != std::string::npos;
        if (!wanted && !clinic) continue;
        if (id.find("N;") != std::string::npos) SetPiece(line, '^', 2, "Non-QZ  " + Piece(line, '^', 2));
        // Goes in front of a prefix already added, so a line that is both starts "Clin Meds
        // Non-QZ  ".
        if (clinic) SetPiece(line, '^', 2, "Clin Meds  " + Piece(line, '^', 2));
        // Status group 2 is left out, clinic lines included.
        if (MedStatusGroup(Piece(line, '^', 4)) == 2) continue;
        // Only a list of both kinds needs telling apart: kind O is marked OUTPT and any other,
        // also a clinic line of another kind, INPT.
        if (kinds == "IO") SetPiece(line, '^', 2, std::string(kind == "O" ? "OUTPT" : "INPT") + " - " + Piece(line, '^', 2));
        kept.Add(line);
    }
    InvertStringList(&kept);  // the newest the host sends last comes first
    MixedCaseList(&kept);
    // Added after reversing and casing, so its wording stays as written. As the list is then not
    // empty, LoadList does not add its general text.
    if (kept.Count() == 0) kept.Add("0^No active medications found");
    Dest->Assign(&kept);
}

// ---- the page -------------------------------------------------------------------------------

TfrmCover::TfrmCover(rtl::TComponent* AOwner) : TfrmPage(AOwner), FCoverList(std::make_unique<TCoverSheetList>()) {
    SetName("frmCover");
    SetCaption("Cover Sheet Page");
    SetPageID(CT_COVER);
    pnlBase = Area(this, this, "pnlBase", ui::alClient, 0);
    pnlTop = Area(this, pnlBase, "pnlTop", ui::alTop, 160, 0);
    // The splitter starts at the lower edge of the panel it resizes, so that aligning it leaves it
    // beside that panel.
    sptTop = Splitter(this, pnlBase, "sptTop", ui::alTop, pnlTop->Top() + pnlTop->Height());
    pnlBottom = Area(this, pnlBase, "pnlBottom", ui::alBottom, 145, 900);
    sptBottom = Splitter(this, pnlBase, "sptBottom", ui::alBottom, pnlBottom->Top() - 3);
    pnlMiddle = Area(this, pnlBase, "pnlMiddle", ui::alClient, 0);

    pnl_3 = Area(this, pnlTop, "pnl_3", ui::alRight, 260, 900);
    sptTopRight = Splitter(this, pnlTop, "sptTopRight", ui::alRight, pnl_3->Left() - 3);
    pnl_Not3 = Area(this, pnlTop, "pnl_Not3", ui::alClient, 0);
    pnl_1 = Area(this, pnl_Not3, "pnl_1", ui::alLeft, 300, 0);
    sptTopLeft = Splitter(this, pnl_Not3, "sptTopLeft", ui::alLeft, pnl_1->Left() + pnl_1->Width());
    pnl_2 = Area(this, pnl_Not3, "pnl_2", ui::alClient, 0);
    pnl_4 = Area(this, pnlMiddle, "pnl_4", ui::alLeft, 400, 0);
    sptMiddle = Splitter(this, pnlMiddle, "sptMiddle", ui::alLeft, pnl_4->Left() + pnl_4->Width());
    pnl_5 = Area(this, pnlMiddle, "pnl_5", ui::alClient, 0);
    pnl_6 = Area(this, pnlBottom, "pnl_6", ui::alLeft, 260, 0);
    sptBottomLeft = Splitter(this, pnlBottom, "sptBottomLeft", ui::alLeft, pnl_6->Left() + pnl_6->Width());
    pnl_8 = Area(this, pnlBottom, "pnl_8", ui::alRight, 260, 900);
    sptBottomRight = Splitter(this, pnlBottom, "sptBottomRight", ui::alRight, pnl_8->Left() - 3);
    pnl_7 = Area(this, pnlBottom, "pnl_7", ui::alClient, 0);

    // the flags box heads the postings panel
    pnlFlag = Area(this, pnl_3, "pnlFlag", ui::alTop, 60, 0);
    // The flags box and its splitter stay hidden until GetPatientFlag finds flags for the patient.
    pnlFlag->SetVisible(false);
    lblFlag = rtl::Create<ui::TLabel>(this);
    lblFlag->SetName("lblFlag");
    lblFlag->SetParent(pnlFlag);
    lblFlag->SetCaption("Patient Record Flags");
    lblFlag->SetAlign(ui::alTop);
    lstFlag = rtl::Create<TQBListBox>(this);
    lstFlag->SetName("lstFlag");
    lstFlag->SetParent(pnlFlag);
    lstFlag->SetAlign(ui::alClient);
    lstFlag->SetPieces("2");
    lstFlag->Font()->SetColor(ui::clMaroon);
    lstFlag->SetCaption("Patient Record Flags");
    lstFlag->OnClick = [this](rtl::TObject* Sender) { lstFlagClick(Sender); };
    lstFlag->OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) lstFlagClick(Sender);
    };
    sptFlag = rtl::Create<ui::TSplitter>(this);
    sptFlag->SetName("sptFlag");
    sptFlag->SetParent(pnl_3);
    sptFlag->SetAlign(ui::alTop);
    // 65 lies below the 60-pixel flags box, so the splitter is aligned under it.
    sptFlag->SetTop(65);
    sptFlag->SetHeight(3);
    sptFlag->SetVisible(false);

    // A slot is a place, not a subject: the host's first definition takes slot 1 whatever its ID.
    // Look for a subject with ListOfID, not by slot.
    ui::TPanel* panels[8] = {pnl_1, pnl_2, pnl_3, pnl_4, pnl_5, pnl_6, pnl_7, pnl_8};
    TQBOffsetLabel** labels[8] = {&lbl_1, &lbl_2, &lbl_3, &lbl_4, &lbl_5, &lbl_6, &lbl_7, &lbl_8};
    TQBListBox** lists[8] = {&lst_1, &lst_2, &lst_3, &lst_4, &lst_5, &lst_6, &lst_7, &lst_8};
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i + 1);
        auto* label = rtl::Create<TQBOffsetLabel>(this);
        label->SetName("lbl_" + n);
        label->SetParent(panels[i]);
        // Starting at 100 keeps the label of pnl_3 under the flags box and its splitter, which are
        // aligned to the top as well.
        label->SetBounds(0, 100, 100, 18);
        label->SetAlign(ui::alTop);
        auto* list = rtl::Create<TQBListBox>(this);
        list->SetName("lst_" + n);
        list->SetParent(panels[i]);
        list->SetAlign(ui::alClient);
        list->SetTag(Designs[i].Tag);
        if (*Designs[i].TabStops) list->SetTabPositions(Designs[i].TabStops);
        list->OnClick = [this](rtl::TObject* Sender) { CoverItemClick(Sender); };
        list->OnExit = [this](rtl::TObject* Sender) { CoverItemExit(Sender); };
        // A slot appears only when a definition is applied to it; with fewer than eight
        // definitions the rest stay hidden.
        panels[i]->SetVisible(false);
        *labels[i] = label;
        *lists[i] = list;
        FCoverList->Add(panels[i], label, list);
    }
    lst_3->Font()->SetColor(ui::clMaroon);

    popMenuAllergies = rtl::Create<ui::TPopupMenu>(this);
    popMenuAllergies->SetName("popMenuAllergies");
    auto item = [this](const char* Name, const char* Caption, void (TfrmCover::*Click)(rtl::TObject*)) {
        auto* menuItem = rtl::Create<ui::TMenuItem>(this);
        menuItem->SetName(Name);
        menuItem->SetCaption(Caption);
        // Click is captured by value because the handler outlives this helper and its parameters.
        menuItem->OnClick = [this, Click](rtl::TObject* Sender) { (this->*Click)(Sender); };
        popMenuAllergies->Items()->Add(menuItem);
        return menuItem;
    };
    popNewAllergy = item("popNewAllergy", "Enter new allergy", &TfrmCover::popNewAllergyClick);
    popEditAllergy = item("popEditAllergy", "Edit selected allergy", &TfrmCover::popEditAllergyClick);
    popEditAllergy->SetVisible(false);
    popEnteredInError = item("popEnteredInError", "Mark selected allergy as entered in error",
                             &TfrmCover::popEnteredInErrorClick);
    popNKA = item("popNKA", "Mark patient as having \"No Known Allergies\" (NKA)", &TfrmCover::popNKAClick);
    popMenuAllergies->OnPopup = [this](rtl::TObject* Sender) { popMenuAllergiesPopup(Sender); };

    timPoll = rtl::Create<ui::TTimer>(this);
    // Stays off until ApplyPendingRule sees a panel waiting.
    timPoll->SetEnabled(false);
    timPoll->SetInterval(PollInterval);
    timPoll->OnTimer = [this](rtl::TObject* Sender) { timPollTimer(Sender); };
    OnShow = [this](rtl::TObject* Sender) { FormShow(Sender); };
    // The destructor must remove these with the same object and method, or a later save would call
    // a page that is gone.
    NotifyWhenVitalsStored(TNotifyMethod(this, &TfrmCover::VitalsStored));
    NotifyWhenVOKSaved(TNotifyMethod(this, &TfrmCover::VOKSaved));
    frmCover = this;
}

TfrmCover::~TfrmCover() {
    // Stopped first, so that no poll starts while the page is being taken apart.
    timPoll->SetEnabled(false);
    RemoveNotifyVitalsStored(TNotifyMethod(this, &TfrmCover::VitalsStored));
    RemoveNotifyVOKSaved(TNotifyMethod(this, &TfrmCover::VOKSaved));
    if (FRemindersRegistered) RemoveNotifyRemindersChange(TNotifyMethod(this, &TfrmCover::RemindersChange));
    // closing the page tells the host to stop what it still assembles
    if (!FLoadingForDFN.empty() && RPCBrokerV && RPCBrokerV->Connected()) {
        // An exception must not leave a destructor, where it would end the program.
        try {
            StopCoverSheet(FLoadingForDFN, uIPAddress, FHandleText);
        } catch (const rtl::Exception&) {
            // the program is closing; the host ends the job with the connection
        }
    }
    // Another page may have taken the pointer over since; only this page's own entry is cleared.
    if (frmCover == this) frmCover = nullptr;
    uKUVCoverSheetParams.clear();
}

// Eight upper-case hex digits of the main form's handle: 0x1A2B gives "00001A2B", and without a
// main form it is "00000000". The mask keeps the text at eight digits, so it fits the buffer.
std::string TfrmCover::WindowHandleText() const {
    ui::TCustomForm* main = ui::Application ? ui::Application->MainForm() : nullptr;
    const unsigned long handle = main ? static_cast<unsigned long>(main->Handle()) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%08lX", handle & 0xFFFFFFFFul);
    return text;
}

// Only visible panels count. ClearPtData hides them all, so results and events that arrive between
// patients find no list and are dropped.
TQBListBox* TfrmCover::ListOfID(int ID) const {
    for (int i = 0; i < FCoverList->Count(); ++i)
        if (FCoverList->CVpln(i)->Visible() && FCoverList->CVlst(i)->Tag() == ID) return FCoverList->CVlst(i);
    return nullptr;
}

void TfrmCover::LoadList(const std::string& StsTxt, rtl::TStrings* Dest, const std::string& ARpc, bool ACase,
                         bool AInvert, int ADatePiece, const std::string& ADateFormat, const std::string& AParam1,
                         const std::string& AID, const std::string& ADetail, bool Reminders) {
    StatusText(StsTxt);
    // Clears the status line on each way out, also when the call raises.
    rtl::TScopeExit clear([] { StatusText(""); });
    ListGeneric(Dest, ARpc, ACase, AInvert, ADatePiece, ADateFormat, AParam1, ADetail, AID);
    // An empty reply becomes a line of its own, so the user can tell a loaded panel without data
    // from one that failed.
    if (Dest->Count() == 0) Dest->Add(NoDataText(Reminders));
}

// Leaves exactly one line, which timPollTimer relies on when it looks for waiting panels. FWaiting
// is not lowered as results arrive; it only says whether anything was left to the background since
// DisplayPage set it to 0.
void TfrmCover::MarkWaiting(TQBListBox* List) {
    List->Items()->Clear();
    List->Items()->Add(WaitingText);
    List->Repaint();
    ++FWaiting;
}

// Gives a slot its title and look, then either loads it now or marks it as waiting, depending on
// FForeground. Panel 50 takes the longer way below because interactive reminders are kept in
// shared lists and not in the panel.
void TfrmCover::ApplyDefinition(const std::string& Line, int Slot) {
    const TDefinition d = Cut(Line);
    TQBListBox* list = FCoverList->CVlst(Slot);
    FCoverList->CVlbl(Slot)->SetCaption(d.Name);
    list->SetCaption(d.Name);
    ApplyLook(d, list);
    const std::string status = "Searching for " + d.Name + "...";
    // each panel is its own action: after its error box it says so, and the rest go on
    auto load = [&](rtl::TStrings* Dest, bool Reminders) {
        // Only EAbort is caught here; any other exception ends the loading of the page.
        try {
            LoadList(status, Dest, d.Rpc, d.Case, d.Invert, d.DatePiece, d.DateFormat, d.Param1, d.ID, d.Detail,
                     Reminders);
        } catch (const rtl::EAbort&) {
            Dest->Clear();
            Dest->Add("0^" + d.Name + " could not be loaded");
        }
    };
    if (d.ID != "50") {
        // Panel 20 is loaded here even when the host did not name it for the foreground, because
        // timPollTimer has no result list for it.
        if (d.ID == "20" || ContainsID(FForeground, d.ID)) load(list->Items(), false);
        else MarkWaiting(list);
        if (d.ID == "20" && CoverAllergyEntry.KUVPatchInstalled && CoverAllergyEntry.KUVPatchInstalled()) {
            // Without this line and the popup component set below, UpdateAllergiesList could not
            // reload the panel after an allergy is entered.
            uKUVCoverSheetParams = Line;
            list->SetPopupMenu(popMenuAllergies);
            list->SetRightClickSelect(true);
            popMenuAllergies->SetPopupComponent(list);
            list->SetCaption(d.Name);
            list->SetHint("To move to an item use the arrow keys or press the context key to access more "
                          "options such as entering a new allergy.");
        }
        FCoverList->CVpln(Slot)->SetVisible(true);
        return;
    }
    // Has to come before RemindersChange, which finds its list through ListOfID and so only when
    // the panel is visible.
    FCoverList->CVpln(Slot)->SetVisible(true);
    FRemindersList = list;
    list->SetRightClickSelect(true);
    list->OnMouseUp = [this](rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
        if (Button == ui::mbRight) RemContextPopup(Sender, X, Y);
    };
    const bool interactive = InteractiveRemindersActive();
    if (interactive && InitialRemindersLoaded) {
        CoverSheetRemindersInBackground = false;
        // the lists may not change again soon: the panel shows what they hold now
        RemindersChange(this);
    } else if (interactive) {
        // From now on the reminders count as loaded: the next display takes the branch above and
        // DisplayPage tells the host to leave them out.
        InitialRemindersLoaded = true;
        CoverSheetRemindersInBackground = !ContainsID(FForeground, "50");
        if (!CoverSheetRemindersInBackground) {
            // The reply goes to RemindersEvaluated and not into the panel, which RemindersChange
            // fills from ActiveReminders.
            rtl::TStringList evaluated;
            load(&evaluated, false);
            RemindersEvaluated(&evaluated);
            RegisterRemindersChange();
        } else {
            MarkWaiting(list);
        }
    } else {
        // The true selects "No reminders due" as the text for an empty reply.
        if (ContainsID(FForeground, "50")) load(list->Items(), true);
        else MarkWaiting(list);
    }
    ApplyPendingRule();
    if (interactive) {
        // Lets RemindersChange report "No reminders due"; before this an empty list with nothing
        // being evaluated stays blank.
        RemindersStarted = true;
        LoadReminderData(CoverSheetRemindersInBackground);
    }
}

// Turns polling on as soon as one panel waits, and notes the patient so that the job can be
// stopped later. When nothing waits there is no job to stop, and the name is cleared.
void TfrmCover::ApplyPendingRule() {
    if (FWaiting > 0) {
        FLoadingForDFN = Patient ? Patient->DFN() : "";
        timPoll->SetInterval(SoonPollInterval);
        timPoll->SetEnabled(true);
    } else {
        FLoadingForDFN.clear();
    }
}

// The flag keeps the page registered once at most, so a single removal is enough.
void TfrmCover::RegisterRemindersChange() {
    if (FRemindersRegistered) return;
    NotifyWhenRemindersChange(TNotifyMethod(this, &TfrmCover::RemindersChange));
    FRemindersRegistered = true;
}

void TfrmCover::UnregisterRemindersChange() {
    if (!FRemindersRegistered) return;
    RemoveNotifyRemindersChange(TNotifyMethod(this, &TfrmCover::RemindersChange));
    FRemindersRegistered = false;
}

void TfrmCover::DisplayPage() {
    TfrmPage::DisplayPage();
    if (IChartFrame* frame = ChartFrame())
        if (ui::TMenuItem* printSetup = frame->CoverBarControls().mnuFilePrintSetup) printSetup->SetEnabled(true);
    if (InitPage()) uIPAddress = DottedIPStr();
    const bool interactive = InteractiveRemindersActive();
    if (InitPatient()) {
        FWaiting = 0;
        std::string dontDo;
        if (interactive) {
            if (InitialRemindersLoaded) {
                // The reminder lists are loaded already, so the host's job is told to leave panel
                // 50 out.
                dontDo = "50;";
                RegisterRemindersChange();
            } else {
                UnregisterRemindersChange();
            }
        }
        FHandleText = WindowHandleText();
        // The job is started before the definitions are applied, because its reply lists the panel
        // IDs to be loaded at once; the others are marked as waiting.
        FForeground = StartCoverSheet(uIPAddress, FHandleText, dontDo, interactive);
        rtl::TStringList definitions;
        LoadCoverSheetList(&definitions);
        FDefinitions.clear();
        for (int i = 0; i < definitions.Count(); ++i) {
            // Definition 9 and later have no slot: each is logged and skipped, while the first
            // eight are shown.
            if (i >= FCoverList->Count()) {
                std::cerr << "Cover sheet: panel definition " << i + 1 << " ignored, there are only "
                          << FCoverList->Count() << " panels: " << definitions[i] << '\n';
                continue;
            }
            // Kept so that NotifyOrder and ReloadPanelOfID can load a single panel again without
            // asking for the definitions.
            FDefinitions.push_back(definitions[i]);
            ApplyDefinition(definitions[i], i);
            ApplyPendingRule();
        }
        FocusFirstControl();
        // the splitters go back beside the panels they were made for
        sptTopRight->SetLeft(pnl_3->Left() - sptTopRight->Width());
        sptBottomRight->SetLeft(pnl_8->Left() - sptBottomRight->Width());
        GetPatientFlag();
    }
    if (InitPage() && !popReminders) {
        popReminders = rtl::Create<TQBPopupMenu>(this);
        popReminders->SetName("popReminders");
        if (interactive) {
            SetReminderPopupCoverRoutine(popReminders);
        } else if (FRemindersList) {
            FRemindersList->SetRightClickSelect(false);
            FRemindersList->OnMouseUp = nullptr;
        }
    }
}

// Ends the work for the old patient before the page is emptied. The job is named by FLoadingForDFN
// and not by Patient, which may already be the next one.
void TfrmCover::ClearPtData() {
    timPoll->SetEnabled(false);
    if (!FLoadingForDFN.empty()) StopCoverSheet(FLoadingForDFN, uIPAddress, FHandleText);
    FLoadingForDFN.clear();
    TfrmPage::ClearPtData();
    for (int i = 0; i < FCoverList->Count(); ++i) {
        FCoverList->CVlst(i)->Items()->Clear();
        // Hiding the panels is also what makes ListOfID ignore anything that still arrives for
        // them.
        FCoverList->CVpln(i)->SetVisible(false);
    }
    lstFlag->Items()->Clear();
}

void TfrmCover::timPollTimer(rtl::TObject*) {
    // In the order of the result lists: results[3] belongs to panel 50. Panel 20 is absent because
    // ApplyDefinition loads it directly.
    const int ids[7] = {10, 30, 40, 50, 60, 70, 80};
    rtl::TStringList results[7];
    const bool interactive = InteractiveRemindersActive();
    // Put into the reminders' list before the call. If it is still there afterwards the host
    // brought no reminders, which an empty list could not show, as that means none apply.
    const std::string marker = "[{^Reminders @ @ @ Unchanged^]}";
    if (interactive) results[3].Add(marker);
    bool done = false;
    // no tick while this one waits, nor while its error box is open
    timPoll->SetEnabled(false);
    try {
        ListAllBackGround(done, &results[0], &results[1], &results[2], &results[3], &results[4], &results[5],
                          &results[6], uIPAddress, FHandleText);
    } catch (const rtl::EAbort&) {
        // after the error box the waiting panels say so, once; the job is stopped at the patient change
        for (int i = 0; i < FCoverList->Count(); ++i) {
            TQBListBox* list = FCoverList->CVlst(i);
            if (!FCoverList->CVpln(i)->Visible() || list->Items()->Count() != 1 || (*list->Items())[0] != WaitingText)
                continue;
            list->Items()->Clear();
            list->Items()->Add("0^" + FCoverList->CVlbl(i)->Caption() + " could not be loaded");
        }
        // Leaves the timer off and FLoadingForDFN set, so polling ends here while ClearPtData can
        // still stop the job.
        return;
    }
    // The marker alone does not count as a result; if it did, a host with nothing new would be
    // polled at the short interval.
    bool brought = false;
    for (int i = 0; i < 7; ++i)
        brought = brought || (results[i].Count() > 0 && !(i == 3 && interactive && results[i][0] == marker));
    timPoll->SetInterval(brought ? SoonPollInterval : PollInterval);
    if (!done) timPoll->SetEnabled(true);
    for (int i = 0; i < 7; ++i) {
        // An empty result means nothing yet for that panel, so its waiting line stays.
        if (results[i].Count() == 0) continue;
        // Interactive reminders are handled below through RemindersEvaluated; writing them here
        // would show raw lines.
        if (ids[i] == 50 && interactive) continue;
        if (TQBListBox* list = ListOfID(ids[i])) list->Items()->Assign(&results[i]);
    }
    if (done) {
        timPoll->SetEnabled(false);
        FLoadingForDFN.clear();
    }
    // An empty list passes this test on purpose: it is the host's answer that nothing applies.
    if (interactive && !(results[3].Count() > 0 && results[3][0] == marker)) {
        CoverSheetRemindersInBackground = false;
        RemindersEvaluated(&results[3]);
        RegisterRemindersChange();
    }
}

// ---- interaction ----------------------------------------------------------------------------

void TfrmCover::ShowItemDetail(TQBListBox* List) {
    // Needs a selected line; CoverItemClick has checked that. Line, title and ids are read up
    // front because the reload under 70 replaces the list's contents.
    const int index = List->ItemIndex();
    const std::string line = (*List->Items())[index];
    std::string rpc = Piece(line, '^', 12);
    Upper(rpc);
    const std::string title = List->DisplayText(index);
    const std::string id = List->ItemID();
    const int64_t ien = List->ItemIEN();
    switch (List->Tag()) {
        case 10:
            if (ien > 0) {
                // "#" marks an inactive ICD code and "$" an inactive SNOMED CT one. The user is
                // only warned: the detail opens afterwards in each case.
                const std::string flag = Piece(line, '^', 13);
                // the mixed casing of the list may have lowered "10D"
                std::string codeSystem = Piece(line, '^', 16);
                Upper(codeSystem);
                const char* tail = ".\r\n\r\nPlease correct this code using the 'Problems' tab.";
                if (flag == "#" && codeSystem != "10D")
                    InfoBox(std::string("The ICD-9-CM code for this problem is inactive") + tail,
                            "Inactive ICD-9-CM code", ui::MB_ICONWARNING);
                else if (flag == "#")
                    InfoBox(std::string("The ICD-10-CM code for this problem is inactive") + tail,
                            "Inactive ICD-10-CM code", ui::MB_ICONWARNING);
                else if (flag == "$")
                    InfoBox(std::string("The SNOMED CT code for this problem is inactive") + tail,
                            "Inactive SNOMED CT code", ui::MB_ICONWARNING);
                List->SetItemIndex(index);
                ReportBox(&DetailGeneric(ien, id, rpc), title, true);
            }
            break;
        case 20:
            if (ien > 0) {
                // The allergy window is used only with the patch installed and its hook set;
                // otherwise the same text goes to the plain report box.
                if (CoverAllergyEntry.KUVPatchInstalled && CoverAllergyEntry.KUVPatchInstalled() &&
                    CoverAllergyEntry.AllergyBox) {
                    rtl::TStringList text;
                    text.Assign(&DetailGeneric(ien, id, rpc));
                    CoverAllergyEntry.AllergyBox(&text, title, true, ien);
                    if (CoverAllergyEntry.AllergyWindow)
                        if (ui::TWinControl* window = CoverAllergyEntry.AllergyWindow())
                            if (window->IsShowing()) window->SetFocus();
                } else {
                    ReportBox(&DetailGeneric(ien, id, rpc), title, true);
                }
            }
            break;
        case 30:
            // This line is known by its displayed text and not by an id, and its detail is asked
            // for with the fixed key "A".
            if (title == "Allergies") {
                ReportBox(&DetailPosting("A"), title, true);
            } else if (!id.empty()) {
                NotifyOtherApps("RPT", "DNX^" + id);
                ReportBox(&DetailPosting(id), title, true);
            }
            break;
        case 40:
            if (!id.empty() && id != "0") ReportBox(&DetailMed(id), title, true);
            break;
        case 50:
            if (ien > 0) {
                rtl::TStringList text;
                for (const std::string& l : DetailReminder(static_cast<int>(ien))) text.Add(l);
                ReportBox(&text, "Clinical Maintenance: " + title, true);
            }
            break;
        case 60: {
            // An id whose first part is "0" or contains a letter opens nothing: "0;5" and "AB;5"
            // are ignored, "12;5" opens.
            const std::string head = Piece(id, ';', 1);
            if (!id.empty() && head != "0" && !ContainsAlpha(head)) ReportBox(&DetailGeneric(ien, id, rpc), title, true);
            break;
        }
        case 70:
            if (!id.empty()) {
                // Disabled so that a second click cannot open the window again; the scope exit
                // enables the list even when an exception passes.
                List->SetEnabled(false);
                rtl::TScopeExit enable([List] { List->SetEnabled(true); });
                SelectVitals(Piece(title, '\t', 1));
                // The page is emptied and displayed again, so that the panel shows values entered
                // in the window.
                ClearPtData();
                // Reminders still being evaluated are not complete in the lists, so the display
                // that follows must ask the host for them again and not skip them.
                if (RemindersEvaluatingInBackground()) InitialRemindersLoaded = false;
                DisplayPage();
            }
            break;
        case 80:
            if (!id.empty() && id != "0") ReportBox(&DetailGeneric(ien, id, rpc), title, true);
            break;
        default:
            break;
    }
}

void TfrmCover::CoverItemClick(rtl::TObject* Sender) {
    auto* list = dynamic_cast<TQBListBox*>(Sender);
    if (!list || list->ItemIndex() < 0) return;
    ShowItemDetail(list);
    // the vitals' reload may have hidden the list
    if (list->CanFocus()) list->SetFocus();
    // If the session ran out while a box was open, the handler ends here and leaves the selection
    // alone.
    if (TimedOut()) rtl::Abort();
    list->SetItemIndex(-1);
}

void TfrmCover::CoverItemExit(rtl::TObject* Sender) {
    if (auto* list = dynamic_cast<TQBListBox*>(Sender)) list->SetItemIndex(-1);
}

void TfrmCover::RemContextPopup(rtl::TObject*, int X, int Y) {
    TQBListBox* list = FRemindersList;
    if (!list || !popReminders || list->ItemIndex() < 0) return;
    const std::string line = (*list->Items())[list->ItemIndex()];
    const std::string id = Piece(line, '^', 1);
    // Lines such as "0^No reminders due" are no reminders and get no menu. An id of more than nine
    // digits is refused too, since ToInt gives 0 for it.
    if (!IsNumber(id) || ToInt(id) == 0) return;
    popReminders->SetData("R" + line);
    // The mouse position is relative to the list, while Popup is given screen coordinates.
    const ui::TPoint at = list->ClientToScreen(ui::TPoint{X, Y});
    popReminders->Popup(at.X, at.Y);
}

// Rebuilds panel 50 from ActiveReminders whenever the reminder lists change. It works on a copy of
// each line, so the shared list keeps its own dates and statuses.
void TfrmCover::RemindersChange(rtl::TObject*) {
    TQBListBox* list = ListOfID(50);
    if (!list) return;
    rtl::TStringList lines;
    if (ActiveReminders)
        for (int i = 0; i < ActiveReminders->Count(); ++i) {
            std::string line = (*ActiveReminders)[i];
            // Status 1 shows its due date, 3 shows "Error" and 4 shows "CNBD"; lines with any
            // other status are left out.
            const std::string status = Piece(line, '^', 6);
            if (status == "1") SetPiece(line, '^', 3, FormatWQDateTimeStr("mmm dd,yy", Piece(line, '^', 3)));
            else if (status == "3") SetPiece(line, '^', 3, "Error");
            else if (status == "4") SetPiece(line, '^', 3, "CNBD");
            else continue;
            lines.Add(line);
        }
    if (RemindersEvaluatingInBackground()) {
        // Reminders known so far stay visible under this line while the rest are worked out.
        lines.Insert(0, "0^Evaluating Reminders...");
    } else if (RemindersStarted) {
        if (lines.Count() == 0) lines.Add("0^No reminders due");
        IChartFrame* frame = ChartFrame();
        const TCoverBarControls bar = frame ? frame->CoverBarControls() : TCoverBarControls{};
        // The visible animation marks the first finished evaluation: it is swapped for the still
        // picture once, and later changes leave the header alone.
        if (bar.anmtRemSearch && bar.imgReminder && bar.anmtRemSearch->Visible()) {
            bar.anmtRemSearch->SetVisible(false);
            bar.imgReminder->SetVisible(true);
            bar.imgReminder->Picture()->Bitmap()->LoadFromResourceName(
                lines.Count() == 1 && lines[0] == "0^No reminders due" ? "BMP_REMINDERS_APPLICABLE"
                                                                       : "BMP_REMINDERS_DUE");
            bar.anmtRemSearch->SetActive(false);
        }
    }
    list->Items()->Assign(&lines);
}

// Loads a panel again at once, without the background job. It suits the plain panels only, as it
// neither feeds RemindersEvaluated nor uses the reminders' text for an empty reply.
void TfrmCover::ReloadFromDefinition(const std::string& Line, TQBListBox* List) {
    const TDefinition d = Cut(Line);
    ApplyLook(d, List);
    try {
        LoadList("Searching for " + d.Name + "...", List->Items(), d.Rpc, d.Case, d.Invert, d.DatePiece,
                 d.DateFormat, d.Param1, d.ID, d.Detail, false);
    } catch (const rtl::EAbort&) {
        List->Items()->Clear();
        List->Items()->Add("0^" + d.Name + " could not be loaded");
    }
}

void TfrmCover::NotifyOrder(int OrderAction, TOrder*) {
    // Only signing changes what the page shows; other order actions are ignored.
    if (OrderAction != ORDER_SIGN) return;
    // The visible-panel tests keep the host from being asked for data that has no place on the
    // page.
    if (ListOfID(20)) UpdateAllergiesList();
    if (TQBListBox* postings = ListOfID(30)) ListPostings(postings->Items());
    // signed orders may have changed the medications and problems shown since the patient was chosen
    for (const std::string& line : FDefinitions) {
        const std::string id = Piece(line, '^', 1);
        if (id != "40" && id != "10") continue;
        if (TQBListBox* list = ListOfID(ToInt(id))) ReloadFromDefinition(line, list);
    }
}

void TfrmCover::ReloadPanelOfID(int ID) {
    // only a page shown for the patient has its panels (a patient change hides them all)
    TQBListBox* list = ListOfID(ID);
    if (!list) return;
    for (const std::string& line : FDefinitions)
        if (Piece(line, '^', 1) == std::to_string(ID)) {
            ReloadFromDefinition(line, list);
            return;
        }
}

// 70 is the panel whose lines open the vitals window.
void TfrmCover::VitalsStored(rtl::TObject*) { ReloadPanelOfID(70); }

void TfrmCover::VOKSaved(rtl::TObject*) { ReloadPanelOfID(80); }

// Reloads panel 20 and then brings the header's postings in line with it. Both depend on what
// ApplyDefinition stored, so nothing happens before that panel was set up for allergy entry.
void TfrmCover::UpdateAllergiesList() {
    if (uKUVCoverSheetParams.empty()) return;
    auto* list = dynamic_cast<TQBListBox*>(popMenuAllergies->PopupComponent());
    if (!list) return;
    ReloadFromDefinition(uKUVCoverSheetParams, list);
    IChartFrame* frame = ChartFrame();
    const TCoverBarControls bar = frame ? frame->CoverBarControls() : TCoverBarControls{};
    if (!bar.lblPtCWAD || !bar.lblPtPostings || !bar.pnlPostings || !Patient) return;
    bar.lblPtCWAD->SetCaption(GetCWADInfo(Patient->DFN()));
    // With "AD" from the host the panel reads "Postings AD"; with an empty reply the label says
    // "No Postings".
    bar.lblPtPostings->SetCaption(bar.lblPtCWAD->Caption().empty() ? "No Postings" : "Postings");
    bar.pnlPostings->SetCaption(bar.lblPtPostings->Caption() + " " + bar.lblPtCWAD->Caption());
}

// Decides at each opening what the menu allows. Editing and marking need a line with a real entry
// and a clinical user; the message that comes with a refusal is not shown. "No Known Allergies" is
// offered only while the sole line says that no assessment was made.
void TfrmCover::popMenuAllergiesPopup(rtl::TObject*) {
    auto* list = dynamic_cast<TQBListBox*>(popMenuAllergies->PopupComponent());
    bool clinical = false;
    std::string message;
    if (list && list->ItemIEN() > 0 && CoverAllergyEntry.IsKUVClinicalUser)
        clinical = CoverAllergyEntry.IsKUVClinicalUser(message);
    popEditAllergy->SetEnabled(clinical);
    popEnteredInError->SetEnabled(clinical);
    popNKA->SetEnabled(list && list->Items()->Count() == 1 &&
                       Piece((*list->Items())[0], '^', 2) == "No Allergy Assessment");
}

void TfrmCover::popNewAllergyClick(rtl::TObject*) {
    // An entry number of 0 with true asks for a new allergy; editing passes the selected line's
    // number with false.
    if (CoverAllergyEntry.EnterEditAllergy) CoverAllergyEntry.EnterEditAllergy(0, true, false);
}

void TfrmCover::popEditAllergyClick(rtl::TObject*) {
    auto* list = dynamic_cast<TQBListBox*>(popMenuAllergies->PopupComponent());
    if (list && CoverAllergyEntry.EnterEditAllergy) CoverAllergyEntry.EnterEditAllergy(list->ItemIEN(), false, false);
}

void TfrmCover::popEnteredInErrorClick(rtl::TObject*) {
    auto* list = dynamic_cast<TQBListBox*>(popMenuAllergies->PopupComponent());
    if (list && CoverAllergyEntry.MarkEnteredInError) CoverAllergyEntry.MarkEnteredInError(list->ItemIEN());
}

void TfrmCover::popNKAClick(rtl::TObject*) {
    // The list is reloaded only when the hook reports success, so a cancelled entry costs no call.
    if (CoverAllergyEntry.EnterNKAForPatient && CoverAllergyEntry.EnterNKAForPatient()) UpdateAllergiesList();
}

void TfrmCover::FormShow(rtl::TObject*) {
    // Another part of the program asks for a new problem list through this flag. It is cleared
    // after the load, so that showing the page again does not repeat it.
    if (!Changes || !Changes->RefreshCoverPL()) return;
    ListActiveProblems(lst_1->Items());
    Changes->SetRefreshCoverPL(false);
}

void TfrmCover::SetFontSize(int NewFontSize) {
    TfrmPage::SetFontSize(NewFontSize);
    for (int i = 0; i < FCoverList->Count(); ++i)
        if (FCoverList->CVlst(i)->Tag() == 30) FCoverList->CVlst(i)->Font()->SetSize(NewFontSize);
}

// Box and splitter follow HasFlag together. The list is emptied first, so that flags of the
// previous patient cannot remain.
void TfrmCover::GetPatientFlag() {
    pnlFlag->SetVisible(HasFlag);
    sptFlag->SetVisible(HasFlag);
    lstFlag->Items()->Clear();
    if (HasFlag && FlagList) lstFlag->Items()->Assign(FlagList.get());
}

void TfrmCover::lstFlagClick(rtl::TObject*) {
    if (lstFlag->ItemIndex() >= 0) ShowFlags(ToInt(Piece((*lstFlag->Items())[lstFlag->ItemIndex()], '^', 1)));
    // No flag stays selected, so the same one can be chosen again.
    lstFlag->SetItemIndex(-1);
}

// ---- the header's indicators ----------------------------------------------------------------

void TfrmCover::UpdateQZAButton() {
    // Cleared before the calls, so that a call that raises cannot leave the previous patient's
    // indicators on.
    PtIsQZA = false;
    PtIsTKQ = false;
    QZA_DFN = Patient ? Patient->DFN() : "";
    tCallV(&QZAFlag, "QBQZA QZA", {QZA_DFN});
    tCallV(&TKQFlag, "QBWTKQ TKQ", {QZA_DFN});
    // a reply without a line has no indicator
    if (QZAFlag.Count() == 0) QZAFlag.Add("0");
    if (TKQFlag.Count() == 0) TKQFlag.Add("0");
    IChartFrame* frame = ChartFrame();
    const TCoverBarControls bar = frame ? frame->CoverBarControls() : TCoverBarControls{};
    // Without the header's controls only the two states are set, so other code can still ask for
    // them.
    if (!bar.paQZA || !bar.laQZA2 || !bar.laTKQ || !bar.pnlPrimaryCare) {
        PtIsQZA = QZAFlag[0] != "0";
        PtIsTKQ = TKQFlag[0] != "0";
        return;
    }
    ui::TButton* insurance = bar.laQZA2;
    ui::TButton* portal = bar.laTKQ;
    ui::TPanel* panel = bar.paQZA;
    // A reply other than "0" holds the button's caption in piece 1 and its hint in piece 2.
    if (QZAFlag[0] != "0") {
        PtIsQZA = true;
        insurance->SetCaption(Piece(QZAFlag[0], '^', 1));
        insurance->SetHint(Piece(QZAFlag[0], '^', 2));
    } else {
        insurance->SetCaption("");
        insurance->SetHint("No active insurance");
    }
    if (TKQFlag[0] != "0") {
        PtIsTKQ = true;
        portal->SetCaption(Piece(TKQFlag[0], '^', 1));
        portal->SetHint(Piece(TKQFlag[0], '^', 2));
        // With no insurance to show beside it, the portal button uses this short caption in place
        // of the host's.
        if (QZAFlag[0] == "0") portal->SetCaption("TKQ");
    } else {
        portal->SetCaption("");
        portal->SetHint("No MyTarvolin data");
    }
    // Hidden while the buttons are rearranged, and shown again only when at least one of them
    // applies.
    panel->SetVisible(false);
    panel->SetHeight(bar.pnlPrimaryCare->Height());
    // The buttons must be free of alignment, or the bounds set below would not hold.
    insurance->SetAlign(ui::alNone);
    portal->SetAlign(ui::alNone);
    // Read after the panel took its new height, because the buttons are sized from it.
    const int clientHeight = panel->ClientHeight();
    // Both share the height with a gap of one pixel. At a client height of 41 the portal gets 41 /
    // 2 - 1 = 19, and the insurance starts 20 below the portal's top and gets 20.
    if (PtIsQZA && PtIsTKQ) {
        portal->SetBounds(portal->Left(), panel->Top(), panel->Width() - 1, clientHeight / 2 - 1);
        insurance->SetBounds(insurance->Left(), portal->Top() + portal->Height() + 1, panel->Width() - 1,
                             clientHeight / 2);
        portal->SetVisible(true);
        insurance->SetVisible(true);
        panel->SetVisible(true);
    } else if (PtIsTKQ) {
        portal->SetTop(panel->Top());
        portal->SetHeight(clientHeight - 1);
        portal->SetVisible(true);
        insurance->SetVisible(false);
        panel->SetVisible(true);
    } else if (PtIsQZA) {
        panel->SetHeight(bar.pnlPrimaryCare->Height() - 2);
        insurance->SetBounds(insurance->Left(), panel->Top(), panel->Width() - 1, panel->ClientHeight() - 1);
        insurance->SetVisible(true);
        portal->SetVisible(false);
        panel->SetVisible(true);
    }
}

}  // namespace zelt
