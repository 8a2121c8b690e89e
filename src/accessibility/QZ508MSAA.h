// Names the platform's accessibility reports for controls and their items, composed from query
// procedures the program registers for a control: the control's own name, and each item's name
// by its index.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZClasses.h"

namespace zelt {

enum TQZ508ImageListType { iltImages, iltLargeImages, iltOverlayImages, iltSmallImages, iltStateImages };
// A set of picture list types, bit n for ordinal n.
using TQZ508ImageListTypes = uint8_t;
constexpr TQZ508ImageListTypes ImageListTypes(std::initializer_list<TQZ508ImageListType> Types) {
    TQZ508ImageListTypes set = 0;
    for (TQZ508ImageListType type : Types) set = static_cast<TQZ508ImageListTypes>(set | (1u << type));
    return set;
}

// The text of one picture of a tree or list view.
using TQZ508OnImageIndexQueryEvent =
    TMethod<void(rtl::TObject* Sender, int ImageIndex, TQZ508ImageListType ImageType, std::string& ImageText)>;

struct TImageEventData {
    TQZ508ImageListTypes ImageListTypes = 0;
    TQZ508OnImageIndexQueryEvent Event;
};

// The query procedures of one control.
struct TMSAAServer {
    ui::TWinControl* Component = nullptr;
    std::vector<TImageEventData> ImageEvents;
    std::vector<TQZ508ListQueryProc> ListProcs;
    std::vector<TQZ508QueryProc> Procs;
    // The texts of the item's pictures (tree node: with its own text), joined by blanks.
    std::string PictureText(int Index) const;
    // The name of item Index (0-based); empty beyond the items.
    std::string ItemName(int Index) const;
    // The control's own name.
    std::string ControlName() const;
};

// Every control with registered queries; a control that goes takes its server with it.
struct TQZ508MSAAServers {
    TQZ508MSAAServers();
    ~TQZ508MSAAServers();
    std::map<ui::TWinControl*, TMSAAServer> Servers;
    std::unique_ptr<rtl::TComponent> Notifier;
};

// Picture texts for a tree or list view (anything else raises); the same event again takes the
// new types.
void RegisterComponentImageListQueryEvent(ui::TWinControl* Component, TQZ508ImageListTypes ImageListTypes,
                                          const TQZ508OnImageIndexQueryEvent& Event);
void UnregisterComponentImageListQueryEvent(ui::TWinControl* Component, const TQZ508OnImageIndexQueryEvent& Event);

// Each does nothing for a null control; a procedure is listed once; the last one taken off
// ends the control's annotation.
void RegisterMSAAComponentListQueryProc(ui::TWinControl* Component, TQZ508ListQueryProc Proc);
void UnregisterMSAAComponentListQueryProc(ui::TWinControl* Component, TQZ508ListQueryProc Proc);
void RegisterMSAAComponentQueryProc(ui::TWinControl* Component, TQZ508QueryProc Proc);
void UnregisterMSAAComponentQueryProc(ui::TWinControl* Component, TQZ508QueryProc Proc);

}  // namespace zelt
