/*
 * Carries out Finish for a reminder dialog or a template. FinishReminderDialog drives the steps in
 * order: required items, note text, encounter data, other results, the processed list, and the
 * orders once the window is hidden. The findings come as text lines whose first letter tells the
 * kind; TEncounterPass puts encounter items into a TVOKData record and collects the rest in
 * TFinishWork for the later steps. Until the provider question is settled a step can stop Finish;
 * what is refused later is noted in NotSaved and shown in one message.
 */
#include "reminders/uRemDlgFinish.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "encounter/rVOK.h"
#include "encounter/rVitals.h"
#include "encounter/uVOK.h"
#include "encounter/uVitals.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"
#include "reminders/rReminders.h"
#include "reminders/uMHDll.h"
#include "reminders/uReminderTemplates.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The one set of callbacks, created on first use and replaced as a whole by
// SetReminderFinishServices. Without ValidVitalsDate a vitals date not yet set counts as refused,
// and without ReadyForNewOrder no order is placed.
TReminderFinishServices& Services() {
    static TReminderFinishServices services;
    return services;
}

// One reminder data line of a pass with the finding it came from.
struct TPassLine {
    std::string Line;
    TRemData* Finding = nullptr;
};

// What one Finish keeps between its steps.
struct TFinishWork {
    std::vector<std::string> MST;
    std::vector<std::string> Vitals;
    std::vector<std::string> Orders;
    std::vector<std::string> MentalHealth;
    std::vector<std::string> GenFindings;
    std::vector<std::string> WomensHealth;
    std::vector<std::string> NotSaved;  // what the note may name but the host did not get
    // Set when the date is turned down, so that the remaining vital lines are passed over without
    // asking again.
    bool VitalsRefused = false;
    std::string VitalUser;
};

std::string DFN() { return Patient ? Patient->DFN() : std::string(); }

std::string EncounterVisit() { return Encounter ? Encounter->VisitStr() : std::string(); }

TReminderDialog* FindingReminder(const TPassLine& Line) {
    return Line.Finding && Line.Finding->FParent ? Line.Finding->FParent->FReminder : nullptr;
}

TRemDlgElement* FindingElement(const TPassLine& Line) { return Line.Finding ? Line.Finding->FParent : nullptr; }

// The dialogs Finish works on: the template's, or every reminder in process in list order.
std::vector<TReminderDialog*> FinishDialogs(IRemDlgFinishHost& Host) {
    std::vector<TReminderDialog*> dialogs;
    if (Host.ProcessingTemplate()) {
        if (Host.Reminder()) dialogs.push_back(Host.Reminder());
        return dialogs;
    }
    if (!RemindersInProcess) return dialogs;
    for (int i = 0; i < RemindersInProcess->Count(); ++i)
        if (auto* dialog = dynamic_cast<TReminderDialog*>(RemindersInProcess->Objects(i))) dialogs.push_back(dialog);
    return dialogs;
}

std::vector<TPassLine> PassLines(const std::vector<TReminderDialog*>& Dialogs, bool Historical) {
    rtl::TStringList list;
    for (TReminderDialog* dialog : Dialogs) GetReminderData(dialog, &list, true, Historical);
    std::vector<TPassLine> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back({list[i], dynamic_cast<TRemData*>(list.Objects(i))});
    if (Historical) {
        // By date and then location, because SaveEncounterData opens a new record whenever one of
        // them changes; lines of one visit must therefore be neighbours.
        std::stable_sort(lines.begin(), lines.end(), [](const TPassLine& a, const TPassLine& b) {
            const int date = rtl::CompareText(Piece(a.Line, '^', 12), Piece(b.Line, '^', 12));
            if (date != 0) return date < 0;
            return rtl::CompareText(Piece(a.Line, '^', 11), Piece(b.Line, '^', 11)) < 0;
        });
    } else {
        // The removal of copies below compares neighbours only, so equal lines have to be brought
        // together first by sorting on the whole line.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const TPassLine& a, const TPassLine& b) { return rtl::CompareText(a.Line, b.Line) < 0; });
    }
    lines.erase(std::unique(lines.begin(), lines.end(),
                            [](const TPassLine& a, const TPassLine& b) { return a.Line == b.Line; }),
                lines.end());
    return lines;
}

// Checks what is required; true when Finish may go on. Wipe gets the dialogs to read again.
bool RequiredItemsEntered(IRemDlgFinishHost& Host, const std::vector<TReminderDialog*>& Dialogs, std::string& Wipe) {
    rtl::TStringList problems;
    for (TReminderDialog* dialog : Dialogs) {
        // Collected before the checks, for dialogs without problems too: 12 and 15 give 12^15.
        // FinishReminderDialog tests just whether anything was asked for.
        for (const std::string& ien : Host.WipeIENs(dialog)) Wipe += (Wipe.empty() ? "" : "^") + ien;
        rtl::TStringList own;
        bool missingFields = false;
        dialog->FinishProblems(&own, missingFields);
        if (own.Count() == 0 && !missingFields) continue;
        problems.Add("");
        if (!Host.ProcessingTemplate()) problems.Add("   Reminder: " + dialog->GetPrintName());
        for (int i = 0; i < own.Count(); ++i) problems.Add(own[i]);
        if (missingFields) problems.Add("      One or more required fields must still be entered.");
    }
    if (problems.Count() == 0) return true;
    std::string text = "The following required items must be entered:\r\n";
    for (int i = 0; i < problems.Count(); ++i) text += problems[i] + (i + 1 < problems.Count() ? "\r\n" : "");
    InfoBox(text, "Required Items Missing", ui::MB_OK);
    return false;
}

// The note editor's lines as character offsets (a line break counts two).
struct TNoteLines {
    std::vector<int> Starts;  // first character of each line
    int Length = 0;

    // For ab, a line break and c, Starts is 0 and 4 and Length is 5. A lone CR or LF counts as one
    // character and starts no line.
    explicit TNoteLines(const std::string& Text) {
        Starts.push_back(0);
        int pos = 0;
        for (size_t i = 0; i < Text.size();) {
            const unsigned char c = static_cast<unsigned char>(Text[i]);
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') {
                pos += 2;
                i += 2;
                Starts.push_back(pos);
                continue;
            }
            // one character per UTF-8 sequence
            i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            ++pos;
        }
        Length = pos;
    }
    int LineOf(int Pos) const {
        const auto next = std::upper_bound(Starts.begin(), Starts.end(), Pos);
        return static_cast<int>(next - Starts.begin()) - 1;
    }
    int Count() const { return static_cast<int>(Starts.size()); }
};

// The characters just before Pos are a line break.
bool AfterLineBreak(const std::string& Text, int Pos) {
    // offsets count characters: walk to the byte of Pos
    int pos = 0;
    size_t byte = 0;
    // CR and LF are counted one by one here, which agrees with the two that TNoteLines counts for
    // a break. A position below 2 gives false.
    while (byte < Text.size() && pos < Pos) {
        const unsigned char c = static_cast<unsigned char>(Text[byte]);
        byte += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++pos;
    }
    return byte >= 2 && Text[byte - 2] == '\r' && Text[byte - 1] == '\n';
}

// NoText lets Finish go on to the encounter data, while Stopped ends it.
enum class TNoteResult { Inserted, NoText, Stopped };

// The editor as it was before Finish put its text in, so a later stop can take the text back.
struct TNoteBefore {
    std::string Text;
    int SelStart = 0;
    int SelLength = 0;
    bool Taken = false;
};

TNoteResult InsertNoteText(IRemDlgFinishHost& Host, const std::vector<TReminderDialog*>& Dialogs, TVOKType VOKType,
                           TNoteBefore& Before) {
    const bool inTemplate = Host.ProcessingTemplate();
    rtl::TStringList text;
    for (TReminderDialog* dialog : Dialogs) dialog->AddText(&text);
    ui::TRichEdit* editor = RemForm.NewNoteRE;
    if (text.Count() == 0 || !editor) return TNoteResult::NoText;

    // Saved before the first change to the editor, as SaveEncounterData may still have to undo the
    // insertion.
    Before = {editor->Text(), editor->SelStart(), editor->SelLength(), true};
    std::string note = Before.Text;
    TNoteLines lines(note);
    int caret = editor->SelStart();
    int selLength = editor->SelLength();
    // A template goes in at the caret; a reminder does so when InsertRemTextAtCursor() says so,
    // and otherwise goes to the end of the note.
    if (!inTemplate && !InsertRemTextAtCursor()) {
        caret = lines.Length;
        selLength = 0;
    }
    int beforeLine = lines.LineOf(caret);
    // With ab, a line break and c, caret 1 moves to 4, and caret 5 stays at the end because there
    // is no next line. The selection is given up, so text selected from mid-line is not
    // overwritten.
    if (caret != lines.Starts[static_cast<size_t>(beforeLine)]) {
        // text never splits a line: it goes in at the start of the next one
        ++beforeLine;
        caret = beforeLine < lines.Count() ? lines.Starts[static_cast<size_t>(beforeLine)] : lines.Length;
        selLength = 0;
    }
    // True at the end of a last line that has no break: the text then needs a blank entry in front
    // to begin on a line of its own. Caret 1 needs no look back, since one character cannot hold a
    // break.
    const bool addLine = caret == 1 || (caret > 1 && !AfterLineBreak(note, caret));

    if (!inTemplate) {
        const std::string heading = GetProgressNoteHeader();
        if (!heading.empty()) {
            rtl::TStringList noteLines;
            noteLines.SetText(note);
            const int at = noteLines.IndexOf(heading);
            // A heading found below the insertion point does not cover the new text, so it is put
            // in again.
            if (at < 0 || at > beforeLine) text.Insert(0, heading);
        }
        if (caret != 0) text.Insert(0, "");
        if (beforeLine < lines.Count() - 1) text.Add("");
    }
    if (addLine) text.Insert(0, "");
    std::string insert = text.Text();
    if (const auto& fill = RemTemplateServices().CheckBoilerplate4Fields)
        fill(insert, "Unresolved template fields from processed Reminder Dialog(s)");
    // The editor has not been touched yet, so this stop and the provider question below leave the
    // note text as it was.
    if (insert.empty()) return TNoteResult::Stopped;

    TVOKData* record = RemForm.VOKObj;
    if (record && record->NeedProviderInfo() && MissingProviderInfo(record, VOKType)) return TNoteResult::Stopped;
    editor->SetSelStart(caret);
    editor->SetSelLength(selLength);
    editor->SetSelText(insert);
    if (ScreenReaderSystemActive()) GetScreenReader()->Speak("text inserted");
    editor->SetSelStart(caret + static_cast<int>(rtl::Utf8Length(insert)));
    // the caret in view, then the first inserted line on top
    editor->LineScroll(beforeLine - editor->FirstVisibleLine());
    return TNoteResult::Inserted;
}

void TakeNoteTextBack(const TNoteBefore& Before) {
    ui::TRichEdit* editor = RemForm.NewNoteRE;
    if (!editor || !Before.Taken) return;
    // The saved selection refers to positions in the old text, so the text goes back first.
    editor->SetText(Before.Text);
    editor->SetSelStart(Before.SelStart);
    editor->SetSelLength(Before.SelLength);
}

// Parses one line into an item of the wanted kind and hands it to the given setter in a list of
// one. The list holds a bare pointer and the item is freed on return, so the setter must not keep
// that pointer.
template <class TItem>
void MergeItem(TVOKData& Target, const std::string& Body, const std::string& GecText,
               void (TVOKData::*Set)(const rtl::TStrings*, bool)) {
    auto item = std::make_unique<TItem>();
    item->SetFromString(Body);
    item->FGecRem = GecText;
    rtl::TStringList one;
    one.AddObject(item->ItemStr(), item.get());
    (Target.*Set)(&one, false);
}

// The item counts of a record, so that what one pass added can be taken out again.
struct TItemCounts {
    size_t Diag, Proc, Imm, Skin, Ped, HF, Exam;
    explicit TItemCounts(const TVOKData& R)
        : Diag(R.FDiagnoses.size()), Proc(R.FProcedures.size()), Imm(R.FImmunizations.size()),
          Skin(R.FSkinTests.size()), Ped(R.FPatientEds.size()), HF(R.FHealthFactors.size()), Exam(R.fExams.size()) {}
    // Cuts the lists back to their earlier length: 3 diagnoses before and 5 after leaves the first
    // 3. This works as long as new items go to the end; min keeps a list that got shorter from
    // being filled up again.
    void Restore(TVOKData& R) const {
        R.FDiagnoses.resize(std::min(Diag, R.FDiagnoses.size()));
        R.FProcedures.resize(std::min(Proc, R.FProcedures.size()));
        R.FImmunizations.resize(std::min(Imm, R.FImmunizations.size()));
        R.FSkinTests.resize(std::min(Skin, R.FSkinTests.size()));
        R.FPatientEds.resize(std::min(Ped, R.FPatientEds.size()));
        R.FHealthFactors.resize(std::min(HF, R.FHealthFactors.size()));
        R.fExams.resize(std::min(Exam, R.fExams.size()));
    }
};

// One object serves both passes, so the last GEC answer carries over from the current lines to the
// historical ones, while collected vitals, orders and tests go to the shared TFinishWork.
class TEncounterPass {
public:
    TEncounterPass(IRemDlgFinishHost& Host, TFinishWork& Work) : FHost(Host), FWork(Work) {}

    // Files one line into Target by its letter, or keeps it for a later step.
    void Take(TPassLine Line, TVOKData& Target) {
        std::string& line = Line.Line;
        if (line.empty()) return;
        const char letter = line[0];
        std::string body = line.substr(1);
        switch (letter) {
            case 'G': case 'H': {
                // Taken out of the line before the item is built, since SaveMST files it
                // separately.
                const std::string mst = Piece(body, '^', 14);
                if (!mst.empty()) {
                    FWork.MST.push_back(mst);
                    SetPiece(body, '^', 14, "");
                }
                std::string gec;
                // Exams carry no GEC text, so no lookup is made for them.
                if (letter == 'G') gec = GECText(Line, Target);
                if (letter == 'G')
                    MergeItem<TVOKHealth>(Target, body, gec, &TVOKData::SetHealthFactors);
                else
                    MergeItem<TVOKExams>(Target, body, "", &TVOKData::SetExams);
                break;
            }
            case 'B': MergeItem<TVOKDiag>(Target, body, "", &TVOKData::SetDiagnoses); break;
            case 'C': MergeItem<TVOKProc>(Target, body, "", &TVOKData::SetProcedures); break;
            case 'D': MergeItem<TVOKImm>(Target, body, "", &TVOKData::SetImmunizations); break;
            case 'E': MergeItem<TVOKSkin>(Target, body, "", &TVOKData::SetSkinTests); break;
            case 'F': MergeItem<TVOKPat>(Target, body, "", &TVOKData::SetPatientEds); break;
            case 'I': TakeVital(Line); break;
            case 'J': FWork.Orders.push_back(line); break;
            case 'K': FWork.MentalHealth.push_back(line); break;
            case 'N':
                // Pieces 11 to 13 are filled from the element and its reminder in these two cases,
                // because SaveWomensHealth sees just the line.
                if (TRemDlgElement* element = FindingElement(Line)) SetPiece(line, '^', 11, element->FWHResultChk);
                FWork.WomensHealth.push_back(line);
                break;
            case 'O':
                if (TRemDlgElement* element = FindingElement(Line)) {
                    SetPiece(line, '^', 11, element->FWHResultNot);
                    SetPiece(line, '^', 12, Piece(element->FWHPrintDevice, '^', 1));
                }
                if (TReminderDialog* rem = FindingReminder(Line)) SetPiece(line, '^', 13, rem->FWHReviewIEN);
                FWork.WomensHealth.push_back(line);
                break;
            case 'P': {
                TReminderDialog* rem = FindingReminder(Line);
                // The reminder's IEN goes in front, giving 12^P and the rest, because the list can
                // mix the findings of several reminders.
                FWork.GenFindings.push_back((rem ? rem->GetIEN() : std::string()) + "^" + line);
                break;
            }
            default: break;
        }
    }

private:
    std::string GECText(const TPassLine& Line, const TVOKData& Target) {
        TReminderDialog* rem = FHost.ProcessingTemplate() ? FHost.Reminder() : FindingReminder(Line);
        const std::string ien = rem ? rem->GetIEN() : std::string();
        // Looked up again just when the reminder changes, so a run of lines from one reminder
        // costs one lookup.
        if (ien != FLastGecRem) {
            FLastGecRem = ien;
            FGecText = CheckGECValue(FHost.ProcessingTemplate() ? ien : "R" + ien, Target.FNoteIEN);
        }
        return FGecText;
    }

    void TakeVital(const TPassLine& Line) {
        if (FWork.VitalsRefused) return;
        const std::string code = Piece(Line.Line, '^', 2);
        TVitalType type = vtUnknown;
        for (int t = FirstVital; t <= LastVital; ++t)
            if (code == VitalCodes[static_cast<size_t>(t)]) type = static_cast<TVitalType>(t);
        if (type == vtUnknown) return;
        if (FWork.VitalUser.empty()) FWork.VitalUser = GetVitalUser();
        // One date holds for the vitals of this Finish. The first vital brings the proposed one,
        // the callback may refuse it, and the accepted date is kept in the host, so later lines go
        // straight on.
        if (FHost.VitalsDate() == 0) {
            TRemDlgElement* element = FindingElement(Line);
            double date = element ? element->FVitalDateTime : 0;
            const auto& confirm = Services().ValidVitalsDate;
            if (!confirm || !confirm(date)) {
                FWork.VitalsRefused = true;
                FWork.Vitals.clear();
                FWork.NotSaved.push_back("Vital signs: the date they were taken was not accepted.");
                return;
            }
            FHost.SetVitalsDate(date);
        }
        const std::string store =
            GetVitalStr(type, Piece(Line.Line, '^', 3), "", FWork.VitalUser, VitalDateText(FHost.VitalsDate()));
        if (!store.empty()) FWork.Vitals.push_back(store);
    }

    IRemDlgFinishHost& FHost;
    TFinishWork& FWork;
    // Differs from the empty IEN, so even a first line without a reminder is looked up instead of
    // taking the initial empty text.
    std::string FLastGecRem = "\x01";  // none seen yet
    std::string FGecText;
};

// A cancelled provider question: nothing of the encounter is filed.
bool ProviderChosen(TVOKData& Target, TVOKType VOKType) {
    if (!Target.NeedProviderInfo() || !MissingProviderInfo(&Target, VOKType)) return true;
    InfoBox(std::string("No provider was chosen, so the encounter data of this ") +
                (VOKType == ptTemplate ? "template" : "reminder dialog") +
                " were not saved and its text was taken out of the note.\r\n"
                "Choose the encounter's provider and press Finish again.",
            "Encounter Data Not Saved", ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

// Files the current encounter's items, then the historical ones by date and location; false when
// the provider question was cancelled.
bool SaveEncounterData(IRemDlgFinishHost& Host, const std::vector<TReminderDialog*>& Dialogs, TVOKType VOKType,
                       TFinishWork& Work, const TNoteBefore& NoteBefore) {
    TVOKData* current = RemForm.VOKObj;
    TEncounterPass pass(Host, Work);
    const int noteIEN = current ? current->FNoteIEN : 0;
    std::string parent;
    bool parentFetched = false;
    // Fetched once at most, and after the current record is saved when there is one to save; the
    // historical records share the result.
    auto noteVisit = [&] {
        if (!parentFetched) {
            parent = GetVisitIEN(noteIEN);
            parentFetched = true;
        }
        return parent;
    };

    const std::vector<TPassLine> currentLines = PassLines(Dialogs, false);
    if (!currentLines.empty()) {
        // Without a current record the lines still go through Take, so that vitals, orders and
        // tests reach Work. The encounter items land in scratch, which is not saved.
        TVOKData scratch;
        TVOKData& target = current ? *current : scratch;
        const TItemCounts before(target);
        for (const TPassLine& line : currentLines) pass.Take(line, target);
        if (current) {
            if (!ProviderChosen(target, VOKType)) {
                // Both the items and the text are undone and the reminders stay in process, so
                // that Finish can be pressed again without doubling them.
                before.Restore(target);
                TakeNoteTextBack(NoteBefore);
                return false;
            }
            target.Save();
            noteVisit();
        }
    }

    const std::vector<TPassLine> historical = PassLines(Dialogs, true);
    std::unique_ptr<TVOKData> record;
    std::string lastDate, lastLocation;
    const std::string currentDate = WQDateTimeWireText(Encounter ? Encounter->DateTime() : 0);
    for (const TPassLine& line : historical) {
        std::string date = Piece(line.Line, '^', 12);
        if (date.empty()) date = currentDate;
        const std::string location = Piece(line.Line, '^', 11);
        // A record covers one date and location: two lines for date A at 5 and one for date B at 5
        // make two records. Opening a new one files the one before, and the last is filed after
        // the loop.
        if (!record || date != lastDate || location != lastLocation) {
            if (record) record->Save();
            record = std::make_unique<TVOKData>();
            record->FEncDateTime = MakeWQDateTime(date);
            record->FEncSvcCat = 'E';
            record->FNoteIEN = noteIEN;
            record->FParent = noteVisit();
            const bool number = !location.empty() && std::all_of(location.begin(), location.end(),
                                                                  [](char c) { return c >= '0' && c <= '9'; });
            // All digits, such as 512, go in as they are, while a name becomes 0^City clinic; an
            // empty location counts as text and gives 0^.
            record->FHistoricalLocation = number ? location : "0^" + location;
            lastDate = date;
            lastLocation = location;
        }
        pass.Take(line, *record);
    }
    if (record) record->Save();
    return true;
}

void SaveMST(const TFinishWork& Work) {
    for (const std::string& mst : Work.MST) {
        const std::string value = Piece(mst, ';', 1), date = Piece(mst, ';', 2), provider = Piece(mst, ';', 3),
                          text = Piece(mst, ';', 4);
        // A fourth piece marks an exam: the value then moves to the exam argument and the type is
        // XAM. Without it the value stays in the second argument and the type is HF.
        const bool exam = !text.empty();
        SaveMSTDataFromReminder(date, exam ? "" : value, provider, exam ? value : "", text, exam ? "XAM" : "HF");
    }
}

void SaveVitals(IRemDlgFinishHost& Host, TFinishWork& Work) {
    if (Work.Vitals.empty() || Work.VitalsRefused) return;
    int location = Encounter ? Encounter->Location() : 0;
    if (location == 0 && RemForm.VOKObj) location = RemForm.VOKObj->FEncLocation;
    rtl::TStringList list;
    list.Add("VST^DT^" + VitalDateText(Host.VitalsDate()));
    list.Add("VST^PT^" + DFN());
    list.Add("VST^HL^" + std::to_string(location));
    for (const std::string& line : Work.Vitals) list.Add(line);
    const std::string reply = ValAndStoreVitals(&list);
    // Any reply but True is taken as the reason and shown to the user at the end.
    if (reply != "True") Work.NotSaved.push_back("Vital signs: " + reply);
}

void SaveMentalHealth(TFinishWork& Work) {
    const TVOKData* record = RemForm.VOKObj;
    for (const std::string& line : Work.MentalHealth) {
        const std::string test = Piece(line, '^', 2);
        const double date = rtl::StrToFloatDef(Piece(line, '^', 4), 0);
        // A blank or unreadable date ends up as 0 too, and the test is then reported instead of
        // filed.
        if (date == 0) {
            Work.NotSaved.push_back(test + ": the result has no date.");
            continue;
        }
        int64_t staff = rtl::StrToInt64Def(Piece(line, '^', 5), 0);
        if (staff <= 0 && User) staff = User->RUR();
        const std::string answers = Piece(line, '^', 6);
        // A test with 1 in piece 3 goes to the score branch when no library is found. Otherwise
        // the library files it when the answer is its marker, and SaveMentalHealthTest does when
        // the line holds the answers themselves.
        if (Piece(line, '^', 3) != "1" || MHDLLFound()) {
            // Piece 6 ends at the next ^, so it equals the marker alone when PerformMHTest wrote
            // New MH dll^COMPLETE^ and the scores.
            if (answers == "New MH dll") {
                const std::string visit = WQDateTimeWireText(record ? record->VisitDateTime() : 0);
                const std::string location = std::to_string(record ? record->FEncLocation : 0);
                if (!SaveMHTest(test, visit, location))
                    Work.NotSaved.push_back(test + ": the instrument library could not file the answers.");
            } else {
                SaveMentalHealthTest(test, date, staff, answers);
            }
        } else {
            const int score = rtl::StrToIntDef(answers, 0);
            if (score > 0 && !SaveGAFScore(score, date, staff))
                Work.NotSaved.push_back(test + ": the score was not filed.");
        }
    }
}

void SaveWomensHealth(const TFinishWork& Work) {
    rtl::TStringList list;
    const std::string dfn = DFN();
    for (const std::string& line : Work.WomensHealth) {
        // Take keeps no empty line, so there is a first letter to test; N and O are the two kinds
        // it puts in this list.
        if (line[0] == 'N')
            list.Add("WHIEN:" + Piece(line, '^', 2) + "^DFN:" + dfn + "^WHRES:" + Piece(line, '^', 11) +
                     "^Visit:" + EncounterVisit());
        else
            list.Add("WHPur:" + Piece(line, '^', 2) + "^" + Piece(line, '^', 11) + "^" + Piece(line, '^', 12) +
                     "^DFN:" + dfn + "^" + Piece(line, '^', 13));
    }
    SaveWomenHealthData(&list);
}

void PlaceOrders(const TFinishWork& Work) {
    if (Work.Orders.empty()) return;
    const TReminderFinishServices& services = Services();
    if (!services.ReadyForNewOrder) return;
    // Asks until orders can be placed or the user cancels; the other results have been dealt with
    // by now, so a cancel affects just the orders.
    while (!services.ReadyForNewOrder()) {
        if (InfoBox("Unable to place orders.", "Retry Orders?", ui::MB_RETRYCANCEL | ui::MB_ICONWARNING) !=
            ui::IDRETRY) {
            InfoBox("No Orders Placed.", "Unable to Place Orders", ui::MB_OK);
            return;
        }
    }
    rtl::TComponent* owner = RemForm.Form;
    // One order is opened directly by its kind letter; several go to the list activation together,
    // as pieces 2 to 4 of their lines.
    if (Work.Orders.size() == 1) {
        const std::string& line = Work.Orders.front();
        const std::string kind = Piece(line, '^', 3);
        if (!kind.empty() && services.ActivateOne) services.ActivateOne(kind[0], Piece(line, '^', 2), owner);
        return;
    }
    rtl::TStringList items;
    for (const std::string& line : Work.Orders) items.Add(Pieces(line, '^', 2, 4));
    if (services.ActivateList) services.ActivateList(&items, owner);
}

}  // namespace

void SetReminderFinishServices(TReminderFinishServices Value) { Services() = std::move(Value); }
const TReminderFinishServices& ReminderFinishServices() { return Services(); }

void FinishReminderDialog(IRemDlgFinishHost& Host) {
    const bool inTemplate = Host.ProcessingTemplate();
    const TVOKType vokType = inTemplate ? ptTemplate : ptReminder;
    // The button stays off while the steps run, since their message boxes could otherwise let a
    // second Finish start.
    Host.SetFinishEnabled(false);
    bool closing = false;
    // closing frees the window: it is not touched again then
    rtl::TScopeExit enable([&Host, &closing] {
        if (!closing) Host.SetFinishEnabled(true);
    });
    IQBNotifierRef processedNotifier;
    int processedBefore = 0;
    if (!inTemplate && ProcessedReminders) {
        processedNotifier = ProcessedReminders->GetNotifier();
        // Paired with the EndUpdate in the scope exit below, which also runs on the early returns
        // and reports a change just when the count differs.
        processedNotifier->BeginUpdate();
        processedBefore = ProcessedReminders->Count();
    }
    rtl::TScopeExit notify([&] {
        if (processedNotifier) processedNotifier->EndUpdate(ProcessedReminders->Count() != processedBefore);
    });

    const std::vector<TReminderDialog*> dialogs = FinishDialogs(Host);
    std::string wipe;
    if (!RequiredItemsEntered(Host, dialogs, wipe)) return;

    TNoteBefore noteBefore;
    if (InsertNoteText(Host, dialogs, vokType, noteBefore) == TNoteResult::Stopped) return;

    // the lines of what was processed, taken now: the reset below frees the reminders
    std::vector<std::string> processed;
    if (!inTemplate)
        for (TReminderDialog* dialog : dialogs)
            if (auto* reminder = dynamic_cast<TReminder*>(dialog); reminder && reminder->Processing())
                processed.push_back(reminder->RemData().substr(1));

    TFinishWork work;
    if (!SaveEncounterData(Host, dialogs, vokType, work, noteBefore)) return;
    // The encounter data are filed by now, so the steps below do not stop Finish: a second run
    // would file them again.
    SaveMST(work);
    SaveVitals(Host, work);
    SaveMentalHealth(work);
    if (!work.GenFindings.empty()) {
        rtl::TStringList list;
        for (const std::string& line : work.GenFindings) list.Add(line);
        SaveGenFindingData(&list, DFN(), EncounterVisit());
    }
    SaveWomensHealth(work);

    // done only now: a Finish stopped above leaves them to be processed again
    if (ProcessedReminders)
        for (const std::string& line : processed)
            if (ProcessedReminders->IndexOf(line) < 0) ProcessedReminders->Add(line);

    // From here on the pointers in dialogs must not be used; what the remaining steps need is in
    // work and wipe.
    Host.ResetProcessing();
    // the definitions that ask to be read again once processed
    if (!wipe.empty()) FreeReminderDialogInfo();
    Host.HideWindow();
    if (RemForm.DisplayVOKProc) RemForm.DisplayVOKProc();
    if (!work.NotSaved.empty()) {
        std::string text = "The note names these results, but they were not saved:\r\n";
        for (const std::string& what : work.NotSaved) text += "\r\n  " + what;
        InfoBox(text, "Reminder Results Not Saved", ui::MB_OK | ui::MB_ICONWARNING);
    }
    PlaceOrders(work);
    // Set directly before the close, so an exception while orders are placed still switches the
    // button on again.
    closing = true;
    Host.CloseWindow();
}

}  // namespace zelt
