// All areas' registrations, and the one place the host reaches the shared pad.
#include "devserver/rpc/Areas.h"

#include "broker/HashPad.h"

namespace devserver {

// The host's table starts with none of these procedures until this runs, since each area only adds
// its own when called here. A new area needs its declaration in Areas.h and a call in this list,
// or its procedures never reach the table through this function. Each area is handed the same
// options, so a clock given by a test reaches them all by this one route.
void RegisterHostProcedures(RpcTable& table, const HostOptions& options) {
    RegisterBrokerProcedures(table, options);
    RegisterSessionProcedures(table, options);
    RegisterPatientProcedures(table, options);
    RegisterAlertProcedures(table, options);
    RegisterNotificationProcedures(table, options);
    RegisterToolProcedures(table, options);
    RegisterOrderProcedures(table, options);
    RegisterDocumentProcedures(table, options);
    RegisterConsultProcedures(table, options);
    RegisterSummaryProcedures(table, options);
    RegisterSurgeryProcedures(table, options);
    RegisterExtensionProcedures(table, options);
    RegisterRecordProcedures(table, options);
    RegisterReportProcedures(table, options);
    RegisterLabProcedures(table, options);
    RegisterPkiProcedures(table, options);
    RegisterSigningProcedures(table, options);
    RegisterEncounterProcedures(table, options);
    RegisterBillingProcedures(table, options);
    RegisterProblemProcedures(table, options);
    RegisterTemplateProcedures(table, options);
    RegisterReminderProcedures(table, options);
    RegisterCoverProcedures(table, options);
    RegisterOrderDialogProcedures(table, options);
    RegisterOrderMenuProcedures(table, options);
    RegisterOrderHtmlProcedures(table, options);
    RegisterOptionProcedures(table, options);
    RegisterOrderActionProcedures(table, options);
    RegisterMedsProcedures(table, options);
    RegisterLabOrderingProcedures(table, options);
    RegisterBloodBankProcedures(table, options);
    RegisterAllergyProcedures(table, options);
    RegisterGraphProcedures(table, options);
    RegisterDieteticsProcedures(table, options);
    RegisterImagingProcedures(table, options);
}

// Host code that needs the scrambler reversed calls this and depends on Areas.h alone, not on the
// broker's pad header. The answer is an owned string, so it may outlive the view passed in.
// Callers must test the optional before using it.
std::optional<std::string> Descramble(std::string_view scrambled) { return zelt::Decrypt(scrambled); }

}  // namespace devserver
