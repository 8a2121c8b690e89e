// What every order dialog shares outside its form: the values the controller hands a dialog as it
// is created, the fillers whose display-time checks were shown, the key-variable stack of order
// menus, the expansion of boilerplate objects in order text, the warnings about diet orders a new
// diet would replace, and the sectioned default lists the dialogs load from the host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TControl;
class TPopupMenu;
}  // namespace ui

namespace zelt {

class TQBDateBox;

// ---- The values a dialog reads as it is created

void SetOrderFormIDOnCreate(int AFormID);
int OrderFormIDOnCreate();
void SetOrderEventTypeOnCreate(char AType);
char OrderEventTypeOnCreate();
void SetOrderEventIDOnCreate(int AnEvtID);
int OrderEventIDOnCreate();
void SetOrderFormDlgIDOnCreate(const std::string& AnID);
std::string OrderFormDlgIDOnCreate();

// ---- Messages of a dialog's checks

// Adds Line to Msg, on a line of its own after what Msg holds.
void AddMessageLine(std::string& Msg, const std::string& Line);

// The start and stop boxes of a dialog: each date a box rejects says so, and only two valid
// dates are asked whether the stop comes after the start.
void AddStartStopMessages(std::string& Msg, TQBDateBox* Start, TQBDateBox* Stop);

// ---- Fillers whose display-time order checks were shown for this patient

// False when the filler is listed already (any case), else lists it and answers true.
bool AddFillerAppID(const std::string& AnID);
void ClearFillerAppList();

// ---- Key variables of the order menus: a stack of ten "^" pieces

// The top of the stack; '' when empty.
std::string GetKeyVars();
// Pushes the top with each non-empty piece of NewVals written over it.
void PushKeyVars(const std::string& NewVals);
// Removes up to NumLevels entries.
void PopKeyVars(int NumLevels = 1);
// Levels on the stack (tests).
int KeyVarLevels();

// ---- Order text

// Replaces each known "|object|" of Txt by its text from the host (several lines each after a
// carriage return); ContainsObjects is raised when any was found. Errors are shown.
void ExpandOrderObjects(std::string& Txt, bool& ContainsObjects, const std::string& msg = "");
// Puts the host's expansion in place: per object a line "^@@^" + name, then its lines.
void ReplaceOrderObjects(std::string& Txt, const rtl::TStrings* Expanded);

// The warning that a new diet replaces the current one (EvtID 0, CurrentText from the host) or
// other delayed diet orders of the event (Sender a button); '' when there is nothing to say.
void CheckForAutoDCDietOrders(int EvtID, int DispGrp, const std::string& CurrentText, std::string& CancelText,
                              rtl::TObject* Sender);
// The warning about the other delayed diet orders of the orders tab's current event view in the
// display group, "" when there are none.
std::string DelayedDietOrdersText(int DispGrp);

// ---- Default sections

// Empties the control by its class.
void ClearControl(ui::TControl* AControl);
// Keeps the items but removes the choice.
void ResetControl(ui::TControl* AControl);

class TCtrlInit : public rtl::TObject {
public:
    std::string Name;
    std::string Text;
    std::string ListID;
    std::unique_ptr<rtl::TStringList> List = std::make_unique<rtl::TStringList>();
};

// The defaults of one dialog and of its chosen orderable item.
class TCtrlInits : public rtl::TObject {
public:
    TCtrlInits() = default;
    ~TCtrlInits() override;
    void ClearOI();
    // Sections: "~name" lines, then "i"/"t" list lines and a "d" default (ID ^ text).
    void LoadDefaults(const rtl::TStrings* Src);
    void LoadOrderItem(const rtl::TStrings* Src);
    void SetControl(ui::TControl* AControl, const std::string& ASection);
    void SetListOnly(ui::TControl* AControl, const std::string& ASection);
    void SetPopupMenu(ui::TPopupMenu* AMenu, const rtl::TNotifyEvent& AClickEvent, const std::string& ASection);
    std::string DefaultText(const std::string& ASection) const;
    std::string TextOf(const std::string& ASection) const;
    // The section of that name, the orderable item's first; nullptr when none.
    TCtrlInit* FindInitByName(const std::string& AName) const;
    // The list lines of that section; none when there is no such section.
    std::vector<std::string> LinesOf(const std::string& ASection) const;

private:
    static void ExtractInits(std::vector<std::unique_ptr<TCtrlInit>>& Dest, const rtl::TStrings* Src);
    std::vector<std::unique_ptr<TCtrlInit>> FDfltList;
    std::vector<std::unique_ptr<TCtrlInit>> FOIList;
};

}  // namespace zelt
