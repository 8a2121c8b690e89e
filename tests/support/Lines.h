// The lines of a list as a vector, for comparing a list with the lines a test expects:
// #include "support/Lines.h".
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Strings.h"

namespace zelt::test {

inline std::vector<std::string> LinesOf(const rtl::TStrings& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    return lines;
}

}  // namespace zelt::test
