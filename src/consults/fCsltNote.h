// "Select Progress Note": the unfinished note to continue with when a consult or a clinical
// procedure is completed, or a new one.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TQBComboBox;

class TfrmCsltNote : public TfrmBase508Form {
public:
    explicit TfrmCsltNote(rtl::TComponent* AOwner);

    ui::TLabel* lblAction;
    TQBComboBox* cboCsltNote;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    std::string FNoteIEN;
    bool FChanged = false;

    void SetLabel(const std::string& Text);
    void cmdOKClick();
    void cmdCancelClick();
};

// The new-note choices: -30 completes a consult with a new note, -20 a clinical procedure.
inline constexpr int NewConsultNote = -30;
inline constexpr int NewClinProcNote = -20;

// Sets NoteIEN to the document chosen among the consult's unfinished ones (NoteList: the
// consult's document lines), to -30 or -20 for a new note, or to -1 for none; shows the dialog
// only when there is a choice to make.
void SelectNoteForProcessing(int FontSize, int ActionType, const rtl::TStrings& NoteList, int CPStatus,
                             int64_t& NoteIEN);

}  // namespace zelt
