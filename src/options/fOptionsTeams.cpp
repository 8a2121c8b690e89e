// "Team Information".
#include "options/fOptionsTeams.h"

#include <set>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

using ui::Place;

namespace {

// Shows the user's teams and, for the selected ones, their patients and members, and lets the user
// join or leave a team. Rows are "^"-separated host lines: piece 1 is the id by which lists are
// compared, piece 2 the shown text, piece 3 the team's type. FillList loads the teams,
// lstTeamsClick derives both detail boxes and the buttons from the selection, and SubscribeRule
// offers the teams not yet in the teams box. Joining and leaving call the host first and change
// the boxes only once that call has returned.
TQBListBox* NamedBox(TfrmOptionsTeams* Form, const char* Name, const char* Caption, int Left, int Top, int Width,
                     int Height) {
    // The label takes the box's name with its first three characters replaced: "lstTeams" gives
    // "lblTeams". Name must therefore have at least three characters.
    auto* label = Place<ui::TLabel>(Form, Form, (std::string("lbl") + (Name + 3)).c_str(), Left, Top, Width, 16);
    label->SetCaption(Caption);
    auto* box = Place<TQBListBox>(Form, Form, Name, Left, Top + 16, Width, Height);
    box->SetSorted(true);
    box->SetPieces("2");
    box->SetCaption(Caption);
    return box;
}

ui::TCheckBox* Check(TfrmOptionsTeams* Form, const char* Name, const char* Caption, int Left, int Top) {
    auto* check = Place<ui::TCheckBox>(Form, Form, Name, Left, Top, 260, 20);
    check->SetCaption(Caption);
    return check;
}

// The distinct ids of the lines, for quick lookups; a duplicate id counts once.
std::set<std::string> FirstPieces(const rtl::TStrings& Lines) {
    std::set<std::string> ids;
    for (int i = 0; i < Lines.Count(); ++i) ids.insert(Piece(Lines[i], '^', 1));
    return ids;
}

bool HasPiece1(rtl::TStrings* Lines, const std::string& Id) {
    for (int i = 0; i < Lines->Count(); ++i)
        if (Piece(Lines->Strings(i), '^', 1) == Id) return true;
    return false;
}

// Adds the lines whose piece 1 is not there yet.
void MergeInto(rtl::TStrings* Dest, const rtl::TStrings& Lines) {
    // Dest is searched afresh for each line, so an id repeated within Lines is also added only
    // once.
    for (int i = 0; i < Lines.Count(); ++i)
        if (!HasPiece1(Dest, Piece(Lines[i], '^', 1))) Dest->Add(Lines[i]);
}

// Keeps only the lines whose piece 1 is among those of Lines.
void NarrowTo(rtl::TStrings* Dest, const rtl::TStrings& Lines) {
    const std::set<std::string> keep = FirstPieces(Lines);
    // Runs backwards because a deletion moves up the rows behind it; a forward loop would skip the
    // row after each deleted one.
    for (int i = Dest->Count() - 1; i >= 0; --i)
        if (!keep.count(Piece(Dest->Strings(i), '^', 1))) Dest->Delete(i);
}

}  // namespace

TfrmOptionsTeams::TfrmOptionsTeams(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsTeams");
    SetCaption("Team Information");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(600, 420);
    lstTeams = NamedBox(this, "lstTeams", "You are on these teams:", 8, 8, 280, 150);
    lstTeams->SetMultiSelect(true);
    chkPersonal = Check(this, "chkPersonal", "Include personal lists", 8, 178);
    chkTqwz = Check(this, "chkTqwz", "Include TQWZ teams (View Only)", 8, 200);
    chkRestrict = Check(this, "chkRestrict", "View only common members", 8, 222);
    // Restricting needs at least two teams, and nothing is selected yet. lstTeamsClick enables the
    // box later.
    chkRestrict->SetEnabled(false);
    btnRemoveTeam = Place<ui::TButton>(this, this, "btnRemoveTeam", 8, 250, 280, 25);
    btnRemoveTeam->SetCaption("Remove yourself from this team");
    btnRemoveTeam->SetEnabled(false);
    lblSubscribe = Place<ui::TLabel>(this, this, "lblSubscribe", 8, 290, 280, 16);
    lblSubscribe->SetCaption("Subscribe to a team:");
    cboSubscribe = Place<TQBComboBox>(this, this, "cboSubscribe", 8, 306, 280, 21);
    cboSubscribe->SetStyle(qbcsDropDown);
    cboSubscribe->SetSorted(true);
    cboSubscribe->SetPieces("2");
    cboSubscribe->SetCaption("Subscribe to a team:");
    lstPatients = NamedBox(this, "lstPatients", "Patients on selected teams:", 300, 8, 292, 180);
    lstUsers = NamedBox(this, "lstUsers", "Team members:", 300, 210, 292, 150);
    btnClose = Place<ui::TButton>(this, this, "btnClose", 517, 386, 75, 25);
    btnClose->SetCaption("Close");
    btnClose->SetCancel(true);
    btnClose->SetModalResult(ui::mrClose);

    popPatientList = rtl::Create<ui::TPopupMenu>(this);
    popPatientList->SetName("popPatientList");
    mnuPatientID = rtl::Create<ui::TMenuItem>(this);
    mnuPatientID->SetName("mnuPatientID");
    mnuPatientID->SetCaption("Patient ID...");
    mnuPatientID->OnClick = [this](rtl::TObject*) { mnuPatientIDClick(); };
    popPatientList->Items()->Add(mnuPatientID);

    lstTeams->OnClick = [this](rtl::TObject*) { lstTeamsClick(); };
    // The restrict box changes how the teams are combined, not which are listed, so it only
    // recomputes the detail boxes. The two Include boxes reload the teams themselves.
    chkRestrict->OnClick = [this](rtl::TObject*) { lstTeamsClick(); };
    chkPersonal->OnClick = [this](rtl::TObject*) { FillList(); };
    chkTqwz->OnClick = [this](rtl::TObject*) { FillList(); };
    btnRemoveTeam->OnClick = [this](rtl::TObject*) { btnRemoveTeamClick(); };
    cboSubscribe->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) { cboSubscribeKeyDown(Key); };
    cboSubscribe->OnMouseClick = [this](rtl::TObject*) { cboSubscribeMouseClick(); };
    // The press decides whether the patients box has a menu at all, so the choice is made anew for
    // each right press.
    lstPatients->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int, int) {
        if (Button == ui::mbRight) ArmPatientID();
    };

    // The teams must be loaded before SubscribeRule, which leaves out whatever the teams box
    // holds.
    rpcGetTeams(lstTeams->Items());
    SubscribeRule();
}

// Refills the subscribe box with the host's offer minus the teams in the teams box. With 4, 7 and
// 9 on offer and 7 already listed, 4 and 9 remain. If nothing remains, the box and its label are
// disabled.
void TfrmOptionsTeams::SubscribeRule() {
    cboSubscribe->Clear();
    rtl::TStringList offered;
    rpcGetATeams(&offered);
    const std::set<std::string> mine = FirstPieces(*lstTeams->Items());
    for (int i = 0; i < offered.Count(); ++i)
        if (!mine.count(Piece(offered[i], '^', 1))) cboSubscribe->Items()->Add(offered[i]);
    const bool any = cboSubscribe->Items()->Count() > 0;
    cboSubscribe->SetEnabled(any);
    lblSubscribe->SetEnabled(any);
}

// Reloads the teams from the two Include boxes. The old selection goes with the old rows, so
// lstTeamsClick follows to bring details and buttons into line.
void TfrmOptionsTeams::FillList() {
    lstTeams->Items()->Clear();
    if (chkPersonal->Checked())
        rpcGetAllTeams(lstTeams->Items());
    else
        rpcGetTeams(lstTeams->Items());
    if (chkTqwz->Checked()) {
        rtl::TStringList tqwz;
        rpcGetTqwzTeams(&tqwz);
        // A first line with an empty id means that there are no such teams, and then nothing is
        // added.
        if (tqwz.Count() > 0 && !Piece(tqwz[0], '^', 1).empty())
            for (int i = 0; i < tqwz.Count(); ++i) lstTeams->Items()->Add(tqwz[i]);
    }
    lstTeamsClick();
}

// Rebuilds patients and members from scratch for the selected teams. Without the restriction the
// result is the union, with it the intersection: patients 1, 2, 3 and 2, 3, 4 give 1 to 4, or only
// 2 and 3.
void TfrmOptionsTeams::lstTeamsClick() {
    lstPatients->Items()->Clear();
    lstUsers->Items()->Clear();
    chkRestrict->SetEnabled(lstTeams->SelCount() > 1);
    bool first = true;
    for (int i = 0; i < lstTeams->Items()->Count(); ++i) {
        if (!lstTeams->Selected(i)) continue;
        const std::string line = lstTeams->Items()->Strings(i);
        const std::int64_t ien = rtl::StrToInt64Def(Piece(line, '^', 1), 0);
        rtl::TStringList patients, members;
        // Type "E" marks the teams that have their own pair of host calls; their ids must not go
        // to the ordinary ones.
        if (Piece(line, '^', 3) == "E") {
            ListPtByTqwzTeam(&patients, ien);
            rpcListUsersByTqwzTeam(&members, static_cast<int>(ien));
        } else {
            ListPtByTeam(&patients, ien);
            rpcListUsersByTeam(&members, static_cast<int>(ien));
        }
        // The first team is merged even under the restriction, because narrowing the still empty
        // boxes would leave them empty for good.
        if (first || !chkRestrict->Checked()) {
            // the host's placeholder for a team without patients is never shown as a patient
            if (!(patients.Count() == 1 && Piece(patients[0], '^', 1).empty()))
                MergeInto(lstPatients->Items(), patients);
            MergeInto(lstUsers->Items(), members);
        } else {
            // A team without patients leaves only the placeholder's empty id to keep, so the
            // common patients become none, as they should.
            NarrowTo(lstPatients->Items(), patients);
            NarrowTo(lstUsers->Items(), members);
        }
        first = false;
    }
    // Leaving is possible only with exactly one team selected, whose type is neither "P" nor "E",
    // and with "Y" in piece 7 of the focused row.
    bool mayLeave = false;
    if (lstTeams->SelCount() == 1) {
        const int focused = lstTeams->ItemIndex();
        for (int i = 0; i < lstTeams->Items()->Count(); ++i) {
            if (!lstTeams->Selected(i)) continue;
            const std::string type = Piece(lstTeams->Items()->Strings(i), '^', 3);
            mayLeave = type != "P" && type != "E" && focused >= 0 && focused < lstTeams->Items()->Count() &&
                       Piece(lstTeams->Items()->Strings(focused), '^', 7) == "Y";
        }
    }
    btnRemoveTeam->SetEnabled(mayLeave);
    // The messages come after the loop, since an earlier one would be merged or narrowed like a
    // real row. Their empty id keeps them apart from patients and members. With no team selected
    // the boxes stay empty.
    if (lstTeams->SelCount() > 0) {
        if (lstPatients->Items()->Count() == 0) lstPatients->Items()->Add("^No patients found.");
        if (lstUsers->Items()->Count() == 0) lstUsers->Items()->Add("^No team members found.");
    }
}

void TfrmOptionsTeams::btnRemoveTeamClick() {
    const int focused = lstTeams->ItemIndex();
    if (focused < 0 || focused >= lstTeams->Items()->Count()) return;
    // A copy of the row, because its text is needed for the question and its id for the host call
    // before the row is deleted.
    const std::string line = lstTeams->Items()->Strings(focused);
    if (InfoBox("Do you want to remove yourself from " + Piece(line, '^', 2) + "?", "Confirmation",
                ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    // A refusal is raised by the call layer and ends here, so the team stays on the page.
    rpcRemoveList(rtl::StrToIntDef(Piece(line, '^', 1), 0));
    lstTeams->Items()->Delete(focused);
    lstTeamsClick();
    // Asks the host for its offer again, so that the team just left can appear there if it is open
    // to the user.
    SubscribeRule();
}

// Enter joins the chosen team. Another key only notes that the keyboard is in use, so the click
// event that follows while the user moves through the list doesn't ask to join.
void TfrmOptionsTeams::cboSubscribeKeyDown(unsigned short Key) {
    if (Key != ui::VK_RETURN) {
        FKeyBoarding = true;
        return;
    }
    if (cboSubscribe->ItemIndex() < 0) return;
    FKeyBoarding = false;
    JoinChosen();
}

void TfrmOptionsTeams::cboSubscribeMouseClick() {
    // Swallows one click event after a key and clears the mark; the next click without a key
    // before it joins.
    if (FKeyBoarding) {
        FKeyBoarding = false;
        return;
    }
    JoinChosen();
}

void TfrmOptionsTeams::JoinChosen() {
    const int index = cboSubscribe->ItemIndex();
    if (index < 0) return;
    // Copied before the row is deleted below, since the same line is added to the teams box.
    const std::string line = cboSubscribe->Items()->Strings(index);
    if (InfoBox("Do you want to join " + Piece(line, '^', 2) + "?", "Confirmation",
                ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
        // A refusal is raised by the call layer and ends here, so the team stays on offer.
        rpcAddList(rtl::StrToIntDef(Piece(line, '^', 1), 0));
        lstTeams->Items()->Add(line);
        cboSubscribe->Items()->Delete(index);
    }
    // Done after a yes and a no alike, so the box is empty again and the same team can be chosen
    // anew.
    cboSubscribe->SetItemIndex(-1);
    cboSubscribe->SetText("");
    // The same rule as at the end of SubscribeRule, applied here without asking the host again.
    const bool any = cboSubscribe->Items()->Count() > 0;
    cboSubscribe->SetEnabled(any);
    lblSubscribe->SetEnabled(any);
}

// Gives the patients box its menu only while a row has the focus, and takes it away otherwise, so
// a menu from an earlier press doesn't remain. Returns whether the menu is there.
bool TfrmOptionsTeams::ArmPatientID() {
    const bool armed = lstPatients->Items()->Count() > 0 && lstPatients->ItemIndex() >= 0;
    lstPatients->SetPopupMenu(armed ? popPatientList : nullptr);
    return armed;
}

void TfrmOptionsTeams::mnuPatientIDClick() {
    const int index = lstPatients->ItemIndex();
    // The index is checked again because the menu item acts on the row focused now, not on the one
    // that armed it.
    if (index < 0 || index >= lstPatients->Items()->Count()) return;
    DisplayPtInfo(Piece(lstPatients->Items()->Strings(index), '^', 1));
}

void DialogOptionsTeams(int topvalue, int leftvalue, int, int& actiontype) {
    // Set before the form is built, so the caller gets 0 whatever happens in the dialog.
    actiontype = 0;
    auto form = rtl::CreateUnique<TfrmOptionsTeams>(nullptr);
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    form->ShowModal();
}

}  // namespace zelt
