// The status bar with its panels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

namespace ui {

class TStatusBar;

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
enum TStatusPanelStyle { psText, psOwnerDraw };

// One panel's settings. Setters report to the bar, which repaints as a whole, so the bar pointer
// must be valid for as long as the panel is in use.
class TStatusPanel : public rtl::TPersistent {
public:
    explicit TStatusPanel(TStatusBar* StatusBar) : FStatusBar(StatusBar) {}
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel Value);
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle Value);
    int Index() const;

private:
    void Changed();
    // Not owned; Changed and Index use it without a null check.
    TStatusBar* FStatusBar;
    std::string FText;
    // Has no effect on the drawing while the panel is the last one, as that one runs to the bar's
    // right edge.
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
    TStatusPanelStyle FStyle = psText;
};

// Owns the panels in the order they are drawn, left to right. Each sits in its own allocation, so
// a pointer from Add or Items survives insertions and the removal of other panels, and ends with
// Delete of that panel, Clear or the list itself.
class TStatusPanels {
public:
    explicit TStatusPanels(TStatusBar* StatusBar) : FStatusBar(StatusBar) {}
    TStatusPanel* Add();
    TStatusPanel* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TStatusPanel* Items(int Index) const;
    TStatusPanel* operator[](int Index) const { return Items(Index); }

private:
    // Lets a panel find its own position in FItems.
    friend class TStatusPanel;
    TStatusBar* FStatusBar;
    std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;
    TStatusPanels* Panels() const { return FPanels.get(); }
    // One panel the whole width, showing SimpleText.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    // Where a panel is drawn; the last one reaches to the right edge.
    TRect PanelRect(int Index) const;
    // Called during Paint for psOwnerDraw panels, after the bevel is drawn, with the full panel
    // rectangle, not one reduced by the frame.
    TDrawPanelEvent OnDrawPanel;

protected:
    friend class TStatusPanel;
    void Paint() override;

private:
    std::unique_ptr<TStatusPanels> FPanels;
    bool FSimplePanel = false;
    std::string FSimpleText;
    bool FSizeGrip = true;
};

}  // namespace ui
