// Copying lines between string lists and the controls that show lines.
#include "foundation/QBFn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

using namespace zelt;

namespace {

std::vector<std::string> LinesOf(const rtl::TStrings& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    return lines;
}

using Lines = std::vector<std::string>;

class QuickCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        memo = rtl::Create<ui::TMemo>(form.get());
        list = rtl::Create<ui::TListBox>(form.get());
        combo = rtl::Create<ui::TComboBox>(form.get());
        for (auto* c : std::vector<ui::TControl*>{memo, list, combo}) c->SetParent(form.get());
        source.Add("first line");
        source.Add("");
        source.Add("\xE2\x80\x9Cthird\xE2\x80\x9D");
    }
    std::unique_ptr<ui::TForm> form;
    ui::TMemo* memo = nullptr;
    ui::TListBox* list = nullptr;
    ui::TComboBox* combo = nullptr;
    rtl::TStringList source;
};

TEST_F(QuickCopyTest, CopiesBetweenListsAndControls) {
    const Lines want = LinesOf(source);
    rtl::TStringList back;
    back.Add("old");
    EXPECT_TRUE(QuickCopy(&source, memo));
    EXPECT_EQ(LinesOf(*memo->Lines()), want);
    EXPECT_TRUE(QuickCopy(memo, list));
    EXPECT_EQ(LinesOf(*list->Items()), want);
    EXPECT_TRUE(QuickCopy(list, combo));
    EXPECT_EQ(LinesOf(*combo->Items()), want);
    EXPECT_TRUE(QuickCopy(combo, &back));
    EXPECT_EQ(LinesOf(back), want);   // the old line is gone
}

TEST_F(QuickCopyTest, QuickAddAppends) {
    list->Items()->Add("kept");
    EXPECT_TRUE(QuickAdd(&source, list));
    EXPECT_EQ(LinesOf(*list->Items()),
              (Lines{"kept", "first line", "", "\xE2\x80\x9Cthird\xE2\x80\x9D"}));
    rtl::TStringList self;
    self.Add("a");
    EXPECT_TRUE(QuickAdd(&self, &self));   // onto itself: doubled once
    EXPECT_EQ(LinesOf(self), (Lines{"a", "a"}));
}

TEST_F(QuickCopyTest, OtherObjectsRaiseTheirErrors) {
    rtl::TObject plain;
    try {
        QuickCopy(&plain, memo);
        FAIL() << "no error";
    } catch (const QuickCopyError& e) {
        EXPECT_EQ(e.Message(), "Unsupported object type (TObject) passed into QuickCopy.");
    }
    try {
        QuickAdd(memo, form.get());
        FAIL() << "no error";
    } catch (const QuickAddError& e) {
        EXPECT_EQ(e.Message(), "Unsupported object type (TForm) passed into QuickAdd.");
    }
    EXPECT_THROW(QuickCopy(nullptr, memo), QuickCopyError);
    EXPECT_EQ(memo->Lines()->Count(), 0);   // nothing changed
}

}  // namespace
