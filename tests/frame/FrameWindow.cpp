// The main window of the link, walk and tools tests, over the frame tests' signed-on session.
#include "FrameWindow.h"

#include "chart/fPage.h"
#include "foundation/uConst.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/PageControl.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {
// In the pieces FrameFixture.h names, 11 is 0 and 13 is ZZ.ORG.
constexpr const char* DefaultUser = "42^MOSS,ADA^3^1^1^1^0^300^10^0^0^5^ZZ.ORG^0^180^1^0^0^0^0^^1^1^500^0^1";
}

void TTestFrame::DoCreate() {
    // the window as the creation handler leaves it, without its sign-on and start-up
    TfrmBase508Form::DoCreate();
    frmFrame = this;
    SetChartFrame(this);
}

FrameWindowTest::FrameWindowTest() {
    // FPatients is searched at each call, so patients may be added after the fixture is built. An
    // unknown DFN is answered with -1.
    FHost.On("QBWPT SELECT", [this](const devserver::Request& Request) {
        const std::string dfn = Request.Params.empty() ? std::string() : Request.Params[0].Value;
        auto it = FPatients.find(dfn);
        if (it == FPatients.end()) return devserver::Reply::Text("-1");
        // An inpatient has 12 and 3 WEST in pieces 5 and 6 and the admission in piece 10. For
        // others these stay empty but keep their separators, so the ICN is piece 14 either way.
        const TTestPatient& p = it->second;
        // name ^ sex ^ birth ^ SSN ^ location ^ ward ^ room ^ postings ^ sensitive ^ admitted ^ ...
        return devserver::Reply::Text(p.Name + "^F^2450101^666012345^" + (p.Inpatient ? "12^3 WEST" : "^") +
                                      "^^^0^" + (p.Inpatient ? "3260101.08" : "") + "^^0^0^" + p.ICN + "^81");
    });
    for (const char* name : {"QBWPT1 PRCARE", "QBWPT INPLOC", "QBWPT CWAD", "QBWPT ENCTITL", "QBWU PATCH",
                             "QB GET COMBAT VET", "QBPRF CLEAR", "QBWTAZQ FACLIST", "QBWOR UNSIGN", "QBWPT LEGACY", "VX CHK PAT/DIV MEANS TEST", "QBWPT SHARE"})
        Answer(name, {});
}

FrameWindowTest::~FrameWindowTest() {
    FreeFrame();  // the session objects go with the session's state after the test
}

void FrameWindowTest::MakeFrame(bool WithSurgery, const std::string& UserInfo) {
    MakeUser(UserInfo.empty() ? DefaultUser : UserInfo);
    CreateSessionObjects();
    // The old frame goes before the new one is made, so two never exist together and compete for
    // frmFrame.
    FreeFrame();
    FFrame = rtl::CreateUnique<TTestFrame>(nullptr);
    FFrame->CreateTab(CT_ORDERS, "Orders");
    FFrame->CreateTab(CT_NOTES, "Notes");
    FFrame->CreateTab(CT_CONSULTS, "Consults");
    if (WithSurgery) FFrame->CreateTab(CT_SURGERY, "Surgery");
    FFrame->CreateTab(CT_DCSUMM, "D/C Summ");
    FFrame->CreateTab(CT_LABS, "Labs");
    FFrame->CreateTab(CT_REPORTS, "Reports");
    FFrame->CreateTab(CT_COVER, "Cover Sheet");
}

void FrameWindowTest::FreeFrame() {
    FFrame.reset();
}

// Adding a DFN again replaces the earlier patient.
void FrameWindowTest::AddPatient(const TTestPatient& Patient) { FPatients[Patient.DFN] = Patient; }

// Needs MakeFrame first, as FFrame is used unchecked.
void FrameWindowTest::ShowPatient(const std::string& DFN) {
    Patient->SetDFN(DFN);
    FFrame->ShowEverything();
    FFrame->SetupPatient();
}

int FrameWindowTest::CallCount(const std::string& Name, const std::string& FirstParam) const {
    int count = 0;
    // A FirstParam of "\x01" counts each call of that name. Other values must equal the first
    // parameter, so a call without parameters isn't counted, even for an empty FirstParam.
    for (const auto& call : FHost.Calls())
        if (call.Name == Name && (FirstParam == "\x01" || (!call.Params.empty() && call.Params[0].Value == FirstParam)))
            ++count;
    return count;
}

// The shown page is compared with the page of each tab in TabPageOrder, then with the cover sheet.
// The result is -1 if no page is shown or none matches.
int FrameWindowTest::ShownPage() const {
    TfrmPage* shown = FFrame->LastPage();
    for (int id : TabPageOrder)
        if (shown && FFrame->PageOfID(id) == shown) return id;
    return shown && FFrame->PageOfID(CT_COVER) == shown ? CT_COVER : -1;
}

}  // namespace zelt::test
