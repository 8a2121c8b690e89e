// The problem dialog: a borderless form inside the problems page in which a problem is added,
// edited, given comments or removed, and filed with the host.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TRadioGroup;
class TStaticText;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;
class TProbRec;

class TfrmdlgProb : public TfrmBase508Form {
public:
    // The treatment factors in the order of their pairs.
    enum TFactor { tfSC, tfRAD, tfAO, tfENV, tfHNC, tfMST, tfSHD, tfCL, FactorCount };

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
    void EditComment(int Index, const std::string& Answer);
    void RemoveComment(int Index);
    bool BadDates();
    void bbOKClick();
    void bbQuitClick();
    // "Change problem...": a new term from the lexicon or typed.
    void bbChangeProbClick();
    // A click on a treatment box: the partner follows.
    void TreatmentClick(int Factor, bool YesBox);
    // "1" Yes, "0" No, '' neither.
    std::string FactorValue(int Factor) const;
    // The disabled check boxes' stand-in labels for screen readers.
    void HandleQZ508Caption();
    // UM_TAKEFOCUS: the initial control takes the focus once it may.
    void WndProc(ui::TMessage& Message) override;

    ui::TLabel* lblAct;
    ui::TEdit* edProb;
    ui::TButton* bbChangeProb;
    ui::TRadioGroup *rgStatus, *rgImmediacy;
    ui::TLabel* lblOnset;
    ui::TEdit* edOnset;
    ui::TLabel *lblProv, *lblLoc;
    TQBComboBox *cbProv, *cbLoc, *cbServ;
    ui::TGroupBox* gbTreat;
    ui::TCheckBox* ckYes[FactorCount];
    ui::TCheckBox* ckNo[FactorCount];
    TQBListBox* lstComments;
    ui::TButton *bbAddComment, *bbEditComment, *bbRemoveComment, *bbQuit, *bbFile;
    // hidden, carrying values: verified, recorded, resolved, last updated
    ui::TCheckBox* ckVerify;
    ui::TEdit *edRecDate, *edResDate, *edUpdate;
    std::vector<bool> FCommentRemoved;

private:
    void DefaultLines(rtl::TStringList& Lines) const;
    void SendTermRequest();
    void Close(bool Filed);
    void ShowFactor(int Factor, const std::string& Value);
    void ApplyChangedProblem(TProbRec& Record) const;
    rtl::TStringList FLines;  // the record's lines as set up, rebuilt into a record at each OK
    int FOldComments = 0;
    std::string FChangedProblem;  // the selection string "Change problem..." chose
    ui::TWinControl* FInitialFocus = nullptr;
    struct TReaderCaption {
        std::string Caption;
        int Width = 0;
        ui::TStaticText* Label = nullptr;
    };
    std::map<ui::TCheckBox*, TReaderCaption> QZ508Captions;
};

// "Change problem": the name typed for a problem.
class TfrmProbName : public TfrmBase508Form {
public:
    explicit TfrmProbName(rtl::TComponent* AOwner);
    ui::TLabel* lblName;
    ui::TEdit* edName;
    ui::TButton *bbOK, *bbCancel;
};

}  // namespace zelt
