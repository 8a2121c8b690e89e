// The note alert processor: describes an alert that asks for a note and lets the user create a new
// note of the required title or addend one of the patient's notes of that title.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TListBox;
class TMemo;
class TRadioButton;
class TStaticText;
}  // namespace ui

namespace zelt {

enum TNotificationAction { naCancel = 0, naNewNote = 1, naAddendum = 2 };

// One note that may take the addendum.
class TAvailableNote : public rtl::TObject {
public:
    int FIEN = -1;
    std::string FTitle;
    std::string FDate;
};

class TfrmNotificationProcessor : public ui::TForm {
public:
    explicit TfrmNotificationProcessor(rtl::TComponent* AOwner);
    ~TfrmNotificationProcessor() override;

    ui::TMemo* memNotificationSpecifications;
    ui::TStaticText* stxtNotificationName;
    ui::TRadioButton* rbtnNewNote;
    ui::TRadioButton* rbtnAddendOneOfTheFollowing;
    ui::TListBox* lbxCurrentNotesAvailable;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;

    // Shows the dialog for the alert the parameters name (name=value: "ALERT", "NOTIFICATION IEN",
    // "NOTIFICATION NAME", "NOTE TITLE", "NOTE TITLE IEN", "ALLOW ADDENDUM", "DFN") and answers
    // the user's choice; for an addendum "ADDEND NOTE IEN" and "ADDEND NOTE TITLE" are written.
    static TNotificationAction Execute(rtl::TStringList* aParams);

    // Reads the parameters and fetches the description and the notes; fills the controls.
    void Setup(rtl::TStringList* aParams);
    TNotificationAction NotificationAction() const { return fNotificationAction; }
    int NotificationIEN() const { return fNotificationIEN; }
    int NoteTitleIEN() const { return fNoteTitleIEN; }
    int NoteIndex() const { return fNoteIndex; }
    TAvailableNote* NoteAt(int Index) const;

private:
    void ControlClick(rtl::TObject* Sender);
    void btnOKClick(rtl::TObject* Sender);

    rtl::TStringList* fParams = nullptr;
    std::string fAlert;
    int fNotificationIEN = -1;
    std::string fNotificationName;
    std::string fNoteTitle;
    int fNoteTitleIEN = -1;
    bool fNoteAllowAddendum = false;
    std::string fDFN;
    std::unique_ptr<rtl::TStringList> fNoteDescription;
    std::unique_ptr<rtl::TStringList> fNoteList;
    std::vector<std::unique_ptr<TAvailableNote>> FNotes;   // the list box rows' objects
    int fNoteIndex = -1;
    TNotificationAction fNotificationAction = naCancel;
};

}  // namespace zelt
