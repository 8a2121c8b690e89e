// Read-only text a screen-reader user can reach with the Tab key: a small panel holding a label
// that takes the focus while the reader runs, outlined with a dotted line when focused, and
// continued by further labels that are read and outlined with it as one text.
#pragma once

#include <string>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TQZ508ChainedLabel;

class TQZ508StaticText : public ui::TPanel {
public:
    explicit TQZ508StaticText(rtl::TComponent* AOwner);
    ~TQZ508StaticText() override;

    // The inner label's text; a new text resizes the control.
    std::string Caption() const;
    void SetCaption(const std::string& Value);
    // Renaming also renames the inner label's text while it showed the old name.
    void SetName(const std::string& NewName);
    bool ShowAccelChar() const { return FLabel->ShowAccelChar(); }
    void SetShowAccelChar(bool Value) { FLabel->SetShowAccelChar(Value); }
    ui::TAlignment Alignment() const { return FLabel->Alignment(); }
    void SetAlignment(ui::TAlignment Value) { FLabel->SetAlignment(Value); }
    ui::TLabel* InnerLabel() const { return FLabel; }

    TQZ508ChainedLabel* NextLabel() const { return FNextLabel; }
    // Links Value after this control; the labels it replaces are destroyed.
    void SetNextLabel(TQZ508ChainedLabel* Value);

    // The first time it gets a parent it becomes a tab stop when the reader's process runs.
    void SetParent(ui::TWinControl* AParent) override;
    // The outline in Canvas, in the control's own coordinates.
    void PaintOutline(ui::TCanvas* Canvas);
    // The pen the chain is outlined with now: dotted in the font colour while focused, else solid
    // in the background colour.
    void SetOutlinePen(ui::TCanvas* Canvas, bool Transparent) const;

protected:
    void Paint() override;
    void DoEnter() override;
    void DoExit() override;
    void FontChanged() override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    friend class TQZ508ChainedLabel;
    void UpdateSize();
    void RepaintChain();
    // Destroys the labels from FromLabel up to, not including, ToLabel.
    void DeleteChain(TQZ508ChainedLabel* FromLabel, TQZ508ChainedLabel* ToLabel);
    // A chained label goes by other means: the chain ends before it.
    void CutChainAt(TQZ508ChainedLabel* Label);

    ui::TLabel* FLabel = nullptr;  // owned as a component
    TQZ508ChainedLabel* FNextLabel = nullptr;
    bool FInitTabStop = true;
    bool FDeletingChain = false;
    bool FDestroying = false;
};

// A further line of a static text's text.
class TQZ508ChainedLabel : public ui::TLabel {
public:
    explicit TQZ508ChainedLabel(rtl::TComponent* AOwner) : ui::TLabel(AOwner) {}
    ~TQZ508ChainedLabel() override;

    TQZ508StaticText* StaticLabelParent() const { return FStaticLabelParent; }
    ui::TControl* PreviousLabel() const { return FPreviousLabel; }
    TQZ508ChainedLabel* NextLabel() const { return FNextLabel; }
    // Only for a label that belongs to a chain.
    void SetNextLabel(TQZ508ChainedLabel* Value);
    void PaintOutline(ui::TCanvas* Canvas);

protected:
    void Paint() override;

private:
    friend class TQZ508StaticText;
    TQZ508StaticText* FStaticLabelParent = nullptr;
    ui::TControl* FPreviousLabel = nullptr;
    TQZ508ChainedLabel* FNextLabel = nullptr;
};

}  // namespace zelt
