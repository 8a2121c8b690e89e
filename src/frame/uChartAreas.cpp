#include "frame/uChartAreas.h"

#include "chart/fDeviceSelect.h"
#include "chart/uChartFrame.h"
#include "chart/fLkUpLocation.h"
#include "consults/rConsults.h"
#include "consults/uConsults.h"
#include "dcsumm/uDCSumm.h"
#include "documents/fIconLegend.h"
#include "documents/rDNX.h"
#include "encounter/fEncnt.h"
#include "encounter/uVOK.h"
#include "orderdialogs/fKUVAllgy.h"
#include "orders/fOrderDialogs.h"
#include "orders/rODBase.h"
#include "orders/rOrders.h"
#include "reports/fRptBox.h"
#include "reports/rReports.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/rTemplates.h"

namespace zelt {

void InstallChartAreas() {
    // the session's change list
    RegisterOrderChangeOwner();
    RegisterDocumentChangeOwner();
    RegisterConsultChangeOwner();
    // the document tree's consult and summary parts
    RegisterConsultDocTreePart();
    RegisterDCSummDocTreePart();
    // forms that other areas' units show
    RegisterReportBox();
    RegisterIconLegend();
    RegisterEncounterForm();
    RegisterTemplateFieldsForm();
    RegisterLookupLocation();
    SetSaveDefaultPrinter(&SaveDefaultPrinter);
    // order entry's dialogs and the look-up the template expansion asks of orders
    RegisterOrdersDialogs();
    // allergy entry for the cover sheet and the order menus
    RegisterAllergyEntry();
    SetDisplayGroupLookup(&DisplayGroupByName);
    // the encounter's sign checks stop asking once the main window is closing
    SetVOKFrameClosingSeam([] {
        const IChartFrame* frame = ChartFrame();
        return frame && frame->ChartClosing();
    });
}

}  // namespace zelt
