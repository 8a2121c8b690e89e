// Reminder dialogs against per-test definitions: the definition and prompts calls answered from
// lines a test gives, the cache emptied around each test, and a visit on 15 Nov 2026 at 14:30.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RemindersFixture.h"
#include "reminders/uReminders.h"

namespace zelt::test {

using Lines = std::vector<std::string>;
using PieceValues = std::vector<std::pair<int, std::string>>;

inline constexpr double VisitDate = 3261115.143;

class ReminderDialogTest : public RemindersTest {
protected:
    ReminderDialogTest();
    ~ReminderDialogTest() override;

    // The definition the host gives for every dialog; Blocks the prompt lines by element ID.
    void Define(Lines Definition, std::map<std::string, Lines> Blocks = {});
    std::unique_ptr<TReminder> Open(const std::string& RemData = "R900^Test Reminder");
    int DefinitionCalls() const;
    int PromptCalls() const;
    static Lines Text(TReminderDialog& Dialog);
    static Lines Data(TReminderDialog& Dialog, bool Finishing = false);
    static Lines Problems(TReminderDialog& Dialog);
    static Lines ToLines(const rtl::TStrings& List);

    // Lines of the definition: an element, a finding, a choice and a prompt with the given pieces.
    static std::string Element(const std::string& ID, const std::string& DlgID, const std::string& Kind = "S",
                               const PieceValues& Pieces = {});
    static std::string Finding(const std::string& ID, const std::string& Type, const std::string& Value,
                               const std::string& Narrative, const PieceValues& Pieces = {});
    static std::string Choice(const std::string& ID, const std::string& Type, const std::string& Value,
                              const std::string& Narrative, const PieceValues& Pieces = {});
    static std::string PromptLine(const std::string& ID, const std::string& Code, const std::string& Caption,
                                  const PieceValues& Pieces = {});

    std::map<std::string, Lines> FBlocks;
    Lines FDefinition;
};

}  // namespace zelt::test
