// A control's request to be laid out again reaches a descendant's override, which adds to it.
#include <gtest/gtest.h>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

using namespace ui;

namespace {

// Takes the busy cursor whenever it asks to be laid out, after the parent has placed it.
class TRequestingPanel : public TPanel {
public:
    using TPanel::TPanel;
    int Requests = 0;
    int WidthSeen = -1;

protected:
    void RequestAlign() override {
        TPanel::RequestAlign();
        ++Requests;
        WidthSeen = Width();
        SetCursor(crHourGlass);
    }
};

}  // namespace

TEST(AlignRequest, ChangesThatAskForLayoutCallTheOverride) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(300, 200);
    auto* panel = rtl::Create<TRequestingPanel>(form.get());
    panel->SetParent(form.get());
    const int before = panel->Requests;
    panel->SetAlign(alTop);
    EXPECT_GT(panel->Requests, before);
    EXPECT_EQ(panel->WidthSeen, 300) << "the parent laid it out before the override ran";
    EXPECT_EQ(panel->Cursor(), crHourGlass);
    const int aligned = panel->Requests;
    panel->SetVisible(false);
    EXPECT_GT(panel->Requests, aligned);
}
