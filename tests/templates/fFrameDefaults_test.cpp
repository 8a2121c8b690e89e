// The main window reads the user's template defaults from the host at start and writes them back
// at the orderly exit, after the sizes; marking a default in between sends nothing. The template
// editor's two size entries go the same way.
#include <gtest/gtest.h>

#include <utility>

#include "../frame/MainWindowFixture.h"
#include "frame/fFrame.h"
#include "session/rMisc.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/rTemplates.h"

namespace zelt::test {
namespace {

TEST_F(MainWindow, TheTemplateDefaultsAreReadAtStartAndWrittenAtExit) {
    FHost.DataStore().Execute(
        "INSERT INTO parameter (entity, name, instance, value) VALUES ('USR.1201', 'DNX TEMPLATE DEFAULTS', '1', "
        "'5102;5101;5100')");
    Start("tallis12;maren.1201", "100001", "610");
    EXPECT_EQ(CountOf("DNX TEMPLATE GET DEFAULTS"), 1u);
    EXPECT_EQ(GetUserTemplateDefaults(), "5102;5101;5100") << "as the host keeps them";
    SetUserTemplateDefaults("5010;5002;5001", 1);
    SetUserTemplateDefaults("5201;5200", 3);
    EXPECT_EQ(CountOf("DNX TEMPLATE SET DEFAULTS"), 0u) << "only the session's copy changes";
    const int exitFrom = static_cast<int>(FHost.Calls().size());
    FFrame->Close();
    const int sizes = IndexOf("QBWCH SAVEALL", exitFrom);
    const int defaults = IndexOf("DNX TEMPLATE SET DEFAULTS", exitFrom);
    EXPECT_GE(sizes, 0) << Log();
    EXPECT_GT(defaults, sizes) << Log();
    EXPECT_EQ(FHost.DataStore()
                  .QueryValue("SELECT value FROM parameter WHERE entity = 'USR.1201' AND name = 'DNX TEMPLATE DEFAULTS'")
                  .value_or(""),
              "5010;5002;5001//5201;5200");
}

// The four values of the first entry in the table's order (middle, properties, main, boilerplate),
// the notes splitter alone in the second; values the editor does not use are written back as read.
TEST_F(MainWindow, TheTemplateEditorsSplittersComeFromTheUsersSizesAndGoBackAtExit) {
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"frmTempEditSplitters", "11,22,33,120"},
                                     {"frmTempEditSplitters2", "140,0,0,0"}})
        FHost.DataStore().Execute(std::string("INSERT INTO parameter (entity, name, instance, value) VALUES "
                                              "('USR.1201', 'QBWCH BOUNDS', '") +
                                  key + "', '" + value + "')");
    tmplEditorSplitterBoil = tmplEditorSplitterNotes = 85;
    ResetSizes();  // an earlier test's start read them already
    Start("tallis12;maren.1201", "100001", "610");
    EXPECT_EQ(tmplEditorSplitterMiddle, 11);
    EXPECT_EQ(tmplEditorSplitterProperties, 22);
    EXPECT_EQ(tmplEditorSplitterMain, 33);
    EXPECT_EQ(tmplEditorSplitterBoil, 120);
    EXPECT_EQ(tmplEditorSplitterNotes, 140);
    tmplEditorSplitterBoil = 150;  // as the editor's splitters leave them
    tmplEditorSplitterNotes = 90;
    FFrame->Close();
    auto stored = [this](const char* Key) {
        return FHost.DataStore()
            .QueryValue(std::string("SELECT value FROM parameter WHERE entity = 'USR.1201' AND name = 'QBWCH BOUNDS' "
                                    "AND instance = '") +
                        Key + "'")
            .value_or("");
    };
    EXPECT_EQ(stored("frmTempEditSplitters"), "11,22,33,150");
    EXPECT_EQ(stored("frmTempEditSplitters2"), "90,0,0,0");
    tmplEditorSplitterMiddle = tmplEditorSplitterProperties = tmplEditorSplitterMain = 0;
    tmplEditorSplitterBoil = tmplEditorSplitterNotes = 85;
}

TEST_F(MainWindow, WithoutSavedSplittersTheTemplateEditorKeepsItsOwnHeights) {
    tmplEditorSplitterBoil = tmplEditorSplitterNotes = 85;
    ResetSizes();
    Start("tallis12;maren.1201", "100001", "610");
    EXPECT_EQ(tmplEditorSplitterBoil, 85) << "no saved entry: the editor's own";
    EXPECT_EQ(tmplEditorSplitterNotes, 85);
}

}  // namespace
}  // namespace zelt::test
