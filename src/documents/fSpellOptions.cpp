// The checker's options window.
#include "documents/fSpellOptions.h"

#include "platform/ui/Forms.h"

namespace zelt {

namespace {

// Builds the options dialog from a table of check box names and captions, and copies an option set
// into the boxes and back. ExecuteSpellOptions drives it: fill the boxes, show the window, and
// write the caller's options when it closes with OK. Table rows count from 0 while boxes and
// options count from 1, so option i takes row i - 1.
struct TOptionLine {
    const char* Name;
    const char* Caption;
};

// In option order; 1, 2, 10 and 11 belong to marking as one types and are only kept.
const TOptionLine OptionLines[SpellOptionCount] = {
    {"cbCheckSpellingAsYouType", "Check spelling as you type"},
    {"cbCheckGrammarAsYouType", "Check grammar as you type"},
    {"cbIgnoreInternetAndFileAddresses", "Ignore Internet and file addresses"},
    {"cbIgnoreMixedDigits", "Ignore words with numbers"},
    {"cbIgnoreUppercase", "Ignore words in UPPERCASE"},
    {"cbCheckGrammarWithSpelling", "Check grammar with spelling"},
    {"cbShowReadabilityStatistics", "Show readability statistics"},
    {"cbSuggestFromMainDictionaryOnly", "Suggest from main dictionary only"},
    {"cbSuggestSpellingCorrections", "Always suggest corrections"},
    {"cbHideSpellingErrors", "Hide spelling errors in the document"},
    {"cbHideGrammarErrors", "Hide grammatical errors in the document"},
};

}  // namespace

TfrmSpellOptions::TfrmSpellOptions(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmSpellOptions");
    SetCaption("Spelling and Grammar Options");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poMainFormCenter);
    // The height follows the option count: 8 above the rows, 22 for a row, and 41 below for a gap
    // of 8, buttons of 25 and a margin of 8. Eleven options give 8 + 242 + 41 = 291.
    SetClientSize(300, 8 + SpellOptionCount * 22 + 41);
    for (int i = 1; i <= SpellOptionCount; ++i) {
        const TOptionLine& line = OptionLines[i - 1];
        cbOption[i] = ui::Place<ui::TCheckBox>(this, this, line.Name, 12, 8 + (i - 1) * 22, 276, 17);
        cbOption[i]->SetCaption(line.Caption);
    }
    int top = 8 + SpellOptionCount * 22 + 8;
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 132, top, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->SetModalResult(ui::mrOk);
    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", 213, top, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
}

void TfrmSpellOptions::SetOptions(const TSpellOptions& Value) {
    for (int i = 1; i <= SpellOptionCount; ++i) cbOption[i]->SetChecked(Value[i]);
}

TSpellOptions TfrmSpellOptions::Options() const {
    TSpellOptions options;
    // Options that are merely kept are read back too, so a box left alone returns the value
    // SetOptions gave it.
    for (int i = 1; i <= SpellOptionCount; ++i) options.Set(i, cbOption[i]->Checked());
    return options;
}

bool ExecuteSpellOptions(TSpellOptions& Options) {
    auto form = rtl::CreateUnique<TfrmSpellOptions>(nullptr);
    form->SetOptions(Options);
    // Cancel and closing the window end here, with Options as the caller passed it.
    if (form->ShowModal() != ui::mrOk) return false;
    Options = form->Options();
    return true;
}

}  // namespace zelt
