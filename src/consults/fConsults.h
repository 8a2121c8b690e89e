// The consults page: the patient's consult and procedure requests as a tree in the view the user
// chose (saved per user), the selected request's documents and medicine results below it, and on
// the right the request's details or the chosen document's text. It reads; it writes no results.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "chart/fPage.h"
#include "consults/fConsultBD.h"
#include "consults/fConsultBS.h"
#include "consults/fConsultBSt.h"
#include "consults/uConsults.h"
#include "documents/uDNX.h"

namespace ui {
class TCustomEdit;
class TFindDialog;
class TReplaceDialog;
class TMainMenu;
class TPopupMenu;
class TMenuItem;
class TRichEdit;
class TTimer;
class TLabel;
class TButton;
class TEdit;
class TTreeNode;
}  // namespace ui

namespace rtl {
class TStringList;
}

namespace zelt {

class TCopyPasteDetails;
class TfrmDrawers;
class TfrmPrintList;
class TQBSplitter;
class TVOKData;
class TQBListBox;
class TQBTreeView;
class TQZ508StaticText;

class TfrmConsults : public TfrmHSplit {
public:
    explicit TfrmConsults(rtl::TComponent* AOwner);
    ~TfrmConsults() override;

    // Closes the find dialogs; nothing is edited here that could hold the change up.
    bool AllowContextChange(std::string& WhyNot) override;
    void ClearPtData() override;
    void DisplayPage() override;
    void NotifyOrder(int OrderAction, TOrder* AnOrder) override;
    void SetFontSize(int NewFontSize) override;
    // File > Print and Print SF 513: the selected consult's form.
    void RequestPrint() override;
    // The print list's chosen rows (File > Print Selected Items), each consult's form.
    void RequestMultiplePrint(TfrmPrintList* AForm);
    void LstConsultsToPrint();
    ui::TMainMenu* PageMenu() const override { return mnuConsults; }

    // What the notes tab asks before it starts or locks a note: the row of lstNotes being edited
    // (-1 none) and the order locked for the span of an operation.
    int EditingIndex() const { return FEditingIndex; }
    // What the reminder dialog needs of this tab as its host (the program registers it): the
    // encounter of the result note being edited, whether Finish may write into it, and a call
    // each time the editing index changes (its value below 0: the note was closed).
    TVOKData* EditVOK() const { return uVOKEdit.get(); }
    bool CanFinishReminder() const;
    // (made on first use: the program sets it while other units' globals may still be unmade)
    static std::function<void(TfrmConsults* Page, int EditingIndex)>& EditingIndexChanged();
    const std::string& OrderID() const { return FOrderID; }
    // Saves the document being edited; leaves Saved as it was while none is.
    virtual void SaveCurrentNote(bool& Saved);
    // True when AnIEN is the note selected and being edited, or belongs to the selected consult
    // (ARequest, or the selected one when 0) while any note is edited.
    virtual bool ActiveEditOf(int64_t AnIEN, int ARequest) const;

    // Writing a result note.
    ui::TPanel* pnlWrite;
    ui::TPanel* pnlFields;
    ui::TLabel *lblNewTitle, *lblRefDate, *lblAuthor, *lblVisit, *lblCosigner;
    ui::TButton* cmdChange;
    ui::TPanel* pnlSubject;
    ui::TLabel* lblSubject;
    ui::TEdit* txtSubject;
    ui::TRichEdit* memResults;
    ui::TTimer* timAutoSave;
    ui::TMenuItem *mnuActConsultResults, *mnuActComplete, *mnuActSignatureSave, *mnuActSignatureSign,
        *mnuActAttachMed, *mnuActRemoveMed, *mnuActEditNote, *mnuActDeleteNote, *mnuActSignatureList,
        *mnuActIdentifyAddlSigners, *mnuActMakeAddendum, *mnuActPrintNote;
    void mnuActEditNoteClick();
    // Make Addendum: an addendum to the selected saved note, tied to the note's request.
    void mnuActMakeAddendumClick();
    // Print Note: the selected note, saved first when it is the one being edited.
    void mnuActPrintNoteClick();
    // Delete Note from the menu (FromMenu: the user confirms) or from the save of an empty note.
    void mnuActDeleteNoteClick(bool FromMenu);
    void mnuActSignatureListClick();
    void mnuActIdentifyAddlSignersClick();
    // Attach ("ATTACH") or remove ("REMOVE") a medicine result of the selected procedure request,
    // with the request locked for the span of it.
    void ProcessMedResults(const std::string& ActionType);
    // Complete/Update Results: the unfinished note chosen to continue with, or a new result note.
    void mnuActCompleteClick();
    // A new result note of the selected consult, with consult or clinical procedure titles.
    void CompleteConsult(bool UseClinProcTitles);
    // Asks to save the note being edited before another edit of kind (2 complete, 3 addendum,
    // 4 edit); false when the user declined or the save failed.
    bool StartNewEdit(int NewNoteType);
    // The note of lstNotes' selection opened for editing.
    void LoadForEdit();
    void cmdChangeClick(rtl::TObject* Sender);
    void mnuActSignatureSaveClick();
    void mnuActSignatureSignClick();
    // The timer's (and Save && Continue Editing's) save of the text alone.
    void DoAutoSave(bool Suppress);
    // The result items by the user's level, the request's status and the note selected.
    void SetResultMenus();
    bool LockConsultRequestAndNote(int64_t AnIEN);
    // The review dialog's signing of a result note: saved first when it is the one being edited,
    // signed with ESCode when that is not empty, unlocked, and the consult shown again.
    void SaveSignItem(const std::string& ItemID, const std::string& ESCode);
    bool Changed() const { return FChanged; }
    const TEditNoteRec& EditNote() const { return FEditNote; }

    // The views and the list.
    void SetViewContext(const TSelectContext& AContext);
    // The View menu's view items (Tag: the view); any other sender reapplies the current context.
    void mnuViewClick(rtl::TObject* Sender);
    void UpdateList();
    void LoadConsults();
    void mnuViewSaveAsDefaultClick();
    void mnuViewReturnToDefaultClick();
    // The trees and what they show.
    void tvConsultsChange(ui::TTreeNode* Node);
    void lstConsultsClick();
    void tvCsltNotesChange(ui::TTreeNode* Node);
    void lstNotesClick();
    // The tree popup's items, on the tree it was opened on.
    void popNoteListClick(rtl::TObject* Sender);
    // The encounter summary under the note read or written, with its vitals; for the note being
    // written the encounter button and the drawers too.
    void DisplayVOK();
    void mnuActDisplayDetailsClick();
    void mnuActDisplayResultsClick();
    void mnuActDisplaySF513Click();
    // The current alert of the walk: its consult (and note) shown alone, highlighted where it says
    // a comment was added, and the alert taken off the queue when it is done with.
    void ProcessNotifications();
    // The consult of the alert being processed, 0 while none is.
    int CurrNotifIEN() const { return FCurrNotifIEN; }

    const TSelectContext& CurrentContext() const { return FCurrentContext; }
    const TSelectContext& DefaultContext() const { return FDefaultContext; }
    // The view number (1 all ... 6 custom), 0 before the first view.
    int ViewContext() const { return FViewContext; }

    ui::TPanel* pnlConsultList;
    TQZ508StaticText* lblConsults;
    TQBListBox* lstConsults;
    TQBTreeView* tvConsults;
    ui::TPanel* pnlAction;
    TQBListBox* lstNotes;
    TQBTreeView* tvCsltNotes;
    // Below the tree, for the result notes the page will write: their open size is kept for the
    // user as value 2 of "frmDrawersSplitters".
    ui::TSplitter* splDrawers;
    TfrmDrawers* frmDrawers;
    TfrmDrawers* GetDrawers() const { return frmDrawers; }
    ui::TPanel* pnlRead;
    TQZ508StaticText* lblTitle;
    ui::TRichEdit* memConsult;
    // Copies from the text shown (a note, or the request's own text) and pastes into the note
    // being written are tracked; the splitters stand above them while they show.
    TCopyPasteDetails* ReadOnlyMonitor;
    TCopyPasteDetails* NewEditMonitor;
    TQBSplitter *spReadDetails, *spEditDetails;
    TQBSplitter* sptVert;
    ui::TRichEdit* memVOKShow;
    ui::TMainMenu* mnuConsults;
    ui::TPopupMenu* popNoteList;
    // The text popup of the text shown and the document list: the clipboard, find, and a new
    // template from the selection; the writing items wait for a note being edited.
    ui::TPopupMenu* popNoteMemo;
    // Ctrl+Shift+S: the text being written saved in place, the editor left open.
    ui::TMenuItem* popNoteMemoSaveContinue;
    // Spelling or grammar of the note being written, its text saved before and after.
    void CheckResultText(bool Grammar);
    ui::TMenuItem *popNoteMemoCut, *popNoteMemoCopy, *popNoteMemoPaste, *popNoteMemoReformat, *popNoteMemoFind,
        *popNoteMemoReplace, *popNoteMemoSpellSep, *popNoteMemoSpell, *popNoteMemoGrammar, *popNoteMemoPreview,
        *popNoteMemoInsTemplate, *popNoteMemoViewCslt, *popNoteMemoAddTemplate;
    ui::TFindDialog* dlgFindText;
    ui::TReplaceDialog* dlgReplaceText;
    // Options: the template editors, by the user's rights.
    ui::TMenuItem *mnuOptions, *mnuEditTemplates, *mnuNewTemplate, *mnuEditSharedTemplates, *mnuNewSharedTemplate,
        *mnuEditDialgFields;
    void popNoteMemoPopup();
    void OptionsMenuOpened();
    // The views again, on the list's heading.
    ui::TPopupMenu* popConsultList;
    ui::TMenuItem *popConsultAll, *popConsultStatus, *popConsultService, *popConsultDates, *popConsultCustom;
    ui::TMenuItem *popNoteListExpandAll, *popNoteListCollapseAll, *popNoteListExpandSelected,
        *popNoteListCollapseSelected;
    ui::TMenuItem *mnuView, *mnuViewAll, *mnuViewByStatus, *mnuViewByService, *mnuViewByDate, *mnuViewCustom,
        *mnuViewSaveAsDefault, *mnuViewReturnToDefault, *mnuIconLegend, *mnuViewChart, *mnuViewInformation;
    ui::TMenuItem *mnuChartCover, *mnuChartProbs, *mnuChartMeds, *mnuChartOrders, *mnuChartNotes, *mnuChartCslts,
        *mnuChartSurgery, *mnuChartDCSumm, *mnuChartLabs, *mnuChartReports;
    ui::TMenuItem *mnuViewDemo, *mnuViewVisits, *mnuViewPrimaryCare, *mnuViewMyTarvolin, *mnuInsurance, *mnuViewFlags,
        *mnuViewRemoteData, *mnuViewReminders, *mnuViewPostings;
    ui::TMenuItem *mnuAction, *mnuActDisplayDetails, *mnuActDisplayResults, *mnuActDisplaySF513, *mnuActPrintSF513,
        *mnuActEditResubmit;
    // New consult and procedure orders, from the Action menu's New submenu and the buttons under
    // the document tree; the Edit/Resubmit button shows exactly when its item is enabled.
    ui::TMenuItem *mnuActNew, *mnuActNewConsultRequest, *mnuActNewProcedure;
    ui::TPanel* pnlButtons;
    ui::TButton *cmdNewConsult, *cmdNewProc, *cmdEditResubmit;
    // The encounter of the note being written (also the popup's Edit Encounter Information),
    // shown while one is.
    ui::TButton* cmdVOK;
    ui::TMenuItem* popNoteMemoVOK;
    void cmdVOKClick();
    // Tag 1 a consult, 9 a procedure: the host's ordering entry run through the order framework.
    void NewOrderClick(int Tag);
    // The New items and buttons off for a user barred from ordering.
    void EnableDisableOrdering();
    // Edit/Resubmit: the cancelled request corrected and sent back, then the list again.
    void mnuActEditResubmitClick();
    // Consult Tracking: the actions of the tracking dialog, each item's Tag its action code.
    ui::TMenuItem *mnuActConsultTracking, *mnuActReceive, *mnuActSchedule, *mnuActDeny, *mnuActForward,
        *mnuActDiscontinue, *mnuActAddComment, *mnuActSigFindings, *mnuActAdminComplete;
    // The selected request locked, the action recorded, the list read again with the request
    // selected; the lock given back whatever happened.
    void mnuActConsultClick(rtl::TObject* Sender);
    // The tracking items by the user's level on the request's service and its status.
    void SetActionMenus();
    const TMenuAccessRec& MenuAccessRec() const { return FMenuAccessRec; }
    // The request's order locked for one operation; refused while the notes tab edits a note of
    // it. FOrderID holds the locked order.
    bool LockConsultRequest(int AConsult);
    void UnlockConsultRequest(int AConsult, int64_t ANote);
    // Selects and shows the request's node in the consult tree; false when it is not there.
    bool SelectConsultNode(int ConsultIEN);

protected:
    // The patient panel's keys go back to the main window's own handling.
    void DoHide() override;
    int FEditingIndex = -1;
    std::string FOrderID;

private:
    void BuildControls();
    void BuildMenus();
    void BuildTextMenu();
    void BuildOptionsMenu();
    void BuildTrackingMenu();
    void ShowFindDialog(bool Replace);
    // A find left open would search another patient's consult.
    void CloseFindDialogs();
    // Tab and Shift+Tab between the tree, the text and the document tree.
    void WireFocusChain();
    // While the page shows, Shift+Tab from the main window's patient panel comes back to the
    // document tree; the panel's own key handler is kept and put back when the page hides.
    void ChainPatientPanel();
    ui::TPanel* FChainedPatientPanel = nullptr;
    ui::TKeyEvent FOldPatientPanelKeyDown;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    ui::TCustomEdit* FEditCtrl = nullptr;  // what the text popup was opened on
    void Guarded(const std::function<void()>& Handler);
    void SetHeading(const std::string& Text);
    // Edit/Resubmit is offered for a cancelled request the host lets the user send back.
    void SetEditResubmitEnabled();
    void UpdateNoteTreeView(rtl::TStringList* DocList, int Context);
    void ClearNoteTree();
    void BuildWriteControls();
    void BuildResultMenu();
    void BuildPasteTracking();
    void ClearEditControls();
    void SetEditingIndex(int Value);
    void ShowWriting(bool Writing);
    void UpdateHeader();
    bool LacksRequiredForCreate() const;
    bool VerifyNoteTitle();
    void SaveEditedConsult(bool& Saved);
    bool SignChecksPass(int64_t IEN);
    // After a save or a signature: the list read again and the consult and note selected again.
    void RefreshConsult(int ConsultIEN, const std::string& NoteID);
    std::string NoteChangeText(int Index) const;
    void HighlightAlertComment(const std::string& HighLightSection);

    // The views' last choices.
    TStatusContext StsCtxt;
    TServiceContext SvcCtxt;
    TConsultDateRange DateRange;
    TSelectContext uSelectContext;
    TSelectContext FCurrentContext;
    TSelectContext FDefaultContext;
    TDNXContext FCurrentNoteContext;
    TConsultRows FConsultRows;  // lstConsults' rows by consult IEN
    std::unique_ptr<TVOKData> uVOKShow;  // the encounter of the note read
    std::unique_ptr<TVOKData> uVOKEdit;  // of the note being edited: none, as nothing is edited here
    std::unique_ptr<rtl::TStringList> FDocList;
    std::unique_ptr<rtl::TStringList> FCsltList;
    int FViewContext = 0;
    int FCurrNotifIEN = 0;
    TMenuAccessRec FMenuAccessRec;
    int FActionType = 0;
    bool FNotifPending = false;  // an alert is being processed
    bool FChanging = false;  // the trees are being rebuilt; their change handlers wait
    TEditNoteRec FEditNote;
    bool FChanged = false;
    bool FDeleted = false;  // the last save deleted the empty note
    bool FSilent = false;
    int FVerifyNoteTitle = 0;  // 0 not asked, 1 no, 2 yes
    std::string FLastNoteID;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmConsults* frmConsults;

}  // namespace zelt
