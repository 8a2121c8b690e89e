// The signed-on user with a visit, and the template store and caches put back after each test.
#include "TemplatesFixture.h"

#include "session/uCore.h"
#include "templates/rTemplates.h"

namespace zelt::test {

// Signs on a session over a store filled from four fixtures, then sets up the user, a visit and an
// empty record of sent calls, so that a test counts just its own. The destructor finalizes the
// template state for the next test. Loaded searches the trees under the three roots by ID, and
// TBoxes collects and answers message boxes.
TemplatesTest::TemplatesTest(const std::string& Codes)
    : SessionTest(
          [](devserver::Store& store) {
              store.LoadFixture("demo");
              store.LoadFixture("demo_documents");
              store.LoadFixture("demo_reminders");
              store.LoadFixture("demo_templates");
          },
          Codes, "610") {
    User = std::make_unique<TUser>();
    Encounter = std::make_unique<TEncounter>();
    Encounter->SetLocation(11);
    Encounter->SetDateTime(3261228.094);
    Encounter->SetVisitCategory('H');
    ForgetSent();
}

TemplatesTest::~TemplatesTest() {
    FinalizeTemplates();
    FinalizeRTemplates();
}

std::string TemplatesTest::Query(const std::string& Sql) {
    // A query without a value gives the same empty string as one whose value is empty.
    return FHost.DataStore().QueryValue(Sql).value_or("");
}

TTemplate* TemplatesTest::Loaded(const std::string& ID) {
    LoadTemplateData();
    // walk the whole demo tree breadth first until the template shows up
    std::vector<TTemplate*> todo;
    for (TTemplate* root : {RootTemplate, MyTemplate, TitlesTemplate})
        if (root) todo.push_back(root);
    // The vector is the queue and grows inside the loop, so the loop goes by index; push_back
    // could invalidate an iterator.
    for (size_t i = 0; i < todo.size(); ++i) {
        if (todo[i]->ID() == ID) return todo[i];
        for (TTemplate* child : todo[i]->GetItems()) todo.push_back(child);
    }
    return nullptr;
}

Lines TemplatesTest::AsLines(const rtl::TStrings& List) {
    Lines lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
    return lines;
}

TBoxes::TBoxes()
    : FScope([this](const ui::TMessageBoxRequest& r) {
          Texts.push_back(r.Text);
          return r.Buttons.front();
      }) {}

}  // namespace zelt::test
