/*
 * Holds one lab test being ordered: its samples, specimens and urgencies, and the values currently
 * chosen. The constructor reads the test's data from the host, lets the key variables and quick
 * order answers adjust the defaults, and then derives the specimen and required comment from the
 * chosen sample. The Change methods update that state, and the Load methods fill the dialog's
 * combo boxes from it. LoadSpecimen and LoadUrgency also read the box's selection back into the
 * model, so the sample has to be settled before the specimen is loaded.
 */
#include "orderdialogs/uODLabModel.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/rODLab.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt::uODLabModel {

// CommentTypeIndex returns positions in this table, so reordering it changes the meaning of every
// index; its length is repeated in that loop.
const char* const CmtType[7] = {"ANTICOAGULATION",   "DOSE/DRAW TIMES", "ORDER COMMENT", "ORDER COMMENT MODIFIED",
                                "TDM (PEAK-TROUGH)", "TRANSFUSION",     "URINE VOLUME"};

namespace {

const char* const OtherItem = "0^Other...";

int IntOf(const std::string& Text, int Default = 0) { return rtl::StrToIntDef(Text, Default); }

}  // namespace

// The match is exact, case included; an unknown type gives -1.
int CommentTypeIndex(const std::string& AType) {
    for (int i = 0; i < 7; ++i)
        if (AType == CmtType[i]) return i;
    return -1;
}

// False while there is no user.
bool UserHasZWLABKey() { return User && User->HasKey("ZWLAB"); }

// The order of the steps matters: the specimens and urgencies are read first, the samples are
// added next with CollSamp set on the way, and the defaults are derived last.
TLabTest::TLabTest(const std::string& ATestIEN, TResponses* Responses, const TLabKeyVariables& Keys, int& DfltUrgency,
                   TLabTestRules Rules)
    : QuickOrderResponses(Responses), FKeys(Keys), FDfltUrgency(DfltUrgency), FRules(Rules) {
    rtl::TStringList data;
    LoadLabTestData(&data, ATestIEN);
    TestID = IntOf(ATestIEN);
    TestName = Piece(ExtractDefault(&data, "Test Name"), '^', 1);
    const std::string item = ExtractDefault(&data, "Item ID");
    ItemID = IntOf(Piece(item, '^', 1));
    LabSubscript = Piece(item, '^', 2);
    TestReqComment = ExtractDefault(&data, "ReqCom");
    const std::string unique = ExtractDefault(&data, "Unique CollSamp");
    UniqueCollSamp = !unique.empty();
    // The default sample is the unique one if the test has one, then the lab's, then the general
    // default. The value is a row index in the sample list, not a sample's ID; -1 means none.
    std::string dflt = unique;
    if (dflt.empty()) dflt = ExtractDefault(&data, "Lab CollSamp");
    if (dflt.empty()) dflt = ExtractDefault(&data, "Default CollSamp");
    const int dfltIndex = dflt.empty() ? -1 : IntOf(dflt, -1);

    ExtractItems(&SpecimenList, &data, "Specimens");
    if (FRules.FetchKeySpecimen && !FKeys.ZWFSPEC.empty()) SpecimenList.Add(GetOneSpecimen(IntOf(FKeys.ZWFSPEC)));

    const std::string forced = ExtractDefault(&data, "Default Urgency");
    // Without a forced urgency the list comes from the host, and a positive key variable takes
    // precedence over the dialog's default. A forced one is the list's only entry.
    if (forced.empty()) {
        ExtractItems(&UrgencyList, &data, "Urgencies");
        const int keyUrgency = IntOf(FKeys.ZWFURG);
        Urgency = keyUrgency > 0 ? keyUrgency : FDfltUrgency;
    } else {
        ForceUrgency = true;
        UrgencyList.Add(forced);
        Urgency = IntOf(Piece(forced, '^', 1));
        // the test's own urgency becomes the dialog's default while the dialog is open
        FDfltUrgency = Urgency;
    }

    ExtractText(&CurWardComment, &data, "GenWardInstructions");
    FillCollSampList(&data, dfltIndex);
    const int keySample = IntOf(FKeys.ZWFSAMP);
    // The key variable's sample is fetched separately when the test's own list lacks it, unless
    // the test has a unique sample or the quick order has already answered the prompt.
    if (keySample > 0 && IndexOfCollSamp(keySample) < 0 && !UniqueCollSamp && !Answered("SAMPLE")) {
        rtl::TStringList one;
        GetOneCollSamp(&one, keySample);
        FillCollSampList(&one, 0);
    }
    // A test that brings no samples of its own offers the full list.
    if (!UniqueCollSamp && CollSampList.empty()) LoadAllSamples();
    CollSampCount = static_cast<int>(CollSampList.size());
    SpecListCount = SpecimenList.Count();
    // Has to follow the filling of CollSampList, because it looks the chosen sample up there.
    SetCollSampDflts();
}

TLabTest::~TLabTest() = default;

// Under EmptyAnswerCounts the response only has to exist; otherwise it needs a value. Without
// responses nothing is answered.
bool TLabTest::Answered(const std::string& PromptID) const {
    if (!QuickOrderResponses) return false;
    if (FRules.EmptyAnswerCounts) return QuickOrderResponses->FindResponseByName(PromptID, 1) != nullptr;
    return !QuickOrderResponses->IValueFor(PromptID, 1).empty();
}

// Appends the samples of the "~CollSamp" section, up to the next line starting with "~". An "i"
// line starts a sample and the "t" lines after it are its ward comment. From "i2^15^BLOOD^70" come
// index 2, sample ID 15, the name BLOOD and specimen ID 70. Existing entries stay, so repeated
// calls add up.
void TLabTest::FillCollSampList(const rtl::TStrings* LoadData, int DfltCollSamp) {
    const int labIndex = IntOf(ExtractDefault(LoadData, "Lab CollSamp"));
    const int keySample = IntOf(FKeys.ZWFSAMP);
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
            const int index = IntOf(Piece(value, '^', 1), -1);
            sample->CollSampID = IntOf(Piece(value, '^', 2));
            sample->CollSampName = Piece(value, '^', 3);
            sample->SpecimenID = IntOf(Piece(value, '^', 4));
            sample->TubeColor = Piece(value, '^', 5);
            sample->MinInterval = IntOf(Piece(value, '^', 6));
            sample->MaxPerDay = IntOf(Piece(value, '^', 7));
            sample->SampReqComment = Piece(value, '^', 9);
            sample->SpecimenName = Piece(value, '^', 10);
            sample->LabCanCollect = index == labIndex;
            // A sample is chosen by the key variable's ID or by its row index; if two rows
            // qualify, the later one stands.
            if ((keySample > 0 && sample->CollSampID == keySample) || index == DfltCollSamp)
                CollSamp = sample->CollSampID;
            // The pointer stays valid after the move and when the vector grows, because the sample
            // itself stays where it was allocated.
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
    rtl::TStringList specimens;
    ExtractItems(&specimens, &all, "Specimens");
    for (int i = 0; i < specimens.Count(); ++i) {
        const std::string ien = Piece(specimens[i], '^', 1);
        bool known = false;
        // Specimens already listed are skipped by IEN, so merging the full list adds no
        // duplicates.
        for (int j = 0; j < SpecimenList.Count() && !known; ++j) known = Piece(SpecimenList[j], '^', 1) == ien;
        if (!known) SpecimenList.Add(specimens[i]);
    }
}

// Runs on every change of sample and discards the specimen and the comment entered so far. If the
// sample is not in the list, the specimen stays 0 and the test's own required comment applies.
void TLabTest::SetCollSampDflts() {
    Specimen = 0;
    Comment.Clear();
    CurReqComment = TestReqComment;
    const int index = IndexOfCollSamp(CollSamp);
    if (index < 0) return;
    const TCollSamp& sample = *CollSampList[index];
    // When the key variable supplies the specimen, the sample's required comment is not taken over
    // either.
    if (!FKeys.ZWFSPEC.empty() && !Answered("SPECIMEN")) {
        Specimen = IntOf(FKeys.ZWFSPEC);
    } else {
        Specimen = sample.SpecimenID;
        if (!sample.SampReqComment.empty()) CurReqComment = sample.SampReqComment;
    }
}

void TLabTest::ChangeCollSamp(int CollSampID) {
    CollSamp = CollSampID;
    SetCollSampDflts();
}

void TLabTest::ChangeSpecimen(const std::string& SpecimenID) { Specimen = IntOf(SpecimenID); }

void TLabTest::ChangeUrgency(const std::string& UrgencyID) { Urgency = IntOf(UrgencyID); }

// Adds a line to the comment; earlier lines stay until SetCollSampDflts clears them.
void TLabTest::ChangeComment(const std::string& CommentText) { Comment.Add(CommentText); }

int TLabTest::IndexOfCollSamp(int CollSampID) const {
    for (size_t i = 0; i < CollSampList.size(); ++i)
        if (CollSampList[i]->CollSampID == CollSampID) return static_cast<int>(i);
    return -1;
}

bool TLabTest::LabCanCollect() const {
    const int index = IndexOfCollSamp(CollSamp);
    return index >= 0 && CollSampList[index]->LabCanCollect;
}

// True when the user has to name the specimen: the sample is unknown or has no specimen of its
// own.
bool TLabTest::ObtainSpecimen() const {
    const int index = IndexOfCollSamp(CollSamp);
    return index < 0 || CollSampList[index]->SpecimenID < 1;
}

std::string TLabTest::NameOfCollSamp() const {
    const int index = IndexOfCollSamp(CollSamp);
    return index < 0 ? std::string() : CollSampList[index]->CollSampName;
}

std::string TLabTest::NameOfSpecimen() const {
    const int index = IndexOfCollSamp(CollSamp);
    // The sample's own specimen need not be in SpecimenList, so its name is tried first.
    if (index >= 0 && CollSampList[index]->SpecimenID == Specimen && Specimen > 0) return CollSampList[index]->SpecimenName;
    for (int i = 0; i < SpecimenList.Count(); ++i)
        if (IntOf(Piece(SpecimenList[i], '^', 1)) == Specimen) return Piece(SpecimenList[i], '^', 2);
    return {};
}

std::string TLabTest::NameOfUrgency() const {
    for (int i = 0; i < UrgencyList.Count(); ++i)
        if (IntOf(Piece(UrgencyList[i], '^', 1)) == Urgency) return Piece(UrgencyList[i], '^', 2);
    return {};
}

// The test's general instructions come first, if wanted, followed by those of the chosen sample;
// each line ends in CR LF.
std::string TLabTest::WardText(bool GeneralToo) const {
    std::string text;
    if (GeneralToo)
        for (int i = 0; i < CurWardComment.Count(); ++i) text += CurWardComment[i] + "\r\n";
    const int index = IndexOfCollSamp(CollSamp);
    if (index >= 0) {
        const rtl::TStringList& ward = CollSampList[index]->WardComment;
        for (int i = 0; i < ward.Count(); ++i) text += ward[i] + "\r\n";
    }
    return text;
}

void TLabTest::LoadCollSamp(TQBComboBox* AComboBox) {
    AComboBox->Clear();
    for (const std::unique_ptr<TCollSamp>& sample : CollSampList) {
        std::string name = sample->CollSampName;
        if (!sample->TubeColor.empty()) name += " (" + sample->TubeColor + ")";
        AComboBox->Items()->Add(std::to_string(sample->CollSampID) + "^" + name);
    }
    AComboBox->SelectByIEN(CollSamp);
    // For "CH" tests "Other..." is offered only to holders of the key. Where it is offered, it is
    // also selected when the current sample is not in the box.
    if (!(LabSubscript == "CH" && !UserHasZWLABKey())) {
        AComboBox->Items()->Add(OtherItem);
        if (AComboBox->ItemIndex() < 0) AComboBox->SelectByID("0");
    }
}

// Offers the whole specimen list when the sample leaves it open, otherwise the sample's own
// specimen, plus the key variable's if that applies.
void TLabTest::LoadSpecimen(TQBComboBox* AComboBox) {
    AComboBox->Clear();
    const bool keySpecimen = !FKeys.ZWFSPEC.empty() && !Answered("SPECIMEN");
    if (ObtainSpecimen()) {
        if (SpecimenList.Count() == 0) {
            LoadSpecimens(&SpecimenList);
            SpecListCount = SpecimenList.Count();
        }
        AComboBox->Items()->AddStrings(&SpecimenList);
        AComboBox->Items()->Add(OtherItem);
        if (keySpecimen) AComboBox->SelectByID(FKeys.ZWFSPEC);
        else if (Specimen < 1) AComboBox->SelectByID("0");
        else AComboBox->SelectByIEN(Specimen);
    } else {
        // The index cannot be -1 here, because ObtainSpecimen is true for an unknown sample.
        const TCollSamp& sample = *CollSampList[IndexOfCollSamp(CollSamp)];
        AComboBox->Items()->Add(std::to_string(sample.SpecimenID) + "^" + sample.SpecimenName);
        AComboBox->SelectByIEN(sample.SpecimenID);
        if (keySpecimen) {
            AComboBox->Items()->Add(GetOneSpecimen(IntOf(FKeys.ZWFSPEC)));
            AComboBox->SelectByID(FKeys.ZWFSPEC);
        }
    }
    // The box has the last word: Specimen takes the selected entry's ID, or 0 if that is no
    // number.
    Specimen = IntOf(AComboBox->ItemID());
}

void TLabTest::LoadUrgency(const std::string& CollType, TQBComboBox* AComboBox) {
    // The selected urgency's text is saved before Clear empties the box, so it can be found again
    // in the new list.
    const int before = AComboBox->ItemIndex();
    const std::string remembered = before >= 0 ? Piece(AComboBox->Items()->Strings(before), '^', 2) : std::string();
    AComboBox->Clear();
    for (int i = 0; i < UrgencyList.Count(); ++i) {
        // For collection type "LC" only urgencies with a third piece are offered, so the earlier
        // choice may be missing from the new list.
        if (CollType == "LC" && Piece(UrgencyList[i], '^', 3).empty()) continue;
        AComboBox->Items()->Add(UrgencyList[i]);
    }
    int found = -1;
    // The key variable comes first unless the urgency is forced, then the earlier choice by its
    // text, and last the dialog's default.
    if (!FKeys.ZWFURG.empty() && !ForceUrgency) found = AComboBox->SelectByID(FKeys.ZWFURG);
    if (found < 0 && !remembered.empty())
        for (int i = 0; i < AComboBox->Items()->Count(); ++i)
            if (Piece(AComboBox->Items()->Strings(i), '^', 2) == remembered) {
                AComboBox->SetItemIndex(i);
                found = i;
                break;
            }
    if (found < 0) AComboBox->SelectByIEN(FDfltUrgency);
    Urgency = IntOf(AComboBox->ItemID());
}

}  // namespace zelt::uODLabModel
