// The generic order dialog: for host dialogs without a form of their own, one label and one
// editor per prompt, built when the dialog is named and placed by the prompt's data type.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orders/fODBase.h"

namespace ui {
class TLabel;
class TScrollBox;
class TStaticText;
class TWinControl;
}  // namespace ui

namespace zelt {

struct TDialogItem;
class TQZ508ComponentAccessibility;

// One built prompt.
class TDialogCtrl {
public:
    std::string ID;
    char DataType = '\0';
    bool Required = false;
    bool Preserve = false;   // it has a default: re-initialising leaves it
    ui::TStaticText* Prompt = nullptr;
    ui::TWinControl* Editor = nullptr;   // none for a hidden prompt
    std::string IHidden;
    std::string EHidden;
};

class TfrmODGen : public TfrmODBase {
public:
    explicit TfrmODGen(rtl::TComponent* AOwner);
    ~TfrmODGen() override;

    void InitDialog() override;
    void SetDialogIEN(int Value) override;
    void Validate(std::string& AnErrMsg) override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void ControlChange(rtl::TObject* Sender = nullptr);

    ui::TLabel* lblOrderSig;
    ui::TScrollBox* sbxMain;
    TQZ508ComponentAccessibility* QZ508CompMemOrder;

    const std::vector<std::unique_ptr<TDialogCtrl>>& DialogCtrls() const { return FDialogCtrlList; }
    // The built prompt of that ID; nullptr when it was not built.
    TDialogCtrl* CtrlFor(const std::string& AnID) const;
    bool FilterOut() const { return FFilterOut; }
    int CharHt() const { return FCharHt; }
    int CharWd() const { return FCharWd; }
    int EditorLeft() const { return FEditorLeft; }
    ui::TWinControl* FirstCtrl() const { return FFirstCtrl; }

protected:
    // The controls are built after the form is made: the dialog re-colours them itself.
    void UpdateAccessibilityActions(TAccessibilityActions& Actions) override;

private:
    void PlaceControls();
    void PlaceDateTime(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index);
    void PlaceFreeText(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index);
    void PlaceNumeric(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index);
    void PlaceSetOfCodes(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index);
    void PlaceYesNo(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index);
    // A combo box of fixed choices ("ID^text" lines), Width characters wide.
    void PlaceChoices(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index, int Width,
                      const std::vector<std::string>& Choices);
    void PlaceLookup(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index);
    void PlaceMemo(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index);
    void PlaceHidden(TDialogCtrl& Ctrl, const TDialogItem& Item);
    void PlaceLabel(TDialogCtrl& Ctrl, const TDialogItem& Item);
    void SetComponentName(ui::TWinControl* Editor, int Index, const TDialogCtrl& Ctrl);
    // The editor placed for the prompt: named, labelled, and the next row Rows lines below.
    void AddEditor(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index, ui::TWinControl* Editor, int Rows = 1);
    void NextRow(int Height);
    void TrimAllMemos();
    void cmdAcceptGenClick(rtl::TObject* Sender);

    bool FFilterOut = false;
    std::string TsID, TSDomain, AttendID, AttendDomain;
    bool FFormCloseCalled = false;
    int FCharHt = 0;
    int FCharWd = 0;
    std::vector<std::unique_ptr<TDialogItem>> FDialogItemList;
    std::vector<std::unique_ptr<TDialogCtrl>> FDialogCtrlList;
    int FEditorLeft = 0;
    int FEditorTop = 0;
    ui::TWinControl* FFirstCtrl = nullptr;
    int FLabelWd = 0;
};

}  // namespace zelt
