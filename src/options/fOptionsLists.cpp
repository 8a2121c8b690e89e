// "Personal Lists".
#include "options/fOptionsLists.h"

#include <memory>

#include "chart/uPtSelKeys.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/fOptionsNewList.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

using ui::Place;

namespace {

enum TKind { kPatient, kWard, kClinic, kProvider, kSpecialty, kList };

ui::TButton* AddButton(TfrmOptionsLists* Form, const char* Name, int Left, int Top, int Width, const char* Caption,
                       bool Enabled) {
    auto* button = Place<ui::TButton>(Form, Form, Name, Left, Top, Width, 25);
    button->SetCaption(Caption);
    button->SetEnabled(Enabled);
    return button;
}

TQBListBox* PatientBox(TfrmOptionsLists* Form, const char* Name, const char* Caption, int Left, int Top, int Height) {
    auto* label = Place<ui::TLabel>(Form, Form, (std::string("lbl") + (Name + 3)).c_str(), Left, Top, 200, 16);
    label->SetCaption(Caption);
    auto* box = Place<TQBListBox>(Form, Form, Name, Left, Top + 16, 200, Height);
    box->SetMultiSelect(true);
    box->SetSorted(true);
    box->SetPieces("2");
    box->SetCaption(Caption);
    return box;
}

bool HasPiece1(TQBListBox* Box, const std::string& Ien) {
    for (int i = 0; i < Box->Items()->Count(); ++i)
        if (Piece(Box->Items()->Strings(i), '^', 1) == Ien) return true;
    return false;
}

}  // namespace

TfrmOptionsLists::TfrmOptionsLists(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsLists");
    SetCaption("Personal Lists");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(640, 440);
    radAddByType = Place<ui::TRadioGroup>(this, this, "radAddByType", 8, 8, 200, 110);
    radAddByType->SetCaption("Select patients by ");
    radAddByType->SetColumns(2);
    for (const char* item : {"P&atient", "&Ward", "&Clinic", "&Provider", "&Specialty", "&List"})
        radAddByType->Items()->Add(item);
    lblAddBy = Place<ui::TLabel>(this, this, "lblAddBy", 8, 124, 200, 16);
    lstAddBy = Place<TQBComboBox>(this, this, "lstAddBy", 8, 140, 200, 150);
    lstAddBy->SetStyle(qbcsSimple);
    lstAddBy->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        switch (radAddByType->ItemIndex()) {
            case kPatient: lstAddBy->ForDataUse(SubSetOfPatients(StartFrom, Direction)); break;
            case kClinic: lstAddBy->ForDataUse(SubSetOfClinics(StartFrom, Direction)); break;
            case kProvider: lstAddBy->ForDataUse(SubSetOfProviders(StartFrom, Direction)); break;
            default: break;
        }
    };
    lstAddBy->OnChange = [this](rtl::TObject*) { lstAddByChange(); };
    lstAddBy->OnClick = [this](rtl::TObject*) { lstAddByClick(); };
    lstListPats = PatientBox(this, "lstListPats", "Patients to add:", 8, 296, 100);
    btnListAdd = AddButton(this, "btnListAdd", 216, 310, 90, "Add", false);
    btnListAddAll = AddButton(this, "btnListAddAll", 216, 340, 90, "Add All", false);
    auto* label = Place<ui::TLabel>(this, this, "lblPersonalLists", 316, 8, 200, 16);
    label->SetCaption("Personal Lists:");
    lstPersonalLists = Place<TQBListBox>(this, this, "lstPersonalLists", 316, 24, 200, 100);
    lstPersonalLists->SetSorted(true);
    lstPersonalLists->SetPieces("2");
    lstPersonalLists->SetCaption("Personal Lists:");
    btnNewList = AddButton(this, "btnNewList", 524, 24, 108, "New List...", true);
    btnDeleteList = AddButton(this, "btnDeleteList", 524, 54, 108, "Delete List", false);
    lstPersonalPatients = PatientBox(this, "lstPersonalPatients", "Patients on personal list:", 316, 130, 160);
    btnPersonalPatientR = AddButton(this, "btnPersonalPatientR", 524, 150, 108, "Remove", false);
    btnPersonalPatientRA = AddButton(this, "btnPersonalPatientRA", 524, 180, 108, "Remove All", false);
    radVisibility = Place<ui::TRadioGroup>(this, this, "radVisibility", 316, 314, 316, 60);
    radVisibility->SetCaption("Who should be able to see and use the selected  list?");
    radVisibility->SetColumns(2);
    radVisibility->Items()->Add("&Myself only");
    radVisibility->Items()->Add("&All ZELT users");
    btnListSaveChanges = AddButton(this, "btnListSaveChanges", 316, 406, 108, "Save Changes", false);
    btnOK = AddButton(this, "btnOK", 476, 406, 75, "OK", true);
    btnOK->SetDefault(true);
    btnCancel = AddButton(this, "btnCancel", 557, 406, 75, "Cancel", true);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    radAddByType->OnClick = [this](rtl::TObject*) { radAddByTypeClick(); };
    lstPersonalLists->OnClick = [this](rtl::TObject*) { lstPersonalListsChange(); };
    lstListPats->OnClick = [this](rtl::TObject*) { CandidateRule(); };
    lstListPats->OnDblClick = [this](rtl::TObject*) {
        if (btnListAdd->Enabled()) btnListAddClick();
    };
    lstPersonalPatients->OnClick = [this](rtl::TObject*) { PatientRule(); };
    lstPersonalPatients->OnDblClick = [this](rtl::TObject*) {
        if (btnPersonalPatientR->Enabled()) btnPersonalPatientRClick();
    };
    radVisibility->OnClick = [this](rtl::TObject*) {
        if (!FChanging) btnListSaveChanges->SetEnabled(true);
    };
    btnListAdd->OnClick = [this](rtl::TObject*) { btnListAddClick(); };
    btnListAddAll->OnClick = [this](rtl::TObject*) { btnListAddAllClick(); };
    btnPersonalPatientR->OnClick = [this](rtl::TObject*) { btnPersonalPatientRClick(); };
    btnPersonalPatientRA->OnClick = [this](rtl::TObject*) { btnPersonalPatientRAClick(); };
    btnListSaveChanges->OnClick = [this](rtl::TObject*) { btnListSaveChangesClick(); };
    btnNewList->OnClick = [this](rtl::TObject*) { btnNewListClick(); };
    btnDeleteList->OnClick = [this](rtl::TObject*) { btnDeleteListClick(); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };

    popPatients = rtl::Create<ui::TPopupMenu>(this);
    popPatients->SetName("popPatients");
    mnuPatientID = rtl::Create<ui::TMenuItem>(this);
    mnuPatientID->SetName("mnuPatientID");
    mnuPatientID->SetCaption("Patient ID...");
    mnuPatientID->OnClick = [this](rtl::TObject*) { mnuPatientIDClick(); };
    popPatients->Items()->Add(mnuPatientID);
    for (TQBListBox* box : {lstListPats, lstPersonalPatients})
        box->OnMouseDown = [this, box](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int, int) {
            if (Button == ui::mbRight) ArmPatientID(box);
        };

    rpcGetPersonalLists(lstPersonalLists->Items());
    FChanging = true;
    radVisibility->SetItemIndex(1);
    FChanging = false;
    radVisibility->SetEnabled(false);
    radAddByType->SetItemIndex(kPatient);
    radAddByTypeClick();
}

bool TfrmOptionsLists::Placeholder(TQBListBox* Box) const {
    return Box->Items()->Count() == 1 && Piece(Box->Items()->Strings(0), '^', 1).empty();
}

bool TfrmOptionsLists::ListSelected() const { return lstPersonalLists->ItemIndex() >= 0; }

void TfrmOptionsLists::ShowFirstList() {
    if (lstPersonalLists->Items()->Count() > 0) {
        lstPersonalLists->SetItemIndex(0);
        lstPersonalListsChange();
    } else {
        ShowMsg("You have no personal lists. Use \"New List...\" to create one.", smiNone, smbOK);
    }
}

void TfrmOptionsLists::radAddByTypeClick() {
    static const char* const labels[] = {"Patient:", "Ward:", "Clinic:", "Provider:", "Specialty:", "List:"};
    const int kind = radAddByType->ItemIndex();
    if (kind < 0) return;
    lstAddBy->Clear();
    const bool longList = kind == kPatient || kind == kClinic || kind == kProvider;
    lstAddBy->SetLongList(longList);
    lstAddBy->SetListItemsOnly(kind == kClinic || kind == kProvider);
    lstAddBy->SetPieces(kind == kProvider ? "2,3" : "2");
    if (longList) {
        lstAddBy->InitLongList("");
    } else if (kind == kWard) {
        ListWardAll(lstAddBy->Items());
    } else if (kind == kSpecialty) {
        ListSpecialtyAll(lstAddBy->Items());
    } else {
        ListTeamAll(lstAddBy->Items());
    }
    lblAddBy->SetCaption(labels[kind]);
    lstAddBy->SetCaption(labels[kind]);
    lstAddBy->SetItemIndex(-1);
    lstAddBy->SetText("");
    lstListPats->Items()->Clear();
    CandidateRule();
}

void TfrmOptionsLists::lstAddByChange() {
    if (radAddByType->ItemIndex() != kPatient) return;
    const std::string text = lstAddBy->Text();
    const bool last5 = IsLast5(text);
    if (!last5 && !IsFullSSN(text)) return;
    rtl::TStringList matches;
    if (last5)
        ListPtByLast5(&matches, text);
    else
        ListPtByFullSSN(&matches, text);
    // The matches, the separator, then the long list of everyone again.
    lstAddBy->ClearTop();
    for (int i = 0; i < matches.Count(); ++i) lstAddBy->Items()->Add(matches[i]);
    lstAddBy->Items()->Add("^" + std::string(76, '_'));
    lstAddBy->Items()->Add("^ ");
    lstAddBy->InitLongList("");
    if (matches.Count() == 1) lstAddBy->SetItemIndex(0);
}

void TfrmOptionsLists::lstAddByClick() {
    const int index = lstAddBy->ItemIndex();
    if (index < 0) return;
    const std::string line = lstAddBy->Items()->Strings(index);
    const std::string ien = Piece(line, '^', 1);
    if (ien.empty()) return;
    switch (radAddByType->ItemIndex()) {
        case kPatient: {
            const TPtIDInfo info = GetPtIDInfo(ien);
            lblAddBy->SetCaption("Patient:   SSN: " + info.SSN);
            lstAddBy->SetCaption(lblAddBy->Caption());
            if (!HasPiece1(lstListPats, ien)) lstListPats->Items()->Add(line);
            break;
        }
        case kWard: ListPtByWard(lstListPats->Items(), rtl::StrToInt64Def(ien, 0)); break;
        case kProvider: ListPtByProvider(lstListPats->Items(), rtl::StrToInt64Def(ien, 0)); break;
        case kSpecialty: ListPtBySpecialty(lstListPats->Items(), rtl::StrToInt64Def(ien, 0)); break;
        case kList: ListPtByTeam(lstListPats->Items(), rtl::StrToInt64Def(ien, 0)); break;
        case kClinic: {
            int start = 0, stop = 0;
            rpcGetApptUserDays(start, stop);
            const double today = WQToday();
            const double first = WQDateTimeOffsetBy(today, std::min(start, stop));
            const double last = WQDateTimeOffsetBy(today, std::max(start, stop));
            ListPtByClinic(lstListPats->Items(), rtl::StrToInt64Def(ien, 0), rtl::FloatToStr(first),
                           rtl::FloatToStr(last));
            break;
        }
        default: break;
    }
    if (Placeholder(lstListPats)) {
        btnListAdd->SetEnabled(false);
        btnListAddAll->SetEnabled(false);
    } else {
        btnListAddAll->SetEnabled(lstListPats->Items()->Count() > 0 && ListSelected());
        btnListAdd->SetEnabled(lstListPats->SelCount() > 0 && ListSelected());
    }
}

void TfrmOptionsLists::AskToSave() {
    if (!btnListSaveChanges->Enabled() || FChanging) return;
    if (FLastList < 0 || FLastList >= lstPersonalLists->Items()->Count()) return;
    const std::string name = lstPersonalLists->DisplayText(FLastList);
    if (InfoBox("Do you want to save changes to " + name + "?", "Confirmation",
                ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        btnListSaveChangesClick();
}

void TfrmOptionsLists::lstPersonalListsChange() {
    if (btnListSaveChanges->Enabled() && !FChanging && ListSelected()) {
        // Saving reloads the lists; the user still goes on to the list he chose.
        const std::int64_t chosen = lstPersonalLists->ItemIEN();
        AskToSave();
        btnListSaveChanges->SetEnabled(false);
        lstPersonalLists->SelectByIEN(chosen);
    }
    if (ListSelected()) FLastList = lstPersonalLists->ItemIndex();
    lstPersonalPatients->Items()->Clear();
    btnDeleteList->SetEnabled(ListSelected());
    if (ListSelected()) {
        const std::string line = lstPersonalLists->Items()->Strings(lstPersonalLists->ItemIndex());
        ListPtByTeam(lstPersonalPatients->Items(), rtl::StrToInt64Def(Piece(line, '^', 1), 0));
        radVisibility->SetEnabled(true);
        FChanging = true;
        radVisibility->SetItemIndex(Piece(line, '^', 9) == "0" ? 0 : 1);
        FChanging = false;
        btnListSaveChanges->SetEnabled(false);
        PatientRule();
        CandidateRule();
    } else {
        for (ui::TButton* button :
             {btnListAdd, btnListAddAll, btnPersonalPatientR, btnPersonalPatientRA, btnListSaveChanges})
            button->SetEnabled(false);
        radVisibility->SetEnabled(false);
    }
}

void TfrmOptionsLists::CandidateRule() {
    if (Placeholder(lstListPats)) return;
    btnListAdd->SetEnabled(lstListPats->SelCount() > 0 && ListSelected());
    btnListAddAll->SetEnabled(lstListPats->Items()->Count() > 0 && ListSelected());
}

void TfrmOptionsLists::PatientRule() {
    if (Placeholder(lstPersonalPatients)) {
        btnPersonalPatientR->SetEnabled(false);
        btnPersonalPatientRA->SetEnabled(false);
        return;
    }
    btnPersonalPatientR->SetEnabled(lstPersonalPatients->SelCount() > 0);
    btnPersonalPatientRA->SetEnabled(lstPersonalPatients->Items()->Count() > 0);
}

bool TfrmOptionsLists::ArmPatientID(TQBListBox* Box) {
    const ui::TButton* mover = Box == lstListPats ? btnListAdd : btnPersonalPatientR;
    const bool armed = Box->Items()->Count() > 0 && Box->ItemIndex() >= 0 && Box->SelCount() == 1 && mover->Enabled();
    Box->SetPopupMenu(armed ? popPatients : nullptr);
    if (armed) FPopupBox = Box;
    return armed;
}

void TfrmOptionsLists::mnuPatientIDClick() {
    if (!FPopupBox) return;
    for (int i = 0; i < FPopupBox->Items()->Count(); ++i)
        if (FPopupBox->Selected(i)) {
            DisplayPtInfo(Piece(FPopupBox->Items()->Strings(i), '^', 1));
            return;
        }
}

void TfrmOptionsLists::btnListAddClick() {
    if (Placeholder(lstPersonalPatients)) lstPersonalPatients->Items()->Clear();
    for (int i = lstListPats->Items()->Count() - 1; i >= 0; --i) {
        if (!lstListPats->Selected(i)) continue;
        const std::string line = lstListPats->Items()->Strings(i);
        if (!HasPiece1(lstPersonalPatients, Piece(line, '^', 1))) lstPersonalPatients->Items()->Add(line);
        lstListPats->Items()->Delete(i);
    }
    btnListSaveChanges->SetEnabled(true);
    CandidateRule();
    PatientRule();
}

void TfrmOptionsLists::btnListAddAllClick() {
    if (Placeholder(lstPersonalPatients)) lstPersonalPatients->Items()->Clear();
    for (int i = 0; i < lstListPats->Items()->Count(); ++i) {
        const std::string line = lstListPats->Items()->Strings(i);
        if (!HasPiece1(lstPersonalPatients, Piece(line, '^', 1))) lstPersonalPatients->Items()->Add(line);
    }
    lstListPats->Items()->Clear();
    lstAddBy->SetItemIndex(-1);
    btnListAddAll->SetEnabled(false);
    btnListSaveChanges->SetEnabled(true);
    CandidateRule();
    PatientRule();
}

void TfrmOptionsLists::btnPersonalPatientRClick() {
    for (int i = lstPersonalPatients->Items()->Count() - 1; i >= 0; --i)
        if (lstPersonalPatients->Selected(i)) lstPersonalPatients->Items()->Delete(i);
    btnListSaveChanges->SetEnabled(true);
    CandidateRule();
    PatientRule();
}

void TfrmOptionsLists::btnPersonalPatientRAClick() {
    lstPersonalPatients->Items()->Clear();
    btnListSaveChanges->SetEnabled(true);
    CandidateRule();
    PatientRule();
}

void TfrmOptionsLists::btnListSaveChangesClick() {
    if (FLastList < 0 || FLastList >= lstPersonalLists->Items()->Count()) return;
    const int ien = rtl::StrToIntDef(Piece(lstPersonalLists->Items()->Strings(FLastList), '^', 1), 0);
    rpcSaveListChanges(lstPersonalPatients->Items(), ien, radVisibility->ItemIndex());
    btnListSaveChanges->SetEnabled(false);
    rpcGetPersonalLists(lstPersonalLists->Items());
    if (FLastList < lstPersonalLists->Items()->Count()) lstPersonalLists->SetItemIndex(FLastList);
    lstPersonalListsChange();
    if (lstPersonalPatients->CanFocus()) FocusOn(lstPersonalPatients);
}

void TfrmOptionsLists::btnNewListClick() {
    std::string newlist;
    DialogOptionsNewList(0, newlist);
    const int ien = rtl::StrToIntDef(Piece(newlist, '^', 1), 0);
    if (ien <= 0) return;
    AskToSave();
    btnListSaveChanges->SetEnabled(false);
    lstPersonalLists->Items()->Add(newlist);
    lstPersonalLists->SelectByIEN(ien);
    lstPersonalListsChange();
    lstPersonalPatients->Items()->Clear();
    PatientRule();
}

void TfrmOptionsLists::btnDeleteListClick() {
    const int index = lstPersonalLists->ItemIndex();
    if (index < 0) return;
    const std::string name = lstPersonalLists->DisplayText(index);
    if (InfoBox("You have selected \"" + name + "\" to be deleted.\r\nAre you sure you want to delete this list?",
                "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    btnListSaveChanges->SetEnabled(false);
    rpcDeleteList(Piece(lstPersonalLists->Items()->Strings(index), '^', 1));
    lstPersonalLists->Items()->Delete(index);
    lstPersonalPatients->Items()->Clear();
    const int count = lstPersonalLists->Items()->Count();
    if (count > 0) {
        lstPersonalLists->SetItemIndex(index < count ? index : count - 1);
        FLastList = lstPersonalLists->ItemIndex();
        btnListSaveChanges->SetEnabled(false);
        lstPersonalListsChange();
    } else {
        lstPersonalListsChange();
    }
}

void TfrmOptionsLists::btnOKClick() {
    AskToSave();
    SetModalResult(ui::mrOk);
}

void DialogOptionsLists(int topvalue, int leftvalue, int, int& actiontype) {
    auto form = std::make_unique<TfrmOptionsLists>(nullptr);
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    form->ShowFirstList();
    form->ShowModal();
    actiontype = 0;
}

}  // namespace zelt
