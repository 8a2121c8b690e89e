// Names the platform's accessibility (what assistive programs read over AT-SPI) reports for a
// control and for its items, composed by the program when they are asked for.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Controls.h"

namespace ui {

struct TAccessibleNames {
    std::function<std::string()> ControlName;        // unset: the widget's own name
    std::function<int()> ItemCount;                  // unset: the widget's own children
    std::function<std::string(int Index)> ItemName;  // by 0-based index
};

// Takes effect at the next question; an earlier answer object of the widget is dropped.
void SetAccessibleNames(TControl* Control, TAccessibleNames Names);
void ClearAccessibleNames(TControl* Control);

// What the platform's accessibility reports (for tests and diagnostics): the control's name,
// its number of child elements and the name of child Index.
std::string ReportedAccessibleName(TControl* Control);
int ReportedAccessibleChildCount(TControl* Control);
std::string ReportedAccessibleChildName(TControl* Control, int Index);

// Accessibility notices a control raises about itself or one of its items (child 0 is the
// control, items count from 1).
inline constexpr UINT EVENT_OBJECT_FOCUS = 0x8005;
inline constexpr int OBJID_CLIENT = -4;
void NotifyWinEvent(UINT Event, TControl* Control, int ObjectID, int ChildID);
// Sees every notice first (for tests and diagnostics).
extern std::function<void(UINT Event, TControl* Control, int ObjectID, int ChildID)> WinEventHook;

}  // namespace ui
