// What the copy, transfer and release-or-delay dialogs share around their choice: OK and Cancel
// in the choice box, the release events under it, and the copy dialogs' fit to what they show.
#pragma once

#include <string>

#include "platform/rtl/Component.h"

namespace ui {
class TButton;
class TForm;
class TGroupBox;
class TImage;
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TfraEvntDelayList;

// The copy dialogs' parts above their choice: the patient line over the admit and transfer
// hints (on the panel HintsName), then the choice box in the middle panel.
void PlaceCopyDialogTop(ui::TForm* Form, const char* HintsName, const std::string& AdmitHint,
                        const std::string& TransferHint, ui::TPanel*& Top, ui::TLabel*& PtInfo, ui::TPanel*& Hints,
                        ui::TLabel*& Instruction, ui::TLabel*& Instruction2, ui::TPanel*& Middle,
                        ui::TGroupBox*& Choice);
// The system's information picture at the left of the admit and transfer hints.
ui::TImage* PlaceHintsIcon(ui::TForm* Form, ui::TPanel* Hints);
// OK (the default button) and Cancel at the right of the choice box.
void PlaceChoiceButtons(ui::TForm* Form, ui::TGroupBox* Choice, ui::TButton*& OK, ui::TButton*& Cancel);
// The release events Top pixels down the dialog, hidden until a delay is chosen; a double click
// on an event is OK.
TfraEvntDelayList* PlaceEventList(ui::TForm* Form, int Top, rtl::TNotifyEvent OnOK);
// An event whose location warning the user cancels ends the dialog as Cancel does.
void CloseOnMatchedCancel(ui::TForm* Form, TfraEvntDelayList* Events, bool& OKPressed);
// The copy dialogs' height: the patient line and, when shown, the hints on top, the choice
// under them, then the events when shown.
void FitCopyDialog(ui::TForm* Form, ui::TPanel* Top, ui::TLabel* PtInfo, ui::TPanel* Hints,
                   ui::TLabel* Instruction, ui::TLabel* Instruction2, ui::TPanel* Middle,
                   TfraEvntDelayList* Events);

}  // namespace zelt
