// The splash form shows unless the command line says SPLASH=OFF, in any letter case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fSplash.h"
#include "platform/shell/ProgramInfo.h"

namespace zelt::test {

TEST(Splash, ShowsUnlessTheCommandLineSwitchesItOff) {
    struct Case {
        std::vector<std::string> CommandLine;
        bool Wanted;
    };
    const Case cases[] = {
        {{"zelt"}, true},
        {{"zelt", "SPLASH=OFF"}, false},
        {{"zelt", "splash=off"}, false},
        {{"zelt", "Splash=Off", "S=127.0.0.1"}, false},
        {{"zelt", "SPLASH=ON"}, true},
        {{"zelt", "SPLASH"}, true},
    };
    for (const auto& c : cases) {
        rtl::SetCommandLine(c.CommandLine);
        EXPECT_EQ(SplashWanted(), c.Wanted) << c.CommandLine.back();
    }
    rtl::SetCommandLine(std::vector<std::string>{"zelt"});
}

}  // namespace zelt::test
