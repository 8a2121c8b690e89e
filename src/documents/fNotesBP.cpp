// The boilerplate choice dialog.
#include "documents/fNotesBP.h"

#include "documents/rDNX.h"
#include "documents/uDocEditing.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"
#include "templates/fields/uQZ508ZELTCompatibility.h"
#include "templates/uTemplates.h"

#include "foundation/QBFn.h"
#include "platform/ui/Keyboard.h"
#include "reports/fRptBox.h"

namespace zelt {

// Asks what to do with a title's boilerplate when a note already has text, and carries the answer
// out in the editor. ReloadTitleBoilerplate loads the boilerplate, asks through QueryBoilerPlate
// unless the editor is empty, runs the boilerplate or linked template, then appends or replaces.
// The dialog reports no result of its own: its handlers just set radio buttons and close it, and
// QueryBoilerPlate reads the buttons afterwards. Ignore is checked at the start, so closing an
// untouched dialog leaves the note as it was.
TfrmNotesBP::TfrmNotesBP(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmNotesBP");
    SetCaption("Boilerplate Text");
    SetBorderIcons({});
    SetPosition(ui::poScreenCenter);
    SetClientSize(400, 170);
    SetKeyPreview(true);
    lblMessage = ui::Place<ui::TStaticText>(this, this, "lblMessage", 8, 8, 384, 17);
    lblMessage->SetCaption("The selected title has associated boilerplate text.");
    grpChoice = ui::Place<ui::TGroupBox>(this, this, "grpChoice", 8, 30, 384, 96);
    grpChoice->SetCaption("Choose from: ");
    radIgnore = ui::Place<ui::TRadioButton>(this, grpChoice, "radIgnore", 8, 20, 368, 17);
    radIgnore->SetCaption("&Ignore the boilerplate text (text of note will not change).");
    radIgnore->SetChecked(true);
    radAppend = ui::Place<ui::TRadioButton>(this, grpChoice, "radAppend", 8, 44, 368, 17);
    radAppend->SetCaption("&Append the boilerplate text to the text in the note.");
    radReplace = ui::Place<ui::TRadioButton>(this, grpChoice, "radReplace", 8, 68, 368, 17);
    radReplace->SetCaption("&Replace the text in the note with the boilerplate text.");
    cmdPreview = ui::Place<ui::TButton>(this, this, "cmdPreview", 210, 136, 90, 25);
    cmdPreview->SetCaption("Preview Text");
    cmdPreview->OnClick = [this](rtl::TObject* Sender) { cmdPreviewClick(Sender); };
    cmdClose = ui::Place<ui::TButton>(this, this, "cmdClose", 306, 136, 86, 25);
    cmdClose->SetCaption("OK");
    cmdClose->SetDefault(true);
    cmdClose->OnClick = [this](rtl::TObject*) { Close(); };
    OnKeyUp = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) { FormKeyUp(Sender, Key, Shift); };
    for (ui::TRadioButton* r : {radIgnore, radAppend, radReplace})
        r->OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
            RadioKeyDown(Sender, Key, Shift);
        };
    SetActiveControl(radIgnore);
}

void TfrmNotesBP::cmdPreviewClick(rtl::TObject*) {
    ReportBox(BPText, "Boilerplate Text Preview", false);
}

// Escape leaves the note as it is, whatever was chosen.
void TfrmNotesBP::FormKeyUp(rtl::TObject*, ui::Word& Key, ui::TShiftState) {
    if (Key != ui::VK_ESCAPE) return;
    radIgnore->SetChecked(true);
    // Zeroing Key marks the keystroke as used up, so it is not handled again after the form
    // closes.
    Key = 0;
    Close();
}

// Shift+Tab out of the choices goes to OK rather than back through the radio buttons.
void TfrmNotesBP::RadioKeyDown(rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
    if (Key == ui::VK_TAB && (Shift & ui::ssShift)) {
        cmdClose->SetFocus();
        Key = 0;
    }
}

// The form keeps the bare BPText pointer for its preview, so the caller's list has to live until
// ShowModal returns. The form object outlives the modal call, which is why its buttons can still
// be read here.
int QueryBoilerPlate(const rtl::TStrings* BPText) {
    auto form = rtl::CreateUnique<TfrmNotesBP>(nullptr);
    ResizeFormToFont(form.get());
    form->BPText = BPText;
    form->ShowModal();
    if (form->radReplace->Checked()) return 2;
    if (form->radAppend->Checked()) return 1;
    return 0;
}

int ReloadTitleBoilerplate(ui::TRichEdit* Editor, int Title, const std::string& TitleName, std::string& DocInfo,
                           ui::TForm* Owner, const std::string& SpokenType, TBoilerplateReload From) {
    rtl::TStringList boilerplate;
    LoadBoilerPlate(&boilerplate, Title);
    const bool empty = !HoldsText(Editor->Text());
    // A linked template is enough by itself: the loaded boilerplate may be empty at this point and
    // be filled by ExecuteTemplateOrBoilerPlate below.
    if (boilerplate.Count() > 0 || GetLinkedTemplate(std::to_string(Title), TTemplateLinkType::ltTitle) != nullptr) {
        // An empty editor has nothing to lose, so it counts as a replace (2) without showing the
        // dialog.
        const int choice = empty ? 2 : QueryBoilerPlate(&boilerplate);
        if (choice == 0) return 0;
        // Runs after the choice, so an ignored template is not executed and DocInfo stays
        // untouched.
        ExecuteTemplateOrBoilerPlate(&boilerplate, Title, TTemplateLinkType::ltTitle, Owner, "Title: " + TitleName,
                                     DocInfo);
        if (choice == 1)
            for (int i = 0; i < boilerplate.Count(); ++i) Editor->Lines()->Add(boilerplate[i]);
        else
            Editor->Lines()->Assign(&boilerplate);
        SpeakStrings(&boilerplate, SpokenType);
        return choice;
    }
    if (From == TBoilerplateReload::FromMenu) {
        InfoBox("There is no boilerplate text associated with this title.", "Load Boilerplate Text", ui::MB_OK);
    } else if (From == TBoilerplateReload::FromTitleChange && !empty) {
        // The second button, No, is the default, so pressing Enter keeps the text.
        if (InfoBox("Do you want to clear the previously loaded boilerplate text?", "Clear Previous Boilerplate Text",
                    ui::MB_YESNO | ui::MB_DEFBUTTON2) == ui::IDYES)
            Editor->Clear();
    }
    // Reached also after the editor was cleared: 0 means that no boilerplate went in, not that the
    // text is unchanged.
    return 0;
}

}  // namespace zelt
