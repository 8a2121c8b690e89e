// The vitals library as the chart uses it: loaded only from the shared components folder under
// the plug-in file rules, the view opened by SelectVitals over its range of days with the
// patient's measurements, the entry window checking and storing values, the latest list, the
// failure messages, the chart's context put back, and a time-out while the view is open.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "EncounterFixture.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "encounter/fVitals.h"
#include "encounter/rVitals.h"
#include "encounter/uVitals.h"
#include "foundation/QBFn.h"
#include "platform/extension/ComponentLoader.h"
#include "platform/rtl/DateTime.h"
#include "session/uComponentHost.h"
#include "session/uCore.h"
#include "support/ui/ModalWatch.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The two patients differ in the one thing that sets the view's start day: an inpatient gets a
// week and an outpatient gets six months.
constexpr const char* Ashford = "100001";    // an inpatient
constexpr const char* Galloway = "100010";   // an outpatient
constexpr const char* ChartContextName = "QB ZELT GUI CHART";

// Fixture that gives each test its own components folder holding a copy of the vitals library, so
// a test may remove, replace or change the file.
class VitalsLibraryTest : public EncounterTest {
protected:
    VitalsLibraryTest() {
        Install(VitalsDLLName, ZELT_VITALS_LIBRARY);
        rtl::SetSharedComponentsFolder(FFolder.String());
    }
    ~VitalsLibraryTest() override {
        // The library is unloaded before the folder setting is cleared. The scratch folder is a
        // member and is destroyed after this body, so the file outlives its use.
        CloseVitalsDLL();
        rtl::SetSharedComponentsFolder("");
    }

    // Replaces a file of the same name and then sets the mode. The default 0644 gives the group no
    // write access, which the loader insists on.
    void Install(const std::string& Name, const std::string& From, fs::perms Mode = fs::perms(0644)) {
        fs::copy_file(From, FFolder / Name, fs::copy_options::overwrite_existing);
        fs::permissions(FFolder / Name, Mode);
    }
    // Has to be called before the call that opens the window, because that call returns only after
    // the window has closed.
    void WhenShown(const char* Name, std::function<void(QDialog*)> Action) { FWatch.WhenShown(Name, std::move(Action)); }
    static void Click(QDialog* Window, const char* Name) { TModalWatch::Click(Window, Name); }
    static std::string Text(QDialog* Window, const char* Name) {
        auto* label = Window->findChild<QLabel*>(Name);
        // A label that isn't found gives a readable text and not a null pointer, so the comparison
        // in the test fails with the label's name in it.
        return label ? label->text().toStdString() : "(no " + std::string(Name) + ")";
    }
    static void Type(QDialog* Window, const char* Name, const char* Value) {
        auto* edit = Window->findChild<QLineEdit*>(Name);
        ASSERT_NE(edit, nullptr) << Name;
        edit->setText(Value);
    }
    static void Choose(QDialog* Window, const char* Name, const char* Value) {
        auto* box = Window->findChild<QComboBox*>(Name);
        ASSERT_NE(box, nullptr) << Name;
        // Picks the entry with this text. In a box that can't be edited, a text that isn't among
        // the entries leaves the choice as it was.
        box->setCurrentText(Value);
    }
    // The patient's measurements taken from the start of that day on.
    size_t MeasurementsSince(const std::string& DFN, rtl::TDateTime Day) {
        // The bound is a date without a time and is compared as text. A measurement at any time on
        // the start day sorts after the bare date and is counted.
        return FHost.DataStore()
            .Query("SELECT ien FROM vital_measurement WHERE dfn = ?1 AND taken_at >= ?2",
                   {std::stoll(DFN), rtl::FormatDateTime("yyyy-mm-dd", Day)})
            .size();
    }
    std::string CurrentContext() const { return RPCBrokerV->CurrentContext(); }

    TScratchFolder FFolder{"zelt-vitals"};
    TModalWatch FWatch;
};

// What the view showed, copied while it was open, since the window is gone when the test compares.
// Rows stays -1 when no grid was found, which differs from a grid with no rows.
struct ViewSeen {
    int Rows = -1;
    std::string Title, Patient, Range, SelectedVital;
    bool Loaded = false;
};

ViewSeen Look(QDialog* Window) {
    ViewSeen seen;
    seen.Title = Window->windowTitle().toStdString();
    if (auto* label = Window->findChild<QLabel*>("lblPatient")) seen.Patient = label->text().toStdString();
    if (auto* label = Window->findChild<QLabel*>("lblRange")) seen.Range = label->text().toStdString();
    if (auto* grid = Window->findChild<QTableWidget*>("grdVitals")) {
        seen.Rows = grid->rowCount();
        // The current row is -1 when nothing is selected, and a cell may have no item. In both
        // cases the name of the vital stays empty.
        if (grid->currentRow() >= 0 && grid->item(grid->currentRow(), 1))
            seen.SelectedVital = grid->item(grid->currentRow(), 1)->text().toStdString();
    }
    // Read while the window is open, to set against the check after the call that the library is
    // unloaded again.
    seen.Loaded = VitalsDLLHandle();
    return seen;
}

}  // namespace

TEST_F(VitalsLibraryTest, TheViewStartsAWeekBackForAnInpatientAndSixMonthsBackOtherwise) {
    struct Case {
        const char* dfn;
        bool inpatient;
        rtl::TDateTime start;
    } cases[] = {{Ashford, true, rtl::IncDay(rtl::Now(), -7)}, {Galloway, false, rtl::IncMonth(rtl::Now(), -6)}};
    for (const Case& c : cases) {
        SelectPatient(c.dfn);
        ASSERT_EQ(Patient->Inpatient(), c.inpatient) << c.dfn;
        // The start day is handed over with a two-digit year, while the range label further down
        // shows four digits.
        EXPECT_EQ(getVitalsStartDate(), rtl::FormatDateTime("mm/dd/yy", c.start)) << c.dfn;
        ViewSeen seen;
        WhenShown("VitalsViewWindow", [&](QDialog* window) {
            // The values are taken before the click, because closing the window lets SelectVitals
            // return and unload the library.
            seen = Look(window);
            Click(window, "btnClose");
        });
        SelectVitals("Pulse");
        EXPECT_TRUE(FWatch.Shown) << c.dfn;
        // every measurement from the start day to today, and the entry the user opened chosen
        EXPECT_EQ(seen.Rows, static_cast<int>(MeasurementsSince(c.dfn, c.start))) << c.dfn;
        EXPECT_GT(seen.Rows, 0) << c.dfn;
        EXPECT_EQ(seen.SelectedVital, "Pulse") << c.dfn;
        EXPECT_EQ(seen.Range, rtl::FormatDateTime("mm/dd/yyyy", c.start) + " to " +
                                  rtl::FormatDateTime("mm/dd/yyyy", rtl::Now()))
            << c.dfn;
        EXPECT_EQ(seen.Title, "Vitals: " + Patient->Name());
        EXPECT_EQ(seen.Patient, Patient->Name() + "  " + Patient->SSN() + "    " +
                                    FormatWQDateTime("mmm dd,yyyy", Patient->DOB()) + " (" +
                                    std::to_string(Patient->Age()) + ")");
        EXPECT_TRUE(seen.Loaded);
        EXPECT_FALSE(VitalsDLLHandle()) << c.dfn;   // unloaded after the view
        // The view may have worked in a context of its own. The chart's context must be current
        // again once the call is over.
        EXPECT_EQ(CurrentContext(), ChartContextName);
    }
    EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
}

TEST_F(VitalsLibraryTest, TheViewIsGivenTheEncountersLocation) {
    SelectPatient(Galloway);
    // Set before the view opens; the range label then ends with the location's name.
    Encounter->SetLocation(11);
    ViewSeen seen;
    WhenShown("VitalsViewWindow", [&](QDialog* window) {
        seen = Look(window);
        Click(window, "btnClose");
    });
    SelectVitals("");
    EXPECT_NE(seen.Range.find("  at " + Encounter->LocationName()), std::string::npos) << seen.Range;
    // Guards the check before it: with an empty name, the search would be satisfied by the word
    // "at" alone.
    EXPECT_FALSE(Encounter->LocationName().empty());
    EXPECT_EQ(seen.SelectedVital, "");
}

TEST_F(VitalsLibraryTest, AMissingOrUnsafeLibraryOrExportIsReportedAndTheChartStaysAsItWas) {
    Dl_info info{};
    // Finds the file that contains dlopen. It is a real shared library that loads but has no
    // vitals view, which is what the last case needs.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&dlopen), &info), 0);
    struct Case {
        const char* name;
        // Prepares the folder for one case. The second and third cases install a file again, so
        // they don't depend on what the case before left there.
        std::function<void()> prepare;
        // A file the group may write to is reported with the same words as a file that isn't
        // there. The message about the function comes only when the library did load.
        std::string message;
    } cases[] = {
        {"no file", [&] { fs::remove(FFolder / VitalsDLLName); }, std::string("Error: Can't find library ") + VitalsDLLName + "."},
        {"writable by the group", [&] { Install(VitalsDLLName, ZELT_VITALS_LIBRARY, fs::perms(0664)); },
         std::string("Error: Can't find library ") + VitalsDLLName + "."},
        {"no view export", [&] { Install(VitalsDLLName, info.dli_fname); },
         "Error: Can't find function \"KJX_VitalsViewDLG\"."},
    };
    SelectPatient(Galloway);
    for (const Case& c : cases) {
        FBoxes.clear();
        c.prepare();
        // Taken after the patient is selected, so it shows that a failed load sends nothing to the
        // host.
        const size_t before = FHost.Calls().size();
        SelectVitals("Pulse");
        EXPECT_EQ(FBoxes, (Strings{c.message})) << c.name;
        EXPECT_EQ(FHost.Calls().size(), before) << c.name;   // nothing asked of the host
        EXPECT_FALSE(VitalsDLLHandle()) << c.name;
        EXPECT_EQ(Patient->DFN(), Galloway);
    }
}

TEST_F(VitalsLibraryTest, AContextTheLibraryLeftIsPutBack) {
    SelectPatient(Galloway);
    WhenShown("VitalsViewWindow", [&](QDialog* window) {
        // The context is changed while the view is open, so it differs from the chart's when the
        // library returns.
        RPCBrokerV->CreateContext("WZ GUI CONTEXT");   // as a library of its own context would
        Click(window, "btnClose");
    });
    SelectVitals("Pulse");
    EXPECT_TRUE(FWatch.Shown);
    EXPECT_EQ(CurrentContext(), ChartContextName);
    EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
}

TEST_F(VitalsLibraryTest, ATimeOutWhileTheViewIsOpenClosesItAndUnloadsOnceTheCallReturns) {
    SelectPatient(Galloway);
    bool loadedAfterClose = false;
    WhenShown("VitalsViewWindow", [&](QDialog*) {
        // Runs from inside the library's own modal window. The call must close that window but put
        // off the unloading, because execution still has to return through the library's code.
        CloseVitalsDLL();   // as the main window's time-out does
        loadedAfterClose = VitalsDLLHandle();
    });
    SelectVitals("Pulse");
    EXPECT_TRUE(FWatch.Shown);
    EXPECT_TRUE(loadedAfterClose);   // its code was still running
    EXPECT_FALSE(VitalsDLLHandle());
    // No button was pressed in the window, so this shows that the close request ended it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

namespace {

// Fixture that calls the library's exports directly. The two function pointers hold only while the
// library is loaded, which lasts until the base destructor closes it.
class VitalsEntryTest : public VitalsLibraryTest {
protected:
    VitalsEntryTest() {
        SelectPatient(Galloway);
        LoadVitalsDLL();
        FEnter = reinterpret_cast<ZvVitalsEnterDLGProc>(VitalsDLLProc("KJX_VitalsEnterDLG"));
        FLatest = reinterpret_cast<ZvLatestVitalsListProc>(VitalsDLLProc("KJX_LatestVitalsList"));
    }
    void Enter(rtl::TDateTime Visit) {
        TVitalsDLLCall running;
        rtl::TComponentHost host(ComponentHostCalls());
        // The strings are named locals because z passes on their addresses and copies nothing.
        // They must live until FEnter returns, which is after the window has closed.
        const std::u16string dfn = rtl::ComponentText(Galloway), location = u"21", app = u"ZELT",
                             name = rtl::ComponentText(Patient->Name());
        auto z = [](const std::u16string& t) { return reinterpret_cast<const ZcChar*>(t.c_str()); };
        FEnter(host.Table(), host.Host(), z(dfn), z(location), nullptr, z(app), Visit, z(name), nullptr);
    }
    std::vector<std::vector<std::string>> StoredAt(const std::string& When) {
        std::vector<std::vector<std::string>> rows;
        // Sorting by code gives the rows a fixed order, whatever order they were stored in.
        for (const auto& row : FHost.DataStore().Query(
                 "SELECT code, value, unit, taken_by, location_ien FROM vital_measurement"
                 " WHERE dfn = 100010 AND taken_at = ?1 ORDER BY code",
                 {When})) {
            std::vector<std::string> values;
            // A null column becomes an empty string, so the expected rows can be written as plain
            // text.
            for (const auto& value : row) values.push_back(value.value_or(""));
            rows.push_back(values);
        }
        return rows;
    }

    ZvVitalsEnterDLGProc FEnter = nullptr;
    ZvLatestVitalsListProc FLatest = nullptr;
};

}  // namespace

TEST_F(VitalsEntryTest, EnteredValuesAreStoredAtTheVisitInTheUnitsTheHostKeeps) {
    ASSERT_NE(FEnter, nullptr);
    // Yesterday at 10:30, a past time that the store accepts. The same value is formatted below to
    // find the rows.
    const rtl::TDateTime visit = rtl::ComposeDateTime(rtl::IncDay(rtl::Date(), -1), rtl::EncodeTime(10, 30, 0, 0));
    WhenShown("VitalsEntryWindow", [](QDialog* window) {
        Type(window, "edtBP", "120/80");
        Type(window, "edtTemp", "37");
        Choose(window, "cboTempUnit", "C");
        Type(window, "edtWeight", "70");
        Choose(window, "cboWeightUnit", "KG");
        Type(window, "edtPain", "5");
        Click(window, "btnSave");
    });
    Enter(visit);
    EXPECT_TRUE(FWatch.Shown);
    const std::string at = rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", visit);
    // The temperature is converted from 37 C to 37 x 9 / 5 + 32 = 98.6 F and the weight from 70 KG
    // to 154 LB. Blood pressure and pain carry no unit. The last two columns are the user and the
    // location passed by Enter.
    EXPECT_EQ(StoredAt(at), (std::vector<std::vector<std::string>>{{"BP", "120/80", "", "1201", "21"},
                                                                   {"PN", "5", "", "1201", "21"},
                                                                   {"TMP", "98.6", "F", "1201", "21"},
                                                                   {"WT", "154", "LB", "1201", "21"}}));
    // Four values were typed in, and each was checked by the host once.
    EXPECT_EQ(CallsOf("QBQQVI2 VITALS RATE CHECK").size(), 4u);
    EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
}

TEST_F(VitalsEntryTest, ARefusedValueOrStoreKeepsTheWindowOpenWithTheReasonAndStoresNothing) {
    struct Case {
        const char* name;
        const char* field;
        const char* value;
        rtl::TDateTime visit;
        // The start of the text expected in the window. The first case is refused for its value;
        // in the second the pulse of 72 is in order and the visit two days ahead is refused.
        std::string reason;
    } cases[] = {
        {"out of range", "edtPulse", "400", rtl::IncDay(rtl::Now(), -1), "Invalid Pulse: 400"},
        {"in the future", "edtPulse", "72", rtl::IncDay(rtl::Now(), 2), "DT: The date/time lies in the future Value: "},
    };
    for (const Case& c : cases) {
        const size_t before = FHost.DataStore().Query("SELECT ien FROM vital_measurement").size();
        std::string reason;
        bool stillOpen = false;
        WhenShown("VitalsEntryWindow", [&](QDialog* window) {
            Type(window, c.field, c.value);
            Click(window, "btnSave");
            // Read straight after the save click, while the window is still open with its reason.
            reason = Text(window, "lblError");
            stillOpen = window->isVisible();
            // The refused save left the window open, and Enter can't return until it closes.
            Click(window, "btnCancel");
        });
        Enter(c.visit);
        EXPECT_TRUE(stillOpen) << c.name;
        // Compares the beginning of the text only, since more may follow the expected reason.
        EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << c.name << ": " << reason;
        EXPECT_EQ(FHost.DataStore().Query("SELECT ien FROM vital_measurement").size(), before) << c.name;
    }
}

TEST_F(VitalsEntryTest, TheLatestListHasItsHeadersAndARowPerTypeMeasured) {
    ASSERT_NE(FLatest, nullptr);
    rtl::TStringList last;
    // The host's own list of latest values is what the library's list is measured against.
    GetLastVital(&last, Galloway);
    TVitalsDLLCall running;
    rtl::TComponentHost host(ComponentHostCalls());
    const std::u16string dfn = rtl::ComponentText(Galloway), delimiter = u"^";
    // The result is an array of UTF-16 strings that ends with a null pointer. The lines are copied
    // as UTF-8 before they are compared.
    const ZcChar* const* lines = FLatest(host.Table(), host.Host(), reinterpret_cast<const ZcChar*>(dfn.c_str()),
                                         reinterpret_cast<const ZcChar*>(delimiter.c_str()), 0);
    ASSERT_NE(lines, nullptr);
    Strings got;
    for (const ZcChar* const* line = lines; *line; ++line) got.push_back(rtl::ComponentTextUtf8(*line));
    // One header line plus one line for each type in the host's list.
    ASSERT_EQ(got.size(), static_cast<size_t>(last.Count()) + 1);
    EXPECT_EQ(got[0], "Vital^Value^Date Taken");
    // Fifteen characters cover the name and the caret after it, so the name must match as a whole.
    EXPECT_EQ(got[1].substr(0, 15), "Blood Pressure^");
    for (int i = 0; i < last.Count(); ++i) {
        const std::string code = Piece(last[i], '^', 2);
        if (code != "T") continue;
        // Builds the full line from the host's pieces: 2 is the type code, 3 the value and 4 the
        // date as a number.
        const std::string expected = "Temperature^" + Piece(last[i], '^', 3) + " F^" +
                                     FormatWQDateTime("mm/dd/yyyy hh:nn", rtl::StrToFloat(Piece(last[i], '^', 4)));
        EXPECT_NE(std::find(got.begin(), got.end(), expected), got.end()) << expected;
    }
}

}  // namespace zelt::test
