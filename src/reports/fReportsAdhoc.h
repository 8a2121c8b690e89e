// The ad hoc health summary: the dialog that builds a summary from the host's components, each
// with its limits, options and sub-items, in the order the user chooses; and the dialog that
// picks a component's sub-items from a host file.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class TRadioButton;
}  // namespace ui

namespace zelt {

class TQBListBox;

// One entry of "Selected Components": its sequence number and the component's eight pieces as
// edited, with the sub-items kept as "sequence^file^sub-item line".
struct TAdhocComponent {
    int Sequence = 0;
    std::string Pieces[8];
    std::vector<std::string> SubItems;
};

class TfrmReportsAdhocSubItem1 : public ui::TForm {
public:
    TfrmReportsAdhocSubItem1(rtl::TComponent* AOwner, const std::string& AFile, const std::string& ALimit);

    void btnAddClick(rtl::TObject* Sender);
    void btnRemoveClick(rtl::TObject* Sender);
    void btnRemoveAllClick(rtl::TObject* Sender);
    void btnUpClick(rtl::TObject* Sender);
    void btnDownClick(rtl::TObject* Sender);
    void btnOKClick(rtl::TObject* Sender);

    TQBListBox* lstFile;         // "File Selections:", paged from the host
    ui::TListBox* lstChosen;     // "File Entries Selected:"
    ui::TLabel* lblLimit;        // "Selections allowed: "
    ui::TButton *btnAdd, *btnRemove, *btnRemoveAll, *btnUp, *btnDown, *btnOK, *btnCancel;
    std::vector<std::string> Chosen;   // "IEN^name" in the order shown

private:
    std::string FFile;
    int FLimit = 0;   // 0 for none
};

// The sub-item dialog for a file with its limit; the entries chosen ("IEN^name"), none when
// cancelled.
bool ExecuteForm2(const std::string& AFile, const std::string& ALimit, std::vector<std::string>& Chosen);

class TfrmReportsAdhocComponent1 : public ui::TForm {
public:
    TfrmReportsAdhocComponent1(rtl::TComponent* AOwner, int ALookup);

    void LoadComponents(int Mode);
    void btnAddClick(rtl::TObject* Sender);
    void btnRemoveClick(rtl::TObject* Sender);
    void btnRemoveAllClick(rtl::TObject* Sender);
    void btnUpClick(rtl::TObject* Sender);
    void btnDownClick(rtl::TObject* Sender);
    void lstSelectedClick(rtl::TObject* Sender);
    // Writes the fields shown back into the selected entry.
    void SaveFields();
    void btnOKClick(rtl::TObject* Sender);
    // The lines for the host: each entry's pieces 1 and 3 to 8, then one line per sub-item.
    void BuildComponents(rtl::TStrings* Dest) const;
    int Lookup() const;

    ui::TRadioButton *rdoName, *rdoAbbreviation, *rdoHeader;
    ui::TListBox* lstComponents;   // "Available Components"
    ui::TListBox* lstSelected;     // "Selected Components"
    ui::TEdit* edtHeader;          // "Header Name:"
    ui::TEdit* edtOccurrence;      // "Occurrence Limit:"
    ui::TComboBox* cboTime;        // "Time Limit:"
    ui::TListBox* lstSubItems;     // "Sub-items:"
    ui::TCheckBox* chkHospital;    // "Display Hospital Location"
    ui::TCheckBox* chkNarrative;   // "Display Provider Narrative"
    ui::TComboBox* cboICD;         // "ICD Text Display:"
    ui::TButton *btnAdd, *btnRemove, *btnRemoveAll, *btnUp, *btnDown, *btnOK, *btnCancel;
    std::vector<std::string> Available;        // the component lines shown, in order
    std::vector<TAdhocComponent> Selected;     // in display order
    rtl::TStringList* ReportText = nullptr;    // where OK puts the summary's text

private:
    void ShowEntry(int Index);
    int FNextSequence = 1;
    int FShown = -1;   // the entry whose fields are on show
};

// The main dialog; true when OK fetched the text into ReportText. The lookup mode is read as
// ALookup and the one checked at closing saved on the host.
bool ExecuteAdhoc1(int& ALookup, rtl::TStrings* Components, rtl::TStringList* ReportText);

// The ICD text display letter's text ("L" "Long text" ...).
std::string IcdText(const std::string& Letter);

}  // namespace zelt
