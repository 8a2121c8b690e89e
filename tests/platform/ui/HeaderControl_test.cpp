// The header control: section widths within their limits, clicks and drags as notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/HeaderControl.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

struct THeaderFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    THeaderControl* Header = nullptr;
    std::vector<std::string> Log;
    THeaderFixture() {
        Form->SetClientSize(400, 200);
        Header = rtl::Create<THeaderControl>(Form.get());
        Header->SetParent(Form.get());
        for (const char* text : {"Name", "Date", "Status"}) Header->Sections()->Add()->SetText(text);
        Header->OnSectionClick = [this](THeaderControl*, THeaderSection* S) { Log.push_back("click " + S->Text()); };
        Header->OnSectionResize = [this](THeaderControl*, THeaderSection* S) {
            Log.push_back("resize " + S->Text() + " " + std::to_string(S->Width()));
        };
        Form->Show();
    }
};

}  // namespace

TEST(HeaderSection, WidthStaysWithinItsLimits) {
    struct Case {
        int Min, Max, Set, Want;
    };
    const Case cases[] = {
        {0, 10000, 80, 80}, {30, 10000, 10, 30}, {0, 60, 90, 60}, {20, 40, -5, 20},
        {40, 40, 100, 40},
    };
    for (const auto& c : cases) {
        THeaderFixture f;
        THeaderSection* s = f.Header->Sections()->Items(0);
        s->SetMinWidth(c.Min);
        s->SetMaxWidth(c.Max);
        s->SetWidth(c.Set);
        EXPECT_EQ(s->Width(), c.Want) << c.Min << ".." << c.Max << " set " << c.Set;
    }
}

TEST(HeaderSection, NewLimitsPullTheWidthIn) {
    THeaderFixture f;
    THeaderSection* s = f.Header->Sections()->Items(1);
    s->SetWidth(100);
    s->SetMaxWidth(70);
    EXPECT_EQ(s->Width(), 70);
    s->SetMinWidth(90);  // a minimum above the maximum raises both
    EXPECT_EQ(s->Width(), 90);
    EXPECT_EQ(s->MaxWidth(), 90);
    EXPECT_TRUE(f.Log.empty()) << "widths set by code are no resize notices";
}

TEST(HeaderSection, LeftFollowsTheWidthsBefore) {
    THeaderFixture f;
    f.Header->Sections()->Items(0)->SetWidth(70);
    f.Header->Sections()->Items(1)->SetWidth(30);
    EXPECT_EQ(f.Header->Sections()->Items(0)->Left(), 0);
    EXPECT_EQ(f.Header->Sections()->Items(1)->Left(), 70);
    EXPECT_EQ(f.Header->Sections()->Items(2)->Left(), 100);
    f.Header->Sections()->Delete(0);
    EXPECT_EQ(f.Header->Sections()->Items(1)->Left(), 30);
    EXPECT_EQ(f.Header->Sections()->Items(1)->Index(), 1);
    EXPECT_THROW(f.Header->Sections()->Items(2), rtl::EListError);
}

TEST(HeaderControl, AClickOnASectionFiresOnSectionClick) {
    THeaderFixture f;
    test::ClickMouse(f.Header, 60, 5);  // inside "Date" (50..100)
    test::ClickMouse(f.Header, 300, 5);  // past the last section
    EXPECT_EQ(f.Log, std::vector<std::string>{"click Date"});
}

TEST(HeaderControl, APressReleasedOverAnotherSectionIsNoClick) {
    THeaderFixture f;
    test::MouseDown(f.Header, 10, 5);
    test::MouseUp(f.Header, 120, 5);
    EXPECT_TRUE(f.Log.empty());
}

TEST(HeaderControl, AHandlerInTheMessageChainCanTakeTheClick) {
    THeaderFixture f;
    int taken = -1;
    f.Header->SetMessageHandler(CN_NOTIFY, [&](TMessage& M) {
        auto* header = reinterpret_cast<NMHEADER*>(M.LParam);
        if (header->hdr.code != HDN_ITEMCLICK) return;
        taken = header->iItem;
        M.Result = 0;
    });
    test::ClickMouse(f.Header, 110, 5);
    EXPECT_EQ(taken, 2);
    EXPECT_TRUE(f.Log.empty()) << "the handler took the click before the control";
}

TEST(HeaderControl, DraggingAnEdgeResizesWithinTheLimitsAndNotifiesAtTheEnd) {
    THeaderFixture f;
    THeaderSection* name = f.Header->Sections()->Items(0);
    name->SetMaxWidth(80);
    test::MouseDown(f.Header, 50, 5);  // the right edge of "Name"
    test::MouseMove(f.Header, 60, 5, ssLeft);
    EXPECT_EQ(name->Width(), 60);
    EXPECT_TRUE(f.Log.empty()) << "no notice while tracking";
    test::MouseMove(f.Header, 200, 5, ssLeft);
    EXPECT_EQ(name->Width(), 80);
    test::MouseUp(f.Header, 200, 5);
    EXPECT_EQ(f.Log, std::vector<std::string>{"resize Name 80"});
    EXPECT_EQ(f.Header->Sections()->Items(1)->Left(), 80);
}

TEST(HeaderControl, DividerAndSectionUnderAPoint) {
    THeaderFixture f;
    struct Case {
        int X, Section, Divider;
    };
    const Case cases[] = {{0, 0, -1}, {25, 0, -1}, {49, 0, 0}, {52, 1, 0}, {75, 1, -1}, {150, -1, 2}, {160, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(f.Header->SectionAtPos(c.X), c.Section) << c.X;
        EXPECT_EQ(f.Header->DividerAtPos(c.X), c.Divider) << c.X;
    }
}
