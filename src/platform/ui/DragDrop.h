// Dragging between controls: a control in automatic drag mode starts a drag once the left button
// moves it a few pixels (or its own code calls BeginDrag); the control under the pointer is asked
// whether it takes the source (the cursor shows the answer) and, on release, gets the drop; the
// source hears where it ended. The events live beside the control, made on first use.
#pragma once

#include <functional>

#include "platform/ui/Controls.h"

namespace ui {

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TStartDragEvent = std::function<void(TObject* Sender)>;
// X and Y in the target's client coordinates.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target is nullptr when the drag ended nowhere that took it.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

struct TDragEvents {
    TDragMode DragMode = dmManual;
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
};

// The control's drag events; forgotten when the control is freed.
TDragEvents& DragEventsOf(TControl* Control);
// The events when the control has any, else nullptr.
TDragEvents* FindDragEvents(const TControl* Control);

// Starts a drag from Control: at once, or (Immediate false) once the pointer has moved Threshold
// pixels with the left button held (-1: the usual distance).
void BeginDrag(TControl* Control, bool Immediate = true, int Threshold = -1);
// The drag running now (or waiting for its threshold): its source; nullptr when none.
TControl* DragSource();
bool Dragging();
// Whether the control under the pointer took the source at the last move.
bool DragAccepted();
// The control the pointer was last over during the drag.
TControl* DragTarget();
// The pointer's last screen point during the drag.
TPoint DragPoint();
// Asks the control under the pointer again whether it takes the source, at the last point: after
// it scrolled or expanded beneath a pointer that did not move (no pointer needs moving for it).
void RefreshDragTarget();
// Ends the drag without a drop (Escape, a lost capture).
void CancelDrag();

// Input routing (layer only): the pointer moved or was released at the screen point over the
// control Receiver; answers whether a drag took the event.
bool DragPointerMoved(TControl* Receiver, const TPoint& Screen, TShiftState Shift);
bool DragPointerReleased(TControl* Receiver, const TPoint& Screen);
// The left button went down on Receiver: a control in automatic mode waits for its threshold.
void DragPointerPressed(TControl* Receiver, const TPoint& Screen);

}  // namespace ui
