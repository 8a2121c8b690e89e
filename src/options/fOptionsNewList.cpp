// "New Personal List".
#include "options/fOptionsNewList.h"

#include <memory>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

using ui::Place;

namespace {

bool NameKey(char32_t Key) {
    return Key == U'\b' || Key == U' ' || (Key >= U'0' && Key <= U'9') || (Key >= U'A' && Key <= U'Z') ||
           (Key >= U'a' && Key <= U'z');
}

bool ValidName(const std::string& Name) {
    return Name.size() >= 3 && Name.size() <= 30 &&
           ((Name[0] >= 'A' && Name[0] <= 'Z') || (Name[0] >= 'a' && Name[0] <= 'z'));
}

}  // namespace

TfrmOptionsNewList::TfrmOptionsNewList(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsNewList");
    SetCaption("New Personal List");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(300, 170);
    auto* label = Place<ui::TLabel>(this, this, "lblNewlist", 8, 8, 280, 16);
    label->SetCaption("Personal List Name:");
    edtNewlist = Place<ui::TEdit>(this, this, "edtNewlist", 8, 26, 280, 21);
    edtNewlist->SetMaxLength(30);
    radVisibility = Place<ui::TRadioGroup>(this, this, "radVisibility", 8, 56, 280, 70);
    radVisibility->SetCaption("Visibility ");
    radVisibility->Items()->Add("&Myself only");
    radVisibility->Items()->Add("&All ZELT users");
    radVisibility->SetItemIndex(0);
    btnOK = Place<ui::TButton>(this, this, "btnOK", 132, 138, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->SetEnabled(false);
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 213, 138, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
    edtNewlist->OnKeyPress = [](rtl::TObject*, char32_t& Key) {
        if (!NameKey(Key)) {
            ui::SystemBeep();
            Key = 0;
        }
    };
    edtNewlist->OnChange = [this](rtl::TObject*) { btnOK->SetEnabled(edtNewlist->Text().size() > 3); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
}

void TfrmOptionsNewList::btnOKClick() {
    const std::string name = edtNewlist->Text();
    if (!ValidName(name)) {
        ShowMsg("Enter a valid name.", smiNone, smbOK);
        edtNewlist->SetText("");
        FocusOn(edtNewlist);
        return;
    }
    FNewList = rpcNewList(name, radVisibility->ItemIndex());
    if (Piece(FNewList, '^', 1).empty()) {
        ShowMsg("Enter a valid name. " + Piece(FNewList, '^', 2), smiNone, smbOK);
        FNewList.clear();
        edtNewlist->SetText("");
        FocusOn(edtNewlist);
        return;
    }
    SetModalResult(ui::mrOk);
}

void DialogOptionsNewList(int, std::string& newlist) {
    auto form = std::make_unique<TfrmOptionsNewList>(nullptr);
    PlaceOptionPage(form.get(), -1, -1);
    form->ShowModal();
    newlist = form->FNewList;
}

}  // namespace zelt
