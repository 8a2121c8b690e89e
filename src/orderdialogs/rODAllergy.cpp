/*
 * Carries allergy entries between TAllergyRec and the server through the shared broker RPCBrokerV.
 * Plain queries go through CallV, tCallV or sCallV; saves and the bulletin fill the broker's
 * parameters themselves, because they send a subscripted list, then run CallBroker and read the
 * first result line. These calls use Patient without a null test, so a patient must be selected
 * first. The patch, site and clinical-user answers stay in file-level optionals until
 * ResetAllergySessionAnswers empties them.
 */
#include "orderdialogs/rODAllergy.h"

#include <optional>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The initial values match what an empty reply gives in GetSiteParams: band marking is on unless
// the site answers "0", the other two are off unless it answers "1".
struct TSiteParams {
    bool MarkIDBand = true;
    bool RequireOriginatorComments = false;
    bool EnableErrorComments = false;
};

// An empty optional means "not asked yet", which keeps a stored false distinct from no answer.
// With plain bools a negative reply would be asked for again on each call.
std::optional<bool> uPatchInstalled;
std::optional<TSiteParams> uSiteParams;
std::optional<bool> uClinicalUser;
// Meaningful only while uClinicalUser holds a value; the two are set and cleared together.
std::string uClinicalUserMessage;

std::string Quoted(const std::string& Key) { return "\"" + Key + "\""; }

std::string DecimalText(double Value) { return rtl::FloatToStr(Value); }

// The keyed list's numbered lines: Key,0 holds the count, Key,1 ... the lines.
void AddCounted(TMult& List, const std::string& Key, const rtl::TStrings& Lines) {
    // An empty list adds nothing, not even a count of 0. Two lines a and b under KJYZCMTS become
    // "KJYZCMTS",0 = 2, "KJYZCMTS",1 = a and "KJYZCMTS",2 = b; the + 1 turns the zero-based index
    // into the line number.
    if (Lines.Count() == 0) return;
    List.SetValue(Quoted(Key) + ",0", std::to_string(Lines.Count()));
    for (int i = 0; i < Lines.Count(); ++i) List.SetValue(Quoted(Key) + "," + std::to_string(i + 1), Lines[i]);
}

// Returns a copy, so the text outlives the next broker call; a reply without lines gives an empty
// string instead of an index out of range.
std::string FirstResultLine() {
    const rtl::TStringList& results = RPCBrokerV->Results();
    return results.Count() > 0 ? results[0] : std::string();
}

// Sets up the save but does not send it: the caller fills parameter 2, the list, and then runs
// CallBroker. Clearing first keeps parameters of an earlier call out of this one.
void PrepareSave(const std::string& IEN) {
    EnsureBroker();
    RPCBrokerV->Param().Clear();
    RPCBrokerV->SetRemoteProcedure("QBWDAL32 SAVE ALLERGY");
    RPCBrokerV->Param()[0].SetPType(TParamType::literal);
    RPCBrokerV->Param()[0].SetValue(IEN);
    RPCBrokerV->Param()[1].SetPType(TParamType::literal);
    RPCBrokerV->Param()[1].SetValue(Patient->DFN());
    RPCBrokerV->Param()[2].SetPType(TParamType::list);
}

// Missing or non-numeric text becomes 0, which SaveAllergy treats as no originator and leaves out.
int64_t NumberOr0(const std::string& Text) { return rtl::StrToInt64Def(Text, 0); }

}  // namespace

rtl::TStrings& ODForAllergies() {
    CallV("QBWDAL32 DEF", {});
    return RPCBrokerV->Results();
}

rtl::TStrings& SearchForAllergies(const std::string& StringToMatch) {
    CallV("QBWDAL32 ALLERGY MATCH", {StringToMatch});
    return RPCBrokerV->Results();
}

rtl::TStrings& SubsetofSymptoms(const std::string& StartFrom, int Direction) {
    CallV("QBWDAL32 SYMPTOMS", {StartFrom, std::to_string(Direction)});
    return RPCBrokerV->Results();
}

std::string GetCWADInfo(const std::string& DFN) { return sCallV("QBWPT CWAD", {DFN}); }

std::unique_ptr<TAllergyRec> LoadAllergyForEdit(int64_t AllergyIEN) {
    auto rec = std::make_unique<TAllergyRec>();
    rtl::TStringList reply;
    tCallV(&reply, "QBWDAL32 LOAD FOR EDIT", {AllergyIEN});
    // A refused load still returns a record, with IEN -1 and the other fields at their defaults,
    // so callers test IEN and not the pointer.
    if (reply.Count() > 0 && Piece(reply[0], '^', 1) == "-1") {
        rec->IEN = -1;
        return rec;
    }
    rec->IEN = AllergyIEN;
    rec->Changed = false;
    rec->CausativeAgent = ExtractDefault(&reply, "CAUSATIVE AGENT");
    rec->AllergyType = ExtractDefault(&reply, "ALLERGY TYPE");
    rec->NatureOfReaction = ExtractDefault(&reply, "NATURE OF REACTION");
    ExtractItems(&rec->SignsSymptoms, &reply, "SIGN/SYMPTOMS");
    // Has to follow ExtractItems, since it recases the fourth piece of the lines already in the
    // list.
    MixedCaseByPiece(&rec->SignsSymptoms, '^', 4);
    const std::string originator = ExtractDefault(&reply, "ORIGINATOR");
    rec->Originator = NumberOr0(Piece(originator, '^', 1));
    rec->OriginatorName = Piece(originator, '^', 2);
    rec->Originated = StrToWQDateTime(ExtractDefault(&reply, "ORIGINATED"));
    ExtractText(&rec->Comments, &reply, "COMMENTS");
    ExtractItems(&rec->IDBandMarked, &reply, "ID BAND MARKED");
    ExtractItems(&rec->ChartMarked, &reply, "CHART MARKED");
    const std::string error = ExtractDefault(&reply, "ENTERED IN ERROR");
    // The value has three pieces, flag^date^user. Only an exact YES sets the flag, and an empty
    // value gives false, 0 and 0.
    rec->EnteredInError = Piece(error, '^', 1) == "YES";
    rec->DateEnteredInError = rtl::StrToFloatDef(Piece(error, '^', 2), 0);
    rec->UserEnteringInError = NumberOr0(Piece(error, '^', 3));
    rec->Observed_Historical = ExtractDefault(&reply, "OBS/HIST");
    ExtractText(&rec->Observations, &reply, "OBSERVATIONS");
    // Only the third piece counts: a^b^1 gives true, while 0, a missing piece or text that is no
    // number gives false.
    rec->NoKnownAllergies = rtl::StrToIntDef(Piece(ExtractDefault(&reply, "NKA"), '^', 3), 0) > 0;
    return rec;
}

// Fields that are empty or zero are left out of the list rather than sent blank. Comments,
// Observations and the verifier fields are not sent at all; text typed for this entry travels in
// NewComments.
std::string SaveAllergy(const TAllergyRec& EditRec) {
    PrepareSave(std::to_string(EditRec.IEN));
    TMult& list = RPCBrokerV->Param()[2].Mult();
    if (EditRec.NoKnownAllergies) list.SetValue(Quoted("KJYZNKA"), NO_YES[1]);
    if (!EditRec.CausativeAgent.empty()) list.SetValue(Quoted("KJYZGNT"), EditRec.CausativeAgent);
    if (!EditRec.AllergyType.empty()) list.SetValue(Quoted("KJYZTYPE"), EditRec.AllergyType);
    if (!EditRec.NatureOfReaction.empty()) list.SetValue(Quoted("KJYZNATR"), EditRec.NatureOfReaction);
    if (EditRec.Originator > 0) list.SetValue(Quoted("KJYZORIG"), std::to_string(EditRec.Originator));
    if (EditRec.Originated > 0) list.SetValue(Quoted("KJYZORDT"), DecimalText(EditRec.Originated));
    // Same count-then-lines layout as AddCounted, but each line is cut to its first five pieces,
    // the fifth being the optional @ mark, so anything a caller appends after that stays local.
    if (EditRec.SignsSymptoms.Count() > 0) {
        list.SetValue(Quoted("KJYZSYMP") + ",0", std::to_string(EditRec.SignsSymptoms.Count()));
        for (int i = 0; i < EditRec.SignsSymptoms.Count(); ++i)
            list.SetValue(Quoted("KJYZSYMP") + "," + std::to_string(i + 1), Pieces(EditRec.SignsSymptoms[i], '^', 1, 5));
    }
    // The user, date and error comments go out only with the flag set; ErrorComments filled in
    // without EnteredInError are not sent.
    if (EditRec.EnteredInError) {
        list.SetValue(Quoted("KJYZERR"), NO_YES[1]);
        list.SetValue(Quoted("KJYZERRBY"), std::to_string(EditRec.UserEnteringInError));
        list.SetValue(Quoted("KJYZERRDT"), DecimalText(EditRec.DateEnteredInError));
        AddCounted(list, "KJYZERRCMTS", EditRec.ErrorComments);
    }
    AddCounted(list, "KJYZCHT", EditRec.ChartMarked);
    AddCounted(list, "KJYZIDBN", EditRec.IDBandMarked);
    if (!EditRec.Observed_Historical.empty()) list.SetValue(Quoted("KJYZOBHX"), EditRec.Observed_Historical);
    if (EditRec.ReactionDate > 0) list.SetValue(Quoted("KJYZRDT"), DecimalText(EditRec.ReactionDate));
    if (!EditRec.Severity.empty()) list.SetValue(Quoted("KJYZSEVR"), EditRec.Severity);
    AddCounted(list, "KJYZCMTS", EditRec.NewComments);
    CallBroker();
    const std::string result = FirstResultLine();
    const std::string document = Piece(result, '^', 2);
    // A reply of 0^1234 adds document 1234 to the pending changes. Another first piece, an empty
    // second piece or a null Changes adds nothing, and the caller gets the reply line in each
    // case.
    if (Piece(result, '^', 1) == "0" && !document.empty() && Changes)
        Changes->Add(10, document, GetAllergyTitleText(), "", 1);
    return result;
}

// Runs the same remote procedure as SaveAllergy, with entry number 0 and this single key. Unlike
// SaveAllergy it adds no document to Changes.
std::string RPCEnterNKAForPatient() {
    PrepareSave("0");
    RPCBrokerV->Param()[2].Mult().SetValue(Quoted("KJYZNKA"), NO_YES[1]);
    CallBroker();
    return FirstResultLine();
}

std::string SendKUVBulletin(const std::string& AFreeTextEntry, const rtl::TStrings* AComment) {
    EnsureBroker();
    RPCBrokerV->Param().Clear();
    RPCBrokerV->SetRemoteProcedure("QBWDAL32 SEND BULLETIN");
    // The array order is the parameter order: user, patient, free text.
    const std::string values[] = {RPCBrokerV->User().RUR, Patient->DFN(), AFreeTextEntry};
    for (int i = 0; i < 3; ++i) {
        RPCBrokerV->Param()[i].SetPType(TParamType::literal);
        RPCBrokerV->Param()[i].SetValue(values[i]);
    }
    // A null or empty comment leaves the fourth parameter out of the call altogether.
    if (AComment && AComment->Count() > 0) {
        RPCBrokerV->Param()[3].SetPType(TParamType::list);
        TMult& list = RPCBrokerV->Param()[3].Mult();
        // The subscripts differ from AddCounted: the line number comes first. Two lines are sent
        // as 1,0 and 2,0, with node 0 holding ^^2.
        for (int i = 0; i < AComment->Count(); ++i) list.SetValue(std::to_string(i + 1) + ",0", (*AComment)[i]);
        list.SetValue("0", "^^" + std::to_string(AComment->Count()));
    }
    CallBroker();
    return FirstResultLine();
}

std::string GetAllergyTitleText() {
    // A missing Encounter or User leaves its place empty, but the commas stay.
    return FormatWQDateTime("mmm dd,yy", WQToday()) + "  Adverse React/Allergy, " +
           (Encounter ? Encounter->LocationName() : std::string()) + ", " + (User ? User->Name() : std::string());
}

bool KUVPatchInstalled() {
    if (!uPatchInstalled) uPatchInstalled = ServerHasPatch("KJYZ*4.0*21");
    return *uPatchInstalled;
}

void GetSiteParams() {
    if (uSiteParams) return;
    const std::string reply = sCallV("QBWDAL32 SITE PARAMS", {});
    // The fields follow their declaration order, as designated initializers must, hence pieces 5,
    // 4, 11. A reply a^b^c^1^0 turns originator comments on, band marking off and, with no piece
    // 11, error comments off.
    uSiteParams = TSiteParams{.MarkIDBand = Piece(reply, '^', 5) != "0",
                              .RequireOriginatorComments = Piece(reply, '^', 4) == "1",
                              .EnableErrorComments = Piece(reply, '^', 11) == "1"};
}

bool MarkIDBand() {
    // Must come first: it fills the optional that the next line dereferences. The two functions
    // below depend on it in the same way.
    GetSiteParams();
    return uSiteParams->MarkIDBand;
}

bool RequireOriginatorComments() {
    GetSiteParams();
    return uSiteParams->RequireOriginatorComments;
}

bool EnableErrorComments() {
    GetSiteParams();
    return uSiteParams->EnableErrorComments;
}

bool IsKUVClinicalUser(std::string& AMessage) {
    if (!uClinicalUser) {
        const std::string reply = sCallV("QBWDAL32 CLINUSER", {});
        uClinicalUser = Piece(reply, '^', 1) == "1";
        uClinicalUserMessage =
            *uClinicalUser ? std::string() : "You are not authorized to perform this action.\r\n" + Piece(reply, '^', 2);
    }
    // Assigned on each call, so an authorized user also clears whatever text the caller's variable
    // held.
    AMessage = uClinicalUserMessage;
    return *uClinicalUser;
}

void ResetAllergySessionAnswers() {
    uPatchInstalled.reset();
    uSiteParams.reset();
    uClinicalUser.reset();
    uClinicalUserMessage.clear();
}

}  // namespace zelt
