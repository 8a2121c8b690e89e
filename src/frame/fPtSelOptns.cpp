// The list-source panel of patient selection.
#include "frame/fPtSelOptns.h"

#include <memory>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTmRng.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

// Lets the user choose where the patient list comes from and, for most sources, which item of that
// source. A radio button sets the source and fills or hides the item list; picking an item, or a
// date range for a clinic, hands its IEN to the owner through a call-back. Saving turns the
// current choice into a caret-delimited string, stores it and reloads the default. The current
// source, FSrcType, steers both the loading and the saving, so it is set before either.
std::string FDfltSrc;
std::string FDfltSrcType;
std::string IsRPL;

namespace {

constexpr const char* SaveCaption = "Unable to Save Patient List Settings";

// These two sources need no item to be picked, so the item list is hidden for them.
bool HideSourceType(int Tag) { return Tag == TAG_SRC_DFLT || Tag == TAG_SRC_ALL; }
// These two are fetched in portions through cboListNeedData; the other listed sources are loaded
// whole.
bool LongSourceType(int Tag) { return Tag == TAG_SRC_PROV || Tag == TAG_SRC_CLIN; }

// The button's caption without its accelerator mark.
std::string PlainCaption(const std::string& Caption) {
    // Drops a mark that precedes another character, so "T&QWZ" gives "TQWZ". A doubled mark gives
    // one: in "A&&B" the first is kept because a mark follows it, and the second is dropped
    // because B does.
    std::string plain;
    for (size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&' && i + 1 < Caption.size() && Caption[i + 1] != '&') continue;
        plain += Caption[i];
    }
    return plain;
}

}  // namespace

TfrmPtSelOptns::TfrmPtSelOptns(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmPtSelOptns");
    SetBorderStyle(ui::bsNone);
    SetClientSize(190, 360);
    lblPtList = Place<ui::TLabel>(this, this, "lblPtList", 4, 2, 120, 16);
    lblPtList->SetCaption("Patient List");
    bvlPtList = Place<ui::TPanel>(this, this, "bvlPtList", 4, 20, 182, 106);
    bvlPtList->SetCaption("");
    bvlPtList->SetBevelOuter(ui::bvLowered);
    // One row of the button table; Field points to the form member that receives the created
    // button.
    struct TButtonDef {
        ui::TRadioButton** Field;
        const char* Name;
        const char* Caption;
        int Tag;
        int Left, Top;
    };
    const TButtonDef buttons[] = {
        {&radDflt, "radDflt", "No &Default", TAG_SRC_DFLT, 4, 3},
        {&radProviders, "radProviders", "&Providers", TAG_SRC_PROV, 4, 24},
        {&radTeams, "radTeams", "&Team/Personal", TAG_SRC_TEAM, 4, 44},
        {&radSpecialties, "radSpecialties", "&Specialties", TAG_SRC_SPEC, 4, 64},
        // "W" is the wards' key; the primary-care teams take the next free letter of their name
        {&radTqwzTeams, "radTqwzTeams", "T&QWZ", TAG_SRC_PCMM, 4, 84},
        {&radClinics, "radClinics", "&Clinics", TAG_SRC_CLIN, 104, 24},
        {&radWards, "radWards", "&Wards", TAG_SRC_WARD, 104, 44},
        {&radAll, "radAll", "&All", TAG_SRC_ALL, 104, 64},
    };
    // The default button gets the full width because its caption later includes the name of the
    // default list. No button is checked here; SetDefaultPtList makes the first choice.
    for (const TButtonDef& def : buttons) {
        ui::TRadioButton* button = Place<ui::TRadioButton>(this, bvlPtList, def.Name, def.Left, def.Top,
                                                           def.Tag == TAG_SRC_DFLT ? 174 : 96, 18);
        button->SetCaption(def.Caption);
        button->SetTag(def.Tag);
        button->OnClick = [this, button](rtl::TObject*) { radSrcClick(button); };
        *def.Field = button;
    }
    cboList = Place<TQBComboBox>(this, this, "cboList", 4, 130, 182, 226);
    cboList->SetStyle(qbcsSimple);
    cboList->SetCaption("Patient List");
    // Shows only the second piece, the name; ItemID supplies the IEN that cboListPicked passes on.
    cboList->SetPieces("2");
    cboList->SetLookupPiece(2);
    cboList->SetSynonymChars("<>");
    cboList->SetSorted(false);
    cboList->SetLongList(false);
    cboList->SetVisible(false);
    cboList->OnExit = [this](rtl::TObject*) { cboListPicked(); };
    cboList->OnKeyPause = [this](rtl::TObject*) { cboListPicked(); };
    cboList->OnMouseClick = [this](rtl::TObject*) { cboListPicked(); };
    cboList->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int InsertAt) {
        cboListNeedData(StartFrom, Direction, InsertAt);
    };
    lblDateRange = Place<ui::TLabel>(this, this, "lblDateRange", 4, 314, 182, 16);
    lblDateRange->SetCaption("List Appointments for");
    lblDateRange->SetVisible(false);
    cboDateRange = Place<TQBComboBox>(this, this, "cboDateRange", 4, 332, 182, 21);
    cboDateRange->SetStyle(qbcsDropDown);
    cboDateRange->SetCaption("List Appointments for");
    cboDateRange->SetPieces("2");
    cboDateRange->SetVisible(false);
    // Leaving the box acts only if the selection differs from the one last handled. Otherwise
    // tabbing through would load the list again, or reopen the range dialog.
    cboDateRange->OnExit = [this](rtl::TObject*) {
        if (cboDateRange->ItemIndex() != FLastDateIndex) cboDateRangePicked();
    };
    cboDateRange->OnMouseClick = [this](rtl::TObject*) { cboDateRangePicked(); };
    // Asks for a date range and returns false on Cancel, with the four strings untouched. The
    // relative forms go into the item's ID, the texts are for display.
    calApptRng = [this](std::string& RelStart, std::string& RelStop, std::string& StartText,
                        std::string& StopText) {
        // The pointer deletes the dialog if something throws before the release below; after that
        // the form, as owner, frees it.
        auto dialog = std::unique_ptr<TQBDateRangeDlg>(rtl::Create<TQBDateRangeDlg>(this));
        dialog->SetDateOnly(true);
        dialog->SetInstruction("Enter a date range -");
        dialog->SetLabelStart("First Appointment Date");
        dialog->SetLabelStop("Last Appointment Date");
        dialog->SetFormat("mmm d,yy");
        const bool ok = dialog->Execute();
        if (ok) {
            RelStart = dialog->RelativeStart();
            RelStop = dialog->RelativeStop();
            StartText = dialog->TextOfStart();
            StopText = dialog->TextOfStop();
        }
        dialog.release();  // owned by the form
        return ok;
    };
}

// Switches the source in one of three ways: no item list, a list loaded whole, or a long list
// fetched on demand. Only the first loads patients at once; for the others the patient list waits
// until an item is picked.
void TfrmPtSelOptns::radSrcClick(ui::TRadioButton* Button) {
    const int tag = Button->Tag();
    // Undoes the two-piece display that the provider branch sets.
    cboList->SetPieces("2");
    // Set before any list is filled, because cboListNeedData chooses what to fetch by it.
    FSrcType = tag;
    FLastTopList.clear();
    const std::string caption = PlainCaption(Button->Caption());
    if (HideSourceType(tag)) {
        HideDateRange();
        cboList->SetVisible(false);
        cboList->SetCaption(caption);
        if (FSetCaptionTop) FSetCaptionTop();
        // Zero stands for no item; the owner gets the source itself from this form.
        if (FSetPtListTop) FSetPtListTop(0);
        return;
    }
    if (!LongSourceType(tag)) {
        HideDateRange();
        if (FSetCaptionTop) FSetCaptionTop();
        cboList->Clear();
        // Sorting is on only for lists loaded whole. The long lists below turn it off, so that
        // their top lines keep the order given and fetched portions are not rearranged.
        cboList->SetSorted(true);
        cboList->SetLongList(false);
        rtl::TStringList lines;
        switch (tag) {
            case TAG_SRC_TEAM: ListTeamAll(&lines); break;
            case TAG_SRC_SPEC: ListSpecialtyAll(&lines); break;
            case TAG_SRC_WARD: ListWardAll(&lines); break;
            case TAG_SRC_PCMM: ListTqwzAll(&lines); break;
            default: break;
        }
        for (int i = 0; i < lines.Count(); ++i) cboList->Items()->Add(lines[i]);
        cboList->SetCaption(caption);
        cboList->SetVisible(true);
        return;
    }
    if (FSetCaptionTop) FSetCaptionTop();
    cboList->SetSorted(false);
    cboList->SetLongList(true);
    cboList->Clear();
    rtl::TStringList top;
    if (tag == TAG_SRC_PROV) {
        cboList->SetPieces("2,3");
        HideDateRange();
        ListProviderTop(&top);
    } else {
        ShowDateRange();
        ListClinicTop(&top);
    }
    // The top lines go in before InitLongList starts the long part from its beginning.
    for (int i = 0; i < top.Count(); ++i) cboList->Items()->Add(top[i]);
    cboList->InitLongList("");
    cboList->SetCaption(caption);
    cboList->SetVisible(true);
}

void TfrmPtSelOptns::cboListNeedData(const std::string& StartFrom, int Direction, int) {
    switch (FSrcType) {
        case TAG_SRC_PROV: cboList->ForDataUse(SubSetOfProviders(StartFrom, Direction)); break;
        case TAG_SRC_CLIN: cboList->ForDataUse(SubSetOfClinics(StartFrom, Direction)); break;
        default: break;
    }
}

// An ID that is not a number above zero counts as no pick, and the patient list stays as it is.
void TfrmPtSelOptns::cboListPicked() {
    const int64_t ien = rtl::StrToInt64Def(cboList->ItemID(), 0);
    if (ien > 0 && FSetPtListTop) FSetPtListTop(ien);
}

void TfrmPtSelOptns::ShowDateRange() {
    // The standard ranges are loaded once and kept, with the first one selected to begin with.
    if (cboDateRange->Items()->Count() == 0) {
        rtl::TStringList ranges;
        ListDateRangeClinic(&ranges);
        for (int i = 0; i < ranges.Count(); ++i) cboDateRange->Items()->Add(ranges[i]);
        if (cboDateRange->Items()->Count() > 0) cboDateRange->SetItemIndex(0);
    }
    const std::string dflt = DfltDateRangeClinic();
    const std::string start = Piece(dflt, '^', 1);
    const std::string stop = Piece(dflt, '^', 2);
    // Matches both spellings in any case. A default of "T^TODAY" therefore adds nothing, while
    // "T^T+7" does, since only its start is today.
    auto isToday = [](const std::string& x) {
        const std::string up = rtl::UpperCase(x);
        return up == "T" || up == "TODAY";
    };
    if (start != " " && !(isToday(start) && isToday(stop))) {
        // A default of "T-7^T" becomes the line "T-7;T^T-7 to T": the part before the caret is the
        // ID, the rest is shown. The new line is last, hence the index of count less 1.
        cboDateRange->Items()->Add(start + ";" + stop + "^" + start + " to " + stop);
        cboDateRange->SetItemIndex(cboDateRange->Items()->Count() - 1);
    }
    // Shortens the list to end 4 pixels above the label. With the constructor's numbers that is
    // 314 - 4 - 130 = 180.
    cboList->SetHeight(lblDateRange->Top() - 4 - cboList->Top());
    lblDateRange->SetVisible(true);
    cboDateRange->SetVisible(true);
}

void TfrmPtSelOptns::HideDateRange() {
    lblDateRange->SetVisible(false);
    cboDateRange->SetVisible(false);
    // Stretches the list down to the bottom of the hidden range box, 332 + 21 - 130 = 223 with the
    // constructor's numbers. Reading the positions from the controls keeps this right after the
    // form is rescaled.
    cboList->SetHeight(cboDateRange->Top() + cboDateRange->Height() - cboList->Top());
}

// The entry with ID "S" is a request for a range, not a range itself. It is replaced by the range
// entered or, on Cancel, by no selection, so it does not stay selected.
void TfrmPtSelOptns::cboDateRangePicked() {
    if (cboDateRange->ItemID() == "S") {
        std::string relStart, relStop, startText, stopText;
        if (calApptRng && calApptRng(relStart, relStop, startText, stopText)) {
            cboDateRange->Items()->Add(relStart + ";" + relStop + "^" + startText + " to " + stopText);
            cboDateRange->SetItemIndex(cboDateRange->Items()->Count() - 1);
        } else {
            cboDateRange->SetItemIndex(-1);
        }
    }
    // Recorded after the dialog may have moved the selection, so that leaving the box next does
    // not handle the same choice twice.
    FLastDateIndex = cboDateRange->ItemIndex();
    const int64_t ien = rtl::StrToInt64Def(cboList->ItemID(), 0);
    // With a clinic already picked, its patients are loaded again for the new range; without one,
    // loading waits for cboListPicked.
    if (ien > 0 && FSetPtListTop) FSetPtListTop(ien);
}

// Empty when nothing is selected. A usable range has the form "start;stop", and cmdSaveListClick
// tests for that semicolon.
std::string TfrmPtSelOptns::DateRangeID() const {
    if (cboDateRange->ItemIndex() < 0) return "";
    return cboDateRange->ItemID();
}

std::string TfrmPtSelOptns::DateRangeText() const {
    const int index = cboDateRange->ItemIndex();
    if (index < 0) return "";
    return Piece(cboDateRange->Items()->Strings(index), '^', 2);
}

// Builds the setting as code, IEN, range and description: team 12 named Blue gives "T^12^^Team =
// Blue". An unfinished choice gets a message and nothing is saved.
void TfrmPtSelOptns::cmdSaveListClick(rtl::TObject*) {
    const int64_t ien = rtl::StrToInt64Def(cboList->ItemID(), 0);
    const std::string name = cboList->ItemIndex() >= 0 ? cboList->DisplayText(cboList->ItemIndex()) : "";
    std::string x;
    // Leaves x empty when no item is picked, which ends the save further down after the message
    // has been shown.
    auto sourceItem = [&](const char* Code, const char* Label, const char* Missing) {
        if (ien > 0)
            x = std::string(Code) + "^" + std::to_string(ien) + "^^" + Label + Piece(cboList->Items()->Strings(cboList->ItemIndex()), '^', 2);
        else
            InfoBox(Missing, SaveCaption, ui::MB_OK);
    };
    switch (FSrcType) {
        case TAG_SRC_DFLT:
            InfoBox("This is already saved as your default patient list settings.", SaveCaption, ui::MB_OK);
            return;
        case TAG_SRC_PROV:
            sourceItem("P", "Provider = ", "A provider must be selected to save patient list settings.");
            break;
        case TAG_SRC_TEAM:
            sourceItem("T", "Team = ", "A team must be selected to save patient list settings.");
            break;
        case TAG_SRC_SPEC:
            sourceItem("S", "Specialty = ", "A specialty must be selected to save patient list settings.");
            break;
        case TAG_SRC_WARD:
            sourceItem("W", "Ward = ", "A ward must be selected to save patient list settings.");
            break;
        case TAG_SRC_PCMM:
            sourceItem("E", "TQWZ Team = ", "A TQWZ team must be selected to save patient list settings.");
            break;
        case TAG_SRC_CLIN: {
            const std::string range = DateRangeID();
            // The semicolon test turns away both an empty range and the "S" entry.
            if (ien <= 0 || range.find(';') == std::string::npos) {
                InfoBox("A clinic and a date range must be selected to save settings for a clinic.",
                        SaveCaption, ui::MB_OK);
                return;
            }
            // Has to be set before the dialog is created, since its constructor puts this text
            // into the question.
            clinDefaults = "Clinic = " + Piece(cboList->Items()->Strings(cboList->ItemIndex()), '^', 2) +
                           ",  " + DateRangeText();
            auto* dialog = rtl::Create<TfrmPtSelOptSave>(this);
            dialog->ShowModal();
            ui::FreeComponent(dialog);
            // False after Cancel, because the dialog's constructor lowered it.
            if (!clinDoSave) return;
            // For clinic 45 and the range "T-7;T", the current day only gives "CT^45^T-7;T^" and
            // all days "C^45^T-7;T^", each followed by the description.
            x = std::string(clinSaveToday ? "CT^" : "C^") + std::to_string(ien) + "^" + range + "^" + clinDefaults;
            break;
        }
        case TAG_SRC_ALL: x = "A"; break;
        default: return;
    }
    (void)name;
    if (x.empty()) return;
    // A clinic has already been confirmed in its own dialog; the other sources are confirmed here,
    // with the fourth piece as the text.
    if (FSrcType != TAG_SRC_CLIN &&
        InfoBox("Save " + Piece(x, '^', 4) + "\r\nas your default patient list setting?",
                "Save Patient List Settings", ui::MB_YESNO) != ui::IDYES)
        return;
    SavePtListDflt(x);
    UpdateDefault();
}

// Reads the default back after a save, so the button shows what is actually stored. For a user
// whose IsRPL is "1" the name is dropped, which sends SetDefaultPtList down its no-default path.
void TfrmPtSelOptns::UpdateDefault() {
    FSrcType = TAG_SRC_DFLT;
    const std::string dflt = DfltPtList();
    FDfltSrc = Piece(dflt, '^', 1);
    FDfltSrcType = Piece(dflt, '^', 2);
    if (User && User->IsRPL() == "1") FDfltSrc.clear();
    SetDefaultPtList(FDfltSrc);
}

// Selects the default list, or all patients when there is none. Either way it ends in radSrcClick,
// which sets FSrcType and loads the list.
void TfrmPtSelOptns::SetDefaultPtList(const std::string& Dflt) {
    if (Dflt.empty()) {
        radDflt->SetEnabled(false);
        // Without a default the button is disabled, and is kept visible only while a screen reader
        // is active.
        radDflt->SetVisible(ScreenReaderSystemActive());
        if (radAll->Checked()) radSrcClick(radAll);
        else radAll->SetChecked(true);
        bvlPtList->SetTabStop(true);
        bvlPtList->SetHint("No default radio button unavailable 1 of 7 to move to the other patient list categories press tab");
        return;
    }
    radDflt->SetEnabled(true);
    radDflt->SetVisible(true);
    // The list name follows the accelerator mark, so a default called Blue shows as "Default:
    // Blue", and radSrcClick gives the item list that same caption.
    radDflt->SetCaption("&Default: " + Dflt);
    // checking an already checked button would not reload the list
    if (radDflt->Checked()) radSrcClick(radDflt);
    else radDflt->SetChecked(true);
}

}  // namespace zelt
