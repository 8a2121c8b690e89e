// The drawers' test page: an editor, a "New Note" button that shows it, the notes tab's frame on
// the left and a drawers form in a panel under a splitter, against the in-process host with the
// demo templates; and a recording implementation of what the drawers ask of the reminders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TemplatesFixture.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "templates/drawers/fDrawers.h"
#include "templates/drawers/mDrawers.h"
#include "templates/drawers/uDrawerReminders.h"

namespace zelt::test {

class TRecordingReminders : public IDrawerReminders {
public:
    TRecordingReminders();
    ~TRecordingReminders() override;
    bool InteractiveRemindersActive() override { return true; }
    bool InitialRemindersLoaded() override { return Loaded; }
    void StartupReminders() override;
    TReminderStatus GetReminderStatus() override { return Status; }
    void BuildReminderTree(TQBTreeView* Tree) override;
    void NotifyWhenRemindersChange(const TNotifyMethod& Proc) override;
    void RemoveNotifyRemindersChange(const TNotifyMethod& Proc) override;
    void NotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc) override;
    void RemoveNotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc) override;
    void ViewReminderDialog(TQBTreeNode* RemNode, bool InitDlg) override;

    bool Loaded = false;
    TReminderStatus Status = rsApplicable;
    std::vector<std::string> Log;
    TQBNotifyList Changes, Processing;
};

class DrawersTest : public TemplatesTest {
protected:
    DrawersTest();
    ~DrawersTest() override;

    // Makes the frame (Init on a 360-pixel panel) or the form (in the 400-pixel panel).
    TfraDrawers* MakeFrame();
    TfrmDrawers* MakeForm();
    // The node among Parent's children (the top level for nullptr) shown as Text.
    ui::TTreeNode* Child(ui::TTreeView* Tree, ui::TTreeNode* Parent, const std::string& Text);
    // Opens the nodes named from the top, in order; the last one is selected.
    ui::TTreeNode* Walk(TTemplatesDrawer& Drawer, const std::vector<std::string>& Path);
    std::vector<std::string> TopTexts(ui::TTreeView* Tree);
    void Pump();

    std::unique_ptr<ui::TForm> Page;
    ui::TPanel* pnlLeft = nullptr;
    ui::TPanel* pnlFrame = nullptr;
    ui::TSplitter* Splitter = nullptr;
    ui::TPanel* pnlForm = nullptr;
    ui::TRichEdit* Editor = nullptr;
    ui::TButton* NewNote = nullptr;
    int NewNoteClicks = 0;
    TfraDrawers* Frame = nullptr;
    TfrmDrawers* Form = nullptr;
};

}  // namespace zelt::test
