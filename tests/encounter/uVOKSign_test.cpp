// Whether a note may be signed: the questions of each asking mode through the message handler,
// forced entry and "Document not signed.", what a note still needs, the default providers with
// the site's rule, the encounter texts and the GAF date.
#include <gtest/gtest.h>

#include "EncounterFixture.h"
#include "documents/rDNX.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using devserver::Reply;
using devserver::Request;
using Strings = std::vector<std::string>;

struct TBox {
    std::string Caption, Text;
    unsigned Flags;
};

class VOKSignTest : public EncounterTest {
protected:
    // Each message box is recorded and answered from the front of FAnswers. With none left the
    // answer is No, so a test that queues nothing declines what it is asked and no box can block
    // the run.
    VOKSignTest()
        : FScope([this](const ui::TMessageBoxRequest& Request) {
              FShown.push_back({Request.Caption, Request.Text, Request.Flags});
              if (FAnswers.empty()) return ui::mrNo;
              const ui::TModalResult answer = FAnswers.front();
              FAnswers.erase(FAnswers.begin());
              return answer;
          }) {
        SelectPatient("100001");
        FinalizeDNX();
        Encounter->SetDateTime(3261215.103);
        // workload is asked for these titles; exposures only where a test says so
        Answer("DNX GET DOCUMENT PARAMETERS", "1002^1^0^0^0^0^0^0^0^^^^^0^0^1");
        Answer("QBWVOK CXNOSHOW", "1");  // the visit took place
        FRecord.Clear();
        FRecord.FEncLocation = 21;
        FRecord.FEncDateTime = 3261215.103;
        FRecord.FNoteIEN = 4702;
        // the encounter dialog and the provider question have tests of their own: here they
        // open nothing, the dialog as if left and the question as if refused
        SetUpdateVOKSeam([](TVOKData&, bool) { return false; });
        SetNoPrimaryVOKProviderSeam([](TVOKProviderList& Providers, TVOKData&) { return Providers.PrimaryIEN() == 0; });
    }
    // The seams outlive the fixture, and tests install lambdas that hold references to their own
    // locals. Clearing them here keeps the next test from calling into a finished one.
    ~VOKSignTest() override {
        SetUpdateVOKSeam(nullptr);
        SetNoPrimaryVOKProviderSeam(nullptr);
        SetVOKFrameClosingSeam(nullptr);
    }

    void Answer(const std::string& Name, const std::string& Text) {
        FHost.On(Name, [Text](const Request&) { return Reply::Text(Text); });
    }
    // The location's answer is kept; forget it for the new one.
    void Mode(TAskVOK Value) {
        ResetVOKCaches();
        Answer("QBWVOK ASKVOK", std::to_string(static_cast<int>(Value)));
    }
    void AddDiagnosis() {
        auto diag = std::make_unique<TVOKDiag>();
        diag->Code = "E11.9";
        FRecord.FDiagnoses.push_back(std::move(diag));
    }
    void SetVisitType() {
        FRecord.FVisitType.Code = "99213";
        FRecord.FVisitType.Quantity = 1;
    }

    TVOKData FRecord;
    std::vector<TBox> FShown;
    std::vector<ui::TModalResult> FAnswers;
    // Declared last, so it is built after FShown and FAnswers and destroyed before them. The
    // handler it installs uses both, and moving it up would let it reach members that are not
    // there.
    ui::TMessageBoxHandlerScope FScope;
};

}  // namespace

TEST_F(VOKSignTest, ANeverOrDisabledLocationAndAFutureVisitSignWithoutAQuestion) {
    // WQToday() + 1.1 reads as 10:00 on the next day number, which lies after now at whatever hour
    // the test runs.
    const std::pair<int, double> cases[] = {
        {26, 3261215.103}, {33, 3261215.103}, {21, WQToday() + 1.1}};
    for (const auto& [location, when] : cases) {
        FRecord.FEncLocation = location;
        FRecord.FEncDateTime = when;
        // Locations 33 and 21 get the mode that would ask, so a missing question can only come
        // from the location itself or from the future date.
        Mode(location == 26 ? apNever : apAlways);
        EXPECT_TRUE(FRecord.OK2SignNote()) << location;
    }
    Answer("QBWVOK ASKVOK", "7");
    // Location 22 was not used in the loop. Mode is not called here to drop kept answers, so a
    // location from the loop could still be decided by its earlier mode.
    FRecord.FEncLocation = 22;
    FRecord.FEncDateTime = 3261215.103;
    EXPECT_TRUE(FRecord.OK2SignNote());
    EXPECT_FALSE(CanEditVOK(&FRecord));
    EXPECT_TRUE(FShown.empty());
}

TEST_F(VOKSignTest, EachModeAsksWhomItShould) {
    // needed means a diagnosis and a visit type are missing, primary that the current user 1201 is
    // the primary provider. In the table the apPrimary modes ask only the primary provider, and
    // the Needed modes ask only when something is missing. A missing item makes the box a warning,
    // and Cancel joins Yes and No where the user is also primary.
    struct Case {
        TAskVOK mode;
        bool needed;
        bool primary;
        bool asks;
        unsigned flags;
    } cases[] = {
        {apPrimaryNeeded, true, true, true, ui::MB_YESNOCANCEL | ui::MB_ICONWARNING},
        {apPrimaryNeeded, true, false, false, 0},
        {apPrimaryNeeded, false, true, false, 0},
        {apPrimaryOutpatient, false, true, true, ui::MB_YESNO | ui::MB_ICONQUESTION},
        {apPrimaryOutpatient, false, false, false, 0},
        {apPrimaryAlways, false, true, true, ui::MB_YESNO | ui::MB_ICONQUESTION},
        {apPrimaryAlways, true, false, false, 0},
        {apNeeded, true, false, true, ui::MB_YESNO | ui::MB_ICONWARNING},
        {apNeeded, false, true, false, 0},
        {apOutpatient, false, false, true, ui::MB_YESNO | ui::MB_ICONQUESTION},
        {apAlways, true, true, true, ui::MB_YESNOCANCEL | ui::MB_ICONWARNING},
        {apAlways, false, false, true, ui::MB_YESNO | ui::MB_ICONQUESTION},
    };
    for (const Case& c : cases) {
        FRecord.Clear();
        FRecord.FEncLocation = 21;
        FRecord.FEncDateTime = 3261215.103;
        FRecord.FNoteIEN = 4702;
        FRecord.FProviders.AddProvider(c.primary ? "1201" : "1212", "SOMEONE", true);
        if (!c.needed) {
            AddDiagnosis();
            SetVisitType();
        }
        Mode(c.mode);
        FShown.clear();
        EXPECT_TRUE(FRecord.OK2SignNote()) << c.mode;  // answered No
        ASSERT_EQ(FShown.size(), c.asks ? 1u : 0u) << c.mode << " " << c.needed << c.primary;
        if (!c.asks) continue;
        EXPECT_EQ(FShown[0].Caption, "Missing Encounter Information");
        // The mask keeps the low bits with buttons and icon; other flags the box may carry above
        // them do not matter here.
        EXPECT_EQ(FShown[0].Flags & 0xFFFF, c.flags) << c.mode;
        if (c.needed)
            EXPECT_EQ(FShown[0].Text,
                      "This note title is marked to prompt for the following missing\r\nencounter "
                      "information:\r\n"
                      "  A diagnosis.\r\n  A visit type or procedure.\r\n\r\nWould you like to "
                      "enter encounter "
                      "information now?");
        else
            EXPECT_EQ(FShown[0].Text, "Would you like to enter encounter information now?");
    }
}

TEST_F(VOKSignTest, ForcedEntryOffersOKOrCancelAndCancelRefusesTheSignature) {
    FRecord.FEncLocation = 23;  // the cardiology clinic forces entry and always asks
    FRecord.FProviders.AddProvider("1201", "TALLIS,MAREN", true);
    FAnswers = {ui::mrCancel, ui::mrOk};
    EXPECT_FALSE(FRecord.OK2SignNote());
    ASSERT_EQ(FShown.size(), 2u);
    EXPECT_EQ(FShown[0].Flags & 0xFFFF, ui::MB_OKCANCEL | ui::MB_ICONWARNING);
    EXPECT_NE(FShown[0].Text.find(
                  "\r\n\r\nYou must enter the encounter information before you can sign the note."),
              std::string::npos);
    EXPECT_EQ(FShown[1].Caption, "Missing Encounter Information");
    EXPECT_EQ(FShown[1].Text, "Document not signed.");
    EXPECT_TRUE(CallsOf("QBWVOK SAVE").empty());
}

TEST_F(VOKSignTest, OKOpensTheEncounterDialogAndAsksUntilNothingIsMissing) {
    FRecord.FEncLocation = 23;
    FRecord.FProviders.AddProvider("1201", "TALLIS,MAREN", true);
    int runs = 0;
    // The dialog is told not to save on exit. Its two runs therefore end in one save, not two.
    SetUpdateVOKSeam([&](TVOKData& Data, bool SaveOnExit) {
        EXPECT_EQ(&Data, &FRecord);
        EXPECT_FALSE(SaveOnExit);
        // The first run leaves the visit type missing, which sends the loop round again; the
        // second fills it and ends the loop.
        if (++runs == 1)
            AddDiagnosis();
        else
            SetVisitType();
        return true;
    });
    FAnswers = {ui::mrOk, ui::mrOk};
    EXPECT_TRUE(FRecord.OK2SignNote());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(FShown.size(), 2u);
    EXPECT_NE(FShown[1].Text.find("  A visit type or procedure."), std::string::npos);
    EXPECT_EQ(FShown[1].Text.find("  A diagnosis."), std::string::npos);
    EXPECT_TRUE(FRecord.FUpdated);
    EXPECT_EQ(CallsOf("QBWVOK SAVE").size(), 1u);  // the dialog asked for a save
}

TEST_F(VOKSignTest, WithoutTheDialogYesOpensNothingAndSomeoneElseMaySignAfterOneRound) {
    // 1212 is primary, so the user 1201 signs for someone else, and one round is enough even
    // though the diagnosis and visit type are still missing.
    FRecord.FProviders.AddProvider("1212", "FAIRWEATHER,CALLUM", true);
    Mode(apNeeded);
    FAnswers = {ui::mrYes};
    EXPECT_TRUE(FRecord.OK2SignNote());
    EXPECT_EQ(FShown.size(), 1u);
    // Opening the dialog sets FUpdated even when the dialog is left with nothing entered; a save
    // needs its true result.
    EXPECT_TRUE(FRecord.FUpdated);
    EXPECT_TRUE(CallsOf("QBWVOK SAVE").empty());
}

TEST_F(VOKSignTest, AMissingPrimaryProviderIsAskedForAndReported) {
    Mode(apNeeded);
    int asked = 0;
    // Returning true reports that there is still no primary provider. The count shows that the
    // question is put twice before the check gives up on the dialog.
    SetNoPrimaryVOKProviderSeam([&asked](TVOKProviderList& Providers, TVOKData&) {
        ++asked;
        return Providers.PrimaryIEN() == 0;
    });
    // Yes agrees to enter the data, OK closes the Missing Provider box. The dialog is then not
    // opened, so FUpdated stays false, yet the note may be signed.
    FAnswers = {ui::mrYes, ui::mrOk};
    EXPECT_TRUE(FRecord.OK2SignNote());
    EXPECT_EQ(asked, 2);  // the first pass, then before the dialog
    ASSERT_EQ(FShown.size(), 2u);
    EXPECT_EQ(FShown[1].Caption, "Missing Provider");
    EXPECT_EQ(FShown[1].Text,
              "The provider responsible for this encounter must be entered before encounter "
              "information may be entered.");
    EXPECT_EQ(FShown[1].Flags & 0xFFFF, ui::MB_OK | ui::MB_ICONWARNING);
    EXPECT_FALSE(FRecord.FUpdated);
}

TEST_F(VOKSignTest, AProviderChosenAtTheFirstPassIsSavedWithThePendingUser) {
    Mode(apNeeded);
    // The pending user is not in the list yet. The save that follows the provider question brings
    // 1201 in beside the chosen 1212, hence two providers with 1212 still primary.
    FRecord.FProviders.SetPendingUser("1201^TALLIS,MAREN");
    SetNoPrimaryVOKProviderSeam([](TVOKProviderList& Providers, TVOKData&) {
        Providers.AddProvider("1212", "FAIRWEATHER,CALLUM", true);
        return false;
    });
    EXPECT_TRUE(FRecord.OK2SignNote());
    EXPECT_EQ(FRecord.FProviders.Count(), 2);
    EXPECT_EQ(FRecord.FProviders.PrimaryIEN(), 1212);
    EXPECT_EQ(CallsOf("QBWVOK SAVE").size(), 1u);
}

TEST_F(VOKSignTest, TheCheckUsesTheNotesOwnRecordOrReadsOne) {
    Mode(apNeeded);
    // Without a note number the record can be matched only by its visit, so the host is made to
    // give the note the record's own visit string. The check then writes 4702 into the record.
    FRecord.FNoteIEN = 0;
    Answer("QBWVOK NOTEVSTR", FRecord.GetVisitString());
    AddDiagnosis();
    SetVisitType();
    FRecord.FUpdated = true;
    EXPECT_TRUE(IsOK2Sign(&FRecord, 4702));
    EXPECT_EQ(FRecord.FNoteIEN, 4702);
    EXPECT_FALSE(FRecord.FUpdated);
    EXPECT_TRUE(CallsOf("QBWVOK VOK4NOTE").empty());
    Answer("QBWVOK NOTEVSTR", "21;3261215.103;A");
    // A header with no item lines: diagnosis and visit type are missing and one question follows.
    // The first check had nothing missing, so the single box is this one's.
    Answer("QBWVOK VOK4NOTE", "HDR^0^^21;3261215.103;A");
    FAnswers = {ui::mrNo};
    EXPECT_TRUE(IsOK2Sign(nullptr, 4702));  // a record read for the check: nothing entered
    EXPECT_EQ(FShown.size(), 1u);
}

TEST_F(VOKSignTest, ATitleWithoutWorkloadNeedsNothingAndCPTItemsCountAsProcedures) {
    // Piece 14 is the one that differs from the fixture's answer: 1 there takes all needs away, 0
    // brings them back.
    Answer("DNX GET DOCUMENT PARAMETERS", "1002^1^0^0^0^0^0^0^0^^^^^1^0^1");
    EXPECT_TRUE(FRecord.NeededVOKData().Empty());
    Answer("DNX GET DOCUMENT PARAMETERS", "1002^1^0^0^0^0^0^0^0^^^^^0^0^1");
    tRequiredVOKDataTypes needs = FRecord.NeededVOKData();
    EXPECT_TRUE(needs.Has(ndDiag) && needs.Has(ndProc) && !needs.Has(ndSC));
    auto imm = std::make_unique<TVOKImm>();
    imm->Code = "101";  // the influenza vaccine files a CPT code
    // FProcedures stays empty; the vaccine's CPT code alone meets the need for a visit type or
    // procedure.
    FRecord.FImmunizations.push_back(std::move(imm));
    needs = FRecord.NeededVOKData();
    EXPECT_FALSE(needs.Has(ndProc));
    EXPECT_TRUE(FRecord.GetCPTRequired());
    EXPECT_EQ(Literals(CallsOf("QBWVOK HASCPT").at(0)).size(), 1u);
}

TEST_F(VOKSignTest, TheServiceConnectedQuestionsThatStillNeedAnAnswer) {
    // Piece 15 is now 1, which lets the exposure questions count; with 0 there, ndSC was not among
    // the needs.
    Answer("DNX GET DOCUMENT PARAMETERS", "1002^1^0^0^0^0^0^0^0^^^^^0^1^1");
    AddDiagnosis();
    SetVisitType();
    // conditions holds nine pairs, and a leading 1 makes that question apply: SC is the first
    // pair, AO the second, CV the seventh, CL the ninth. An answer of -1 is still open. In the
    // second row SC is answered no, so the open AO answer counts and ndSC remains.
    struct Case {
        const char* conditions;
        int sc, ao, cv, shad;
        bool needed;
    } cases[] = {
        {"1^0;1^0;0^0;0^0;0^0;0^0;0^0;0^0;0^0", 1, -1, -1, -1, false},  // SC yes: AO not asked for
        {"1^0;1^0;0^0;0^0;0^0;0^0;0^0;0^0;0^0", 0, -1, -1, -1, true},
        {"1^0;0^0;0^0;0^0;0^0;0^0;0^0;0^0;0^0", -1, -1, -1, -1, true},
        {"0^0;0^0;0^0;0^0;0^0;0^0;1^1;0^0;0^0", -1, -1, -1, 0, false},  // SHAD answers for CV
        {"0^0;0^0;0^0;0^0;0^0;0^0;1^1;0^0;0^0", -1, -1, -1, -1, true},
        {"0^0;0^0;0^0;0^0;0^0;0^0;0^0;0^0;1^1", -1, -1, -1, -1, false},  // CL is never tested
    };
    for (const Case& c : cases) {
        Answer("QBWVOK SCSEL", c.conditions);
        FRecord.FSCRelated = c.sc, FRecord.FAORelated = c.ao, FRecord.FCVRelated = c.cv,
        FRecord.FSHADRelated = c.shad;
        EXPECT_EQ(FRecord.NeededVOKData().Has(ndSC), c.needed) << c.conditions << " sc " << c.sc;
    }
}

TEST_F(VOKSignTest, AProviderIsNeededOnceThereIsSomethingToFile) {
    FRecord.FEncLocation = 22;
    EXPECT_FALSE(FRecord.NeedProviderInfo());
    AddDiagnosis();
    EXPECT_TRUE(FRecord.NeedProviderInfo());
    // An entry marked for deletion is nothing to file, so the need goes away with it.
    FRecord.FDiagnoses[0]->FDelete = true;
    EXPECT_FALSE(FRecord.NeedProviderInfo());
    FRecord.FProviders.AddProvider("1212", "FAIRWEATHER,CALLUM", false);
    EXPECT_TRUE(FRecord.NeedProviderInfo());
    FRecord.FProviders.SetPrimaryIdx(0);
    EXPECT_FALSE(FRecord.NeedProviderInfo());
    FRecord.FProviders.Clear();
    FRecord.FEncLocation = 21;  // a clinic that always checks out
    EXPECT_TRUE(FRecord.NeedProviderInfo());
}

TEST_F(VOKSignTest, TheDefaultProviderFollowsTheSitesRuleForTheUser) {
    FRecord.FEncLocation = 22;
    // Piece 8 of the site's answer decides: 1 adds the user to the list as primary provider and
    // leaves no pending default, 0 keeps 1201 only as a pending value. PendingIEN(false) gives the
    // pending user, PendingIEN(true) the pending default.
    struct Case {
        const char* site;
        bool added;
    } cases[] = {{"^^^^^^^1", true}, {"^^^^^^^0", false}};
    for (const Case& c : cases) {
        FinalizeDNX();
        Answer("DNX GET SITE PARAMETERS", c.site);
        TVOKProviderList providers;
        SetDefaultProvider(providers, FRecord);
        EXPECT_EQ(providers.PendingIEN(false), 1201) << c.site;
        EXPECT_EQ(providers.PendingName(false), "TALLIS,MAREN") << c.site;
        EXPECT_EQ(providers.PrimaryIEN(), c.added ? 1201 : 0) << c.site;
        EXPECT_EQ(providers.PendingIEN(true), c.added ? 0 : 1201) << c.site;
    }
    // an encounter provider without an active person class is passed over
    Encounter->SetProvider(1219);
    TVOKProviderList providers;
    SetDefaultProvider(providers, FRecord);
    EXPECT_EQ(providers.PendingIEN(false), 1201);
    EXPECT_EQ(InvalidVOKProviderTxt(1219, 3261215.1), " does not have an active person class.");
    EXPECT_EQ(InvalidVOKProviderTxt(1201, 3261215.1), "");
    // Forcing the person class answer to 1 lets the provider question, answered 0, decide the
    // text. The leading space in both texts leaves room for a name in front.
    Answer("QBWVOK ACTIVE PROV", "1");
    Answer("DNX IS USER A PROVIDER?", "0");
    EXPECT_EQ(InvalidVOKProviderTxt(1202, 3261215.1), " is not a known Provider.");
}

TEST_F(EncounterTest, TheEncounterTexts) {
    EXPECT_EQ(GetVOKDataText(pdcVisit, "99213", "ESTABLISHED PATIENT", "LIMITED EXAM", false),
              "ESTABLISHED PATIENT LIMITED EXAM");
    EXPECT_EQ(GetVOKDataText(pdcVisit, "", "ESTABLISHED PATIENT", "LIMITED EXAM", false), "");
    EXPECT_EQ(GetVOKDataText(pdcDiag, "E11.9", "", "Type 2 diabetes", true),
              "Type 2 diabetes (Primary)");
    EXPECT_EQ(GetVOKDataText(pdcProc, "93000", "", "ECG", false, 3), "ECG (3 times)");
    EXPECT_EQ(GetVOKDataText(pdcProc, "93000", "", "ECG", false, 1), "ECG");
    EXPECT_EQ(GetVOKDataText(pdcImm, "101", "", "INFLUENZA", true), "INFLUENZA");

    // The flag is global, so its value is put back at the end for the tests that follow.
    const bool saved = IsVuvedevActive;
    TVOKData record;
    record.Clear();
    // The answers run SC, AO, two not named here, MST, one more, CV, SHAD and the camp. A 1 is put
    // into words; 0 and -1 are left out.
    EXPECT_EQ(record.StrVisitType(1, -1, -1, -1, -1, -1, -1, 1, 1),
              " related to:  Service Connected Condition, Camp Vuvedev");
    EXPECT_EQ(record.StrVisitType(0, 1, -1, -1, 1, -1, 1, -1, -1),
              " related to:  Agent Orange Exposure, MST, Combat Veteran Related");
    EXPECT_EQ(record.StrVisitType(-1, -1, -1, -1, -1, -1, -1, 1, -1), "");  // SHAD has no name
    record.FVisitType.Code = "99213";
    record.FVisitType.Category = "ESTABLISHED PATIENT";
    record.FVisitType.Narrative = "LIMITED EXAM";
    record.FVisitType.Modifiers = "1;";
    record.FSCRelated = 1;
    // The modifier text ends in a comma and a space and the condition text starts with a space,
    // which gives the two spaces between them.
    EXPECT_EQ(record.StrVisitType(),
              "ESTABLISHED PATIENT LIMITED EXAM - Significant, Separately Identifiable E/M "
              "Service,  related to:  "
              "Service Connected Condition");
    auto proc = std::make_unique<TVOKProc>();
    proc->Narrative = "ELECTROCARDIOGRAM";
    proc->Quantity = 2;
    proc->Modifiers = "2;3;";
    record.FProcedures.push_back(std::move(proc));
    auto gone = std::make_unique<TVOKProc>();
    gone->Narrative = "DEBRIDEMENT";
    gone->FDelete = true;
    record.FProcedures.push_back(std::move(gone));
    EXPECT_EQ(record.StrProcedures(),
              "Procedures: \r\nELECTROCARDIOGRAM (2 times) - Distinct Procedural Service - Repeat "
              "Procedure By Same "
              "Physician\r\n");
    rtl::TStringList texts;
    record.AddStrData(&texts);
    ASSERT_EQ(texts.Count(), 2);
    EXPECT_EQ(texts[1], record.StrProcedures());
    EXPECT_EQ(record.StrExams(), "");
    IsVuvedevActive = saved;
}

TEST_F(EncounterTest, TheVitalsOfAVisitOrOfANote) {
    SelectPatient("100001");
    TVOKData record;
    record.Clear();
    record.FEncDateTime = WQToday() + 0.2359;
    rtl::TStringList vitals;
    GetVitalsFromDate(&vitals, record);
    EXPECT_GT(vitals.Count(), 0);
    EXPECT_EQ(Literals(CallsOf("QBQQVI VITALS").at(0))[0], "100001");
    // Category H with FEncInpatient makes the visit secondary, so the note's time selects the
    // vitals and the note itself is not asked about.
    record.FEncSvcCat = 'H';
    record.FEncInpatient = true;
    record.FNoteDateTime = WQToday() + 0.12;
    GetVitalsFromNote(&vitals, record, 4708);
    EXPECT_EQ(CallsOf("QBQQVI VITALS").size(), 2u);  // a stay's note: its own time
    EXPECT_TRUE(CallsOf("QBQQVI NOTEVIT").empty());
    record.FEncInpatient = false;
    GetVitalsFromNote(&vitals, record, 4708);
    EXPECT_EQ(Literals(CallsOf("QBQQVI NOTEVIT").at(0)), (Strings{"100001", "4708"}));
    rtl::TStringList note;
    record.AddVitalData(&vitals, &note);
    EXPECT_EQ(note.Count(), vitals.Count());
}

TEST_F(EncounterTest, AGAFDateIsRequiredAndNotAfterADeath) {
    SelectPatient("100001");
    const double today = WQToday();
    FHost.On("QBWPT DIEDON", [](const Request&) { return Reply::Text(""); });
    double date = 0;
    // The date is passed by reference and corrected in place; the returned text explains the
    // change and is empty when the date stands.
    EXPECT_EQ(ValidateGAFDate(date),
              "A date is required to enter a GAF score.  Date Determined changed to Today.");
    EXPECT_EQ(date, today);
    date = today - 3;
    EXPECT_EQ(ValidateGAFDate(date), "");
    EXPECT_EQ(date, today - 3);

    // The date goes through text and back, so died has the same rounding as the value parsed from
    // the host's reply and the exact comparisons hold.
    const double died =
        rtl::StrToFloatDef(rtl::FloatToStr(today - 1 + 0.143), 0);  // yesterday 14:30
    FHost.On("QBWPT DIEDON", [died](const Request&) { return Reply::Text(rtl::FloatToStr(died)); });
    SelectPatient("100010");
    date = today;
    EXPECT_EQ(ValidateGAFDate(date),
              "This patient died " + FormatWQDateTime("mmm dd, yyyy hh:nn", died) +
                  ".  Date GAF determined can not \r\nbe later than the date of death, and has "
                  "been changed to Date of Death.");
    EXPECT_EQ(date, died);
    // A missing date does not stop at today: for a dead patient it ends at the date of death as
    // well.
    date = -1;
    EXPECT_NE(ValidateGAFDate(date).find("changed to Date of Death."), std::string::npos);
    EXPECT_EQ(date, died);
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(EncounterTest, AnEncounterWithoutANoteHasNoCancelledAppointment) {
    EXPECT_FALSE(IsCancelOrNoShow(0));  // no error from the host either
    EXPECT_FALSE(IsCancelOrNoShow(-2));
    // An unknown note counts as cancelled, so zero and negative numbers have to be told apart from
    // a note the host does not know.
    EXPECT_TRUE(IsCancelOrNoShow(999999));  // the demo's unknown note
}

}  // namespace zelt::test
