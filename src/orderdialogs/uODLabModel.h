// The laboratory test being ordered, as both the lab and the blood bank dialogs read it from the
// host: its collection samples with their ward instructions, the specimens and urgencies it
// offers, the user's choice among them and the comment it requires. The dialogs differ in the
// key variables and default urgency they hand it, and in a few rules (TLabTestRules).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace zelt {
class TQBComboBox;
class TResponses;
}  // namespace zelt

namespace zelt::uODLabModel {

// The comment types a test or sample may require, by their index.
inline constexpr int CMT_ANTICOAGULATION = 0;
inline constexpr int CMT_DOSE_DRAW = 1;
inline constexpr int CMT_ORDER = 2;
inline constexpr int CMT_ORDER_MODIFIED = 3;
inline constexpr int CMT_PEAK_TROUGH = 4;
inline constexpr int CMT_TRANSFUSION = 5;
inline constexpr int CMT_URINE_VOLUME = 6;
extern const char* const CmtType[7];
// The comment type's index in CmtType; -1 for none or an unknown type.
int CommentTypeIndex(const std::string& AType);

// The key variables the framework hands a dialog: collection type, sample, specimen, date,
// urgency and schedule name; empty when not given.
struct TLabKeyVariables {
    std::string ZWFZX, ZWFSAMP, ZWFSPEC, ZWFDATE, ZWFURG, ZWFSCH;
};

// The user holds the laboratory's key, which opens "Other..." samples of chemistry tests.
bool UserHasZWLABKey();

// Where the dialogs read a test differently.
struct TLabTestRules {
    // The key variable's specimen is fetched and offered beside the test's own (the lab's
    // specimen chooser); the blood bank offers no specimen.
    bool FetchKeySpecimen = true;
    // A quick order's response answers its prompt even with an empty value (the blood bank);
    // otherwise only a value does.
    bool EmptyAnswerCounts = false;
};

class TCollSamp : public rtl::TObject {
public:
    int CollSampID = 0;
    std::string CollSampName;
    int SpecimenID = 0;
    std::string SpecimenName;
    std::string TubeColor;
    int MinInterval = 0;
    int MaxPerDay = 0;
    bool LabCanCollect = false;
    std::string SampReqComment;
    rtl::TStringList WardComment;
};

class TLabTest : public rtl::TObject {
public:
    // The test's definition from the host. Responses (not owned) tell a quick or edited order's
    // answers, which key variables do not override; Keys and DfltUrgency are the dialog's and
    // outlive the test: a forced urgency becomes the dialog's default.
    TLabTest(const std::string& ATestIEN, TResponses* Responses, const TLabKeyVariables& Keys, int& DfltUrgency,
             TLabTestRules Rules);
    ~TLabTest() override;

    void ChangeCollSamp(int CollSampID);
    void ChangeSpecimen(const std::string& SpecimenID);
    void ChangeUrgency(const std::string& UrgencyID);
    void ChangeComment(const std::string& CommentText);

    int IndexOfCollSamp(int CollSampID) const;
    bool LabCanCollect() const;
    bool ObtainCollSamp() const { return !UniqueCollSamp; }
    bool ObtainSpecimen() const;
    bool ObtainUrgency() const { return !ForceUrgency; }
    bool ObtainComment() const { return !CurReqComment.empty(); }
    std::string NameOfCollSamp() const;
    std::string NameOfSpecimen() const;
    std::string NameOfUrgency() const;
    // What the test asks of the ward: the general instructions (with GeneralToo) and the chosen
    // sample's, a line each ending in CR LF; empty when there are none.
    std::string WardText(bool GeneralToo) const;

    // Adds the samples of the "CollSamp" section; the one of the key variable's IEN or of the
    // default index becomes the chosen one.
    void FillCollSampList(const rtl::TStrings* LoadData, int DfltCollSamp);
    // Every sample of the laboratory, with the specimens the test lacks.
    void LoadAllSamples();
    // The chosen sample's specimen and required comment, or the test's.
    void SetCollSampDflts();
    void LoadCollSamp(TQBComboBox* AComboBox);
    void LoadSpecimen(TQBComboBox* AComboBox);
    void LoadUrgency(const std::string& CollType, TQBComboBox* AComboBox);

    int TestID = 0;
    std::string TestName;
    int ItemID = 0;
    std::string LabSubscript;
    int CollSamp = 0;
    int Specimen = 0;
    int Urgency = 0;
    rtl::TStringList Comment;
    std::string TestReqComment;
    std::string CurReqComment;
    rtl::TStringList CurWardComment;
    bool UniqueCollSamp = false;
    std::vector<std::unique_ptr<TCollSamp>> CollSampList;
    int CollSampCount = 0;
    rtl::TStringList SpecimenList;
    int SpecListCount = 0;
    rtl::TStringList UrgencyList;
    bool ForceUrgency = false;
    TResponses* QuickOrderResponses = nullptr;

private:
    bool Answered(const std::string& PromptID) const;

    const TLabKeyVariables& FKeys;
    int& FDfltUrgency;
    TLabTestRules FRules;
};

}  // namespace zelt::uODLabModel
