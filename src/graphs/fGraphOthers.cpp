// Another person's lab test groups.
#include "graphs/fGraphOthers.h"

#include "controls/QBCtrls.h"
#include "foundation/QZUtils.h"
#include "labs/rLabs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

// Shows a modal dialog in which picking a person lists that person's lab test groups, and picking
// a group gathers its tests. DialogGraphOthers builds the form, and Setup places the person list
// at the signed-on user and calls UserChange for the first fill. After that the OnChange handlers
// drive it: UserChange refills the groups and GroupClick adds tests. List rows are caret-delimited
// with the number in piece 1 and the shown name in piece 2.
TfrmGraphOthers::TfrmGraphOthers(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmGraphOthers");
    SetCaption("Select Other Views and Lab Groups");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(520, 330);
    lblUser = Place<ui::TLabel>(this, this, "lblUser", 8, 8, 240, 16);
    lblUser->SetCaption("Select or enter name");
    cboUser = Place<TQBComboBox>(this, this, "cboUser", 8, 26, 240, 21);
    cboUser->SetLongList(true);
    cboUser->SetPieces("2");
    lblGroups = Place<ui::TLabel>(this, this, "lblGroups", 8, 56, 240, 16);
    lblGroups->SetCaption("Lab Groups:");
    lstGroups = Place<TQBListBox>(this, this, "lstGroups", 8, 74, 240, 210);
    lstGroups->SetPieces("2");
    lblTests = Place<ui::TLabel>(this, this, "lblTests", 260, 8, 252, 16);
    lblTests->SetCaption("Tests:");
    lstTests = Place<TQBListBox>(this, this, "lstTests", 260, 26, 252, 258);
    lstTests->SetPieces("2");
    btnClose = Place<ui::TButton>(this, this, "btnClose", 437, 296, 75, 25);
    btnClose->SetCaption("Close");
    btnClose->SetCancel(true);
    btnClose->SetModalResult(ui::mrOk);

    cboUser->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboUser->ForDataUse(*Users(StartFrom, Direction));
    };
    cboUser->OnChange = [this](rtl::TObject*) { UserChange(); };
    lstGroups->OnChange = [this](rtl::TObject*) { GroupClick(); };
}

void TfrmGraphOthers::Setup() {
    const std::string name = User ? User->Name() : "";
    cboUser->InitLongList(name);
    // The name only positions the list; the number then picks out the exact person.
    if (User && User->RUR() > 0) cboUser->SetExactByIEN(User->RUR(), name);
    UserChange();
}

void TfrmGraphOthers::UserChange() {
    // Both lists are emptied before the person is checked, so an entry without a person leaves
    // nothing of the last one.
    lstGroups->Clear();
    lstTests->Clear();
    const std::int64_t person = cboUser->ItemIEN();
    if (person <= 0) return;
    TLabLines groups = TestGroups(person);
    for (int i = 0; i < groups->Count(); ++i) lstGroups->Items()->Add(groups->Strings(i));
}

// Each test of the group joins the list once.
void TfrmGraphOthers::GroupClick() {
    const int index = lstGroups->ItemIndex();
    const std::int64_t person = cboUser->ItemIEN();
    if (index < 0 || person <= 0) return;
    // Piece 1 of the row is the group number; text that is no number becomes -1.
    const int group = rtl::StrToIntDef(Piece(lstGroups->Items()->Strings(index), '^', 1), -1);
    TLabLines tests = ATestGroup(group, person);
    // Tests of earlier groups stay listed, so picking two groups shows their union. Only piece 1
    // is compared.
    for (int i = 0; i < tests->Count(); ++i) {
        const std::string test = tests->Strings(i);
        bool listed = false;
        for (int j = 0; j < lstTests->Items()->Count() && !listed; ++j)
            listed = Piece(lstTests->Items()->Strings(j), '^', 1) == Piece(test, '^', 1);
        if (!listed) lstTests->Items()->Add(test);
    }
}

void DialogGraphOthers(int size) {
    auto form = rtl::CreateUnique<TfrmGraphOthers>(nullptr);
    form->Font()->SetSize(size);
    form->Setup();
    form->SetPosition(ui::poMainFormCenter);
    form->ShowModal();
}

}  // namespace zelt
