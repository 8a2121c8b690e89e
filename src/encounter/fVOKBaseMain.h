// The layout the diagnoses, procedures and item pages share: sections on the left, the chosen
// section's codes as a check list, the chosen items in a grid with a comment, and an "Other"
// lookup; and the mechanism that keeps the checks and the grid in step.
#pragma once

#include <functional>
#include <vector>
#include <memory>
#include <string>

#include "encounter/fVOKBaseGrid.h"
#include "encounter/uVOK.h"

namespace ui {
class TLabel;
class TPanel;
class TSplitter;
}  // namespace ui

namespace zelt {

class TQBListBox;
class TCaptionEdit;

// A kind's section list (List...Sections), its code list for a section (List...Codes), the
// record's copies of its items (Copy...), and a new item of its class.
using TVOKListSectionsProc = std::function<void(rtl::TStrings* Dest)>;
using TVOKListCodesProc = std::function<void(rtl::TStrings* Dest, int SectionIndex)>;
using TVOKCopyProc = std::function<void(TVOKItemRefs& Dest)>;
using TVOKItemClass = std::function<std::unique_ptr<TVOKItem>()>;

// "Occurs within" as the class library's search answers it: an empty text occurs nowhere.
bool OccursWithin(const std::string& Needle, const std::string& Haystack);

class TfrmVOKBaseMain : public TfrmVOKBaseGrid {
public:
    explicit TfrmVOKBaseMain(rtl::TComponent* AOwner);
    ~TfrmVOKBaseMain() override;

    void InitTab(const TVOKListSectionsProc& AListProc, const TVOKCopyProc& ACopyProc);
    virtual void FormResize(rtl::TObject* Sender);
    // Completes a new item's line before the item is made from it.
    virtual void UpdateNewItemStr(std::string& X) { (void)X; }
    // Rebuilds the rows' texts from their items.
    virtual void GridChanged();
    void UpdateControls() override;
    void AllowTabChange(bool& AllowChange) override;

    void lbSectionClick(rtl::TObject* Sender);
    void lbxSectionClickCheck(rtl::TObject* Sender, int Index);
    void btnOtherClick(rtl::TObject* Sender);
    void btnRemoveClick(rtl::TObject* Sender);
    void btnSelectAllClick(rtl::TObject* Sender);
    void edtCommentChange(rtl::TObject* Sender);
    void edtCommentExit(rtl::TObject* Sender);
    void edtCommentKeyPress(rtl::TObject* Sender, char32_t& Key);
    void CheckOffEntries();
    void Sync2Grid();
    void Sync2Section();
    // Tab (Backward: Shift+Tab) from the sections to the codes, "Other" and the grid, as far as
    // the target can take the focus; false leaves the key to the dialog.
    bool TabKey(bool Backward);
    // Stores a comment typed and not yet taken into its item.
    void CommitComment();

    // The section name of the selected section line; empty without one.
    std::string GetCat() const;
    // The item belongs to the page's category, its code lies within the line's code and the
    // line's text within its narrative.
    bool ItemMatches(const TVOKItem& Item, const std::string& CodeLine) const;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { if (FUpdateCount > 0) --FUpdateCount; }
    bool Updating() const { return FUpdateCount > 0; }
    // Whether the code list was just filled; reading it clears it (the screen reader's notice).
    bool TakeSectionPopulated();
    const std::string& VOKCode() const { return FVOKCode; }
    // The grid's rows with their items, as the record's setters take them.
    std::unique_ptr<rtl::TStringList> GridStrings() const;

    ui::TPanel* pnlLeft;
    ui::TLabel* lblSection;
    TQBListBox* lbSection;
    ui::TButton* btnOther;
    ui::TSplitter* splLeft;
    ui::TPanel* pnlMain;
    ui::TPanel* pnlCodes;
    ui::TLabel* lblList;
    TQBListBox* lbxSection;
    ui::TLabel* lblGrid;
    ui::TPanel* pnlDetails;  // the page's detail controls under the grid
    ui::TPanel* pnlGridButtons;
    ui::TButton* btnSelectAll;
    ui::TButton* btnRemove;
    ui::TLabel* lblComment;
    TCaptionEdit* edtComment;
    ui::TPanel* pnlOKCancel;

protected:
    void Loaded() override;
    // Asks the lookup that the "Other" button's Tag names; Code gets code "^" text or stays empty.
    virtual void LookupOther(std::string& Code);
    void AddNewItem(std::string Line);
    // The page's kind: its line code, its item class, its code lists.
    void SetKind(const std::string& VOKCode, TVOKItemClass ItemClass, TVOKListCodesProc ListCodes);
    void SetGridColumns(const std::string& Caption, std::initializer_list<std::pair<const char*, int>> Columns);

    int FCommentItem = -1;
    bool FCommentChanged = false;
    int FUpdateCount = 0;
    bool FSectionPopulated = false;
    bool FUpdatingGrid = false;
    TVOKListCodesProc FVOKListCodesProc;
    TVOKItemClass FVOKItemClass;
    std::string FVOKCode;
    bool FSplitterMove = false;
    std::unique_ptr<rtl::TStringList> FProblems;

private:
    void RemoveAndFree(int Row);
};

}  // namespace zelt

namespace zelt {

// The detail combo shows the value every selected item shares, or nothing when they differ
// ("@", no value, selects nothing).
void ShowSharedCode(TQBComboBox* Combo, const std::vector<std::string>& Values);
// A drop-down combo of one code set (its Tag names the set), disabled at first.
TQBComboBox* NewCodeCombo(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, int Tag, int Left,
                          int Top, int Width, const std::string& Caption);

}  // namespace zelt
