// The "Boilerplate Text" dialog: what to do with a title's boilerplate when the document has text.
#pragma once

#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace ui {
class TForm;
class TRichEdit;
}  // namespace ui

namespace zelt {

class TfrmNotesBP : public TfrmAutoSz {
public:
    explicit TfrmNotesBP(rtl::TComponent* AOwner);

    ui::TStaticText* lblMessage;
    ui::TGroupBox* grpChoice;
    ui::TRadioButton* radIgnore;
    ui::TRadioButton* radAppend;
    ui::TRadioButton* radReplace;
    ui::TButton* cmdPreview;
    ui::TButton* cmdClose;
    const rtl::TStrings* BPText = nullptr;

    void cmdPreviewClick(rtl::TObject* Sender);
    void FormKeyUp(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    void RadioKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
};

// 2 replace, 1 append, 0 ignore (also after Escape); BPText only feeds the preview.
int QueryBoilerPlate(const rtl::TStrings* BPText);

// Where a boilerplate reload comes from: the tab's menu item, a title change, or elsewhere.
enum class TBoilerplateReload { FromMenu, FromTitleChange, Other };

// The document tabs' reload of a title's boilerplate or linked template into Editor: an empty
// editor gets it at once, else as QueryBoilerPlate chooses; DocInfo is the template's document
// information (in and out). Without boilerplate, the menu item says so and a title change offers
// to clear the earlier boilerplate. Returns 1 appended, 2 replaced (the text is then as loaded),
// 0 nothing put in.
int ReloadTitleBoilerplate(ui::TRichEdit* Editor, int Title, const std::string& TitleName, std::string& DocInfo,
                           ui::TForm* Owner, const std::string& SpokenType, TBoilerplateReload From);

}  // namespace zelt
