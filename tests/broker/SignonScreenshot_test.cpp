// The sign-on window as the user sees it: a screenshot saved to a PNG (for looking at by hand),
// and its controls laid out without overlapping, each inside the area that holds it.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BrokerFixture.h"
#include "broker/EBrokerError.h"
#include "broker/Loginfrm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

std::string Describe(const ui::TControl& Control) {
    ui::TRect r = Control.BoundsRect();
    return Control.Name() + " (" + std::to_string(r.Left) + "," + std::to_string(r.Top) + " " +
           std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + ")";
}

// Every pair of visible controls of one parent that overlap, and controls reaching out of their
// parent's client area.
std::vector<std::string> LayoutFaults(const ui::TWinControl& Parent) {
    std::vector<std::string> faults;
    std::vector<const ui::TControl*> shown;
    for (int i = 0; i < Parent.ControlCount(); ++i)
        if (Parent.Controls(i)->Visible()) shown.push_back(Parent.Controls(i));
    ui::TRect area = Parent.ClientRect();
    for (size_t i = 0; i < shown.size(); ++i) {
        ui::TRect r = shown[i]->BoundsRect();
        if (r.Left < area.Left || r.Top < area.Top || r.Right > area.Right || r.Bottom > area.Bottom)
            faults.push_back(Describe(*shown[i]) + " reaches out of " + Parent.Name());
        for (size_t j = i + 1; j < shown.size(); ++j) {
            ui::TRect both;
            if (ui::IntersectRect(both, r, shown[j]->BoundsRect()))
                faults.push_back(Describe(*shown[i]) + " overlaps " + Describe(*shown[j]));
        }
        if (auto* inner = dynamic_cast<const ui::TWinControl*>(shown[i])) {
            std::vector<std::string> more = LayoutFaults(*inner);
            faults.insert(faults.end(), more.begin(), more.end());
        }
    }
    return faults;
}

class SignonScreenshot : public BrokerFixture {};

}  // namespace

TEST_F(SignonScreenshot, TheSignOnWindowIsSavedAndItsControlsDoNotOverlap) {
    const std::string file = (std::filesystem::current_path() / "signon-window.png").string();
    std::filesystem::remove(file);
    ui::TRect client;
    std::vector<std::string> faults;
    int labelled = 0;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        EXPECT_EQ(form.Caption(), "OSTREL Sign-on");
        client = form.ClientRect();
        faults = LayoutFaults(form);
        // the status line names the host's server, volume, UCI and port
        for (const char* name : {"lblServer", "lblVolume", "lblUCI", "lblPort"})
            if (auto* label = dynamic_cast<ui::TLabel*>(form.FindComponent(name)); label && !label->Caption().empty())
                ++labelled;
        EXPECT_TRUE(ui::test::SaveScreenshot(&form, file));
        dynamic_cast<ui::TButton*>(form.FindComponent("btnCancel"))->Click();
        return ui::mrNone;
    });
    auto broker = NewBroker();
    broker->SetAccessVerifyCodes({});
    EXPECT_THROW(broker->SetConnected(true), EBrokerError);

    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    EXPECT_EQ(labelled, 4);
    QImage shot(QString::fromStdString(file));
    ASSERT_FALSE(shot.isNull()) << file;
    EXPECT_GE(shot.width(), client.Width());
    EXPECT_GE(shot.height(), client.Height());
    // a drawn window, not an empty picture: text and frames in more than a few colours
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
}

}  // namespace zelt::test
