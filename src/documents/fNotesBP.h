// The "Boilerplate Text" dialog: what to do with a title's boilerplate when the document has text.
#pragma once

#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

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

}  // namespace zelt
