// The problems page: the patient's problem list in its views (active, inactive, both, removed)
// under the user's filters by provider, clinic or service, with its comments, and the direct
// actions on selected problems (inactivate, verify, restore).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "chart/fPage.h"

namespace ui {
class TButton;
class TEdit;
class TWinControl;
class TPanel;
class THeaderControl;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace zelt {

class TCaptionListBox;
class TQBListBox;
class TfrmdlgProb;

class TfrmProblems : public TfrmHSplit {
public:
    explicit TfrmProblems(rtl::TComponent* AOwner);
    ~TfrmProblems() override;

    bool AllowContextChange(std::string& WhyNot) override;
    void ClearPtData() override;
    void DisplayPage() override;
    void SetFontSize(int NewFontSize) override;
    void RequestPrint() override;
    ui::TMainMenu* PageMenu() const override { return mnuProbs; }

    // Loads the user's and the patient's settings and the problems of the user's view.
    void LoadProblems();
    // The rows of the view letter (A, I, B, R); a first load takes the user's filters.
    void LoadPatientProblems(char Status, bool FirstLoad);
    void ApplyViewFilters();
    void RefreshList();
    // The shown row pieces, comma-separated numbers 1 to 16.
    void SetGridPieces(const std::string& Pieces);
    void pnlRightResize();
    void GetRowCount();
    void mnuOptimizeFieldsClick();
    void SetView(char Letter);
    void mnuViewFiltersClick();
    void mnuViewCommentsClick();
    void mnuViewSaveClick();
    void mnuViewResetClick();
    void lstProbActsClick(int Tag);
    // The Information items as the main window's header allows them now.
    void ViewInformationPopup();
    void UpdateActionStates();
    // A new problem from its selection string (term ^ text ^ code ...); Category lists and typed
    // text give it.
    void AddProblem(const std::string& Selection);
    // 'E' edit, 'C' comments and problem only, 'R' remove: the selected problem in the dialog.
    void EditProblem(char Reason);
    // The patient's problem like this one, highlighted (for the moment as an extra first line
    // when the filters hide it) while Message is shown; Confirm asks Yes/No. True when the caller
    // must stop: a duplicate told to a change, or one whose addition was not confirmed.
    bool HighlightDuplicate(const std::string& Problem, const std::string& Message, const std::string& Action,
                            bool Confirm);
    void LoadCategories();
    // "Other Problem": the lexicon search, whose problem arrives as a posted message.
    void bbOtherProbClick();
    // The open problem dialog; nullptr when none.
    TfrmdlgProb* dlgProbs = nullptr;
    ui::TPanel *pnlProbDlg, *pnlPick;
    TQBListBox *lstCatPick, *lstProbPick;
    ui::TEdit* edProbEnt;
    ui::TButton *bbOtherProb, *bbCancel;
    // Piece Index (1-based) of the row behind grid line Line; '' for none.
    std::string MString(int Line, int Index = 0) const;

    // one row per problem of the view, its comments beside it; visibility after the filters; the
    // row of each grid line
    std::vector<std::string> FAllProblems;
    std::vector<std::vector<std::string>> FComments;
    std::vector<bool> FProblemsVisible;
    std::vector<int> FItemData;
    std::string FContextString, FFilterString;
    bool FWarningShown = false, FI10Active = false;
    int InactiveIcdCount = 0, InactiveSctCount = 0;
    // the header's section widths at a press on it
    int origWidths[16] = {};

    TQBListBox* lstView;
    ui::TButton* bbNewProb;
    ui::TLabel *lblView, *lblProbList;
    ui::THeaderControl* hdrProbList;
    TCaptionListBox* lstProbList;
    ui::TPopupMenu* popProb;
    ui::TMainMenu* mnuProbs;
    ui::TMenuItem *mnuView, *mnuViewChart, *mnuViewInformation, *mnuViewActive, *mnuViewInactive, *mnuViewBoth,
        *mnuViewRemoved, *mnuViewFilters, *mnuViewComments, *mnuViewSave, *mnuViewReset;
    ui::TMenuItem *mnuAct, *mnuActNew, *mnuActChange, *mnuActInactivate, *mnuActVerify, *mnuActAnnotate,
        *mnuActRemove, *mnuActRestore, *mnuActDetails;
    ui::TMenuItem *popChange, *popInactivate, *popVerify, *popAnnotate, *popRemove, *popRestore, *popDetails,
        *popAdjust;

    // The focus rules tell a keyboard move from a mouse one by the time of the last mouse event
    // over the page; tests give their own clock.
    using TFocusClock = std::function<std::chrono::steady_clock::time_point()>;
    TFocusClock FocusClock = [] { return std::chrono::steady_clock::now(); };
    // when the mouse last moved or was pressed over the page; the clock's epoch for long ago
    std::chrono::steady_clock::time_point FMousing{};

protected:
    void WndProc(ui::TMessage& Message) override;
    // Showing the page chains the header's patient panel's exit event; hiding gives it back.
    void DoShow() override;
    void DoHide() override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void Guarded(const std::function<void()>& Handler);
    void RebuildCommentRows();
    std::string RowText(size_t Row) const;
    void UpdateProblem(char Reason, size_t Row);
    void ActInactivateOrVerify(char Reason);
    void ActRestore();
    void ActAnnotate();
    void ActDetails();
    void ShowDialog(TfrmdlgProb* Dialog, const std::string& Title);
    void DialogClosed(bool Filed);
    std::string FListCaption;
    // A focus change by keyboard that the page moves on: Left is the control the focus left.
    void FocusLeft(ui::TWinControl* Left);
    void MouseSeen();
    ui::TPanel* FHookedPatientPanel = nullptr;
    rtl::TNotifyEvent FOldFramePnlPatientExit;
    int FMouseHook = 0;
    // the page moves the focus itself: the rules leave the move alone
    bool FRedirecting = false;
    void lstProbListMeasureItem(int Index, int& Height);
    void lstProbListDrawItem(int Index, ui::TRect Rect, ui::TOwnerDrawState State);
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmProblems* frmProblems;

}  // namespace zelt
