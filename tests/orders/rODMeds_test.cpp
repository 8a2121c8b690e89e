// The medication order calls against the in-process host's pharmacy: the medication lists by
// display group, page by page and by the search key, quick orders, a dialog's and an item's
// sections with their letters, schedules and routes, the small look-ups, the administration-time
// help asked once, and the supply limits' message.
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "orders/rODMeds.h"
#include "orders/rOrders.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

bool HasLine(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

class MedOrderCalls : public OrderDialogsTest {
protected:
    MedOrderCalls() {
        FHost.DataStore().LoadFixture("demo_pharmacy");
        ResetMedicationChecks();
    }
    ~MedOrderCalls() override { ResetMedicationChecks(); }
};

TEST_F(MedOrderCalls, TheStoreSaysWhetherTheOneMedicationDialogIsInUse) {
    EXPECT_TRUE(UseNewMedDialogs()) << "the demo pharmacy turns it on";
    FHost.DataStore().Execute("UPDATE setting SET value = '0' WHERE name = 'new medication dialog'");
    EXPECT_FALSE(UseNewMedDialogs());
    FHost.DataStore().Execute("DELETE FROM setting WHERE name = 'new medication dialog'");
    EXPECT_FALSE(UseNewMedDialogs()) << "a store without the setting keeps the older dialogs";
}

TEST_F(MedOrderCalls, TheThreeMedicationDialogsAnswerEveryPromptOfTheDialog) {
    const char* const prompts[] = {"ORDERABLE", "INSTR",   "DRUG",   "DOSE", "STRENGTH", "NAME",    "ROUTE", "SCHEDULE",
                                   "ADMIN",     "SCHTYPE", "DAYS",   "CONJ", "URGENCY",  "COMMENT", "NOW",   "SUPPLY",
                                   "QTY",       "REFILLS", "SC",     "PICKUP", "PI",     "SIG",     "START"};
    for (const char* dialog : {"XZY OERR", "XZQ QB PAT OE", "XZQ QB CLINIC OE"}) {
        TResponses responses;
        responses.SetDialog(dialog);
        EXPECT_EQ(responses.Prompts().size(), std::size(prompts)) << dialog;
        for (const char* id : prompts) EXPECT_TRUE(responses.PromptExists(id)) << dialog << " " << id;
        EXPECT_EQ(responses.GetIENForPrompt("ORDERABLE"), 4) << dialog;
    }
    // the write lists' outpatient item opens the outpatient dialog of the outpatient group
    EXPECT_EQ(Value("SELECT name || '/' || dgroup_ien FROM order_dialog WHERE ien = 107"), "XZY OERR/6");
}

TEST_F(MedOrderCalls, AGroupsMedicationListComesInBlocksAndIsSearchedByItsKey) {
    int list = -1, count = -1;
    ListForOrderable(list, count, "O RX");
    EXPECT_EQ(Sent("QBWUL FV4DG").back(), Lines{"O RX"});
    EXPECT_EQ(std::to_string(list), Value("SELECT ien FROM display_group WHERE short_name = 'O RX'"));
    EXPECT_EQ(std::to_string(count), Value("SELECT COUNT(*) FROM med_list_item WHERE dgroup_ien = 6"));
    ASSERT_GT(count, 300) << "the list must page";

    rtl::TStringList items;
    SubsetOfOrderable(&items, true, list, 100, 199);
    EXPECT_EQ(Sent("QBWUL FVSUB").back(), (Lines{std::to_string(list), "101", "200"}));
    ASSERT_EQ(items.Count(), 100);
    // the block before goes in front, in its order
    SubsetOfOrderable(&items, false, list, 0, 99);
    ASSERT_EQ(items.Count(), 200);
    for (int i = 1; i < items.Count(); ++i)
        ASSERT_LT(Piece(items[i - 1], '^', 2), Piece(items[i], '^', 2)) << "at " << i;
    rtl::TStringList last;
    SubsetOfOrderable(&last, true, list, count - 10, count + 10);
    EXPECT_EQ(last.Count(), 10) << "the list ends where it ends";

    // the search key is the item just before the text, and the answer is where the list shows it
    const int lisinopril = IndexOfOrderable(list, "lisin");
    EXPECT_EQ(Sent("QBWUL FVIDX").back(), (Lines{std::to_string(list), "LISIM~"}));
    ASSERT_GE(lisinopril, 0);
    rtl::TStringList at;
    SubsetOfOrderable(&at, true, list, lisinopril, lisinopril);
    ASSERT_EQ(at.Count(), 1);
    EXPECT_EQ(Piece(at[0], '^', 2).substr(0, 5), "LISIN");
    SubsetOfOrderable(&at, false, list, lisinopril - 1, lisinopril - 1);
    EXPECT_LT(Piece(at[0], '^', 2), std::string("LISIN"));

    struct Case {
        const char* From;
        const char* Key;
        bool Found;
    } cases[] = {{"ASP", "ASO~", false}, {"A", "@~", true}, {"ZOLPIDEM", "ZOLPIDEL~", true}, {"ZZ", "ZY~", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IndexOfOrderable(list, c.From) >= 0, c.Found) << c.From;
        EXPECT_EQ(Sent("QBWUL FVIDX").back()[1], c.Key) << c.From;
    }
    const size_t asked = CountOf("QBWUL FVIDX");
    EXPECT_EQ(IndexOfOrderable(list, ""), -1);
    EXPECT_EQ(CountOf("QBWUL FVIDX"), asked) << "an empty text is not looked up";

    // the non-formulary item is shown so; a group the host does not know has no list
    rtl::TStringList all;
    SubsetOfOrderable(&all, true, list, 0, count - 1);
    EXPECT_TRUE(HasLine(LinesOf(all), "4001^ESOMEPRAZOLE CAP NF"));
    EXPECT_TRUE(HasLine(LinesOf(all), "342^MORPHINE SULFATE TAB"));
    EXPECT_TRUE(HasLine(LinesOf(all), "343^CLOZAPINE TAB"));
    ListForOrderable(list, count, "NO RX");
    EXPECT_EQ(list, 0);
    EXPECT_EQ(count, 0);
}

TEST_F(MedOrderCalls, AListChangedAfterItWasPagedIsPagedAnew) {
    int list = 0, count = 0;
    ListForOrderable(list, count, "IVM RX");
    rtl::TStringList before;
    SubsetOfOrderable(&before, true, list, 0, count - 1);
    ASSERT_EQ(before.Count(), count);
    FHost.DataStore().Execute("INSERT INTO orderable_item (ien, name, filler) VALUES (4099, 'AAA FIRST INJ', 'PSIV')");
    FHost.DataStore().Execute("INSERT INTO med_list_item (dgroup_ien, orderable_ien, name) VALUES (15, 4099, 'AAA FIRST INJ')");
    FHost.DataStore().Execute("UPDATE orderable_item SET nonformulary = 1 WHERE ien = 4023");
    rtl::TStringList after;
    SubsetOfOrderable(&after, true, list, 0, count);
    ASSERT_EQ(after.Count(), count + 1);
    EXPECT_EQ(after[0], "4099^AAA FIRST INJ");
    EXPECT_TRUE(HasLine(LinesOf(after), "4023^ONDANSETRON INJ NF"));
    EXPECT_EQ(IndexOfOrderable(list, "AAA"), 0);
    FHost.DataStore().Execute("DELETE FROM med_list_item WHERE orderable_ien = 4099");
    EXPECT_EQ(IndexOfOrderable(list, "AAA"), -1);
}

TEST_F(MedOrderCalls, QuickOrdersOfAGroupComeWhole) {
    int list = 0, count = 0;
    ListForQuickOrders(list, count, "O RX");
    EXPECT_EQ(Sent("QBWUL QV4DG").back(), Lines{"O RX"});
    EXPECT_EQ(count, std::stoi(Value("SELECT COUNT(*) FROM quick_order WHERE dgroup_ien = 6")));
    rtl::TStringList quick;
    quick.Add("kept");
    SubsetOfQuickOrders(&quick, list, 0, 99);
    EXPECT_EQ(Sent("QBWUL QVSUB").back(), (Lines{std::to_string(list), "", ""}));
    ASSERT_EQ(quick.Count(), count + 1);
    EXPECT_EQ(quick[0], "kept");
    EXPECT_TRUE(HasLine(LinesOf(quick), "4501^Lisinopril 10mg daily"));
}

TEST_F(MedOrderCalls, DialogAndItemSectionsGoWithTheirLetters) {
    std::string why = "stale";
    IsActivateOI(why, 341);
    EXPECT_EQ(why, "");
    IsActivateOI(why, 4005);
    EXPECT_EQ(why, Value("SELECT inactive_reason FROM orderable_item WHERE ien = 4005"));
    EXPECT_EQ(Sent("QBWDXA ISACTOI").back(), Lines{"4005"});

    rtl::TStringList sections;
    ODForMedsIn(&sections);
    EXPECT_EQ(Sent("QBWDXZ1 ODSLCT").back(), (Lines{"U", Jessup, std::to_string(NorthWard)}));
    EXPECT_TRUE(HasLine(LinesOf(sections), "~Priority"));
    EXPECT_TRUE(HasLine(LinesOf(sections), "~DispMsg"));
    ODForMedsOut(&sections);
    EXPECT_EQ(Sent("QBWDXZ1 ODSLCT").back()[0], "O");

    OIForMed(&sections, 341, true, true, false);
    EXPECT_EQ(Sent("QBWDXZ2 OISLCT").back(), (Lines{"341", "U", Jessup, "Y", "N"}));
    const Lines item = LinesOf(sections);
    for (const char* section : {"~Medication", "~Dosage", "~Route", "~Schedule", "~Guideline", "~AllDoses", "~Dispense",
                                "~Verb", "~Preposition", "~PtInstr", "~Message"})
        EXPECT_TRUE(HasLine(item, section)) << section;
    EXPECT_TRUE(HasLine(item, "i901^10^MG^LISINOPRIL 10MG TAB^1"));
    EXPECT_TRUE(HasLine(item, "i20MG^901^20&MG&2&TABLETS&20MG&901&10&MG"));
    EXPECT_TRUE(HasLine(item, "iLISINOPRIL 40MG TAB^40MG^NF^40&MG&1&TABLET&40MG&4901&40&MG^40MG^$0.35^^TAB"));
    EXPECT_TRUE(HasLine(item, "i1^ORAL^PO^MOUTH^0"));
    EXPECT_TRUE(HasLine(item, "dTAKE^TAKE"));
    EXPECT_FALSE(HasLine(item, "~Pickup")) << "an inpatient's medication is not picked up";
    // outpatient, at a smart-card site, without the patient instruction
    OIForMed(&sections, 342, false, false, true);
    EXPECT_EQ(Sent("QBWDXZ2 OISLCT").back(), (Lines{"342", "O", Jessup, "N", "Y"}));
    const Lines morphine = LinesOf(sections);
    EXPECT_TRUE(HasLine(morphine, "~DEASchedule"));
    EXPECT_TRUE(HasLine(morphine, "d2^"));
    EXPECT_TRUE(HasLine(morphine, "~Pickup"));
    EXPECT_FALSE(HasLine(morphine, "~PtInstr"));
    EXPECT_EQ(std::count_if(morphine.begin(), morphine.end(), [](const std::string& l) { return l[0] == 't'; }), 3)
        << "the guideline of three lines";

    rtl::TStringList alternatives;
    LoadFormularyAltOI(&alternatives, 4001, false);
    EXPECT_EQ(Sent("QBWDXZ1 FORMALT").back(), (Lines{"4001", "O"}));
    EXPECT_EQ(LinesOf(alternatives), (Lines{"4002^OMEPRAZOLE CAP", "4003^PANTOPRAZOLE TAB"}));
    LoadFormularyAltOI(&alternatives, 4004, true);
    EXPECT_EQ(Sent("QBWDXZ1 FORMALT").back()[1], "I");
    EXPECT_TRUE(alternatives.Count() == 0) << "a non-formulary item without alternatives";
    LoadFormularyAltDose(&alternatives, 4901, 341, true);
    EXPECT_EQ(Sent("QBWDXZ1 DOSEALT").back(), (Lines{"4901", "341", "I"}));
    EXPECT_EQ(LinesOf(alternatives), (Lines{"901^LISINOPRIL 10MG TAB", "902^LISINOPRIL 20MG TAB"}));
    LoadFormularyAltDose(&alternatives, 901, 341, false);
    EXPECT_EQ(alternatives.Count(), 0) << "a formulary dose has no alternatives";
}

TEST_F(MedOrderCalls, SchedulesAndRoutes) {
    rtl::TStringList schedules;
    LoadSchedules(&schedules, false);
    EXPECT_EQ(Sent("QBWDXZ1 SCHALL").back(), (Lines{Jessup, std::to_string(NorthWard)}));
    const Lines outpatient = LinesOf(schedules);
    EXPECT_TRUE(HasLine(outpatient, "BID^TWICE A DAY^C^09-17"));
    EXPECT_TRUE(HasLine(outpatient, "Q6H PRN^EVERY 6 HOURS PRN^P^"));
    EXPECT_TRUE(HasLine(outpatient, "ON CALL^ON CALL^OC^"));
    EXPECT_FALSE(HasLine(outpatient, "OTHER"));
    LoadSchedules(&schedules, true);
    EXPECT_EQ(schedules.Count(), static_cast<int>(outpatient.size()) + 1);
    EXPECT_EQ(schedules[schedules.Count() - 1], "OTHER");

    LoadDOWSchedules(&schedules);
    EXPECT_EQ(Sent("QBWDXZ1 DOWSCH").back(), (Lines{Jessup, std::to_string(NorthWard)}));
    EXPECT_TRUE(HasLine(LinesOf(schedules), "BID^^C^09-17"));

    rtl::TStringList routes;
    LoadAllIVRoutes(&routes);
    EXPECT_EQ(Sent("QBWDXZ32 ALLIVRTE").back(), Lines{});
    EXPECT_EQ(std::to_string(routes.Count()), Value("SELECT COUNT(*) FROM med_route WHERE iv = 1"));
    EXPECT_FALSE(HasLine(LinesOf(routes), "1^ORAL^PO^MOUTH^"));
    auto items = ListOf({"4020", "4012"});
    LoadDosageFormIVRoutes(&routes, items.get());
    EXPECT_EQ(Sent("QBWDXZ33 IVDOSFRM").back(), (Lines{"1=4020|2=4012", "0"}));
    EXPECT_EQ(LinesOf(routes), (Lines{"2^INTRAVENOUS^IV^INTRAVENOUSLY^D", "5^IV PIGGYBACK^IVPB^INTRAVENOUSLY^"}))
        << "the routes both items' forms allow";
    EXPECT_EQ(GetDefaultAddFreq(4020), "1 Bag/Day");
    EXPECT_EQ(Sent("QBWDXZ33 GETADDFR").back(), Lines{"4020"});
}

TEST_F(MedOrderCalls, TheSmallLookUps) {
    EXPECT_EQ(GetPickupForLocation("21"), "C");
    EXPECT_EQ(GetPickupForLocation("11"), "W");
    EXPECT_EQ(Sent("QBWDXZ1 LOCPICK").back(), Lines{"11"});
    EXPECT_TRUE(QOHasRouteDefined(4501));
    EXPECT_FALSE(QOHasRouteDefined(4502));
    EXPECT_EQ(Sent("QBWDXZ1 HASROUTE").back(), Lines{"4502"});
    EXPECT_TRUE(ScheduleRequired(341, "1", "901"));
    EXPECT_FALSE(ScheduleRequired(4022, "2", ""));
    EXPECT_EQ(Sent("QBWDXZ2 SCHREQ").back(), (Lines{"4022", "2", ""}));

    // an order of JESSUP's written on the ward, with its patient instruction
    FHost.DataStore().Execute(
        "INSERT INTO order_entry (ien, dfn, action, display_group, entered_by, entered_at, status, discontinue, delayed,"
        " controlled, flagged, locked_by, text, orderable_ien, location_ien) VALUES (5951, 100013, 1, 'PHARMACY', 1201,"
        " datetime('now', 'localtime'), 'ACTIVE', 0, 0, 0, 0, NULL, 'LISINOPRIL TAB', 341, 11)");
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES"
        " (NULL, 5951, 20, 1, 'PI', '^WP^', 'Rise slowly.\nReport a cough.')");
    std::string instruction;
    CheckExistingPI("5951", instruction);
    EXPECT_EQ(instruction, "Rise slowly. Report a cough.");
    EXPECT_EQ(Sent("QBWDXZ2 CHKPI").back(), Lines{"5951"});
    EXPECT_FALSE(DifferentOrderLocations("5951;1", NorthWard));
    EXPECT_TRUE(DifferentOrderLocations("5951;1", BlueClinic));
    EXPECT_EQ(Sent("QBWDXZ33 COMPLOC").back(), (Lines{"5951;1", "21"}));

    // the schedule's next standard time after the host's now
    std::string start, duration = "stale";
    double first = 0;
    LoadAdminInfo("Q6H", 341, start, first, duration);
    EXPECT_EQ(Sent("QBWDXZ2 ADMIN").back(), (Lines{Jessup, "Q6H", "341", std::to_string(NorthWard), ""}));
    EXPECT_TRUE(start == "TODAY" || start == "TOMORROW") << start;
    EXPECT_GT(first, WQNow());
    EXPECT_EQ(duration, "");

    // quantity 60 of two tablets twice a day lasts 15 days
    EXPECT_EQ(QtyToDays(60, "2", "BID", "", "901"), 15);
    EXPECT_EQ(Sent("QBWDXZ2 QTY2DAY").back(), (Lines{"60", "2", "BID", "", Jessup, "901"}));
    EXPECT_EQ(QtyToDays(7.5, "1", "DAILY", "", "901"), 7);
}

TEST_F(MedOrderCalls, TheHostsSupplyRules) {
    // days supply within the drug's most days; a whole unit for each unit of a dose, each dose of the
    // schedule's days; refills of a discharge prescription by a limit of their own
    EXPECT_EQ(DefaultDays("4912", "1", "DAILY", 4002), 30) << "a default of 90 days, at most 30";
    EXPECT_EQ(DefaultDays("4915", "1", "Q6H PRN", 4008), 15);
    EXPECT_EQ(DefaultDays("901", "1", "DAILY", 341), 30) << "the host's default";
    const struct {
        int Days;
        const char* Units;
        const char* Schedule;
        int Quantity;
    } quantities[] = {{30, "1", "BID", 60},   {30, "0.5", "TID", 90}, {30, "2", "q6h", 240},
                      {28, "1", "WEEKLY", 4}, {30, "1", "Q3X", 30},   {10, "1", "BID^", 20}};
    for (const auto& c : quantities) {
        EXPECT_EQ(DaysToQty(c.Days, c.Units, c.Schedule, "", "901"), c.Quantity) << c.Units << " " << c.Schedule;
        EXPECT_EQ(QtyToDays(c.Quantity, c.Units, c.Schedule, "", "901"), c.Days) << c.Units << " " << c.Schedule;
    }
    EXPECT_EQ(CalcMaxRefills("4912", 30, 4002, false), 5);
    EXPECT_EQ(CalcMaxRefills("4912", 30, 4002, true), 2);
    EXPECT_EQ(Sent("QBWDXZ2 MAXREF").back(), (Lines{Jessup, "4912", "30", "4002", "1"}));
    EXPECT_EQ(CalcMaxRefills("4915", 15, 4008, true), 0);
    EXPECT_EQ(CalcMaxRefills("901", 30, 341, true), 11) << "no discharge limit: the usual one";
}

TEST_F(MedOrderCalls, EachPrescriberRefusalOfThePharmacy) {
    const struct {
        std::int64_t Provider;
        int Drug;
        const char* Answer;
    } cases[] = {{1214, 4008, "1"}, {1212, 4008, "2^2"}, {1213, 4009, "3"}, {1216, 4010, "4^Jun 30, 2026"},
                 {1213, 4012, "5^Mar 31, 2026"}, {1212, 4007, "6^1"}, {1201, 4008, "0"}, {1201, 4010, "0"},
                 {1201, 4007, "6^1"}};
    for (const auto& c : cases) {
        Encounter->SetProvider(c.Provider);
        EXPECT_EQ(DEACheckFailed(c.Drug, false), c.Answer) << c.Provider << " " << c.Drug;
        EXPECT_EQ(Sent("QBWDXZ1 FAILDEA").back(), (Lines{std::to_string(c.Drug), std::to_string(c.Provider), "O"}));
    }
}

TEST_F(MedOrderCalls, TheHostRefusesAnotherPharmacysLetter) {
    FExpectServerErrors = true;
    const struct {
        const char* RPC;
        Lines Params;
    } cases[] = {{"QBWDXZ1 ODSLCT", {"I", Jessup, "11"}}, {"QBWDXZ2 OISLCT", {"341", "I", Jessup, "N", "N"}},
                 {"QBWDXZ1 FORMALT", {"4001", "U"}}, {"QBWDXZ1 DOSEALT", {"4901", "341", "U"}}};
    for (const auto& c : cases) {
        FServerErrors.clear();
        TRPCArgs args;
        for (const std::string& p : c.Params) args.push_back(p);
        try {
            CallV(c.RPC, args);
        } catch (const rtl::Exception&) {
        }
        EXPECT_EQ(FServerErrors.size(), 1u) << c.RPC;
    }
}

TEST_F(MedOrderCalls, TheAdministrationTimeHelpIsAskedOnceARun) {
    const std::string help = AdminTimeHelpText();
    EXPECT_EQ(help, rtl::StringReplace(Value("SELECT value FROM setting WHERE name = 'admin time help'"), "\n", "\r\n", rtl::rfReplaceAll));
    EXPECT_EQ(AdminTimeHelpText(), help);
    EXPECT_EQ(CountOf("QBDDPAPI ADMTIME"), 1u);
}

TEST_F(MedOrderCalls, TheSupplyLimitsOfADrugWhoseLimitsAreKept) {
    EXPECT_EQ(ValidateDaySupplyandQuantityErrorMsg(90, 900), "") << "nothing is captured";
    ASSERT_TRUE(PassDrugTest(343, "N", false));
    ASSERT_TRUE(IsClozapineOrder());
    ASSERT_EQ(DefaultDays("4904", "1", "BID", 343), 30);
    ASSERT_EQ(DaysToQty(30, "1", "BID", "", "4904"), 60);
    const std::string supply = "For this medication Day Supply cannot be greater then 30";
    const std::string quantity = "For this medication Quantity cannot be greater then 60";
    struct Case {
        int Days;
        double Quantity;
        std::string Message;
    } cases[] = {{30, 60, ""}, {31, 60, supply}, {30, 60.5, quantity}, {45, 90, supply + "\r\n" + quantity}, {1, 1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ValidateDaySupplyandQuantityErrorMsg(c.Days, c.Quantity), c.Message) << c.Days << " " << c.Quantity;
}

}  // namespace zelt::test
