/*
 * Wires the chart's areas together by handing functions and small adapter objects to registration
 * calls, so that one area can use another's forms and services without including them. The
 * anonymous namespace builds three bundles of callbacks: template services for reminder dialogs,
 * the steps that finish a reminder, and the tabs that can host a reminder dialog.
 * InstallChartAreas passes these on together with the plain registrations. The callbacks read
 * globals such as Encounter, frmReminderTree and frmRemDlgWindow when they run, not when they are
 * installed, so these may still be null at installation and are tested at each use.
 */
#include "frame/uChartAreas.h"

#include "chart/fDeviceSelect.h"
#include "chart/uChartFrame.h"
#include "chart/fLkUpLocation.h"
#include "consults/fConsults.h"
#include "consults/rConsults.h"
#include "consults/uConsults.h"
#include "dcsumm/uDCSumm.h"
#include "documents/fIconLegend.h"
#include "documents/fNotes.h"
#include "documents/rDNX.h"
#include "encounter/fEncnt.h"
#include "encounter/fRemVisitInfo.h"
#include "encounter/fVitalsDate.h"
#include "encounter/uVOK.h"
#include "orderdialogs/fKUVAllgy.h"
#include "orders/fOrderDialogs.h"
#include "orders/rODBase.h"
#include "orders/rOrders.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "reports/fRptBox.h"
#include "reminders/fReminderDialog.h"
#include "reminders/fReminderTree.h"
#include "reminders/uReminders.h"
#include "templates/drawers/fDrawers.h"
#include "reminders/uRemDlgFinish.h"
#include "reminders/uReminderTemplates.h"
#include "session/uCore.h"
#include "reports/rReports.h"
#include "templates/dShared.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/fields/uTemplateDialog.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {

// The note templates' answers to the reminder dialogs.
TRemTemplateServices ReminderTemplateServices() {
    TRemTemplateServices services;
    services.StripScreenReaderCodes = [](std::string& Text) { StripScreenReaderCodes(Text); };
    services.AssignFieldIDs = [](std::string& Text) { AssignFieldIDs(Text); };
    services.ResolveTemplateFields = [](const std::string& Text) { return ResolveTemplateFields(Text, true, false); };
    services.AreTemplateFieldsRequired = [](const std::string& Text, const rtl::TStrings* Values) {
        return AreTemplateFieldsRequired(Text, Values);
    };
    services.FieldInfo = [](const std::string& Name, TRemFieldInfo& Info) {
        TTemplateField* field = GetTemplateField(Name, false);
        // An unknown field name returns false and leaves Info untouched, so the caller must not
        // read Info in that case.
        if (!field) return false;
        Info.Default = field->GetTemplateFieldDefault();
        // SepLines alone is not enough: the field must also be a hyperlink or a text field. The
        // inner parentheses matter, because && binds tighter than || and would otherwise tie
        // SepLines to the text type only.
        Info.NoDefault = (field->FldType() == TTemplateFieldType::dftHyperlink ||
                          field->FldType() == TTemplateFieldType::dftText) &&
                         field->SepLines();
        const TTmplFldDateType date = field->DateType();
        // True only for a date field of the combo, year or year-month type. Other date types, and
        // fields that are not dates, give false.
        Info.DatePartOnly = field->FldType() == TTemplateFieldType::dftDate &&
                            (date == TTmplFldDateType::dtCombo || date == TTmplFldDateType::dtYear ||
                             date == TTmplFldDateType::dtYearMonth);
        return true;
    };
    services.BoilerplateOK = [](const std::string& Text, const std::string& LineMark, rtl::TStrings* ObjList,
                                std::unique_ptr<rtl::TStringList>& Err) {
        return EnsureShared().BoilerplateOK(Text, LineMark, ObjList, Err);
    };
    services.GetTemplateText = [](rtl::TStrings* Boilerplate) { GetTemplateText(Boilerplate); };
    services.CheckBoilerplate4Fields = [](std::string& Text, const std::string& CaptionText) {
        CheckBoilerplate4Fields(Text, CaptionText, false);
    };
    return services;
}

// Orders a finished reminder dialog asks for go in for the current encounter.
TOrderDelayEvent CurrentEvent() {
    TOrderDelayEvent event;
    // Only the type is set here; the other members keep their defaults. Each order launcher below
    // asks for a fresh event, so nothing carries over from one order to the next.
    event.EventType = 'C';
    return event;
}

TReminderFinishServices ReminderFinishSteps() {
    TReminderFinishServices services;
    // the date is asked at once, without the choice of now
    services.ValidVitalsDate = [](double& Date) { return ValidVitalsDate(Date, true, false); };
    services.ReadyForNewOrder = [] { return ReadyForNewOrder(CurrentEvent()); };
    services.ActivateOne = [](char Kind, const std::string& ID, rtl::TComponent* Owner) {
        // The letter picks the order entry routine. 'D' and 'Q' both open an order dialog, an
        // action is the one kind started without an event, and an unknown letter does nothing.
        switch (Kind) {
            case 'A': ActivateAction(ID, Owner, 0); break;
            case 'D': case 'Q': ActivateOrderDialog(ID, CurrentEvent(), Owner, 0); break;
            case 'M': ActivateOrderMenu(ID, CurrentEvent(), Owner, 0); break;
            case 'O': ActivateOrderSet(ID, CurrentEvent(), Owner, 0); break;
            default: break;
        }
    };
    services.ActivateList = [](rtl::TStrings* Items, rtl::TComponent* Owner) {
        ActivateOrderList(Items, CurrentEvent(), Owner, 0, "", "");
    };
    return services;
}

// The open reminder dialog as the notes tab's context change and signing see it.
class TRemDlgForNotes : public IRemDlgInProgress {
public:
    void SetSilent(bool Value) override {
        // The window is looked up at each call, so this object may outlive any dialog; with none
        // open, both methods do nothing.
        if (frmRemDlgWindow) frmRemDlgWindow->SetSilent(Value);
    }
    void btnCancelClick() override {
        // The window is passed as its own sender, as the click handler expects an argument and no
        // button was pressed.
        if (frmRemDlgWindow) frmRemDlgWindow->btnCancelClick(frmRemDlgWindow);
    }
};
// One static instance serves every dialog. It holds no state of its own, and frmRemDlg can point
// to it without anyone having to free it.
TRemDlgForNotes RemDlgForNotes;

// The consults tab hosts the dialog over the result note being edited.
void AssignConsultsRemForm(TfrmConsults* Page) {
    // Fills the shared RemForm record from the page. The callbacks keep plain pointers to the page
    // and its drawers and own neither, so both must live as long as RemForm refers to them.
    RemForm.Form = Page;
    RemForm.VOKObj = Page->EditVOK();
    RemForm.RightPanel = Page->pnlRight;
    RemForm.CanFinishProc = [Page] { return Page->CanFinishReminder(); };
    RemForm.DisplayVOKProc = [Page] { Page->DisplayVOK(); };
    TfrmDrawers* drawers = Page->GetDrawers();
    RemForm.DrawerReminderTV = drawers->tvReminders;
    RemForm.DrawerReminderTreeChange = [drawers](const TNotifyMethod& Proc) { drawers->NotifyWhenRemTreeChanges(Proc); };
    RemForm.DrawerRemoveReminderTreeChange = [drawers](const TNotifyMethod& Proc) {
        drawers->RemoveNotifyWhenRemTreeChanges(Proc);
    };
    RemForm.NewNoteRE = Page->memResults;
    RemForm.NoteList = Page->lstNotes;
}

TRemDlgHosts ReminderDialogHosts() {
    TRemDlgHosts hosts;
    hosts.Kind = [](ui::TCustomForm* Form) {
        if (dynamic_cast<TfrmNotes*>(Form)) return TRemDlgHostKind::Notes;
        if (dynamic_cast<TfrmConsults*>(Form)) return TRemDlgHostKind::Consults;
        return TRemDlgHostKind::Other;
    };
    hosts.Assign = [](ui::TCustomForm* Form) {
        // The two casts are tested separately, and a form that is neither tab leaves RemForm as it
        // was.
        if (auto* notes = dynamic_cast<TfrmNotes*>(Form)) notes->AssignRemForm();
        if (auto* consults = dynamic_cast<TfrmConsults*>(Form)) AssignConsultsRemForm(consults);
    };
    // The window argument is not needed, since the adapter finds the window through
    // frmRemDlgWindow. Only the pointer is switched: set while a dialog is open, null once it
    // closes.
    hosts.WindowChanged = [](TfrmRemDlg*, bool Open) { frmRemDlg = Open ? &RemDlgForNotes : nullptr; };
    return hosts;
}

}  // namespace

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
    SetRemTemplateServices(ReminderTemplateServices());
    // the reminder dialog window behind the drawers, the templates and the notes tab
    InstallReminderDialogs();
    SetRemVisitInfoDialog(&ShowRemVisitInfo);
    SetRemDlgHosts(ReminderDialogHosts());
    // closing the consults tab's result note closes its reminder dialog
    TfrmConsults::EditingIndexChanged() = [](TfrmConsults* Page, int EditingIndex) {
        // A negative index means that no note is being edited any more: -1 closes the page's
        // dialog, 0 or above leaves it open. The reminder tree's actions are refreshed on every
        // change, and after the closing, so that they reflect its result.
        if (EditingIndex < 0 && KillReminderDialogProc) KillReminderDialogProc(Page);
        if (frmReminderTree) frmReminderTree->EnableActions();
    };
    SetRemSelectDevice([](rtl::TObject* Sender, const std::string& Caption) {
        // Without an encounter the device choice gets location 0.
        return SelectDevice(Sender, Encounter ? Encounter->Location() : 0, false, Caption);
    });
    SetReminderFinishServices(ReminderFinishSteps());
    // the encounter's sign checks stop asking once the main window is closing
    SetVOKFrameClosingSeam([] {
        // With no chart frame the answer is false, so the checks go on asking.
        const IChartFrame* frame = ChartFrame();
        return frame && frame->ChartClosing();
    });
}

}  // namespace zelt
