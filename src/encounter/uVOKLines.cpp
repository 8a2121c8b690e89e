// The encounter record on the wire: item and comment lines, the save list and what the save
// leaves behind, and the read-back of a note's encounter.
#include "documents/rDNX.h"
#include "documents/uDNX.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// The comment sequence number of the save being built; each save starts at 1.
int UNxtCommSeqNum = 1;

namespace {

std::string Flag(bool Value) {
    return Value ? "1" : "0";
}

// Empty pieces still get their caret, so each value keeps its position. The flag, rather than a
// test for an empty line, keeps the caret after an empty first piece too.
std::string Joined(std::initializer_list<std::string> Pieces) {
    std::string line;
    bool first = true;
    for (const std::string& piece : Pieces) {
        if (!first) line += '^';
        line += piece;
        first = false;
    }
    return line;
}

// A diagnosis or procedure line the host would not take whole goes without its narrative.
// Counted in characters: each is one byte in the host's code page.
std::string Within250(std::string Line) {
    // Blanking the piece keeps its carets, so the later pieces stay in place. A line of exactly
    // 250 characters passes unchanged.
    if (rtl::Utf8Length(Line) > 250) SetPiece(Line, '^', pnumNarrative, "");
    return Line;
}

// Reads the number without advancing it. DelimitedStr2 advances it, so an item line must be built
// while the counter still holds the number its comment line uses.
std::string Seq() {
    return std::to_string(UNxtCommSeqNum);
}

}  // namespace

// ---- Comment lines

std::string TVOKItem::DelimitedStr2() {
    // An empty comment is sent as NoVOKValue, so each item using this version gets a comment line
    // to match the number in its item line.
    const std::string line =
        "COM^" + Seq() + "^" + (FComment.empty() ? std::string(NoVOKValue) : FComment);
    ++UNxtCommSeqNum;
    return line;
}

// Also decides SaveComment, which DelimitedStr reads to choose whether to write a sequence number;
// call this one first for a diagnosis.
std::string TVOKDiag::DelimitedStr2() {
    std::string line;
    if (!FComment.empty()) {
        line = "COM^" + Seq() + "^" + FComment;
        SaveComment = true;
    } else {
        // clear a comment the host holds; a new problem-list diagnosis needs no line at all
        SaveComment = !OldComment.empty() || !AddProb;
        // With no comment now and none before, AddProb true gives no line, while AddProb false
        // still sends NoVOKValue. If OldComment held text, the line is sent either way.
        if (SaveComment) line = "COM^" + Seq() + "^" + NoVOKValue;
    }
    // Advances even when no line was made, so a number can be skipped but is not given to two
    // comments.
    ++UNxtCommSeqNum;
    return line;
}

// ---- Item lines

std::string TVOKDiag::DelimitedStr() const {
    // The provider is filled in only when the diagnosis is to be added to the problem list. Piece
    // 10 holds the comment number, or stays empty when no comment line goes with it.
    return Within250(Joined({"POV" + Sign(), Code, Category, Narrative, Flag(Primary),
                             AddProb ? std::to_string(fProvider) : std::string(), Flag(AddProb), "",
                             "", SaveComment ? Seq() : std::string()}));
}

// Turns the ';' list of modifier numbers into a counted list: "12;15;" becomes "2;" followed by
// code/12 and code/15 with ';' between them. The first empty entry ends the scan, and no modifiers
// gives "0;".
std::string TVOKProc::DelimitedStr() const {
    std::vector<std::string> mods;
    for (int i = 1;; ++i) {
        const std::string ien = Piece(Modifiers, ';', i);
        if (ien.empty()) break;
        mods.push_back(ModifierCode(ien) + "/" + ien);
    }
    std::string modText = std::to_string(mods.size()) + ";";
    for (size_t i = 0; i < mods.size(); ++i) modText += (i > 0 ? ";" : "") + mods[i];
    // The comment number is piece 10 here, as in the other item lines; the closing empty piece
    // leaves a trailing caret after it.
    return Within250(Joined({"CPT" + Sign(), Code, Category, Narrative, std::to_string(Quantity),
                             ProcProvider > 0 ? std::to_string(ProcProvider) : std::string(), "",
                             "", modText, Seq(), ""}));
}

std::string TVOKImm::DelimitedStr() const {
    return Joined({"IMM" + Sign(), Code, Category, Narrative, Series, "", Reaction,
                   Flag(Contraindicated), "", Seq()});
}

std::string TVOKSkin::DelimitedStr() const {
    return Joined({"SK" + Sign(), Code, Category, Narrative, Results, "", std::to_string(Reading),
                   "", "", Seq()});
}

std::string TVOKLevelItem::DelimitedStr() const {
    return Joined({LineCode() + Sign(), Code, Category, Narrative, FValue, "", "", "", "", Seq()});
}

// The base line ends with the comment number as piece 10, so this value becomes piece 11, the
// position SetFromString reads it from.
std::string TVOKHealth::DelimitedStr() const {
    return TVOKLevelItem::DelimitedStr() + "^" + FGecRem;
}

// ---- Reading lines back

void TVOKItem::SetFromString(const std::string& X) {
    Code = Piece(X, '^', pnumCode);
    Category = Piece(X, '^', pnumCategory);
    Narrative = Piece(X, '^', pnumNarrative);
    Provider = rtl::StrToInt64Def(Piece(X, '^', pnumProvider), 0);
    SetComment(Piece(X, '^', pnumComment));
}

void TVOKDiag::SetFromString(const std::string& X) {
    TVOKItem::SetFromString(X);
    // Remembers what the host holds, so that a comment emptied later is still sent as a NoVOKValue
    // line by DelimitedStr2.
    OldComment = FComment;
    Primary = Piece(X, '^', pnumDiagPrimary) == "1";
    AddProb = Piece(X, '^', pnumDiagAdd2PL) == "1";
}

void TVOKProc::SetFromString(const std::string& X) {
    TVOKItem::SetFromString(X);
    // A missing or unreadable quantity counts as 1.
    Quantity = rtl::StrToIntDef(Piece(X, '^', pnumProcQty), 1);
    ProcProvider = rtl::StrToInt64Def(Piece(X, '^', pnumProvider), 0);
    Modifiers.clear();
    const std::string mods = Piece(X, '^', pnumCPTMods);
    // The leading count drives the loop: "2;A/12;B/15" leaves Modifiers as "12;15;", the form
    // DelimitedStr takes apart again.
    const int count = rtl::StrToIntDef(Piece(mods, ';', 1), 0);
    for (int i = 1; i <= count; ++i) {
        const std::string mod = Piece(mods, ';', i + 1);
        const size_t slash = mod.find('/');
        Modifiers += (slash == std::string::npos ? std::string() : mod.substr(slash + 1)) + ";";
    }
}

void TVOKImm::SetFromString(const std::string& X) {
    TVOKItem::SetFromString(X);
    Series = Piece(X, '^', pnumImmSeries);
    Reaction = Piece(X, '^', pnumImmReaction);
    Contraindicated = Piece(X, '^', pnumImmContra) == "1";
    Refused = Piece(X, '^', pnumImmRefused) == "1";
    // An empty piece is stored as NoVOKValue, the same marker that stands for no choice in the
    // lines sent.
    if (Series.empty()) Series = NoVOKValue;
    if (Reaction.empty()) Reaction = NoVOKValue;
}

void TVOKSkin::SetFromString(const std::string& X) {
    TVOKItem::SetFromString(X);
    Results = Piece(X, '^', pnumSkinResults);
    if (Results.empty()) Results = NoVOKValue;
    const std::string reading = Piece(X, '^', pnumSkinReading);
    // An empty piece leaves the member's present value, and so do the two dates below; text that
    // is not a number becomes 0.
    if (!reading.empty()) Reading = rtl::StrToIntDef(reading, 0);
    const std::string read = Piece(X, '^', pnumSkinDTRead);
    if (!read.empty()) DTRead = StrToWQDateTime(read);
    const std::string given = Piece(X, '^', pnumSkinDTGiven);
    if (!given.empty()) DTGiven = StrToWQDateTime(given);
}

void TVOKLevelItem::SetFromString(const std::string& X) {
    TVOKItem::SetFromString(X);
    FValue = Piece(X, '^', pnumPEDLevel);
    if (FValue.empty()) FValue = NoVOKValue;
}

void TVOKHealth::SetFromString(const std::string& X) {
    TVOKLevelItem::SetFromString(X);
    FGecRem = Piece(X, '^', 11);
}

// ---- The save

namespace {

// The item line is built before the comment line because DelimitedStr2 moves the counter on.
// Reversed, the item would carry the next item's number.
template <class T>
void AddSent(TVOKList<T>& List, rtl::TStrings* Lines) {
    for (auto& item : List)
        if (item->FSend) {
            Lines->Add(item->DelimitedStr());
            Lines->Add(item->DelimitedStr2());
        }
}

template <class T>
void AfterSave(TVOKList<T>& List) {
    // Runs from the back so that erasing an item does not shift those still to be visited. The
    // test before the decrement ends the loop at index 0 and skips an empty list.
    for (size_t i = List.size(); i-- > 0;) {
        List[i]->FSend = false;
        if (List[i]->FDelete) List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

namespace {

// The visit as the save files it: a secondary visit goes under its own category and time.
struct TSaveVisit {
    char Category;
    double Date;
    int NoteIEN;
};

}  // namespace

// Turns the encounter into host lines: header and visit first, then providers, answers, and the
// items marked FSend. It is not a pure read: it can fill FParent, sets each sent diagnosis's
// provider and SaveComment, and moves the comment counter.
void TVOKData::BuildSaveList(rtl::TStrings* List) {
    UNxtCommSeqNum = 1;
    TSaveVisit visit{FEncSvcCat, FEncDateTime, 0};
    if (IsSecondaryVisit()) {
        visit = {GetLocSecondaryVisitCode(FEncLocation)[0], FNoteDateTime, FNoteIEN};
        // The parent visit is looked up only when none is known. It stays in the object, so the
        // VST^PR line and later AddChanges use it too.
        if (FNoteIEN > 0 && (FParent.empty() || FParent == "0")) FParent = GetVisitIEN(FNoteIEN);
    }
    const std::string category =
        visit.Category != '\0' ? std::string(1, visit.Category) : std::string();
    const std::string date = rtl::FloatToStr(visit.Date);
    // Location, time and category in the same order that VOKForNote and ReadVOKLines take apart,
    // with the note's time and category for a secondary visit.
    const std::string visitStr = std::to_string(FEncLocation) + ";" + date + ";" + category;
    List->Add("HDR^" + Flag(FEncInpatient) + "^^" + visitStr);
    List->Add("VST^DT^" + date);
    List->Add("VST^PT^" + (Patient ? Patient->DFN() : std::string()));
    if (FEncLocation > 0) List->Add("VST^HL^" + std::to_string(FEncLocation));
    List->Add("VST^VC^" + category);
    if (rtl::StrToInt64Def(FParent, 0) > 0) List->Add("VST^PR^" + FParent);
    if (visit.Category == 'E' && !FHistoricalLocation.empty())
        List->Add("VST^OL^" + FHistoricalLocation);
    for (int i = 0; i < FProviders.Count(); ++i) List->Add(FProviders[i]);
    if (FSCChanged) {
        const std::pair<const char*, int> answers[] = {
            {"VST^SC^", FSCRelated}, {"VST^AO^", FAORelated},   {"VST^IR^", FIRRelated},
            {"VST^EC^", FECRelated}, {"VST^MST^", FMSTRelated}, {"VST^HNC^", FHNCRelated},
            {"VST^CV^", FCVRelated}, {"VST^SHD^", FSHADRelated}};
        // -1 means the question has no answer, so no line is sent for it; 0 and 1 are sent as they
        // are.
        for (const auto& [name, answer] : answers)
            if (answer != -1) List->Add(name + std::to_string(answer));
        if (IsVuvedevActive && FCLRelated != -1) List->Add("VST^CL^" + std::to_string(FCLRelated));
    }
    for (auto& diag : FDiagnoses) {
        if (!diag->FSend) continue;
        // Called ahead of the item line because it settles SaveComment. With the counter at 3, a
        // comment takes 3 and leaves 4; the step back lets the item line write 3, and the later
        // increment restores 4. Without a comment line the counter stays at 4 and 3 goes unused.
        const std::string comment = diag->DelimitedStr2();
        // the item line carries the number its comment line took
        if (diag->SaveComment) --UNxtCommSeqNum;
        // Must be set before DelimitedStr, which writes it into the line of a diagnosis bound for
        // the problem list.
        diag->fProvider = FProviders.VOKProvider();
        List->Add(diag->DelimitedStr());
        if (diag->SaveComment) {
            ++UNxtCommSeqNum;
            if (!comment.empty()) List->Add(comment);
        }
    }
    AddSent(FProcedures, List);
    AddSent(FImmunizations, List);
    AddSent(FSkinTests, List);
    AddSent(FPatientEds, List);
    AddSent(FHealthFactors, List);
    AddSent(fExams, List);
    // A visit type without a code is unmarked here, so neither its item line nor its comment line
    // is sent.
    if (FVisitType.Code.empty()) FVisitType.FSend = false;
    if (FVisitType.FSend) {
        List->Add(FVisitType.DelimitedStr());
        List->Add(FVisitType.DelimitedStr2());
    }
}

// Sends the marked items, then brings the object into line with what was filed: marks cleared,
// deleted items dropped, change list updated. The lines must be built first, since AfterSave
// clears the FSend marks they are chosen by.
void TVOKData::Save() {
    rtl::TStringList lines;
    BuildSaveList(&lines);
    // The note number goes along only for a secondary visit; otherwise 0 is passed.
    const int noteIEN = IsSecondaryVisit() ? FNoteIEN : 0;
    SaveVOKData(&lines, noteIEN, FEncLocation);
    // Keeps a later save of the same diagnosis from asking for the problem-list entry again.
    for (auto& diag : FDiagnoses) diag->AddProb = false;
    AfterSave(FDiagnoses);
    AfterSave(FProcedures);
    AfterSave(FImmunizations);
    AfterSave(FSkinTests);
    AfterSave(FPatientEds);
    AfterSave(FHealthFactors);
    AfterSave(fExams);
    // Backwards, so a deletion does not move the lines still to be checked. Only removal lines,
    // headed "PRV-", are taken out.
    for (int i = FProviders.Count() - 1; i >= 0; --i)
        if (Piece(FProviders[i], '^', 1) == "PRV-") FProviders.Delete(i);
    // The visit type is a single member rather than a list entry, so a deleted one is emptied in
    // place.
    if (FVisitType.FDelete)
        FVisitType.Clear();
    else
        FVisitType.FSend = false;
    // Comes after the clean-up so that the texts are made from the items that remain.
    AddChanges();
}

// Adds one entry per kind of item that has text. Its id is the kind's letter followed by the visit
// string, which keeps the kinds of one visit apart. Without a Changes object nothing happens.
void TVOKData::AddChanges() {
    if (!Changes) return;
    const std::string group = FormatWQDateTime("mmm dd,yy hh:nn", VisitDateTime());
    const std::string visitStr = GetVisitString();
    const std::pair<char, std::string> texts[] = {
        {'V', StrVisitType()},     {'P', StrProcedures()}, {'D', StrDiagnoses()},
        {'I', StrImmunizations()}, {'S', StrSkinTests()},  {'A', StrPatientEds()},
        {'H', StrHealthFactors()}, {'E', StrExams()}};
    for (const auto& [letter, text] : texts) {
        if (text.empty()) continue;
        const std::string id = std::string(1, letter) + visitStr;
        // Diagnoses alone also pass the parent visit, the user and whether a problem was added.
        if (letter == 'D')
            Changes->Add(30, id, text, group, 0, FParent, User ? User->RUR() : 0, "", false, false,
                         FProblemAdded);
        else
            Changes->Add(30, id, text, group, 0);
    }
}

// ---- Read-back

namespace {

// Anything but "0" or "1" in piece 3, an empty piece included, reads as -1, the value
// BuildSaveList leaves out.
int Answer(const std::string& Line) {
    const std::string value = Piece(Line, '^', 3);
    if (value == "0") return 0;
    if (value == "1") return 1;
    return -1;
}

bool Starts(const std::string& Line, const char* Prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // line is not scanned.
    return Line.rfind(Prefix, 0) == 0;
}

}  // namespace

// Fills this object with the encounter of a note, either by copying EditObj when it already holds
// the same visit or by asking the host. A positive NoteIEN takes the visit from the note, others
// from the current Encounter. Set FNoteDateTime before the call: both the comparison and the
// secondary visit request use it.
void TVOKData::VOKForNote(int NoteIEN, const TVOKData* EditObj) {
    std::string visitStr;
    if (NoteIEN > 0) {
        visitStr = VisitStrForNote(NoteIEN);
        // "0;0;A" is the visit string of an object without location and time. It then takes both
        // from the note; an object with no category takes just the category.
        const bool cleared = FEncSvcCat != '\0' && GetVisitString() == "0;0;A";
        if (cleared || FEncSvcCat == '\0') {
            if (cleared) {
                FEncLocation = rtl::StrToIntDef(Piece(visitStr, ';', 1), 0);
                FEncDateTime = rtl::StrToFloatDef(Piece(visitStr, ';', 2), 0);
            }
            const std::string cat = Piece(visitStr, ';', 3);
            if (!cat.empty()) FEncSvcCat = cat[0];
        }
    } else {
        visitStr = Encounter ? Encounter->GetVisitStr() : std::string();
    }

    // The copy is allowed only for a visit with a real location and time: a string starting "0;"
    // or containing ";0;" goes to the host. For an inpatient 'H' visit the note times must agree
    // as well, because several notes can share that visit string.
    if (EditObj && !Starts(visitStr, "0;") && visitStr.find(";0;") == std::string::npos &&
        EditObj->GetVisitString() == visitStr &&
        (FEncSvcCat != 'H' || !FEncInpatient || FNoteDateTime == EditObj->FNoteDateTime)) {
        // EditObj may be this very object, in which case the data is already in place.
        if (EditObj != this) EditObj->CopyVOKData(*this);
        FNoteTitle = 0;
        FNoteIEN = 0;
        return;
    }

    const std::string cat = Piece(visitStr, ';', 3);
    FEncSvcCat = cat.empty() ? '\0' : cat[0];
    FEncLocation = rtl::StrToIntDef(Piece(visitStr, ';', 1), 0);
    FEncDateTime = rtl::StrToFloatDef(Piece(visitStr, ';', 2), 0);

    // Worked out before Clear(), as the request and the saved encounter time come from the members
    // as they stand now.
    bool restoring = false;
    double encDateTime = 0;
    int fileIEN = NoteIEN;
    std::string askVisit;
    if (IsSecondaryVisit() && FEncLocation > 0) {
        // A secondary visit is filed under the note's time and the location's own category, so it
        // is asked for by that string, with -2 in place of the note number. Restoring tells the
        // reader to put the 'H' category and the encounter time back.
        askVisit = std::to_string(FEncLocation) + ";" + rtl::FloatToStr(FNoteDateTime) + ";" +
                   GetLocSecondaryVisitCode(FEncLocation);
        fileIEN = -2;
        restoring = true;
        encDateTime = FEncDateTime;
    } else if (NoteIEN < 0) {
        askVisit = Encounter ? Encounter->GetVisitStr() : std::string();
    }

    Clear();
    rtl::TStringList reply;
    LoadVOKDataForNote(&reply, fileIEN, askVisit);
    FNoteIEN = NoteIEN;
    ReadVOKLines(reply, restoring, encDateTime);
}

// One pass over the reply, filling the visit members and item lists. Lines are added to the lists,
// so the caller empties the object first. The HDR line must precede the CPT lines, since it loads
// the visit types they are compared with.
void TVOKData::ReadVOKLines(const rtl::TStrings& Reply, bool Restoring, double EncDateTime) {
    TQBStringList visitTypes;
    for (int i = 0; i < Reply.Count(); ++i) {
        // A copy, because the text of a COM line directly behind an item is put into it before the
        // item reads it: "COM^4^Stable" supplies "Stable".
        std::string line = Reply[i];
        if (Starts(line, "HDR^")) {
            FEncInpatient = Piece(line, '^', 2) == "1";
            const std::string visit = Piece(line, '^', 4);
            FEncLocation = rtl::StrToIntDef(Piece(visit, ';', 1), 0);
            if (Restoring) {
                // The reply describes the secondary visit: its time belongs to the note, while the
                // encounter keeps the category and time it had before the request.
                FEncSvcCat = 'H';
                FEncDateTime = EncDateTime;
                FNoteDateTime = MakeWQDateTime(Piece(visit, ';', 2));
            } else {
                FEncDateTime = MakeWQDateTime(Piece(visit, ';', 2));
                const std::string c = Piece(visit, ';', 3);
                FEncSvcCat = c.empty() ? '\0' : c[0];
            }
            ListVisitTypeByLoc(&visitTypes, FEncLocation, FEncDateTime);
            SetRPCEncLocation(FEncLocation);
        }
        if (Starts(line, "VST^DT^")) {
            const double when = rtl::StrToFloatDef(Piece(line, '^', 3), 0);
            if (Restoring) {
                FNoteDateTime = when;
                FEncDateTime = EncDateTime;
            } else {
                FEncDateTime = when;
            }
        }
        if (Starts(line, "VST^HL^")) FEncLocation = rtl::StrToIntDef(Piece(line, '^', 3), 0);
        if (Starts(line, "VST^VC^"))
            FEncSvcCat = Restoring ? 'H' : (line.size() > 7 ? line[7] : '\0');
        if (Starts(line, "VST^PS^")) FEncInpatient = line.size() > 7 && line[7] == '1';
        if (Starts(line, "VST^SC^")) FSCRelated = Answer(line);
        if (Starts(line, "VST^AO^")) FAORelated = Answer(line);
        if (Starts(line, "VST^IR^")) FIRRelated = Answer(line);
        if (Starts(line, "VST^EC^")) FECRelated = Answer(line);
        if (Starts(line, "VST^MST^")) FMSTRelated = Answer(line);
        if (Starts(line, "VST^HNC^")) FHNCRelated = Answer(line);
        if (Starts(line, "VST^CV^")) FCVRelated = Answer(line);
        // the save writes the SHAD answer, so a record read back holds it too
        if (Starts(line, "VST^SHD^")) FSHADRelated = Answer(line);
        if (IsVuvedevActive && Starts(line, "VST^CL^")) FCLRelated = Answer(line);

        const std::string head = Piece(line, '^', 1);
        static const char* const kinds[] = {"PRV", "POV", "CPT", "IMM", "SK", "PED", "HF", "XAM"};
        std::string kind;
        // A head counts as a kind when it is the bare code or the code plus one character: "CPT"
        // and "CPT+" match, "CPT12" does not.
        for (const char* k : kinds)
            if (Starts(head, k) &&
                (head.size() == std::string(k).size() || head.size() == std::string(k).size() + 1))
                kind = k;
        if (kind.empty()) continue;
        // A removal line is not loaded as an item.
        if (head.size() > kind.size() && head[kind.size()] == '-') continue;
        if (kind == "PRV") {
            // Provider lines are kept whole, in the form BuildSaveList sends them, and take no
            // comment.
            FProviders.Add(line);
            continue;
        }
        // the comment text goes into its own piece, whatever the line carries after it
        if (i + 1 < Reply.Count() && Starts(Reply[i + 1], "COM"))
            SetPiece(line, '^', pnumComment, Piece(Reply[i + 1], '^', 3));
        auto fill = [&line](auto& list, auto item) {
            item->SetFromString(line);
            list.push_back(std::move(item));
        };
        if (kind == "POV") fill(FDiagnoses, std::make_unique<TVOKDiag>());
        if (kind == "CPT") {
            bool isVisitType = false;
            // The visit type's pieces 1 to 3 are compared with the line's pieces 2 to 4, as the
            // line has its kind in front. All three must agree.
            for (int v = 0; v < visitTypes.Count() && !isVisitType; ++v)
                isVisitType = Piece(visitTypes[v], '^', 1) == Piece(line, '^', 2) &&
                              Piece(visitTypes[v], '^', 2) == Piece(line, '^', 3) &&
                              Piece(visitTypes[v], '^', 3) == Piece(line, '^', 4);
            // Only the first match becomes the visit type; a further match is kept as an ordinary
            // procedure.
            if (isVisitType && FVisitType.Code.empty()) {
                FVisitType.SetFromString(line);
            } else {
                auto proc = std::make_unique<TVOKProc>();
                proc->SetFromString(line);
                proc->FIsOldProcedure = true;
                FProcedures.push_back(std::move(proc));
            }
        }
        if (kind == "IMM") fill(FImmunizations, std::make_unique<TVOKImm>());
        if (kind == "SK") fill(FSkinTests, std::make_unique<TVOKSkin>());
        if (kind == "PED") fill(FPatientEds, std::make_unique<TVOKPat>());
        if (kind == "HF") fill(FHealthFactors, std::make_unique<TVOKHealth>());
        if (kind == "XAM") fill(fExams, std::make_unique<TVOKExams>());
    }
}

// Returns false when viewing the note is refused, with NoData true and Shown and Lines untouched.
// Otherwise it loads the encounter into Shown and writes its text, then the vitals, to Lines.
bool ReadNoteEncounter(const std::string& NoteLine, TVOKData& Shown, TVOKData* EditObj, rtl::TStrings* Lines,
                       bool& NoData) {
    NoData = true;
    // The note number is the part before the first ';' of piece 1: "123;X^..." gives 123, and text
    // that is not a number gives 0.
    const int ien = rtl::StrToIntDef(Piece(Piece(NoteLine, '^', 1), ';', 1), 0);
    TActionRec view;
    ActOnDocument(view, ien, "VIEW");
    if (!view.Success) return false;
    StatusText("Retrieving encounter information...");
    // Clears the status text on leaving the function, even when one of the calls below throws.
    rtl::TScopeExit status([] { StatusText(""); });
    // Set before VOKForNote, which compares this time with EditObj's and asks for a secondary
    // visit by it.
    Shown.FNoteDateTime = ListDateTime(Piece(NoteLine, '^', 3));
    Shown.VOKForNote(ien, EditObj);
    Shown.AddStrData(Lines);
    // Counted before the vitals are added, so a note with nothing but vitals still reports NoData.
    // Lines is counted as a whole, so it should arrive empty.
    NoData = Lines->Count() == 0;
    rtl::TStringList vitals;
    GetVitalsFromNote(&vitals, Shown, ien);
    Shown.AddVitalData(&vitals, Lines);
    return true;
}

}  // namespace zelt
