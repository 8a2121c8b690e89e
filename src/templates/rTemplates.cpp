// Server calls of templates and template fields.
#include "templates/rTemplates.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Turns template and template field requests into synchronous broker calls, sending text lists as
// numbered subscripts and reducing short replies to a flag, a number or a string. Longer replies
// stay in the broker's one shared result list, so a caller copies the lines it needs before making
// the next call. The variables here keep the edit right and the user's defaults text for the
// session, and FinalizeRTemplates resets them.
bool uCanEditDlgFldChecked = false;
bool uCanEditDlgFlds = false;
std::string uUserTemplateDefaults;

using TPairs = std::vector<std::pair<std::string, std::string>>;

rtl::TStrings& Results() {
    return RPCBrokerV->Results();
}
// An empty reply gives an empty string, so index 0 is not read from an empty list.
std::string FirstLine() {
    return Results().Count() > 0 ? Results()[0] : std::string();
}

// Subscripts count from 1: with Prefix "2," and Suffix ",0" the third line goes out under "2,3,0".
// A null list gives no entries, and the caller still sends an empty list parameter.
TPairs Numbered(const rtl::TStrings* Lines, const std::string& Prefix, const std::string& Suffix) {
    TPairs list;
    if (Lines)
        for (int i = 0; i < Lines->Count(); ++i)
            list.emplace_back(Prefix + std::to_string(i + 1) + Suffix, (*Lines)[i]);
    return list;
}

// "0" is the ID of a template not saved yet, as TTemplate::Clone sets it.
bool NoID(const std::string& ID) {
    return ID.empty() || ID == "0";
}

// Stands in for a skipped call. Without the clearing, the caller would take the previous call's
// lines for its answer. EnsureBroker comes first because Results() goes through RPCBrokerV.
void EmptyResults() {
    EnsureBroker();
    Results().Clear();
}

int64_t UserRUR() {
    return User ? User->RUR() : 0;
}

}  // namespace

void GetTemplateRoots() {
    CallV("DNX TEMPLATE GETROOTS", {UserRUR()});
}

void GetTemplateChildren(const std::string& ID) {
    if (NoID(ID)) return EmptyResults();
    CallV("DNX TEMPLATE GETITEMS", {ID});
}

void GetTemplateBoilerplate(const std::string& ID) {
    if (NoID(ID)) return EmptyResults();
    CallV("DNX TEMPLATE GETBOIL", {ID});
}

void LoadTemplateDescription(const std::string& TemplateIEN) {
    CallV("DNX TEMPLATE GET DESCRIPTION", {TemplateIEN});
}

// The subscripts carry the order: children 12 and 15 go out as 1 and 2. SaveTemplatesWhere checks
// the reply line by line against those numbers.
void UpdateChildren(const std::string& ID, const rtl::TStrings* Children) {
    CallWithParams("DNX TEMPLATE SET ITEMS",
                   {TCallParam::Literal(ID), TCallParam::ListOf(Numbered(Children, "", ""))});
}

void DeleteTemplates(const rtl::TStrings* DelList) {
    if (!DelList || DelList->Count() == 0) return EmptyResults();
    CallWithParams("DNX TEMPLATE DELETE", {TCallParam::ListOf(Numbered(DelList, "", ""))});
}

void GetObjectList() {
    CallV("DNX GET LIST OF OBJECTS", {});
}

void GetAllowedPersonalObjects() {
    CallV("DNX TEMPLATE PERSONAL OBJECTS", {});
}

// Lines go out as "2,1,0", "2,2,0" and so on, the same subscripts under which SaveTemplate sends
// the boilerplate.
rtl::TStrings& TestBoilerplate(const rtl::TStrings* BoilerPlate) {
    CallWithParams("DNX TEMPLATE CHECK BOILERPLATE", {TCallParam::ListOf(Numbered(BoilerPlate, "2,", ",0"))});
    return Results();
}

// The returned reference is to the broker's own list, not to a copy; the same holds for the other
// functions here that return a TStrings&.
rtl::TStrings& SubSetOfBoilerplatedTitles(const std::string& StartFrom, int Direction) {
    CallV("DNX LONG LIST BOILERPLATED", {StartFrom, Direction});
    return Results();
}

rtl::TStrings& SubSetOfAllTitles(const std::string& StartFrom, int Direction) {
    CallV("DNX TEMPLATE ALL TITLES", {StartFrom, Direction});
    return Results();
}

rtl::TStrings& SubSetOfTemplateFields(const std::string& StartFrom, int Direction) {
    CallV("DNX FIELD LIST", {StartFrom, Direction});
    return Results();
}

rtl::TStrings& LoadTemplateField(const std::string& DlgFld) {
    CallV("DNX FIELD LOAD", {DlgFld});
    return Results();
}

rtl::TStrings& LoadTemplateFieldByIEN(const std::string& DlgFld) {
    CallV("DNX FIELD LOAD BY IEN", {DlgFld});
    return Results();
}

rtl::TStrings& CallImportExportTemplateFields(const rtl::TStrings* FldList, const std::string& RPCName) {
    CallWithParams(RPCName, {TCallParam::ListOf(Numbered(FldList, "", ""))});
    return Results();
}

rtl::TStrings& ExportTemplateFields(const rtl::TStrings* FldList) {
    return CallImportExportTemplateFields(FldList, "DNX FIELD EXPORT");
}

rtl::TStrings& GetTemplateAllowedReminderDialogs() {
    CallV("DNX REMINDER DIALOGS", {});
    // Sorting and recasing work on a local list, which then replaces the reply, so callers still
    // find the answer in the broker's list.
    rtl::TStringList copy;
    copy.Assign(&Results());
    SortByPiece(&copy, '^', 2);
    MixedCaseByPiece(&copy, '^', 2);
    Results().Assign(&copy);
    return Results();
}

bool IsUserTemplateEditor(const std::string& TemplateID, int64_t UserID) {
    // Text that is empty or no number becomes 0 and ends here, so an unsaved template has no
    // editor.
    if (rtl::StrToInt64Def(TemplateID, 0) <= 0) return false;
    return Piece(sCallV("DNX TEMPLATE ISEDITOR", {TemplateID, UserID}), '^', 1) == "1";
}

// The answer depends on the encounter's location as well as the user, which is why
// UserTemplateAccessLevel caches it per location. A reply that is no number counts as 0.
int GetTemplateAccess(const std::string& ID) {
    const int64_t location = Encounter ? Encounter->Location() : 0;
    return rtl::StrToIntDef(sCallV("DNX TEMPLATE ACCESS LEVEL", {ID, UserRUR(), location}), 0);
}

std::string GetTitleBoilerplate(const std::string& TitleIEN) {
    CallV("DNX GET BOILERPLATE", {TitleIEN});
    return Results().Text();
}

std::string GetLinkedTemplateData(const std::string& Link) {
    return sCallV("DNX TEMPLATE GETLINK", {Link});
}

// Any reply but exactly "1", an empty one included, counts as a refused lock.
bool LockTemplate(const std::string& ID) {
    return sCallV("DNX TEMPLATE LOCK", {ID}) == "1";
}

void UnlockTemplate(const std::string& ID) {
    CallV("DNX TEMPLATE UNLOCK", {ID});
}

// -1 marks a reply that is no number and keeps it apart from a real 0.
int IsRemDlgAllowed(const std::string& RemDlgIEN) {
    return rtl::StrToIntDef(sCallV("DNX REM DLG OK AS TEMPLATE", {RemDlgIEN}), -1);
}

// Returns the reply's first line unparsed; SaveTemplate reads the record's IEN from its first
// piece.
std::string UpdateDNXRec(const std::string& RPC, const std::string& ID, const rtl::TStrings* Fields) {
    TPairs list;
    if (Fields)
        for (int i = 0; i < Fields->Count(); ++i) {
            const std::string line = (*Fields)[i];
            // The split is at the first "=", so a value may hold more of them: "2,1,0=a=b" gives
            // the subscript "2,1,0" and the value "a=b".
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            list.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        }
    CallWithParams(RPC, {TCallParam::Literal(ID), TCallParam::ListOf(std::move(list))});
    return FirstLine();
}

std::string UpdateTemplate(const std::string& ID, const rtl::TStrings* Fields) {
    return UpdateDNXRec("DNX TEMPLATE CREATE/MODIFY", ID, Fields);
}

std::string UpdateTemplateField(const std::string& ID, const rtl::TStrings* Fields) {
    return UpdateDNXRec("DNX FIELD SAVE", ID, Fields);
}

bool CanEditTemplateFields() {
    if (!uCanEditDlgFldChecked) {
        uCanEditDlgFlds = sCallV("DNX FIELD CAN EDIT", {}) == "1";
        // Set after the call, so that a call that throws leaves the question open. A "no" is
        // cached just like a "yes".
        uCanEditDlgFldChecked = true;
    }
    return uCanEditDlgFlds;
}

bool LockTemplateField(const std::string& ID) {
    return sCallV("DNX FIELD LOCK", {ID}) == "1";
}

void UnlockTemplateField(const std::string& ID) {
    CallV("DNX FIELD UNLOCK", {ID});
}

// "1" gives an empty string and "0^In use" gives "In use". A bare "0" gets the fixed sentence,
// because an empty result would tell the caller that the field is gone.
std::string DeleteTemplateField(const std::string& ID) {
    const std::string reply = sCallV("DNX FIELD DELETE", {ID});
    if (Piece(reply, '^', 1) == "1") return "";
    const std::string reason = Piece(reply, '^', 2);
    return reason.empty() ? "The host did not confirm the deletion." : reason;
}

bool IsTemplateFieldNameUnique(const std::string& FldName, const std::string& IEN) {
    return sCallV("DNX FIELD NAME IS UNIQUE", {FldName, IEN}) == "1";
}

void CheckTemplateFields(rtl::TStrings* ResultString) {
    tCallV(ResultString, "DNX FIELD CHECK", {});
}

bool ImportLoadedFields(rtl::TStrings* ResultSet) {
    tCallV(ResultSet, "DNX FIELD LIST IMPORT", {});
    // With a null ResultSet the call still runs, but the result is false.
    return ResultSet && ResultSet->Count() > 0;
}

// Sends the text in batches and stops at the first one the host does not confirm; earlier batches
// have gone out by then. The last send runs even for a null or empty text, with an empty list.
bool BuildTemplateFields(const rtl::TStrings* XMLString) {
    TPairs batch;
    int count = 1;
    auto send = [&batch]() {
        CallWithParams("DNX FIELD LIST ADD", {TCallParam::ListOf(std::move(batch))});
        // The vector was moved from; clear() makes it surely empty before the next batch is
        // filled.
        batch.clear();
        return FirstLine().find('1') != std::string::npos;
    };
    const std::string opening = "<FIELD NAME=\"";
    if (XMLString)
        for (int i = 0; i < XMLString->Count(); ++i) {
            const std::string line = (*XMLString)[i];
            const size_t at = line.find(opening);
            if (at != std::string::npos && line.find("\">", at + opening.size()) != std::string::npos) {
                // The count starts at 1, so the 50th opening raises it to 51 and sends the 49
                // fields before it. The opening line itself is added after the send and so starts
                // the next batch, together with the lines that follow it.
                if (++count > 50) {
                    if (!send()) return false;
                    count = 1;
                }
            }
            batch.emplace_back(std::to_string(i + 1), line);
        }
    return send();
}

// Replaces the lines of BoilerPlate with the host's text for the current patient and visit; either
// is sent empty when there is none.
void GetTemplateText(rtl::TStrings* BoilerPlate) {
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    const std::string visit = Encounter ? Encounter->GetVisitStr() : std::string();
    CallWithParams("DNX TEMPLATE GETTEXT", {TCallParam::Literal(dfn), TCallParam::Literal(visit),
                                            TCallParam::ListOf(Numbered(BoilerPlate, "", ",0"))});
    if (BoilerPlate) {
        BoilerPlate->Clear();
        // Starts at 1 because the reply's first line is not part of the text: three reply lines
        // give two lines here.
        for (int i = 1; i < Results().Count(); ++i) BoilerPlate->Add(Results()[i]);
    }
    Results().Clear();
}

// Here the whole reply, its first line included, replaces the text, unlike in GetTemplateText.
void Convert2JRText(rtl::TStrings* Text) {
    CallWithParams("DNX FIELD DOJRTEXT", {TCallParam::ListOf(Numbered(Text, "", ",0"))});
    if (Text) Text->Assign(&Results());
}

std::string GetUserTemplateDefaults(bool LoadFromServer) {
    // Loading overwrites changes made by SetUserTemplateDefaults and not yet saved.
    if (LoadFromServer) uUserTemplateDefaults = sCallV("DNX TEMPLATE GET DEFAULTS", {});
    return uUserTemplateDefaults;
}

// Changes one "/" piece of the local text; the host learns of it when SaveUserTemplateDefaults
// runs.
void SetUserTemplateDefaults(const std::string& Value, int PieceNum) {
    SetPiece(uUserTemplateDefaults, '/', PieceNum, Value);
}

void SaveUserTemplateDefaults() {
    CallV("DNX TEMPLATE SET DEFAULTS", {uUserTemplateDefaults});
}

void FinalizeRTemplates() {
    uCanEditDlgFldChecked = false;
    uCanEditDlgFlds = false;
    uUserTemplateDefaults.clear();
}

namespace {
// Null until SetDisplayGroupLookup is called. FinalizeRTemplates leaves it alone, so it outlasts a
// session.
TDisplayGroupLookup uDisplayGroupLookup = nullptr;
}  // namespace

void SetDisplayGroupLookup(TDisplayGroupLookup Lookup) { uDisplayGroupLookup = Lookup; }

int TemplateDisplayGroup(const std::string& AName) { return uDisplayGroupLookup ? uDisplayGroupLookup(AName) : 0; }

}  // namespace zelt
