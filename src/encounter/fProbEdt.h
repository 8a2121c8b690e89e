// The problem dialog: a borderless form inside the problems page in which a problem is added,
// edited, given comments or removed, and filed with the host.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TListBox;
class TRadioGroup;
}  // namespace ui

namespace zelt {

class TQBListBox;

class TfrmdlgProb : public TfrmBase508Form {
public:
    explicit TfrmdlgProb(rtl::TComponent* AOwner);
    ~TfrmdlgProb() override;

    // 'A' add, 'E' edit, 'C' comments and problem only, 'R' remove
    char Reason = 'A';
    // for 'A' the problem selection string; else IEN ^ text ^ ICD code
    std::string subjProb;
    std::string problemIFN, FSearchString;
    bool fChanged = false, FSilent = false, FCanQuit = false;
    // Told once the dialog closes, with whether a problem was filed.
    std::function<void(bool Filed)> OnClosed;

    // Builds the record and fills the controls; false when the host holds no data.
    bool Setup();
    // The comment lines: date ^ text ^ author; a removed line keeps its text and its flag.
    void AddComment(const std::string& Text);
    void RemoveComment(int Index);
    bool BadDates();
    void bbOKClick();
    void bbQuitClick();

    ui::TLabel* lblAct;
    ui::TEdit* edProb;
    ui::TRadioGroup *rgStatus, *rgImmediacy;
    ui::TLabel* lblOnset;
    ui::TEdit* edOnset;
    ui::TLabel* lblProv;
    TQBListBox* lstComments;
    ui::TButton *bbAddComment, *bbRemoveComment, *bbQuit, *bbFile;
    std::vector<bool> FCommentRemoved;

private:
    void DefaultLines(rtl::TStringList& Lines) const;
    void SendTermRequest();
    void Close(bool Filed);
    rtl::TStringList FLines;  // the record's lines as set up, rebuilt into a record at each OK
    int FOldComments = 0;
};

}  // namespace zelt
