// The properties of a document before it is created or when they change: title, date/time,
// author, expected cosigner and the consult request, surgery case or record flag action a title
// needs. One dialog serves the notes, consults and surgery tabs; it writes the record only on OK.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "documents/uDNX.h"
#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TLabel;
class TListView;
class TPanel;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionListView;
class TQBComboBox;
class TQBDateBox;

inline constexpr int CP_INSTR_INCOMPLETE = 3;
inline constexpr const char* CLINPROC_CLASS = "CLINICAL PROCEDURES";

// The patient record flag actions a note of a flag title may record ("DNX GET PRF ACTIONS").
class TPRFActions : public rtl::TObject {
public:
    void Load(int64_t TitleIEN, const std::string& DFN);
    int GetPRF_IEN(int lstIndex) const;
    std::string GetActionIEN(int lstIndex) const;
    bool SelActionHasNote(int lstIndex) const;
    void ShowActionsOnList(ui::TListView* DisplayList) const;
    int Count() const { return FPRFActionList.Count(); }

private:
    std::string Line(int lstIndex) const;
    rtl::TStringList FPRFActionList;
};

class TfrmNoteProperties : public TfrmBase508Form {
public:
    explicit TfrmNoteProperties(rtl::TComponent* AOwner);
    ~TfrmNoteProperties() override;

    ui::TLabel* lblNewTitle = nullptr;
    TQBComboBox* cboNewTitle = nullptr;
    ui::TLabel* lblDateTime = nullptr;
    TQBDateBox* calNote = nullptr;
    ui::TLabel* lblAuthor = nullptr;
    TQBComboBox* cboAuthor = nullptr;
    ui::TLabel* lblCosigner = nullptr;
    TQBComboBox* cboCosigner = nullptr;
    ui::TLabel* lblProcSummCode = nullptr;
    TQBComboBox* cboProcSummCode = nullptr;
    ui::TLabel* lblProcDateTime = nullptr;
    TQBDateBox* calProcDateTime = nullptr;
    ui::TPanel* pnlConsults = nullptr;
    ui::TButton* btnShowList = nullptr;
    ui::TButton* btnDetails = nullptr;
    ui::TStaticText* lblConsult1 = nullptr;
    ui::TStaticText* lblConsult2 = nullptr;
    TCaptionListView* lstRequests = nullptr;
    ui::TPanel* pnlSurgery = nullptr;
    ui::TStaticText* lblSurgery1 = nullptr;
    ui::TStaticText* lblSurgery2 = nullptr;
    TCaptionListView* lstSurgery = nullptr;
    ui::TPanel* pnlPRF = nullptr;
    ui::TStaticText* lblPRF = nullptr;
    TCaptionListView* lvPRF = nullptr;
    ui::TButton* cmdOK = nullptr;
    ui::TButton* cmdCancel = nullptr;

    // The handlers, by the names of the dialog's events.
    void cboNewTitleClick();
    void cboNewTitleEnter();
    void cboNewTitleExit();
    void cboAuthorEnter();
    void cboAuthorExit();
    void cboCosignerExit();
    void btnShowListClick();
    void btnDetailsClick();
    void cmdOKClick();

    bool FIsNewNote = false;
    int FCallingTab = 0;
    bool FIDNoteTitlesOnly = false;
    std::string FClassName;
    bool FIsClinProcNote = false;
    int FCPStatusFlag = 0;
    std::string FToday;
    int FDocType = 0;
    int FAddend = 0;
    int64_t FCosignIEN = 0;
    std::string FCosignName;
    int FLastTitle = 0;
    int64_t FLastAuthor = 0;
    int FProcSummCode = 0;
    double FProcDateTime = 0;
    std::unique_ptr<TPRFActions> FPRFActions;
    bool FStarting = false;

    // The steps the opening and the handlers share.
    void SetCosignerRequired(bool DoSetup);
    void TitleChanged();
    void ShowConsultList();
    void ShowSurgCases();
    void ShowPRFList();
    void ShrinkToFields();
    // The chosen title's IEN, 0 for none or a separator row.
    int SelectedTitle() const;

protected:
    void Resize() override;

private:
    ui::TStaticText* AddText(ui::TPanel* Parent, const char* Name, const std::string& Caption, int Top);
};

// The dialog on ANote for a calling tab; True after OK, the record then holding the answers.
bool ExecuteNoteProperties(TEditNoteRec& ANote, int CallingTab, bool IDNoteTitlesOnly, bool IsNewIDEntry,
                           const std::string& AClassName, int CPStatusFlag);

}  // namespace zelt
