// The blood bank dialog's test model with its collection samples, its shared state and the
// sections of the patient's blood bank record.
#include <cctype>

#include "foundation/QBFn.h"
#include "orderdialogs/fODBBank.h"
#include "orders/rODLab.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/SysUtils.h"

namespace zelt::fODBBank {

const char* const CmtType[7] = {"ANTICOAGULATION",   "DOSE/DRAW TIMES", "ORDER COMMENT", "ORDER COMMENT MODIFIED",
                                "TDM (PEAK-TROUGH)", "TRANSFUSION",     "URINE VOLUME"};

rtl::TStringList uSelectedItems;
rtl::TStringList uKWJZList;
rtl::TStringList uTestsForResults;
rtl::TStringList uRaw;
rtl::TStringList uUrgencyList, uTNSOrders, uModifierList, uReasonsList;
int uDfltUrgency = 9;
std::string uSelUrgency;
int uGetTnS = 0;
std::string uDfltCollType;
std::string uReason;
std::unique_ptr<TLabTest> ALabTest;
bool UserHasZWLABKey = false;
bool uChangingMSBOS = false;
std::string ZWFZX, ZWFSAMP, ZWFSPEC, ZWFDATE, ZWFURG, ZWFSCH;

int WholeNumberOr(const std::string& Text, int Default) {
    if (Text.empty() || Text.size() > 9) return Default;
    for (char c : Text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return Default;
    return std::stoi(Text);
}

void ExtractPatientInfo(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "INFO"); }
void ExtractSurgeries(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "SURGERIES"); }
void ExtractUrgencies(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "URGENCIES"); }
void ExtractTNSOrders(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "TNS ORDERS"); }
void ExtractModifiers(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "MODIFIERS"); }
void ExtractReasons(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "REASONS"); }
void ExtractSpecimens(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "SPECIMENS"); }
void ExtractTypeScreen(rtl::TStrings* OutList, const rtl::TStrings* AList) {
    ExtractItems(OutList, AList, "TYPE AND SCREEN");
}
void ExtractOther(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "OTHER"); }
void ExtractSpecimen(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "SPECIMEN"); }
void ExtractTests(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "TESTS"); }
void ExtractMSBOS(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "MSBOS"); }

TLabTest::TLabTest(const std::string& LabTestIEN, TResponses* Responses) : QuickOrderResponses(Responses) {
    rtl::TStringList data;
    LoadLabTestData(&data, LabTestIEN);
    TestID = rtl::StrToIntDef(LabTestIEN, 0);
    TestName = Piece(ExtractDefault(&data, "Test Name"), '^', 1);
    ItemID = rtl::StrToIntDef(Piece(ExtractDefault(&data, "Item ID"), '^', 1), 0);
    TestReqComment = ExtractDefault(&data, "ReqCom");
    const std::string unique = ExtractDefault(&data, "Unique CollSamp");
    UniqueCollSamp = !unique.empty();
    std::string dflt = unique;
    if (dflt.empty()) dflt = ExtractDefault(&data, "Lab CollSamp");
    if (dflt.empty()) dflt = ExtractDefault(&data, "Default CollSamp");
    const int dfltIndex = dflt.empty() ? -1 : rtl::StrToIntDef(dflt, -1);

    const std::string urgency = ExtractDefault(&data, "Default Urgency");
    if (!urgency.empty()) {
        Urgency = rtl::StrToIntDef(Piece(urgency, '^', 1), 0);
        uDfltUrgency = Urgency;
    } else {
        const int keyUrgency = rtl::StrToIntDef(ZWFURG, 0);
        Urgency = keyUrgency > 0 ? keyUrgency : uDfltUrgency;
    }

    ExtractText(&CurWardComment, &data, "GenWardInstructions");
    CollSamp = 0;
    FillCollSampList(&data, dfltIndex);
    const int keySample = rtl::StrToIntDef(ZWFSAMP, 0);
    if (!ZWFSAMP.empty() && IndexOfCollSamp(keySample) < 0 && !UniqueCollSamp && !Answered("SAMPLE")) {
        rtl::TStringList one;
        GetOneCollSamp(&one, keySample);
        FillCollSampList(&one, static_cast<int>(CollSampList.size()));
    }
    if (!UniqueCollSamp && CollSampList.empty()) LoadAllSamples();
    SetCollSampDflts();
}

TLabTest::~TLabTest() = default;

bool TLabTest::Answered(const std::string& PromptID) const {
    return QuickOrderResponses && QuickOrderResponses->FindResponseByName(PromptID, 1) != nullptr;
}

void TLabTest::FillCollSampList(const rtl::TStrings* LoadData, int DfltCollSamp) {
    const int labIndex = rtl::StrToIntDef(ExtractDefault(LoadData, "Lab CollSamp"), 0);
    const int keySample = rtl::StrToIntDef(ZWFSAMP, 0);
    int i = LoadData->IndexOf("~CollSamp");
    if (i < 0) return;
    TCollSamp* last = nullptr;
    for (++i; i < LoadData->Count(); ++i) {
        const std::string line = (*LoadData)[i];
        if (!line.empty() && line[0] == '~') break;
        if (line.empty()) continue;
        const std::string value = line.substr(1);
        if (line[0] == 'i') {
            auto sample = std::make_unique<TCollSamp>();
            const int index = rtl::StrToIntDef(Piece(value, '^', 1), -1);
            sample->CollSampID = rtl::StrToIntDef(Piece(value, '^', 2), 0);
            sample->CollSampName = Piece(value, '^', 3);
            sample->SpecimenID = rtl::StrToIntDef(Piece(value, '^', 4), 0);
            sample->TubeColor = Piece(value, '^', 5);
            sample->MinInterval = rtl::StrToIntDef(Piece(value, '^', 6), 0);
            sample->MaxPerDay = rtl::StrToIntDef(Piece(value, '^', 7), 0);
            sample->SampReqComment = Piece(value, '^', 9);
            sample->SpecimenName = Piece(value, '^', 10);
            sample->LabCanCollect = index == labIndex;
            if ((keySample != 0 && sample->CollSampID == keySample) || index == DfltCollSamp)
                CollSamp = sample->CollSampID;
            last = sample.get();
            CollSampList.push_back(std::move(sample));
        } else if (line[0] == 't' && last) {
            // a ward comment line before the first sample belongs to none
            last->WardComment.Add(value.substr(0, 255));
        }
    }
}

void TLabTest::LoadAllSamples() {
    rtl::TStringList all;
    LoadSamples(&all);
    FillCollSampList(&all, 0);
}

void TLabTest::SetCollSampDflts() {
    CurReqComment = TestReqComment;
    if (CollSamp == 0) return;
    if (!ZWFSPEC.empty() && !Answered("SPECIMEN")) return;
    const int index = IndexOfCollSamp(CollSamp);
    if (index >= 0 && !CollSampList[index]->SampReqComment.empty()) CurReqComment = CollSampList[index]->SampReqComment;
}

int TLabTest::IndexOfCollSamp(int CollSampIEN) const {
    for (size_t i = 0; i < CollSampList.size(); ++i)
        if (CollSampList[i]->CollSampID == CollSampIEN) return static_cast<int>(i);
    return -1;
}

bool TLabTest::LabCanCollect() const {
    const int index = IndexOfCollSamp(CollSamp);
    return index >= 0 && CollSampList[index]->LabCanCollect;
}

}  // namespace zelt::fODBBank
