// The template tests: signed on to the demo hospital as its physician (editor of the shared and
// titles templates) with a visit on 3 North Medicine, the store empty at the start of each test.
#pragma once

#include <string>
#include <vector>

#include "../session/SessionFixture.h"
#include "platform/ui/Dialogs.h"
#include "templates/uTemplates.h"

namespace zelt::test {

class TemplatesTest : public SessionTest {
protected:
    // Codes and station of the user who signs on; the physician by default.
    explicit TemplatesTest(const std::string& Codes = "tallis12;maren.1201");
    ~TemplatesTest() override;

    std::string Query(const std::string& Sql);
    // The loaded template with this ID (loading the roots and the path there first).
    TTemplate* Loaded(const std::string& ID);
    static Lines AsLines(const rtl::TStrings& List);
};

// Keeps the texts of the message boxes shown while it lives and answers each with its first button.
class TBoxes {
public:
    TBoxes();
    std::vector<std::string> Texts;

private:
    ui::TMessageBoxHandlerScope FScope;
};

}  // namespace zelt::test
