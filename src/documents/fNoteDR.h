// The "Reason for Deletion" dialog, asked before a document is deleted when the host wants a reason.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

inline constexpr const char* TX_REQRSN = "A reason must be selected, otherwise press cancel.";
inline constexpr const char* TC_REQRSN = "Reason Required";

class TfrmNoteDelReason : public TfrmAutoSz {
public:
    explicit TfrmNoteDelReason(rtl::TComponent* AOwner);

    ui::TStaticText* lblInstruction;
    ui::TRadioButton* radPrivacy;
    ui::TRadioButton* radAdmin;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    bool OKPressed = false;

    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
};

// '' when the document needs no reason; else "P", "A", or "CANCEL" when the user cancelled.
std::string SelectDeleteReason(int ANote);

}  // namespace zelt
