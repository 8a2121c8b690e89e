// The development instrument library: asks the host for an instrument's questions, shows them in
// a questionnaire window, keeps the answers on the host until the chart files or drops them, and
// answers status ^ ^ ^ score ^ "~"-led question texts. It works in an application context of
// its own; the chart puts its own back afterwards.
#include <string>
#include <vector>

#include "devserver/instruments/ComponentCaller.h"
#include "platform/componentui/ComponentWindow.h"

// Runs one instrument at a time in a window and leaves the answers with the host under patient and
// instrument name. SaveInstrument and RemoveTempOstrelFile later name the same pair to file or
// drop them, so no answers are held here between calls. These three exports each enter the context
// themselves and do not count on an earlier call having done it. Texts handed out share one
// buffer, so a pointer is good only until the next text replaces it.
#define ZELT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace component;

const std::string Context = "QBQQ ZELT INSTRUMENTS";

std::u16string Kept;  // the text last handed out, kept until the next call

const ZcChar* Hand(const std::string& Text) {
    Kept = ToUtf16(Text);
    return reinterpret_cast<const ZcChar*>(Kept.c_str());
}

// Group is the number AddChoices returned, or -1 until then. The choice that the window reports
// for the group is also the index into Choices.
struct Question {
    std::string Text;
    std::vector<std::string> Choices;
    int Group = -1;
};

}  // namespace

ZELT_EXPORT void ShowInstrument(const ZcCallTable* Table, ZcHost* Host, const ZcChar* InstrumentName,
                                const ZcChar* PatientDFN, const ZcChar*, const ZcChar*, const ZcChar* UserName,
                                const ZcChar*, const ZcChar* LocationName, const ZcChar*, int32_t Required,
                                const ZcChar** ProgressNote) {
    // Without a place for the result nothing is shown. The status is set before the checks below,
    // so each early return still leaves a text for the chart.
    if (!ProgressNote) return;
    *ProgressNote = Hand("NOT STARTED^^^^");
    const TCaller caller{Table, Host};
    // The order counts: Usable guards the table that EnterContext uses, and the context is changed
    // last, only when a window can be shown.
    if (!caller.Usable() || !cui::WindowsAvailable() || cui::TComponentWindow::AnyRunning() ||
        !caller.EnterContext(Context, true))
        return;
    const std::string name = Text(InstrumentName), dfn = Text(PatientDFN);
    std::vector<std::string> reply;
    if (!caller.Call("ZMHI QUESTIONS", {name}, reply) || reply.size() < 2) return;

    cui::TComponentWindow window("InstrumentWindow", reply.front());
    window.AddLabel("lblGivenBy", Text(UserName) + " at " + Text(LocationName));
    std::vector<Question> questions;
    auto answered = [&] {
        int count = 0;
        for (const Question& question : questions) count += window.Chosen(question.Group) >= 0 ? 1 : 0;
        return count;
    };
    // a required instrument is finished only when every question is answered
    auto update = [&] {
        // The lambda sees questions by reference, so the total includes those added after it was
        // handed to AddChoices.
        window.SetButtonEnabled("btnFinish", !Required || answered() == static_cast<int>(questions.size()));
    };
    for (size_t i = 1; i < reply.size(); ++i) {
        const std::vector<std::string> pieces = Split(reply[i], '^');
        // A question line is number ^ text ^ choices parted by "|"; shorter lines are passed over.
        // The group names count the questions kept, so they run on without gaps.
        if (pieces.size() < 3) continue;
        Question question{pieces[1], Split(pieces[2], '|')};
        window.AddLabel("", pieces[0] + ". " + pieces[1], true);
        question.Group = window.AddChoices("q" + std::to_string(questions.size() + 1) + "a", question.Choices, update);
        questions.push_back(question);
    }
    window.AddButton("btnFinish", "Finish", cui::TButtonRole::Accept);
    window.AddButton("btnCancel", "Cancel", cui::TButtonRole::Reject);
    // Called once by hand, after btnFinish exists, so that a required instrument starts with
    // Finish disabled.
    update();

    if (!window.Run()) {
        *ProgressNote = Hand("CANCELLED^^^^");
        return;
    }
    const int count = answered();
    // Finishing without one answer keeps nothing on the host and reads as not started.
    if (count == 0) {
        *ProgressNote = Hand("NOT STARTED^^^^");
        return;
    }
    std::vector<std::string> answers, texts;
    int score = 0;
    for (const Question& question : questions) {
        const int id = window.Chosen(question.Group);
        // An unanswered question leaves an empty place, so positions still match the questions:
        // choices 2, none and 0 are sent as "2,,0" and add up to 2.
        answers.push_back(id >= 0 ? std::to_string(id) : std::string());
        if (id >= 0) score += id;
        texts.push_back(question.Text + ": " + (id >= 0 ? question.Choices[static_cast<size_t>(id)] : "not answered"));
    }
    if (!caller.Call("ZMHI KEEP ANSWERS", {dfn, name, Join(answers, ',')}, reply)) {
        *ProgressNote = Hand("CANCELLED^^^^");
        return;
    }
    // The score is given only when complete. Two questions answered 1 and 3 start the note with
    // "COMPLETE^^^4^~"; with one unanswered it starts with "INCOMPLETE^^^^~".
    const bool complete = count == static_cast<int>(questions.size());
    *ProgressNote = Hand(std::string(complete ? "COMPLETE" : "INCOMPLETE") + "^^^" +
                         (complete ? std::to_string(score) : std::string()) + "^~" + Join(texts, '~'));
}

// Sets the failure text first and replaces it only when the host has answered, with the first
// reply line or an empty text. OutText may be null, and the answers are filed all the same.
ZELT_EXPORT void SaveInstrument(const ZcCallTable* Table, ZcHost* Host, const ZcChar* InstrumentName,
                                const ZcChar* PatientDFN, const ZcChar* UserRUR, const ZcChar* OrderingRUR,
                                const ZcChar* AdministeredDate, const ZcChar* LocationV, const ZcChar** OutText) {
    if (OutText) *OutText = Hand("0^The instrument was not filed.");
    const TCaller caller{Table, Host};
    if (!caller.Usable() || !caller.EnterContext(Context, true)) return;
    std::vector<std::string> reply;
    if (!caller.Call("ZMHI FILE ANSWERS",
                     {Text(PatientDFN), Text(InstrumentName), Text(UserRUR), Text(OrderingRUR), Text(AdministeredDate),
                      Text(LocationV)},
                     reply))
        return;
    if (OutText) *OutText = Hand(reply.empty() ? std::string() : reply[0]);
}

// Has no way to report back, so an unusable table, a refused context or a failed call ends it
// silently.
ZELT_EXPORT void RemoveTempOstrelFile(const ZcCallTable* Table, ZcHost* Host, const ZcChar* InstrumentName,
                                      const ZcChar* PatientDFN) {
    const TCaller caller{Table, Host};
    if (!caller.Usable() || !caller.EnterContext(Context, true)) return;
    std::vector<std::string> reply;
    caller.Call("ZMHI DROP ANSWERS", {Text(PatientDFN), Text(InstrumentName)}, reply);
}

ZELT_EXPORT void CloseDLL() { cui::TComponentWindow::RejectRunning(); }
