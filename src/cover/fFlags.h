// The patient record flags viewer: the current patient's active flags by category, the text of
// the selected flag, and the signed notes linked to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
class TListView;
class TRichEdit;
class TTimer;
}  // namespace ui

namespace zelt {

class TQBListBox;

// The notes linked to a flag's note title.
class TPRFNotes : public rtl::TObject {
public:
    TPRFNotes();
    ~TPRFNotes() override;
    // "DNX GET LINKED PRF NOTES": one "note IEN ^ action ^ date ^ author" line per note.
    void Load(const std::string& DFN, int64_t TitleIEN);
    void ShowActionsOnList(ui::TListView* DisplayList) const;
    std::string getNoteIEN(int Index) const;
    int Count() const;

private:
    std::unique_ptr<rtl::TStringList> FPRFNoteList;
};

class TfrmFlags : public TfrmBase508Form {
public:
    explicit TfrmFlags(rtl::TComponent* AOwner);
    ~TfrmFlags() override;

    ui::TLabel* lblCat1;
    TQBListBox* lstFlagsCat1;
    ui::TLabel* lblFlags;
    TQBListBox* lstFlagsCat2;
    ui::TRichEdit* memFlags;
    ui::TLabel* lblNoteTitle;
    ui::TListView* lvPRF;
    ui::TButton* btnClose;
    ui::TTimer* TimerTextFlash;

    int FFlagID = 0;
    std::string FNoteTitle;
    std::unique_ptr<TPRFNotes> FPRFNotes;

    // Splits the session's flag list into the two categories and labels them.
    void LoadFlags();
    void lstFlagsClick(TQBListBox* Clicked);
    void TimerTextFlashTimer(rtl::TObject* Sender);
    void OpenSelectedNote();

private:
    void FormShow(rtl::TObject* Sender);
    void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);
    void ActivateFlag();
    void LoadLinkedNotes(const std::string& FlagID);
};

// Shows the viewer for the current patient when it has flags, with the flag FlagId selected
// (0: the first).
void ShowFlags(int FlagId = 0);

}  // namespace zelt
