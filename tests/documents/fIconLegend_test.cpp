// The icon legend window and the shared module's document pictures: the pages (Surgery only with
// that tab), the remembered place, re-centring on a new font size, Ctrl+Tab between pages, the
// pictures' spoken captions and overlays, and screenshots of the legend and a grouped tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "accessibility/QZ508ImageListLabeler.h"
#include "chart/fPage.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fIconLegend.h"
#include "documents/uDocTree.h"
#include "foundation/QBFn.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "support/ui/UiTestSupport.h"
#include "templates/dShared.h"

using namespace zelt;

namespace {

// A main window that has the surgery tab or not.
class TTabsFrame : public IChartFrame {
public:
    // Read on each TabExists call, so a test may change it between two calls of ShowIconLegend.
    bool Surgery = false;
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    bool TabExists(int PageID) const override { return Surgery && PageID == CT_SURGERY; }
};

// Stands in for the main window: the legend learns through the chart frame whether there is a
// Surgery tab. The frame and the legend pointer are both global, so the destructor has to clear
// them or they would reach into the next test.
class IconLegend : public testing::Test {
protected:
    IconLegend() { SetChartFrame(&FFrame); }
    ~IconLegend() override {
        // A test that closed the legend itself has left the pointer null. One still open is freed
        // while the chart frame is set, in case it needs the frame on its way out.
        if (frmIconLegend) ui::FreeComponent(frmIconLegend);
        SetChartFrame(nullptr);
    }
    // Lists the captions in page order and skips hidden tabs, because a hidden Surgery page is
    // still counted by PageCount.
    static std::vector<std::string> TabCaptions() {
        std::vector<std::string> out;
        for (int i = 0; i < frmIconLegend->pcIcons->PageCount(); ++i)
            if (frmIconLegend->pcIcons->Pages(i)->TabVisible())
                out.push_back(frmIconLegend->pcIcons->Pages(i)->Caption());
        return out;
    }
    // Members are destroyed after the destructor's body, so the global pointer is already reset
    // when this object goes.
    TTabsFrame FFrame;
};

// Asks the labeler for a caption directly, with no control behind the question. The text starts
// empty, so a picture without a caption gives an empty string.
std::string Spoken(TQZ508ImageListLabeler* Labeler, int Index) {
    std::string text;
    Labeler->ImageIndexQuery(nullptr, Index, iltImages, text);
    return text;
}

}  // namespace

TEST_F(IconLegend, SurgeryShowsOnlyWhenTheMainWindowHasItsTab) {
    // The legend is not freed between the rounds, so the second call finds one already open and
    // must still bring up the Surgery tab.
    for (bool surgery : {false, true}) {
        FFrame.Surgery = surgery;
        ShowIconLegend(ilConsults, true);
        ASSERT_NE(frmIconLegend, nullptr);
        EXPECT_TRUE(frmIconLegend->Visible());
        EXPECT_EQ(frmIconLegend->Caption(), "Icon Legend");
        EXPECT_EQ(frmIconLegend->pcIcons->ActivePage(), frmIconLegend->tsConsults);
        std::vector<std::string> want = {"Notes", "Templates", "Reminders", "Consults"};
        if (surgery) want.push_back("Surgery");
        EXPECT_EQ(TabCaptions(), want);
    }
    // The pointer is kept to prove that ilLast reuses the window; the Consults page is still the
    // active one from the last round.
    TfrmIconLegend* shown = frmIconLegend;
    ShowIconLegend(ilLast);  // the same window, the same page
    EXPECT_EQ(frmIconLegend, shown);
    EXPECT_EQ(frmIconLegend->pcIcons->ActivePage(), frmIconLegend->tsConsults);
}

TEST_F(IconLegend, TheWindowReopensWhereItWasLeftAndANewFontSizeCentresIt) {
    ShowIconLegend(ilNotes, true);
    // Left and top get different numbers, so that a mix-up of the two would show.
    frmIconLegend->SetLeft(17);
    frmIconLegend->SetTop(23);
    frmIconLegend->btnOK->Click();  // frees itself
    // The window may still exist just after the click, so the test waits for the global pointer to
    // become null before it opens a new one.
    EXPECT_TRUE(ui::test::WaitFor([] { return frmIconLegend == nullptr; }));
    EXPECT_EQ(LastX, 17);
    ShowIconLegend(ilNotes);
    EXPECT_EQ(frmIconLegend->Left(), 17);
    EXPECT_EQ(frmIconLegend->Top(), 23);
    TfrmIconLegend::SetFontSize(MainFontSize());  // the same size: it stays
    EXPECT_EQ(frmIconLegend->Left(), 17);
    // A real change of size gives up the remembered place. On a screen 1920 wide, a legend 500
    // wide would land at (1920 - 500) / 2 = 710 and no longer at 17.
    TfrmIconLegend::SetFontSize(MainFontSize() + 4);
    EXPECT_EQ(frmIconLegend->Font()->Size(), MainFontSize() + 4);
    EXPECT_EQ(frmIconLegend->Left(), (ui::Screen->Width() - frmIconLegend->Width()) / 2);
    EXPECT_EQ(frmIconLegend->Top(), (ui::Screen->Height() - frmIconLegend->Height()) / 2);
}

TEST_F(IconLegend, CtrlTabMovesBetweenThePages) {
    FFrame.Surgery = false;
    ShowIconLegend(ilReminders, true);
    TfrmIconLegend* f = frmIconLegend;
    // The key goes to the OK button, not to the page control, so the page must turn while the
    // focus is elsewhere. The path is Reminders, Consults, round to Notes, then back.
    ui::test::PressKey(f->btnOK, ui::VK_TAB, ui::ssCtrl);
    EXPECT_EQ(f->pcIcons->ActivePage(), f->tsConsults);
    ui::test::PressKey(f->btnOK, ui::VK_TAB, ui::ssCtrl);
    EXPECT_EQ(f->pcIcons->ActivePage(), f->tsNotes) << "wraps round, past the hidden Surgery page";
    // Shift reverses the direction: from the first page it wraps to the last visible one, which is
    // Consults while Surgery is hidden.
    ui::test::PressKey(f->btnOK, ui::VK_TAB, ui::ssCtrl | ui::ssShift);
    EXPECT_EQ(f->pcIcons->ActivePage(), f->tsConsults);
}

TEST_F(IconLegend, ThePicturesSpeakTheirCaptions) {
    TdmodShared& shared = EnsureShared();
    struct Case {
        TQZ508ImageListLabeler* Labeler;
        int Count, Index;
        const char* Want;
    };
    // Count is the size of the picture list behind the labeler and Index one picture in it,
    // counted from 0. Row 12 of the notes expects an empty text: a picture may have no caption.
    const Case cases[] = {
        {shared.imgLblNotes(), 15, 0, "Top Grouping"},
        {shared.imgLblNotes(), 15, 4, "Note with Addenda"},
        {shared.imgLblNotes(), 15, 10, "Interdisciplanary entry with addenda"},
        {shared.imgLblNotes(), 15, 12, ""},
        {shared.imgLblImages(), 15, 7, "Folder Plus"},
        {shared.imgLblConsults(), 9, 7, "Interfacility Consult Request"},
        {shared.imgLblSurgery(), 13, 12, "Non-OR case with attached report"},
        {shared.imgLblReminders(), 8, 5, "Unevaluated Reminder"},
        {shared.imgLblReminders2(), 10, 9, "Reminder Category Check"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Labeler->EffectiveImageList()->Count(), c.Count) << c.Want;
        EXPECT_EQ(Spoken(c.Labeler, c.Index), c.Want);
    }
    // Index 7, "Folder Plus", depends on this: imgImages has only 7 pictures, 0 to 6, while the
    // notes' list has 15.
    EXPECT_EQ(shared.imgLblImages()->ImageList(), shared.imgNotes()) << "it speaks the notes' pictures";
    EXPECT_EQ(shared.imgReminders()->Width(), 20);
    EXPECT_EQ(shared.imgReminders2()->Width(), 32);
    // An overlay slot is not a picture number: slot 0 points to picture 6 of the same list and
    // slot 1 to picture 7.
    EXPECT_EQ(shared.imgReminders()->OverlayImage(0), 6);
    EXPECT_EQ(shared.imgReminders()->OverlayImage(1), 7);
    EXPECT_EQ(shared.imgReminders2()->OverlayImage(0), 4);
    EXPECT_EQ(shared.imgImages()->Count(), 7);
    // the document pictures differ from one another
    ui::TBitmap single, parent;
    shared.imgNotes()->GetBitmap(IMG_SINGLE, &single);
    shared.imgNotes()->GetBitmap(IMG_PARENT, &parent);
    bool differ = false;
    // Both loops stop at the first pixel that differs. Two pictures that loaded as the same blank
    // square would run through all 256 pixels and fail.
    for (int y = 0; y < 16 && !differ; ++y)
        for (int x = 0; x < 16 && !differ; ++x) differ = single.Pixel(x, y) != parent.Pixel(x, y);
    EXPECT_TRUE(differ);
}

TEST_F(IconLegend, Screenshots) {
    ShowIconLegend(ilNotes, true);
    const std::string legend = (std::filesystem::current_path() / "icon-legend-notes.png").string();
    // A picture left by an earlier run would satisfy the exists check, so it is removed first.
    std::filesystem::remove(legend);
    EXPECT_TRUE(ui::test::SaveScreenshot(frmIconLegend, legend) && std::filesystem::exists(legend));

    // a grouped document tree with its pictures and state pictures
    std::unique_ptr<ui::TForm> form = rtl::CreateUnique<ui::TForm>(nullptr);
    form->SetCaption("Document tree");
    form->SetClientSize(420, 260);
    // The form owns the tree, so the plain pointer is valid as long as the form is and is never
    // deleted here.
    auto* tree = rtl::Create<TQBTreeView>(form.get());
    tree->SetParent(form.get());
    tree->SetAlign(ui::alClient);
    tree->SetImages(EnsureShared().imgNotes());
    tree->SetStateImages(EnsureShared().imgImages());
    rtl::TStringList source, lines;
    // Piece 14 names the parent: 12 hangs under 11 and 14 under 13, while 1 means the top. Piece
    // 13 holds the mark +, < or >. Two authors occur, which gives the grouping two groups.
    const char* const docs[] = {
        "11^NURSING NOTE^3261221.08^^1202;Quiller,Jonas;QUILLER,JONAS^3 NORTH^completed^^^^1^^+^1^",
        "12^Addendum to NURSING NOTE^3261222.08^^1202;Quiller,Jonas;QUILLER,JONAS^3 NORTH^completed^^^^0^^^11^",
        "13^HOSPITALIST NOTE^3261223.08^^1201;Tallis,Maren;TALLIS,MAREN^3 NORTH^completed^^^^0^^<^1^",
        "14^PHARMACY ENTRY^3261224.08^^1201;Tallis,Maren;TALLIS,MAREN^3 NORTH^completed^^^^-1^^>^13^",
        "15^PROGRESS NOTE^3261225.08^^1201;Tallis,Maren;TALLIS,MAREN^3 NORTH^completed^^^^0^^^1^",
    };
    for (const char* d : docs) source.Add(d);
    TDNXContext context;
    context.Status = "1";
    context.GroupBy = "A";
    // The status 1 and the group A passed here repeat those in the context; the two calls have to
    // agree, as the first makes the lines from which the second builds the tree.
    CreateListItemsForDocumentTree(&lines, &source, 1, "A", false, CT_NOTES);
    BuildDocumentTree2(&lines, tree, context, CT_NOTES);
    tree->FullExpand();
    form->Show();
    EXPECT_EQ(tree->Items()->GetFirstNode()->Text(), "All signed notes by author");
    const std::string file = (std::filesystem::current_path() / "document-tree-grouped.png").string();
    std::filesystem::remove(file);
    EXPECT_TRUE(ui::test::SaveScreenshot(form.get(), file) && std::filesystem::exists(file));
    // The picture lists belong to the shared module and not to this form, so the tree lets go of
    // them before it is destroyed.
    tree->SetImages(nullptr);
    tree->SetStateImages(nullptr);
}
