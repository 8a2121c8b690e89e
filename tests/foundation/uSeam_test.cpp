// A seam a higher area fills: before it is filled a call says what is missing; once filled it
// hands the arguments, references included, to the function.
#include <gtest/gtest.h>

#include <string>

#include "foundation/uSeam.h"

namespace zelt::test {
namespace {

void Appends(std::string& Text, int Times) {
    for (int i = 0; i < Times; ++i) Text += "x";
}

TEST(Seam, AnUnfilledSeamSaysWhatIsMissingAndAFilledOneForwards) {
    TSeam<void(std::string&, int)> seam("The appender");
    std::string text;
    try {
        seam(text, 2);
        ADD_FAILURE() << "an unfilled seam ran";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "The appender is not available.");
    }
    seam.Set(&Appends);
    seam(text, 3);
    EXPECT_EQ(text, "xxx");
}

}  // namespace
}  // namespace zelt::test
