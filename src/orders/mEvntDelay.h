// The release-event picker that the release-or-delay dialog and the copy and transfer dialogs
// embed: the events that suit the patient, found by typing, a default event on top, the warning
// when the patient already is where the event would put him, and a discharge's effective date.
#pragma once

#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TQBDateBox;
class TQBListBox;

class TfraEvntDelayList : public ui::TFrame {
public:
    explicit TfraEvntDelayList(rtl::TComponent* AOwner);

    ui::TPanel* pnlDate;
    ui::TLabel* lblEffective;
    TQBDateBox* orDateBox;
    ui::TPanel* pnlList;
    ui::TLabel* lblEvntDelayList;
    TCaptionEdit* edtSearch;
    TQBListBox* mlstEvents;

    char FEvntLimit = '\0';
    int FUserDefaultEvent = 0;
    int FDefaultEvent = 0;
    bool FMatchedCancel = false;

    // Fills the list for the patient and puts the default event on top, selected.
    void DisplayEvntDelayList();
    // The matched-location warning for the selected line; Cancel sets FMatchedCancel and puts the
    // orders tab on its current view.
    void CheckMatch();
    // Says why the selection can be no release event ("No Selection Made"): none chosen, or a
    // rule or blank line, which names none. True when it was refused.
    bool ChosenEventRefused() const;
    void ResetProperty();
    // The list's change event, as a user's selection raises it.
    void mlstEventsChange(rtl::TObject* Sender = nullptr);
    // Runs after the list's change handling (the dialogs close on a matched-location Cancel).
    std::function<void()> OnAfterChange;

private:
    void SelectByProgram(int Index);
    void SetSearchText(const std::string& Text);
    void edtSearchChange();
    // Selects the first line whose display text begins with the box's text; Complete puts the
    // whole text in the box with the completed tail selected.
    void SelectTyped(bool Complete);
    void edtSearchKeyDown(ui::Word& Key);
    void mlstEventsClick();
    void mlstEventsKeyUp(ui::Word Key);
    // The first line whose piece 1 is the event; -1 when none.
    int LineOfEvent(int AnEvent) const;
    void MoveToTop(int Line);
    // The first part of the matched-location warning.
    std::string MatchText(const std::string& ASpecialty) const;

    bool FByProgram = false;
    bool FSettingText = false;
};

// The label wraps its text (given, or its own) at that width and is as tall as the text.
void WrapToWidth(ui::TLabel* ALabel, int AWidth, const std::string& AText = "");

}  // namespace zelt
