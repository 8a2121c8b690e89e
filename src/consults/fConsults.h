// The consults page: the patient's consult requests, with its left pane kept at the user's width.
#pragma once

#include <cstdint>
#include <string>

#include "chart/fPage.h"

namespace zelt {

class TQBListBox;

class TfrmConsults : public TfrmHSplit {
public:
    explicit TfrmConsults(rtl::TComponent* AOwner);
    ~TfrmConsults() override;

    // What the notes tab asks before it starts or locks a note. The page writes no document yet:
    // it edits none (-1) and holds no order locked.
    int EditingIndex() const { return FEditingIndex; }
    const std::string& OrderID() const { return FOrderID; }
    // Saves the document being edited; leaves Saved as it was while none is.
    virtual void SaveCurrentNote(bool& Saved);
    // True while it edits the document AnIEN or a note of the consult request ARequest.
    virtual bool ActiveEditOf(int64_t AnIEN, int ARequest) const;

    // Its document lines.
    TQBListBox* lstNotes = nullptr;

protected:
    int FEditingIndex = -1;
    std::string FOrderID;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmConsults* frmConsults;

}  // namespace zelt
