// The up-down control's associated edit: its position written with and without thousands
// separators, negative numbers included.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

using namespace ui;

namespace {

// One up-down control and its edit are taken through a table of positions, and the edit's text is
// compared after each.
TEST(UpDown, WritesItsPositionIntoTheAssociatedEdit) {
    const struct {
        int position;
        bool thousands;
        const char* want;
    } cases[] = {
        {0, true, "0"},          {999, true, "999"},          {1000, true, "1,000"},
        {123456, true, "123,456"}, {1234567, true, "1,234,567"}, {-1234, true, "-1,234"},
        {-999, true, "-999"},    {1234567, false, "1234567"}, {-1234, false, "-1234"},
    };
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* edit = rtl::Create<TEdit>(form.get());
    edit->SetParent(form.get());
    auto* spin = rtl::Create<TUpDown>(form.get());
    spin->SetParent(form.get());
    // The range is wide enough for the whole table, from -1234 to 1234567, so no position meets a
    // limit.
    spin->SetMin(-9999999);
    spin->SetMax(9999999);
    spin->SetAssociate(edit);
    for (const auto& c : cases) {
        // The control is shared by the cases, so each sets both values; the separator setting goes
        // first because the text is read right after the position changes.
        spin->SetThousands(c.thousands);
        spin->SetPosition(c.position);
        EXPECT_EQ(edit->Text(), c.want) << c.position << (c.thousands ? " with" : " without") << " separators";
    }
}

}  // namespace
