// The offscreen run and the X display run of a window test binary go at once: files they write by
// the same name, screenshots above all, must not take each other's place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

namespace fs = std::filesystem;

TEST(Screenshots, ARunOnAnotherDisplayWorksInAFolderNamedForIt) {
    const fs::path start = "/build/tests/orders";
    struct Case {
        const char* platform;
        fs::path folder;
    };
    for (const Case& c : {Case{nullptr, start}, Case{"", start}, Case{"offscreen", start}, Case{"xcb", start / "xcb"}}) {
        SCOPED_TRACE(c.platform ? c.platform : "(none)");
        EXPECT_EQ(ui::test::DisplayFolder(start, c.platform), c.folder);
    }
}

TEST(Screenshots, AScreenshotByNameLandsInThisRunsFolder) {
    const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
    const fs::path folder = ui::test::DisplayFolder(ui::test::StartFolder(), platform);
    EXPECT_EQ(fs::current_path(), folder);
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    form->SetBounds(0, 0, 120, 80);
    const std::string name = "screenshot-probe.png";
    fs::remove(folder / name);
    ASSERT_TRUE(ui::test::SaveScreenshot(form.get(), name));
    EXPECT_TRUE(fs::exists(folder / name));
    fs::remove(folder / name);
}
