// The main window reads the user's template defaults from the host at start and writes them back
// at the orderly exit, after the sizes; marking a default in between sends nothing.
#include <gtest/gtest.h>

#include "../frame/MainWindowFixture.h"
#include "frame/fFrame.h"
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

}  // namespace
}  // namespace zelt::test
