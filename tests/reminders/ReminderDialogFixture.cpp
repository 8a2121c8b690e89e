/*
 * Answers the reminder dialog calls from lines held in the fixture and turns what a dialog
 * produces into plain line lists that tests can compare. A test first builds definition lines with
 * Element, Finding, Choice and PromptLine, hands them to Define, and then calls Open. The handlers
 * read the stored lines when a call arrives, so the lines may change after construction.
 */
#include "ReminderDialogFixture.h"

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

std::string WithPieces(std::string Line, const PieceValues& Pieces) {
    // Applied after the builder has made its line, so a given piece replaces what the builder put
    // in that place.
    for (const auto& [num, value] : Pieces) SetPiece(Line, '^', num, value);
    return Line;
}

}  // namespace

ReminderDialogTest::ReminderDialogTest() {
    SelectPatient(Ashford);
    Encounter->SetDateTime(VisitDate);
    FreeReminderDialogInfo();
    FHost.On("QBQQKYJW REMINDER DIALOG", [this](const devserver::Request&) { return devserver::Reply::Lines(FDefinition); });
    FHost.On("KYJW REMINDER DIALOG (DNX)", [this](const devserver::Request&) { return devserver::Reply::Lines(FDefinition); });
    FHost.On("QBQQKYJW DIALOG PROMPTS", [this](const devserver::Request& Request) {
        // The blocks are keyed by the call's first parameter. An unknown ID, or a call without
        // parameters, gets an empty reply and not an error.
        const auto found = FBlocks.find(Request.Params.empty() ? "" : Request.Params[0].Value);
        return devserver::Reply::Lines(found == FBlocks.end() ? Lines{} : found->second);
    });
}

// Runs before the base fixture is torn down, so the cache is emptied while that is still in place.
ReminderDialogTest::~ReminderDialogTest() { FreeReminderDialogInfo(); }

void ReminderDialogTest::Define(Lines Definition, std::map<std::string, Lines> Blocks) {
    // Both are replaced together: leaving out Blocks drops the prompts of an earlier Define.
    FDefinition = std::move(Definition);
    FBlocks = std::move(Blocks);
}

std::unique_ptr<TReminder> ReminderDialogTest::Open(const std::string& RemData) {
    auto reminder = std::make_unique<TReminder>(RemData);
    // Loading may ask the host for the definition, so Define has to come before Open.
    reminder->LoadDialog();
    return reminder;
}

int ReminderDialogTest::DefinitionCalls() const {
    // Either call can deliver the definition, so both are counted.
    return static_cast<int>(CallsOf("QBQQKYJW REMINDER DIALOG").size() + CallsOf("KYJW REMINDER DIALOG (DNX)").size());
}

int ReminderDialogTest::PromptCalls() const { return static_cast<int>(CallsOf("QBQQKYJW DIALOG PROMPTS").size()); }

Lines ReminderDialogTest::ToLines(const rtl::TStrings& List) {
    Lines lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
    return lines;
}

Lines ReminderDialogTest::Text(TReminderDialog& Dialog) {
    rtl::TStringList list;
    Dialog.AddText(&list);
    return ToLines(list);
}

Lines ReminderDialogTest::Data(TReminderDialog& Dialog, bool Finishing) {
    rtl::TStringList list;
    Dialog.AddData(&list, Finishing, false);
    return ToLines(list);
}

Lines ReminderDialogTest::Problems(TReminderDialog& Dialog) {
    rtl::TStringList list;
    bool missingFields = false;
    // The flag for missing fields is dropped; only the listed problems reach the test.
    Dialog.FinishProblems(&list, missingFields);
    return ToLines(list);
}

std::string ReminderDialogTest::Element(const std::string& ID, const std::string& DlgID, const std::string& Kind,
                                        const PieceValues& Pieces) {
    return WithPieces("1^" + ID + "^" + DlgID + "^" + Kind, Pieces);
}

std::string ReminderDialogTest::Finding(const std::string& ID, const std::string& Type, const std::string& Value,
                                        const std::string& Narrative, const PieceValues& Pieces) {
    // Finding("E1", "T", "V1:x", "Text") gives "3^E1^^T^0^V1^V1:x^Text": the part of the value
    // before the colon, then the whole value.
    return WithPieces("3^" + ID + "^^" + Type + "^0^" + Piece(Value, ':', 1) + "^" + Value + "^" + Narrative, Pieces);
}

std::string ReminderDialogTest::Choice(const std::string& ID, const std::string& Type, const std::string& Value,
                                       const std::string& Narrative, const PieceValues& Pieces) {
    return WithPieces("5^" + ID + "^^" + Type + "^0^" + Piece(Value, ':', 1) + "^" + Value + "^" + Narrative, Pieces);
}

std::string ReminderDialogTest::PromptLine(const std::string& ID, const std::string& Code, const std::string& Caption,
                                           const PieceValues& Pieces) {
    // The two value places stay empty, which keeps the caption in the eighth piece, where a
    // finding has its narrative.
    return WithPieces("4^" + ID + "^^" + Code + "^0^^^" + Caption, Pieces);
}

}  // namespace zelt::test
