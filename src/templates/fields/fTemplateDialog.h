// The template dialog: the items of an expanded dialog text as check boxes with their field
// panels; the ticked items' text, with the fields filled in, replaces the text.
#pragma once

#include <map>
#include <vector>
#include <string>

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "templates/fields/uTemplateDialog.h"

namespace zelt {

class TTemplateDialogEntry;
class TZELTDialogParentCheckBox;

// The private message that hands the first control of the dialog to a screen reader.
inline constexpr ui::UINT UM_SCREENREADERINIT = 10275;

class TfrmTemplateDialog : public TfrmBase508Form {
public:
    explicit TfrmTemplateDialog(rtl::TComponent* AOwner);
    ~TfrmTemplateDialog() override;

    ui::TScrollBox* sbMain;
    ui::TScrollBox* pnlBottom;
    ui::TButton* btnAll;
    ui::TButton* btnNone;
    ui::TButton* btnPreview;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    ui::TStaticText* lblFootnote;

    void FormShow(rtl::TObject* Sender);
    void FormPaint(rtl::TObject* Sender);
    void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
    void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);
    // Scrolls the item box by 40 pixels when the mouse is over it.
    void FormMouseWheel(rtl::TObject* Sender, int WheelDelta, bool OverItems, bool& Handled);
    void btnAllClick(rtl::TObject* Sender);
    void btnNoneClick(rtl::TObject* Sender);
    void btnOKClick(rtl::TObject* Sender);
    void btnPreviewClick(rtl::TObject* Sender);
    void ItemChecked(rtl::TObject* Sender);
    void FieldChanged(rtl::TObject* Sender);
    void EntryDestroyed(rtl::TObject* Sender);

    // Reads the items of the caller's text into the index.
    void ReadItems(rtl::TStrings* ASL);
    void BuildAllControls();
    // A tick asked for a rebuild that has not run yet.
    bool RebuildPending() const { return RepaintBuild; }
    void RunPendingBuild();
    int Count() const { return FCount; }
    bool OneOnly() const { return FOneOnly; }
    const std::string& Index() const { return FIndex; }
    // The built control of item Number (from 1): its check box, or its panel; nullptr when none.
    ui::TControl* ItemControl(int Number) const;
    // The item's properties, with their unique IDs.
    std::string ItemProperties(int Number) const;
    // The item's text as cut from the caller's text.
    std::string ItemText(int Number) const;
    TTemplateDialogEntry* EntryOf(int Number) const;
    int MaxPanelWidth() const { return FMaxPnlWidth; }
    // Replaces ASL by the resolved text of the chosen items.
    void ChosenText(rtl::TStrings* ASL, bool IncludeEmbeddedFields);

private:
    friend bool DoTemplateDialog(rtl::TStrings* SL, const std::string& CaptionText, bool PreviewMode);
    void BuildCB(int Number, int& Y, bool FirstBuild);
    void ScreenReaderStart();
    void RestoreHintHandler();
    std::string UniqueIDs(const std::string& Props);

    bool FFirstBuild = true;
    rtl::TStrings* SL = nullptr;
    // item IDs of the built controls with their item numbers
    std::map<std::string, int> BuildIdx;
    // the form's entries by entry ID, and back
    std::map<std::string, TTemplateDialogEntry*> Entries;
    std::map<const rtl::TObject*, std::string> EntryIDs;
    struct TItem {
        size_t Start = 0, Length = 0;
        std::string Props;
    };
    // the index read into its pieces, item n at n - 1
    std::vector<TItem> FItems;
    // the built control of each item number
    std::map<int, ui::TControl*> FItemControls;
    rtl::TStringList NoTextID;
    // the count of each dialog ID met while reading
    std::map<std::string, int> FIDCounts;
    std::string FIndex;
    // the caller's text as read, which the index counts in
    std::string FText;
    bool FOneOnly = false;
    int FCount = 0;
    bool RepaintBuild = false;
    int FirstIndent = 99999;
    bool FBuilding = false;
    ui::TShowHintEvent FOldHintEvent;
    int FMaxPnlWidth = 0;
    int FTabPos = 0;
    bool FCheck4Required = false;
    bool FShownOnce = false;
    bool FHintTaken = false;
};

// The one dialog while it runs.
extern TfrmTemplateDialog* frmTemplateDialog;

// Runs the dialog on SL; answers true when it was cancelled (SL then empty).
bool DoTemplateDialog(rtl::TStrings* SL, const std::string& CaptionText, bool PreviewMode = false);
// Fills every field left in the text through dialogs until none is left.
void CheckBoilerplate4Fields(rtl::TStrings* SL, const std::string& CaptionText, bool PreviewMode = false);
// The same on one text: declared in templates/fields/uTemplateDialog.h, which this form fills
// at start-up.
void RegisterTemplateFieldsForm();
// The chosen items' text of the running dialog.
void GetText(rtl::TStrings* SL, bool IncludeEmbeddedFields);

}  // namespace zelt
