// The host's own remote procedures, registered area by area in files named like the client's.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/server/Rpc.h"

namespace devserver {

using HostClock = std::function<std::chrono::system_clock::time_point()>;

// What the procedures take from outside the store; the program uses the defaults.
struct HostOptions {
    HostClock Clock{};   // empty: the system clock; tests give their own
    // Sign a user on by the logon identity the client claims, without codes. Only tests turn it
    // on: the host cannot check a claim the client makes about itself.
    bool SignOnByLogonIdentity = false;
    // A folder the host also writes each print job of orders to, as a text file named after its
    // device; empty: jobs are only recorded in the store.
    std::string PrintSpool{};
};

void RegisterHostProcedures(RpcTable& table, const HostOptions& options = {});

// Sign-on, verify-code change, divisions, hand-off tokens, contexts, keep-alive, broker information.
void RegisterBrokerProcedures(RpcTable& table, const HostOptions& options = {});
// The session area: the user's record, rights and parameters, dates, sizes and tool menus
// (session.cpp); patients, their lists and lookups (patients.cpp); alerts (alerts.cpp).
void RegisterSessionProcedures(RpcTable& table, const HostOptions& options = {});
void RegisterPatientProcedures(RpcTable& table, const HostOptions& options = {});
void RegisterAlertProcedures(RpcTable& table, const HostOptions& options = {});
// A patient's notifications page by page, alert descriptions and the notes an alert may addend.
void RegisterNotificationProcedures(RpcTable& table, const HostOptions& options = {});
// The Tools menu's geriatric-referral status.
void RegisterToolProcedures(RpcTable& table, const HostOptions& options = {});
// What the session's calls need of orders, documents and consults.
void RegisterOrderProcedures(RpcTable& table, const HostOptions& options = {});
void RegisterDocumentProcedures(RpcTable& table, const HostOptions& options = {});
void RegisterConsultProcedures(RpcTable& table, const HostOptions& options = {});
// The discharge summaries' stored view, attending, discharge date and urgencies.
void RegisterSummaryProcedures(RpcTable& table, const HostOptions& options = {});
// The surgery tab: cases with their reports, one case, non-O.R. procedures, the saved view.
void RegisterSurgeryProcedures(RpcTable& table, const HostOptions& options = {});
void RegisterExtensionProcedures(RpcTable& table, const HostOptions& options = {});
// Allergies, postings, the patient inquiry, flags' notes, the default printer and debug reports.
void RegisterRecordProcedures(RpcTable& table, const HostOptions& options = {});
// The report lists and trees, report texts and the remote-data switches of the Reports and Labs tabs.
void RegisterReportProcedures(RpcTable& table, const HostOptions& options = {});
// The laboratory's tests, specimens, test groups and views' data, and the date buttons' switch.
void RegisterLabProcedures(RpcTable& table, const HostOptions& options = {});
// The encounter area: the rules for asking for encounter data, visit categories, provider checks,
// visit-related conditions and the encounter appointment list's range of days.
void RegisterEncounterProcedures(RpcTable& table, const HostOptions& options = {});
// Billing awareness: the switch, billable orders, their diagnoses and factors, personal lists.
void RegisterBillingProcedures(RpcTable& table, const HostOptions& options = {});
// The problem editor's load and save, the clinical lexicon of the code lookups, and GAF scores.
void RegisterProblemProcedures(RpcTable& table, const HostOptions& options = {});
// Smart-card signing of controlled-substance orders: card links, switches, signed data, signatures.
void RegisterPkiProcedures(RpcTable& table, const HostOptions& options = {});
// Signing and sending orders, releasing delayed orders, whether orders need a signature, the
// prescriber check of a controlled substance and the signer's identification.
void RegisterSigningProcedures(RpcTable& table, const HostOptions& options = {});
// Note templates: roots, items, texts, links, access, locks and changes checked by the host.
void RegisterTemplateProcedures(RpcTable& table, const HostOptions& options = {});
// Clinical reminders and the development instrument library's own procedures.
void RegisterReminderProcedures(RpcTable& table, const HostOptions& options = {});
// The cover sheet: panel definitions, the background jobs and their polls, the panels' lists and
// details, the insurance and portal indicators, and the reminder lists it shows.
void RegisterCoverProcedures(RpcTable& table, const HostOptions& options = {});
// The order dialogs: definitions, answers, the save of new orders and quick orders, the lookups
// of the dialogs, the current diet, consult services and release events.
void RegisterOrderDialogProcedures(RpcTable& table, const HostOptions& options = {});
// Order menus and sets, the message of a disabled item, the form of a dialog or menu action and
// the controlled-substance check of a set item.
void RegisterOrderMenuProcedures(RpcTable& table, const HostOptions& options = {});
// HTML ordering: a dialog's page address on the host's page server, and the pages' name-value
// pairs turned into displayable selections and into set items.
void RegisterOrderHtmlProcedures(RpcTable& table, const HostOptions& options = {});
// The user options: notifications, order checks, surrogate, chart tabs, cover-sheet ranges and
// reminders, medication and encounter ranges, copy/paste display.
void RegisterOptionProcedures(RpcTable& table, const HostOptions& options = {});
// Acting on existing orders: discontinue, hold, alerts, flags, complete, verify, ward comments,
// renewals and refills.
void RegisterOrderActionProcedures(RpcTable& table, const HostOptions& options = {});
// The pharmacy of the medication dialogs: medication lists, an item's sections, schedules,
// routes, alternatives, administration times and the supply from a quantity.
void RegisterMedsProcedures(RpcTable& table, const HostOptions& options = {});
// Laboratory ordering: the lab dialog's definition, tests, samples and specimens, the locations'
// limits and collection times, immediate collection and the lab collect to ward collect checks.
void RegisterLabOrderingProcedures(RpcTable& table, const HostOptions& options = {});
// Blood bank ordering: its tests and components, the patient's blood bank record, the results
// that go with a component and the site's switches of the order dialog.
void RegisterBloodBankProcedures(RpcTable& table, const HostOptions& options = {});
// Allergy entry: definitions, the reactant search, symptoms, loading, saving and retracting
// entries, no known allergies, the site's parameters, who may enter them, and bulletins.
void RegisterAllergyProcedures(RpcTable& table, const HostOptions& options = {});
// Graphing: settings, sizes, date ranges, the patients' graph types, items and data, the fast
// cache, drug classes, taxonomies, test specifications, views and details.
void RegisterGraphProcedures(RpcTable& table, const HostOptions& options = {});
// Dietetics: the ward's trays, cut-offs and delivery, diets, products, isolations and late trays.
void RegisterDieteticsProcedures(RpcTable& table, const HostOptions& options = {});
// The imaging order dialog: imaging types, a type's defaults and procedures, procedure messages,
// isolation, radiologists, contract and sharing agreements and the reason's carry-over.
void RegisterImagingProcedures(RpcTable& table, const HostOptions& options = {});

// Reverses the client's sign-on scrambler with the shared pad; nothing when the text cannot be a
// scrambled text.
std::optional<std::string> Descramble(std::string_view scrambled);

}  // namespace devserver
