// The encounter form's pick lists: one location's form held in memory, the patient's problems as
// diagnoses, CPT modifiers kept for the run, the small code sets and the "other" item lists.
#include <algorithm>
#include <memory>

#include "broker/QBNet.h"
#include "encounter/rVOK.h"
#include "encounter/uBillingAware.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// All state of the pick lists between calls. LastLocation and LastDFN say what the eight form
// lists and Problems were loaded for; VTypeForLoc has a key of its own and is not touched when the
// form is loaded.
struct TVOKForm {
    TQBStringList Diagnoses, Exams, HealthFactors, Immunizations, PatientEds, Procedures, SkinTests,
        VisitTypes;
    TQBStringList VTypeForLoc, Problems;
    int LastLocation = 0;
    std::string LastDFN;
    int VTypeLastLoc = 0;
    double VTypeLastDate = 0;
    // Holds two kinds of line in one list: modifiers, as IEN ^ name ^ code, and the "<@>" lines
    // that ModifierList builds. The latter refer to modifiers by index, so lines may only be added
    // at the end; sorting, inserting or deleting would make the kept indexes point at other
    // modifiers.
    std::unique_ptr<TQBStringList> Modifiers;
};

// The form lives behind a pointer so that ResetVOKForm can swap in a new one. A reference taken
// from Form() or Modifiers() dangles after that and must not be kept across a reset.
std::unique_ptr<TVOKForm>& FormSlot() {
    static std::unique_ptr<TVOKForm> form = std::make_unique<TVOKForm>();
    return form;
}

TVOKForm& Form() {
    return *FormSlot();
}

TQBStringList& Modifiers() {
    if (!Form().Modifiers) Form().Modifiers = std::make_unique<TQBStringList>();
    return *Form().Modifiers;
}

std::string DFN() {
    return Patient ? Patient->DFN() : std::string();
}

// The day is the whole part of a date and the time its fraction, so 3240115.143 becomes 3240115.
double WholeDay(double DateTime) {
    return static_cast<double>(static_cast<int64_t>(DateTime));
}

// The visit of the record the encounter dialog edits, else of the current encounter.
double EditedVisitDateTime() {
    if (uEncVOKData) return uEncVOKData->VisitDateTime();
    return Encounter ? Encounter->DateTime() : 0;
}

double FormDate() {
    // Category 'E' is asked for as of now instead of the visit's own date. With neither a record
    // nor an encounter the category falls back to 'A' and the date is 0.
    const char category =
        uEncVOKData ? uEncVOKData->FEncSvcCat : (Encounter ? Encounter->VisitCategory() : 'A');
    return WholeDay(category == 'E' ? WQNow() : EditedVisitDateTime());
}

// A line whose first piece is empty is a section header, so a code line must start with its code
// to be listed as one.
bool IsSection(const std::string& Line) {
    return !Line.empty() && Line[0] == '^';
}

void ReadInto(TQBStringList& List, const std::string& Rpc, const TRPCArgs& Params) {
    // Emptied first so that lines of an earlier location or patient cannot mix with the new reply.
    List.Clear();
    tCallV(&List, Rpc, Params);
}

// The form is loaded again when the location (for diagnoses also the patient) has changed.
void EnsureForm(bool Diagnoses) {
    // LastLocation starts at 0, so while the kept location is 0 the lists other than diagnoses
    // stay empty without a call. A change of patient seen through the diagnoses reloads all eight
    // lists, not just that one.
    if (VOKRPCEncLocation() != Form().LastLocation || (Diagnoses && DFN() != Form().LastDFN))
        LoadEncounterForm();
}

void ListSections(TQBStringList& List, rtl::TStrings* Dest) {
    // Dest is added to, not cleared. The lines "^Office", "99211^Brief", "^Consult" give
    // "0^Office^Office" and "2^Consult^Consult"; the leading number is what the code listings take
    // as SectionIndex, so it holds only until the form is loaded again.
    for (int i = 0; i < List.Count(); ++i) {
        const std::string& line = List.LineRef(i);
        if (!IsSection(line)) continue;
        const std::string name = Piece(line, '^', 2);
        Dest->Add(std::to_string(i) + "^" + name + "^" +
                  (name.empty() ? "<No Section Name>" : name));
    }
}

// Shared walk of the code listings: Line turns each form line and its index into the caller's
// layout. It does not load the form, so the matching section listing has to run first.
template <class TLine>
void ListCodes(const TQBStringList& List, rtl::TStrings* Dest, int SectionIndex, TLine Line) {
    Dest->Clear();
    // Starts just below the header and ends at the next one. A negative SectionIndex lists
    // nothing: -2 or less fails the i >= 1 test at once, and so does -1, which starts at 0.
    for (int i = SectionIndex + 1; i >= 1 && i < List.Count(); ++i) {
        const std::string& line = List.LineRef(i);
        if (IsSection(line)) break;
        Dest->Add(Line(line, i));
    }
}

// The unused index parameter is there to fit the call made by ListCodes.
std::string Pieces12(const std::string& Line, int) {
    return Piece(Line, '^', 1) + "^" + Piece(Line, '^', 2);
}

std::string MixedCaseModifier(const std::string& Line) {
    std::string line = Line;
    SetPiece(line, '^', 2, MixedCase(rtl::Trim(Piece(line, '^', 2))));
    return line;
}

// The modifier date: the edited visit's day, else the current encounter's, else today.
double ModifierDate() {
    // Unlike EditedVisitDateTime, a record without a date does not settle the matter here; the
    // search goes on to the encounter and then to today.
    if (uEncVOKData && uEncVOKData->VisitDateTime() > 0)
        return WholeDay(uEncVOKData->VisitDateTime());
    if (Encounter && Encounter->DateTime() > 0) return WholeDay(Encounter->DateTime());
    return WQToday();
}

}  // namespace

void ResetVOKForm() {
    // The modifiers belong to the form and go with it, together with the indexes kept in their
    // lines.
    FormSlot() = std::make_unique<TVOKForm>();
}

void LoadEncounterForm() {
    TVOKForm& f = Form();
    f.LastLocation = VOKRPCEncLocation();
    const int location = f.LastLocation;
    const double date = FormDate();
    if (BILLING_AWARE) {
        BADxList = std::make_unique<rtl::TStringList>();
    }
    // The reply goes to a scratch list because the problem sections have to be placed between its
    // first line and the rest: the user sees the patient's problems ahead of the location's own
    // sections.
    TQBStringList scratch;
    tCallV(&scratch, "QBWVOK DIAG", {location, date});
    f.Diagnoses.Clear();
    // Keeps the reply's first line at the top, where the loop at the end removes it as it does for
    // the other lists.
    if (scratch.Count() > 0) f.Diagnoses.Add(scratch[0]);
    AddProbsToDiagnoses();
    for (int i = 1; i < scratch.Count(); ++i) f.Diagnoses.Add(scratch[i]);
    ReadInto(f.VisitTypes, "QBWVOK VISIT", {location, date});
    ReadInto(f.Procedures, "QBWVOK PROC", {location, date});
    ReadInto(f.Immunizations, "QBWVOK IMM", {location});
    ReadInto(f.SkinTests, "QBWVOK SK", {location});
    ReadInto(f.PatientEds, "QBWVOK PED", {location});
    ReadInto(f.HealthFactors, "QBWVOK HF", {location});
    ReadInto(f.Exams, "QBWVOK XAM", {location});
    for (TQBStringList* list : {&f.Diagnoses, &f.VisitTypes, &f.Procedures, &f.Immunizations,
                                &f.SkinTests, &f.PatientEds, &f.HealthFactors, &f.Exams}) {
        // The first line of each reply is not an entry. If a code line then comes first, a
        // nameless header is put above it, since codes are reached only through a header's index:
        // "401.9^Hypertension" becomes "^" followed by that line, listed as "<No Section Name>".
        if (list->Count() > 0) list->Delete(0);
        if (list->Count() > 0 && !IsSection(list->LineRef(0))) list->Insert(0, "^");
    }
}

void AddProbsToDiagnoses() {
    TVOKForm& f = Form();
    // Recorded here because the problems are what ties the diagnoses to a patient; EnsureForm
    // compares against it. The sections are appended to whatever Diagnoses holds, so a second call
    // without a reload lists them twice.
    f.LastDFN = DFN();
    // Only the first piece of the version counts. Without an encounter "10D" is taken, which keeps
    // the filter below switched off.
    const std::string coding =
        Piece(Encounter ? Encounter->GetICDVersion() : std::string("10D"), '^', 1);
    ReadInto(f.Problems, "QBWVOK ACTPROB", {DFN(), WholeDay(EditedVisitDateTime())});
    if (f.Problems.Count() > 0) {
        f.Diagnoses.Add("^Problem List Items");
        // Starts at 1, as the first line of the reply is no problem.
        for (int i = 1; i < f.Problems.Count(); ++i) {
            const std::string& line = f.Problems.LineRef(i);
            // Under "ICD" coding, problems coded 799.9 or flagged "#" are left out. Under other
            // codings they stay, and ListDiagnosisCodes marks the flagged ones.
            if (coding == "ICD" && (Piece(line, '^', 3) == "799.9" || Piece(line, '^', 13) == "#"))
                continue;
            // Reorders the problem into the layout of a diagnosis line: code, text, flags, then
            // pieces 1 and 14. "17^Asthma^J45.909" becomes "J45.909^Asthma^^17^".
            f.Diagnoses.Add(Piece(line, '^', 3) + "^" + Piece(line, '^', 2) + "^" +
                            Piece(line, '^', 13) + "^" + Piece(line, '^', 1) + "^" +
                            Piece(line, '^', 14));
        }
    }
    if (BILLING_AWARE) {
        f.Diagnoses.Add("^Diagnoses from Today's Orders");
        // uDxLst is shared by both billing lists. Its content is copied and cleared before the
        // personal list replaces it, so the order of these steps decides which lines land under
        // which header. It still holds the personal list on return.
        rpcGetProviderPatientDaysDx(Encounter ? Encounter->Provider() : 0, DFN());
        if (uDxLst) {
            f.Diagnoses.AddStrings(uDxLst.get());
            uDxLst->Clear();
        }
        f.Diagnoses.Add("^Personal Diagnoses List Items");
        uDxLst = rpcGetPersonalDxList(User ? User->RUR() : 0);
        if (uDxLst) f.Diagnoses.AddStrings(uDxLst.get());
    }
}

void ListVisitTypeSections(rtl::TStrings* Dest) {
    EnsureForm(false), ListSections(Form().VisitTypes, Dest);
}
void ListDiagnosisSections(rtl::TStrings* Dest) {
    // True because the diagnoses include the patient's problems; the other lists depend on the
    // location alone.
    EnsureForm(true), ListSections(Form().Diagnoses, Dest);
}
void ListProcedureSections(rtl::TStrings* Dest) {
    EnsureForm(false), ListSections(Form().Procedures, Dest);
}
void ListImmunizSections(rtl::TStrings* Dest) {
    EnsureForm(false), ListSections(Form().Immunizations, Dest);
}
void ListSkinSections(rtl::TStrings* Dest) {
    EnsureForm(false), ListSections(Form().SkinTests, Dest);
}
void ListPatientSections(rtl::TStrings* Dest) {
    EnsureForm(false), ListSections(Form().PatientEds, Dest);
}
void ListHealthSections(rtl::TStrings* Dest) {
    EnsureForm(false), ListSections(Form().HealthFactors, Dest);
}
void ListExamsSections(rtl::TStrings* Dest) {
    EnsureForm(false), ListSections(Form().Exams, Dest);
}

std::string InsertTab(const std::string& X) {
    // "OFFICE VISIT, BRIEF 10 MIN" has its 20th character blank and becomes "OFFICE VISIT,
    // BRIEF^10 MIN". In every other case the second column is empty but its "^" is still there, so
    // the pieces after it keep their positions.
    if (X.size() >= 20 && X[19] == ' ')
        return rtl::Trim(X.substr(0, 20)) + "^" + rtl::Trim(X.substr(20));
    return rtl::Trim(X) + "^";
}

void ListVisitTypeCodes(rtl::TStrings* Dest, int SectionIndex) {
    // The two columns of InsertTab fill pieces 3 and 4, which puts the form index in piece 6,
    // where UpdateVisitTypeModifierList reads it. "99213^VISIT" at index 3 gives
    // "99213^VISIT^VISIT^^99213^3".
    ListCodes(Form().VisitTypes, Dest, SectionIndex, [](const std::string& line, int index) {
        const std::string code = Piece(line, '^', 1), name = Piece(line, '^', 2);
        return code + "^" + name + "^" + InsertTab(name) + "^" + code + "^" + std::to_string(index);
    });
}

void ListDiagnosisCodes(rtl::TStrings* Dest, int SectionIndex) {
    ListCodes(Form().Diagnoses, Dest, SectionIndex, [](const std::string& line, int) {
        const std::string code = Piece(line, '^', 1), flags = Piece(line, '^', 3);
        // Either flag, "#" or "$", puts "#  " before the text; the flags themselves are passed on
        // unchanged in piece 4.
        const bool marked =
            flags.find('#') != std::string::npos || flags.find('$') != std::string::npos;
        return code + "^" + (marked ? "#  " : "") + Piece(line, '^', 2) + "^" + code + "^" + flags +
               "^" + Piece(line, '^', 4) + "^" + Piece(line, '^', 5);
    });
}

void ListProcedureCodes(rtl::TStrings* Dest, int SectionIndex) {
    // Form pieces 12 and 13, the modifiers and their resolved flag, become pieces 4 and 5, and the
    // form index piece 6. UpdateModifierList depends on exactly these positions.
    ListCodes(Form().Procedures, Dest, SectionIndex, [](const std::string& line, int index) {
        const std::string code = Piece(line, '^', 1);
        return code + "^" + Piece(line, '^', 2) + "^" + code + "^" + Piece(line, '^', 12) + "^" +
               Piece(line, '^', 13) + "^" + std::to_string(index);
    });
}

void ListImmunizCodes(rtl::TStrings* Dest, int SectionIndex) {
    ListCodes(Form().Immunizations, Dest, SectionIndex, Pieces12);
}
void ListSkinCodes(rtl::TStrings* Dest, int SectionIndex) {
    ListCodes(Form().SkinTests, Dest, SectionIndex, Pieces12);
}
void ListPatientCodes(rtl::TStrings* Dest, int SectionIndex) {
    ListCodes(Form().PatientEds, Dest, SectionIndex, Pieces12);
}
void ListHealthCodes(rtl::TStrings* Dest, int SectionIndex) {
    ListCodes(Form().HealthFactors, Dest, SectionIndex, Pieces12);
}
void ListExamsCodes(rtl::TStrings* Dest, int SectionIndex) {
    ListCodes(Form().Exams, Dest, SectionIndex, Pieces12);
}

void ListVisitTypeByLoc(rtl::TStrings* Dest, int Location, double ADateTime) {
    TVOKForm& f = Form();
    const double date = WholeDay(ADateTime);
    if (Location != f.VTypeLastLoc || date != f.VTypeLastDate) {
        f.VTypeForLoc.Clear();
        if (Location == 0) return;
        TQBStringList reply;
        tCallV(&reply, "QBWVOK VISIT", {Location, date});
        std::string section;
        // the reply is the form's, whose first line is no visit type (the form loader drops it too)
        for (int i = 1; i < reply.Count(); ++i) {
            const std::string& line = reply.LineRef(i);
            // The last header seen supplies the section of the codes below it: "^NEW PATIENT" and
            // "99203^LEVEL 3" give "99203^NEW PATIENT^LEVEL 3".
            if (IsSection(line))
                section = Piece(line, '^', 2);
            else
                f.VTypeForLoc.Add(Piece(line, '^', 1) + "^" + section + "^" + Piece(line, '^', 2));
        }
        f.VTypeLastLoc = Location;
        f.VTypeLastDate = date;
    }
    Dest->Assign(&f.VTypeForLoc);
}

// ---- Modifiers

int ModifierIdx(const std::string& ModIEN) {
    TQBStringList& mods = Modifiers();
    // The "<@>" lines in the same list cannot match, as their first piece starts with that mark
    // and not with an IEN.
    int index = mods.IndexOfPiece(ModIEN);
    if (index >= 0) return index;
    std::string reply = MixedCaseModifier(sCallV("QBWVOK GETMOD", {ModIEN, ModifierDate()}));
    // a modifier the host does not know is kept nameless, so it is not asked for again
    if (Piece(reply, '^', 1) != ModIEN) reply = ModIEN + "^^";
    return mods.Add(reply);
}

std::string ModifierName(const std::string& ModIEN) {
    // For a modifier kept nameless the result is an empty string.
    return Piece(Modifiers()[ModifierIdx(ModIEN)], '^', 2);
}
std::string ModifierCode(const std::string& ModIEN) {
    return Piece(Modifiers()[ModifierIdx(ModIEN)], '^', 3);
}

std::string ModifierList(const std::string& CPTCode) {
    TQBStringList& mods = Modifiers();
    // The prefix keeps a CPT code from being taken for a modifier IEN of the same digits.
    const std::string key = "<@>" + CPTCode;
    for (int i = 0; i < mods.Count(); ++i)
        if (Piece(mods.LineRef(i), ';', 1) == key) return mods[i];
    TQBStringList reply;
    tCallV(&reply, "QBWVOK CPTMODS", {CPTCode, WholeDay(EditedVisitDateTime())});
    std::string indexes = "^";
    int count = 0;
    for (int i = 0; i < reply.Count(); ++i) {
        const std::string ien = Piece(reply[i], '^', 1);
        if (ien.empty()) continue;
        // A modifier already in the list keeps its index, so two CPT codes that share it list the
        // same number. ListCPTModifiers relies on this when it intersects by index.
        int index = mods.IndexOfPiece(ien);
        if (index < 0) index = mods.Add(MixedCaseModifier(reply[i]));
        indexes += std::to_string(index) + "^";
        ++count;
    }
    // Modifiers at indexes 0 and 4 for code 99213 give "<@>99213;2;^0^4^". A code without
    // modifiers is kept too, as "<@>99213;0;^", and is not asked for again.
    const std::string line = key + ";" + std::to_string(count) + ";" + indexes;
    mods.Add(line);
    return line;
}

namespace {

// The indexes a CPT line lists, in order.
std::vector<int> IndexesOf(const std::string& CPTLine) {
    std::vector<int> indexes;
    // Everything up to the first "^" is key and count; the empty piece after the last index ends
    // the loop. "<@>99213;2;^0^4^" yields 0 and 4.
    const size_t start = CPTLine.find('^');
    if (start == std::string::npos) return indexes;
    const std::string rest = CPTLine.substr(start + 1);
    for (int i = 1;; ++i) {
        const std::string piece = Piece(rest, '^', i);
        if (piece.empty()) break;
        indexes.push_back(rtl::StrToIntDef(piece, -1));
    }
    return indexes;
}

}  // namespace

void ListCPTModifiers(rtl::TStrings* Dest, const std::string& CPTCodes,
                      const std::string& NeededModifiers) {
    std::vector<std::string> codes;
    std::string cpts = CPTCodes;
    if (!cpts.empty() && cpts.back() != '^') cpts += '^';
    for (int i = 1;; ++i) {
        const std::string code = Piece(cpts, '^', i);
        // The first empty piece ends the codes, so a gap between two of them cuts off the rest.
        if (code.empty()) break;
        codes.push_back(code);
    }
    std::vector<int> allowed;
    for (size_t c = 0; c < codes.size(); ++c) {
        const std::vector<int> these = IndexesOf(ModifierList(codes[c]));
        // The first code's modifiers are the starting set and each later code narrows it, in the
        // first code's order: 0, 2, 5 against 2, 5, 7 leaves 2, 5.
        if (c == 0) {
            allowed = these;
            continue;
        }
        std::vector<int> kept;
        for (int index : allowed)
            if (std::find(these.begin(), these.end(), index) != these.end()) kept.push_back(index);
        allowed = kept;
    }
    std::string needed = NeededModifiers;
    if (!needed.empty() && needed.back() != ';') needed += ';';
    for (int i = 1;; ++i) {
        const std::string ien = Piece(needed, ';', i);
        if (ien.empty()) break;
        // An entry that is not a positive number is passed over, whereas an empty one ends the
        // list.
        if (rtl::StrToInt64Def(ien, 0) <= 0) continue;
        const int index = ModifierIdx(ien);
        // A needed modifier is listed even if the codes do not allow it, but not twice. With no
        // codes at all, the needed ones are the whole result.
        if (std::find(allowed.begin(), allowed.end(), index) == allowed.end())
            allowed.push_back(index);
    }
    Dest->Clear();
    TQBStringList& mods = Modifiers();
    // Drops the -1 that IndexesOf gives for an index it could not read.
    for (int index : allowed)
        if (index >= 0 && index < mods.Count()) Dest->Add(mods[index]);
}

namespace {

// Turns a line's default modifier codes into modifier IENs once, in the line and in the form.
std::string UpdateModifiers(rtl::TStrings* Dest, int Index, int CodesPiece, int FlagPiece,
                            int FormIndexPiece, TQBStringList& FormList) {
    std::string line = (*Dest)[Index];
    std::string result;
    // Flag "1" means the piece already holds IENs; matching them again as codes would lose them,
    // so they are returned as they are.
    if (Piece(line, '^', FlagPiece) == "1") {
        result = Piece(line, '^', CodesPiece);
    } else {
        // Must come before the search below, because this call is what brings the code's modifiers
        // into the list.
        const std::vector<int> allowed = IndexesOf(ModifierList(Piece(line, '^', 1)));
        const std::string codes = Piece(line, '^', CodesPiece);
        TQBStringList& mods = Modifiers();
        for (int i = 1;; ++i) {
            const std::string code = Piece(codes, ';', i);
            if (code.empty()) break;
            // The code "25;59" style of list becomes IENs, each followed by ";", and a code with
            // no allowed match is dropped. The test against the allowed indexes also rules out
            // "<@>" lines, whose third piece is an index and could look like a code.
            for (int m = 0; m < mods.Count(); ++m)
                if (Piece(mods.LineRef(m), '^', 3) == code &&
                    std::find(allowed.begin(), allowed.end(), m) != allowed.end()) {
                    result += Piece(mods.LineRef(m), '^', 1) + ";";
                    break;
                }
        }
    }
    SetPiece(line, '^', CodesPiece, result);
    SetPiece(line, '^', FlagPiece, "1");
    Dest->Put(Index, line);
    // The result is also written to pieces 12 and 13 of the form line, so a procedure listed again
    // later arrives already resolved. The index is only checked for range, so the line must come
    // from the form that is still loaded.
    const int formIndex = rtl::StrToIntDef(Piece(line, '^', FormIndexPiece), -1);
    if (formIndex >= 0 && formIndex < FormList.Count()) {
        std::string formLine = FormList[formIndex];
        SetPiece(formLine, '^', 12, result);
        SetPiece(formLine, '^', 13, "1");
        FormList.Put(formIndex, formLine);
    }
    return result;
}

}  // namespace

std::string UpdateModifierList(rtl::TStrings* Dest, int Index) {
    return UpdateModifiers(Dest, Index, 4, 5, 6, Form().Procedures);
}

// A visit-type code line holds its index in the form in piece 6, so its default modifier codes
// and their flag follow in pieces 7 and 8; the form's visit types hold none of their own.
std::string UpdateVisitTypeModifierList(rtl::TStrings* Dest, int Index) {
    return UpdateModifiers(Dest, Index, 7, 8, 6, Form().VisitTypes);
}

// ---- Code sets and the "other" lists

namespace {

// The loaders below differ only in the file and field they name; the reply goes straight into
// Dest.
void SetOfCodes(rtl::TStrings* Dest, const char* File, const char* Field) {
    tCallV(Dest, "QBWVOK GET SET OF CODES", {File, Field, "1"});
}

}  // namespace

void LoadImmSeriesItems(rtl::TStrings* Dest) {
    SetOfCodes(Dest, "9000010.11", ".04");
}
void LoadImmReactionItems(rtl::TStrings* Dest) {
    SetOfCodes(Dest, "9000010.11", ".06");
}
void LoadSkResultsItems(rtl::TStrings* Dest) {
    SetOfCodes(Dest, "9000010.12", ".04");
}
void LoadPEDLevelItems(rtl::TStrings* Dest) {
    SetOfCodes(Dest, "9000010.16", ".06");
}
void LoadHFLevelItems(rtl::TStrings* Dest) {
    SetOfCodes(Dest, "9000010.23", ".04");
}
void LoadXAMResultsItems(rtl::TStrings* Dest) {
    SetOfCodes(Dest, "9000010.13", ".04");
}

namespace {

// These tests cover plain ASCII only, and so do not depend on the locale or on char being signed.
bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}
bool IsUpper(char C) {
    return C >= 'A' && C <= 'Z';
}
bool IsLower(char C) {
    return C >= 'a' && C <= 'z';
}

// "ALBANY, NY" reads Albany, NY; "STATION5" reads Station 5.
std::string TidyHistLocation(const std::string& Line) {
    std::string text = MixedCase(Line);
    // Mixed case has turned "NY" into "Ny"; the second letter is raised again only if no lowercase
    // letter follows, so "Salem, Oregon" stays. Only the first match is changed.
    for (size_t i = 0; i + 3 < text.size(); ++i)
        if (text[i] == ',' && text[i + 1] == ' ' && IsUpper(text[i + 2]) && IsLower(text[i + 3]) &&
            (i + 4 >= text.size() || !IsLower(text[i + 4]))) {
            text[i + 3] = static_cast<char>(text[i + 3] - 'a' + 'A');
            break;
        }
    // Applies to a single closing digit: "Station12" is left alone.
    if (text.size() >= 2 && IsDigit(text.back()) && !IsDigit(text[text.size() - 2]))
        text.insert(text.size() - 1, " ");
    return text;
}

}  // namespace

void LoadHistLocations(rtl::TStrings* Dest) {
    tCallV(Dest, "QBQQKY GET HIST LOCATIONS", {});
    for (int i = 0; i < Dest->Count(); ++i) Dest->Put(i, TidyHistLocation((*Dest)[i]));
}

void LoadcboOther(rtl::TStrings* Dest, int Location, int fOtherApp) {
    // Cleared before the switch, so an unknown fOtherApp leaves Dest empty and makes no call.
    Dest->Clear();
    int exclusion = 0;
    TQBStringList full;
    switch (fOtherApp) {
        case VOK_IMM:
            tCallV(&full, "QBWVOK GET IMMUNIZATION TYPE", {EditedVisitDateTime()}), exclusion = 1;
            break;
        case VOK_SK:
            tCallV(&full, "QBWVOK GET SKIN TEST TYPE", {EditedVisitDateTime()}), exclusion = 2;
            break;
        case VOK_PED:
            tCallV(&full, "QBWVOK GET EDUCATION TOPICS", {}), exclusion = 3;
            break;
        case VOK_HF:
            tCallV(&full, "QBWVOK GET HEALTH FACTORS TY", {1}), exclusion = 4;
            break;
        case VOK_XAM:
            tCallV(&full, "QBWVOK GET EXAM TYPE", {}), exclusion = 5;
            break;
        default:
            return;
    }
    TQBStringList excluded;
    tCallV(&excluded, "QBWVOK GET EXCLUDED", {Location, exclusion});
    for (int e = 0; e < excluded.Count(); ++e) {
        const std::string ien = Piece(excluded[e], '^', 2);
        // An empty IEN would match every line that has an empty piece in the compared place, such
        // as health factors without a piece 4.
        if (ien.empty()) continue;
        // Runs backwards so that a deletion does not shift lines still to be checked, and does not
        // stop at a match, since one excluded IEN can stand in piece 4 of several health factors.
        for (int i = full.Count() - 1; i >= 0; --i)
            if (Piece(full[i], '^', 1) == ien ||
                (fOtherApp == VOK_HF && Piece(full[i], '^', 4) == ien))
                full.Delete(i);
    }
    Dest->AddStrings(&full);
}

}  // namespace zelt
