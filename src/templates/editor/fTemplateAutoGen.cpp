/*
 * Lets the user choose a boilerplated title or a patient-data object and turns the choice into a
 * name and a text for a new template. GetAutoGenText runs the form modally and reads the chosen
 * list afterwards, while the form still exists. Each list is filled the first time its radio
 * button is chosen. The caller's personal object list reaches the form through a file-level
 * pointer that is set only for the length of that call.
 */
#include "templates/editor/fTemplateAutoGen.h"

#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "templates/dShared.h"
#include "templates/rTemplates.h"
#include "templates/uTemplates.h"

namespace zelt {

namespace {

// The caller's personal objects while the dialog runs.
const rtl::TStringList* PersObjects = nullptr;

}  // namespace

TfrmTemplateAutoGen::TfrmTemplateAutoGen(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmTemplateAutoGen");
    SetCaption("Generate Template");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(409, 186);

    reInfo = ui::Place<ui::TMemo>(this, this, "reInfo", 8, 8, 150, 72);
    reInfo->SetBorderStyle(ui::bsNone);
    reInfo->SetReadOnly(true);
    reInfo->SetTabStop(false);
    reInfo->SetColor(ui::clBtnFace);
    reInfo->Lines()->SetText("Template generation creates a \r\nnew template, automatically \r\ncopying the template's "
                             "\r\nboilerplate from an existing \r\nsource.");
    lblSelect = ui::Place<ui::TStaticText>(this, this, "lblSelect", 8, 88, 150, 30);
    lblSelect->SetCaption("Select Source of Template Generation ...");
    rgSource = ui::Place<TKeyClickRadioGroup>(this, this, "rgSource", 8, 112, 150, 66);
    rgSource->SetCaption(" Template Generate Source ");
    // The order of these two items matters: rgSourceClick and GetAutoGenText take index 0 as
    // titles and index 1 as objects.
    rgSource->Items()->Add("&Boilerplated Note Title");
    rgSource->Items()->Add("&Patient Data (Object)");

    cbxTitles = ui::Place<TQBComboBox>(this, this, "cbxTitles", 166, 8, 235, 140);
    cbxTitles->SetStyle(qbcsSimple);
    cbxTitles->SetLongList(true);
    cbxTitles->SetPieces("2");
    cbxTitles->SetListItemsOnly(true);
    cbxTitles->SetCaption("Choose Existing Template");
    // Lies on the same rectangle as cbxTitles. rgSourceClick shows one of the two and hides the
    // other.
    cbxObjects = ui::Place<TQBComboBox>(this, this, "cbxObjects", 166, 8, 235, 140);
    cbxObjects->SetStyle(qbcsSimple);
    cbxObjects->SetPieces("1");
    cbxObjects->SetCaption("Patient Data");
    cbxObjects->SetVisible(false);

    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 246, 155, 75, 25);
    btnOK->SetCaption("&OK");
    btnOK->SetDefault(true);
    btnOK->SetModalResult(ui::mrOk);
    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", 326, 155, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    rgSource->OnClick = [this](rtl::TObject* Sender) { rgSourceClick(Sender); };
    cbxTitles->OnNeedData = [this](rtl::TObject* Sender, const std::string& StartFrom, int Direction, int InsertAt) {
        cbxTitlesNeedData(Sender, StartFrom, Direction, InsertAt);
    };
    cbxTitles->OnDblClick = [this](rtl::TObject* Sender) { cbxDblClick(Sender); };
    cbxObjects->OnDblClick = [this](rtl::TObject* Sender) { cbxDblClick(Sender); };
    OnShow = [this](rtl::TObject* Sender) { FormShow(Sender); };
}

void TfrmTemplateAutoGen::FormShow(rtl::TObject*) {
    // Choosing the first source is left to raise the click that fills the title list. If it is
    // already chosen there is no change to raise one, so the handler is called directly.
    if (rgSource->ItemIndex() != 0) rgSource->SetItemIndex(0);
    else rgSourceClick(rgSource);
}

void TfrmTemplateAutoGen::rgSourceClick(rtl::TObject*) {
    if (rgSource->ItemIndex() == 0) {
        cbxTitles->SetVisible(true);
        cbxObjects->SetVisible(false);
        if (!FTitlesDone) {
            // Set before the list is started, so that coming back to this source keeps the loaded
            // list and its selection instead of beginning again.
            FTitlesDone = true;
            cbxTitles->InitLongList("");
        }
        if (cbxTitles->CanFocus()) cbxTitles->SetFocus();
    } else if (rgSource->ItemIndex() == 1) {
        cbxObjects->SetVisible(true);
        cbxTitles->SetVisible(false);
        if (!FObjectsDone) {
            FObjectsDone = true;
            TdmodShared& shared = EnsureShared();
            shared.LoadDNXObjects();
            const rtl::TStringList* objects = shared.DNXObjects();
            // An editor sees all the objects, and so does a user whose personal list is missing or
            // empty. Only a non-editor with at least one entry gets the shortened list.
            const bool filter = UserTemplateAccessLevel() != TTemplateAccess::taEditor && PersObjects &&
                                PersObjects->Count() > 0;
            for (int i = 0; i < objects->Count(); ++i) {
                const std::string& line = (*objects)[i];
                // Piece 2 is matched against the personal list, piece 1 is what the box displays,
                // and piece 3 becomes the template text. With a line such as "Age^7^PT AGE" the
                // user sees Age, the filter looks for 7, and the result is |PT AGE|.
                if (!filter || PersObjects->IndexOf(Piece(line, '^', 2)) >= 0) cbxObjects->Items()->Add(line);
            }
        }
        if (cbxObjects->CanFocus()) cbxObjects->SetFocus();
    }
}

void TfrmTemplateAutoGen::cbxTitlesNeedData(rtl::TObject*, const std::string& StartFrom, int Direction, int) {
    cbxTitles->ForDataUse(SubSetOfBoilerplatedTitles(StartFrom, Direction));
}

void TfrmTemplateAutoGen::cbxDblClick(rtl::TObject* Sender) {
    auto* list = dynamic_cast<TQBComboBox*>(Sender);
    // A double click counts as OK only when an item is selected. On an empty part of the list it
    // leaves the dialog open.
    if (list && list->ItemIndex() >= 0) SetModalResult(ui::mrOk);
}

// Both results are cleared first, so each early return leaves them empty, which is how the caller
// learns that nothing was chosen.
void GetAutoGenText(std::string& AName, std::string& AText, const rtl::TStringList* InList) {
    AName.clear();
    AText.clear();
    PersObjects = InList;
    // Declared before the form, so it is destroyed after it: the form can use the pointer for its
    // whole life, and the pointer does not outlast the caller's list, even when an exception is
    // thrown.
    const rtl::TScopeExit forget([] { PersObjects = nullptr; });
    auto form = rtl::CreateUnique<TfrmTemplateAutoGen>(nullptr);
    ResizeFormToFont(form.get());
    if (form->ShowModal() != ui::mrOk) return;
    if (form->rgSource->ItemIndex() == 0) {
        const int index = form->cbxTitles->ItemIndex();
        if (index < 0) return;
        AName = MixedCase(form->cbxTitles->DisplayText(index));
        AText = GetTitleBoilerplate(std::to_string(form->cbxTitles->ItemIEN()));
    } else if (form->rgSource->ItemIndex() == 1) {
        const int index = form->cbxObjects->ItemIndex();
        // Typed text that matches no item has no index and so no object line to take the text
        // from. It is treated as no choice.
        if (form->cbxObjects->Text().empty() || index < 0) return;
        AName = form->cbxObjects->Text();
        AText = "|" + Piece(form->cbxObjects->Items()->Strings(index), '^', 3) + "|";
    }
}

}  // namespace zelt
