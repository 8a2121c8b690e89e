// The order dialogs by form id: each dialog's area puts its own in the table at start-up, so that
// order entry includes none of them.
#pragma once

#include "platform/rtl/Component.h"

namespace zelt {

class TfrmODBase;

using TOrderDialogMaker = TfrmODBase* (*)(rtl::TComponent* Owner);

// A later registration of the same form id takes its place.
void RegisterOrderDialog(int FormID, TOrderDialogMaker Make);
// A new dialog of that form id owned by Owner; nullptr when no dialog is registered for it.
TfrmODBase* MakeOrderDialog(int FormID, rtl::TComponent* Owner);

}  // namespace zelt
