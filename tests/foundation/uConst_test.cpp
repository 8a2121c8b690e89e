#include "foundation/uConst.h"

#include <gtest/gtest.h>

using namespace zelt;

namespace {

// The private messages are given both in decimal and in hexadecimal; other parts use either.
TEST(SharedConstants, PrivateMessagesKeepTheirHexNumbers) {
    struct Case {
        unsigned value;
        unsigned hex;
    } cases[] = {
        {UM_SHOWPAGE, 0x2814},     {UM_NEWORDER, 0x2815},   {UM_TAKEFOCUS, 0x2816},
        {UM_CLOSEPROBLEM, 0x2817}, {UM_PLFILTER, 0x2818},   {UM_PLLEX, 0x2819},
        {UM_RESIZEPAGE, 0x281A},   {UM_DROPLIST, 0x281B},   {UM_DESTROY, 0x281C},
        {UM_DELAYEVENT, 0x281D},   {UM_INITIATE, 0x281E},   {UM_RESYNCREM, 0x281F},
        {UM_STILLDELAY, 0x2820},   {UM_EVENTOCCUR, 0x2821}, {UM_NSSOTHER, 0x2822},
        {UM_MISC, 0x2823},         {UM_508, 0x2924},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.hex) << std::hex << c.hex;
}

}  // namespace
