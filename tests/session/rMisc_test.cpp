// Saved geometry applied to forms and controls, dialog bounds kept for the session, tool-menu
// parsing and the other calls of the session, against the in-process host.
#include <gtest/gtest.h>

#include <numeric>

#include "SessionFixture.h"
#include "broker/QBNet.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "session/rMisc.h"
#include "support/Lines.h"

namespace zelt::test {
namespace {


// A header with sections side by side from the left edge.
class TTestHeader : public ui::TCustomControl, public IHeaderSections {
public:
    TTestHeader(rtl::TComponent* AOwner, std::vector<int> Widths)
        : ui::TCustomControl(AOwner), FWidths(std::move(Widths)) {}
    int SectionCount() const override { return static_cast<int>(FWidths.size()); }
    int SectionWidth(int Index) const override { return FWidths.at(static_cast<size_t>(Index)); }
    void SetSectionWidth(int Index, int Width) override { FWidths.at(static_cast<size_t>(Index)) = Width; }
    // Sums the widths before Index, so with widths 100, 40, 40 section 2 starts at 140 and section
    // 0 at 0. Index must lie between 0 and the section count, because this method has no bounds
    // check, while the width calls throw through at().
    int SectionLeft(int Index) const override {
        return std::accumulate(FWidths.begin(), FWidths.begin() + Index, 0);
    }
    std::vector<int> FWidths;
};

// The orders page as the column calls see it.
class TTestOrdersPage : public ui::TForm, public IEvtColWidthHolder {
public:
    using ui::TForm::TForm;
    int EvtColWidth() const override { return FEvtColWidth; }
    void SetEvtColWidth(int Value) override { FEvtColWidth = Value; }
    // Starts at 0, so a later 400 can only have come through SetEvtColWidth.
    int FEvtColWidth = 0;
};

// Gives its tests one loaded set of saved sizes and a 600 by 400 form named frmTest. The form's
// name selects the saved entry, and its size is the limit that clipped panels are measured
// against.
class GeometryTest : public SessionTest {
protected:
    GeometryTest() {
        // A "~" line opens a section and the lines after it go to that section's list, without
        // their leading "i" and with "=" after the key. The lines under ~Other reach none of the
        // three lists; if they fell through to the previous one, uColumns would gain a pnlLeft
        // entry.
        Answer("QBWCH LOADALL", {"~Bounds", "ifrmTest^10,20,300,200", "ifrmBig^0,0,0,0",
                                 "ifrmTest.pnlLeft^5,6,900,900", "ifrmTest.pnlPart^-4,x,,",
                                 "ifrmTest.pnlZero^0,0,0,0",
                                 "~Widths", "ifrmTest.pnlLeft^250", "ifrmTest.pnlWide^5000",
                                 "~Columns", "ifrmOrders.hdrOrders^400,100,50",
                                 "ifrmTest.hdrList^100,0,-3", "iSpellCheckerSettings^a^b",
                                 "~Other", "ifrmTest.pnlLeft^1,1,1,1"});
        LoadSizes();
        // Drops the load just made from the record of calls, so that a test can expect an empty
        // record as long as nothing is asked again.
        ForgetSent();
        FFormHolder = rtl::CreateUnique<ui::TForm>(nullptr);
        FForm = FFormHolder.get();
        FForm->SetName("frmTest");
        FForm->SetBounds(0, 0, 600, 400);
    }

    // The form is both owner and parent here, and the two roles differ: the owner's name becomes
    // the first part of the saved key, while the parent's size limits the bounds and widths
    // applied later.
    ui::TPanel* NewPanel(const char* Name, int Left, int Top, int Width, int Height) {
        auto* panel = rtl::Create<ui::TPanel>(FForm);
        panel->SetName(Name);
        panel->SetParent(FForm);
        panel->SetBounds(Left, Top, Width, Height);
        return panel;
    }

    // Owns the form, which has no owner component of its own; FForm is a plain pointer to the same
    // object and must not be deleted.
    std::unique_ptr<ui::TForm> FFormHolder;
    ui::TForm* FForm;
};

TEST_F(GeometryTest, SectionsAreReadIntoTheirLists) {
    // Values are stored as raw text, so the malformed "-4,x,," is kept as it is and is interpreted
    // when it is applied.
    EXPECT_EQ(LinesOf(uBounds), (Lines{"frmTest=10,20,300,200", "frmBig=0,0,0,0",
                                       "frmTest.pnlLeft=5,6,900,900", "frmTest.pnlPart=-4,x,,",
                                       "frmTest.pnlZero=0,0,0,0"}));
    EXPECT_EQ(LinesOf(uWidths), (Lines{"frmTest.pnlLeft=250", "frmTest.pnlWide=5000"}));
    // only the first "^" of a line becomes "="
    EXPECT_EQ(LinesOf(uColumns), (Lines{"frmOrders.hdrOrders=400,100,50", "frmTest.hdrList=100,0,-3",
                                        "SpellCheckerSettings=a^b"}));
}

TEST_F(GeometryTest, SizesAreAskedOnceAndLoadSizesAsksAgain) {
    SetUserBounds(FForm);
    SetUserWidths(FForm);
    int left, top, width, height;
    SetUserBounds2("frmTest", left, top, width, height);
    std::string text;
    SetUserString("SpellCheckerSettings", text);
    EXPECT_EQ(text, "a^b");
    EXPECT_EQ(SentNames(), Lines{});   // loaded once, by the first use
    // This reply has no ~Bounds section, which is how the test can tell replaced lists from merged
    // ones: uBounds must end up empty instead of keeping its five lines.
    Answer("QBWCH LOADALL", {"~Columns", "iSpellCheckerSettings^c"});
    LoadSizes();
    SetUserString("SpellCheckerSettings", text);
    EXPECT_EQ(text, "c");
    EXPECT_EQ(uBounds.Count(), 0);     // the old lists are replaced
    // An unknown key overwrites the "c" still in text with an empty string. It also causes no new
    // request, as the single LOADALL below shows.
    SetUserString("Unknown", text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(SentNames(), Lines{"QBWCH LOADALL"});
}

TEST_F(GeometryTest, KeysAreTheFormOrTheOwnerAndControl) {
    ui::TPanel* panel = NewPanel("pnlLeft", 0, 0, 10, 10);
    EXPECT_EQ(SizeKey(FForm), "frmTest");
    EXPECT_EQ(SizeKey(panel), "frmTest.pnlLeft");
}

TEST_F(GeometryTest, FormBounds) {
    SetUserBounds(FForm);
    EXPECT_EQ(FForm->BoundsRect(), ui::Bounds(10, 20, 300, 200));
    // Renaming the form is enough to select another saved entry, because the key is built from the
    // current name on each call.
    FForm->SetName("frmBig");
    SetUserBounds(FForm);
    EXPECT_EQ(FForm->WindowState(), ui::wsMaximized);   // whatever its size
    FForm->SetName("frmNeverSaved");
    // Undoes the maximized state from the step before, so that the bounds compared below are those
    // of a normal window.
    FForm->SetWindowState(ui::wsNormal);
    FForm->SetBounds(1, 2, 3, 4);
    SetUserBounds(FForm);
    EXPECT_EQ(FForm->BoundsRect(), ui::Bounds(1, 2, 3, 4));
}

// Each case makes a new panel on the same form, named after a saved entry. For pnlLeft the saved
// 5,6,900,900 becomes 595 wide and 394 high, since 600 - 5 and 400 - 6 are all that is left of the
// parent.
TEST_F(GeometryTest, ControlBounds) {
    struct Case { const char* name; ui::TRect before; ui::TRect after; };
    const Case cases[] = {
        // clipped to the parent's width and height less its left and top
        {"pnlLeft", ui::Bounds(1, 1, 50, 50), ui::Bounds(5, 6, 600 - 5, 400 - 6)},
        // left at least 0; a piece that is no number or is missing keeps the current value
        {"pnlPart", ui::Bounds(7, 8, 60, 70), ui::Bounds(0, 8, 60, 70)},
        // not a form: all four taken as they are
        {"pnlZero", ui::Bounds(7, 8, 60, 70), ui::Bounds(0, 0, 0, 0)},
        {"pnlNone", ui::Bounds(7, 8, 60, 70), ui::Bounds(7, 8, 60, 70)},
    };
    for (const Case& c : cases) {
        ui::TPanel* panel = NewPanel(c.name, c.before.Left, c.before.Top, c.before.Width(), c.before.Height());
        SetUserBounds(panel);
        EXPECT_EQ(panel->BoundsRect(), c.after) << c.name;
    }
}

TEST_F(GeometryTest, NamedBoundsAndWidths) {
    // Starts at -1 so that the zeros expected further down prove the variables were written, not
    // just left alone.
    int left = -1, top = -1, width = -1, height = -1;
    SetUserBounds2("frmTest", left, top, width, height);
    EXPECT_EQ((std::vector<int>{left, top, width, height}), (std::vector<int>{10, 20, 300, 200}));
    // Nothing is clipped or kept in this form of the call: -4 stays negative, and the unreadable
    // or empty pieces become 0. SetUserBounds on a control with the same entry gives left 0 and
    // keeps the current values.
    SetUserBounds2("frmTest.pnlPart", left, top, width, height);
    EXPECT_EQ((std::vector<int>{left, top, width, height}), (std::vector<int>{-4, 0, 0, 0}));
    SetUserBounds2("unknown", left, top, width, height);
    EXPECT_EQ((std::vector<int>{left, top, width, height}), (std::vector<int>{0, 0, 0, 0}));

    ui::TPanel* left250 = NewPanel("pnlLeft", 10, 0, 100, 50);
    SetUserWidths(left250);
    EXPECT_EQ(left250->Width(), 250);
    ui::TPanel* wide = NewPanel("pnlWide", 10, 0, 100, 50);
    SetUserWidths(wide);
    EXPECT_EQ(wide->Width(), 600 - 10);   // at most the parent's width less its left
    ui::TPanel* unsaved = NewPanel("pnlOther", 10, 0, 100, 50);
    SetUserWidths(unsaved);
    EXPECT_EQ(unsaved->Width(), 100);
}

// Covers a plain header, a header on a page that remembers the event column width, and a control
// that has no sections.
TEST_F(GeometryTest, HeaderColumnsAreLimitedToTheClientWidth) {
    auto* header = rtl::Create<TTestHeader>(FForm, std::vector<int>{40, 40, 40});
    header->SetName("hdrList");
    header->SetParent(FForm);
    header->SetBounds(0, 0, 300, 20);
    SetUserColumns(header);
    EXPECT_EQ(header->FWidths, (std::vector<int>{100, 40, 40}));   // 0 and below leave it

    auto ordersPage = rtl::CreateUnique<TTestOrdersPage>(nullptr);
    TTestOrdersPage& orders = *ordersPage;
    orders.SetName("frmOrders");
    auto* hdrOrders = rtl::Create<TTestHeader>(&orders, std::vector<int>{40, 40, 40});
    hdrOrders->SetName("hdrOrders");
    hdrOrders->SetParent(&orders);
    hdrOrders->SetBounds(0, 0, 300, 20);
    // The saved widths are 400, 100 and 50, too wide for a header of 300. Sections are limited
    // from left to right, with 5 held back for each section still to be placed, so none of them
    // disappears.
    SetUserColumns(hdrOrders);
    // 300 - 3*5 - 0 = 285 for the first; then 300 - 2*5 - 285 is below 5, so 5; likewise the last
    EXPECT_EQ(hdrOrders->FWidths, (std::vector<int>{285, 5, 5}));
    EXPECT_EQ(orders.EvtColWidth(), 400);   // the stored value, for event-delayed orders
    // The text to save takes its first width from the page's 400, not from the 285 on screen.
    // Saving from a narrow window therefore does not shrink the stored first column.
    EXPECT_EQ(StrUserColumns(hdrOrders), "C^frmOrders.hdrOrders^400,5,5");

    // A control without IHeaderSections is left untouched, and its text to save still has the key
    // but nothing after the last "^".
    ui::TPanel* notHeader = NewPanel("pnlPlain", 0, 0, 30, 30);
    SetUserColumns(notHeader);
    EXPECT_EQ(notHeader->Width(), 30);
    EXPECT_EQ(StrUserColumns(notHeader), "C^frmTest.pnlPlain^");
}

// The texts share one layout, a letter for the kind, the key and the values, joined by "^". The
// header here has no parent, yet its key still starts with frmTest, which shows that the owner
// supplies the prefix.
TEST_F(GeometryTest, TextsToSave) {
    ui::TPanel* panel = NewPanel("pnlLeft", 5, 6, 250, 120);
    auto* header = rtl::Create<TTestHeader>(FForm, std::vector<int>{30, 120, 45});
    header->SetName("hdrList");
    FForm->SetBounds(10, 20, 640, 480);
    EXPECT_EQ(StrUserBounds(FForm), "B^frmTest^10,20,640,480");
    EXPECT_EQ(StrUserBounds(panel), "B^frmTest.pnlLeft^5,6,250,120");
    EXPECT_EQ(StrUserWidth(panel), "W^frmTest.pnlLeft^250");
    EXPECT_EQ(StrUserColumns(header), "C^frmTest.hdrList^30,120,45");
    EXPECT_EQ(StrUserBounds2("frmNotes", 1, 2, 3, 4), "B^frmNotes^1,2,3,4");
    // Strings are saved with the same letter as columns, in line with loading, where
    // SpellCheckerSettings is found in the ~Columns section.
    EXPECT_EQ(StrUserString("SpellCheckerSettings", "x,y"), "C^SpellCheckerSettings^x,y");
    // A maximized form is written as four zeros whatever its real bounds, and SetUserBounds turns
    // four zeros back into a maximized form.
    FForm->SetWindowState(ui::wsMaximized);
    EXPECT_EQ(StrUserBounds(FForm), "B^frmTest^0,0,0,0");
}

TEST_F(SessionTest, SizesAndFontSizeAreSaved) {
    Answer("QBWCH SAVEALL", {});
    Answer("QBWCH SAVFONT", {});
    rtl::TStringList sizes;
    sizes.Add("B^frmFrame^0,0,800,600");
    sizes.Add("W^frmFrame.pnlLeft^200");
    // The lines travel as a single list parameter, numbered from 1 in the order they were added.
    SaveUserSizes(sizes);
    SaveUserFontSize(12);
    EXPECT_EQ(Sent(), (Lines{"QBWCH SAVEALL({1=B^frmFrame^0,0,800,600;2=W^frmFrame.pnlLeft^200})",
                             "QBWCH SAVFONT(12)"}));
}

TEST_F(SessionTest, FontSize) {
    struct Case { Lines reply; int size; };
    // 24 is cut to the upper limit of 18, text that is no number and an empty reply both give 8,
    // and blanks around a number are ignored.
    const Case cases[] = {{{"10"}, 10}, {{"24"}, 18}, {{"big"}, 8}, {{}, 8}, {{" 14 "}, 14}};
    for (const Case& c : cases) {
        Answer("QBWCH LDFONT", c.reply);
        EXPECT_EQ(UserFontSize(), c.size) << (c.reply.empty() ? "" : c.reply[0]);
    }
}

// ---- Dialog bounds

TEST_F(SessionTest, SizeHolderAsksOnceForWhatIsSaved) {
    // Replies are chosen by the name asked for, so frmNone, which is not listed, gets nothing
    // back.
    AnswerBy("QBWCH LOADSIZ", {{"frmPtSel", {"10,20,500,400"}}});
    TSizeHolder holder;
    EXPECT_EQ(holder.GetSize("frmPtSel"), "10,20,500,400");
    EXPECT_EQ(holder.GetSize("frmPtSel"), "10,20,500,400");
    EXPECT_EQ(holder.GetSize("frmNone"), "");
    EXPECT_EQ(holder.GetSize("frmNone"), "");   // nothing saved: asked again
    EXPECT_EQ(Sent(), (Lines{"QBWCH LOADSIZ(frmPtSel)", "QBWCH LOADSIZ(frmNone)",
                             "QBWCH LOADSIZ(frmNone)"}));
    // SetSize replaces a value that was loaded earlier and also accepts names that were never
    // asked for; GetSize then returns the held value.
    holder.SetSize("frmPtSel", "1,2,3,4");
    holder.SetSize("frmFlags", "5,6,7,8");
    EXPECT_EQ(holder.GetSize("frmPtSel"), "1,2,3,4");
    rtl::TStringList lines;
    lines.Add("first");
    // Appends to the list without clearing it, in the same "B^" layout as StrUserBounds. frmNone
    // had no saved size and adds no line.
    holder.AddSizesToStrList(&lines);
    EXPECT_EQ(LinesOf(lines), (Lines{"first", "B^frmPtSel^1,2,3,4", "B^frmFlags^5,6,7,8"}));
}

// The saved height is corrected for the caption's difference from 19, so 500 with a caption of 22
// is saved as 497. Height 0 with a caption of 30 goes below zero on the way, so a save that
// stopped at 0 could not be restored.
TEST(DialogHeights, SavedAgainstTheDesignCaptionAndGivenBackTheSame) {
    EXPECT_EQ(BoundsHeightToSave(500, 22), 497);
    EXPECT_EQ(BoundsHeightToSave(500, 19), 500);
    for (int caption : {15, 19, 22, 30})
        for (int height : {0, 120, 500})
            EXPECT_EQ(BoundsHeightToRestore(BoundsHeightToSave(height, caption), caption), height)
                << caption << " " << height;
}

TEST_F(SessionTest, DialogBoundsSavedAndRestoredComeBackTheSame) {
    // SaveUserBounds writes to this shared holder and SetFormPosition reads from it. Starting with
    // an empty one means that what is restored was saved by this test.
    SizeHolder = std::make_unique<TSizeHolder>();
    const ui::TRect area = ui::Screen->WorkAreaRect();
    auto formHolder = rtl::CreateUnique<ui::TForm>(nullptr);
    ui::TForm& form = *formHolder;
    form.SetName("frmFlags");
    form.SetBounds(area.Left + 30, area.Top + 40, 320, 240);
    // Repeats the round trip because a small error in the height correction would add up with each
    // save and restore.
    for (int session = 0; session < 3; ++session) {
        SaveUserBounds(&form);
        // Moves the form away first; otherwise a SetFormPosition that did nothing would pass.
        form.SetBounds(0, 0, 10, 10);
        SetFormPosition(&form);
        EXPECT_EQ(form.BoundsRect(), ui::Bounds(area.Left + 30, area.Top + 40, 320, 240)) << session;
    }
    form.SetWindowState(ui::wsMaximized);
    SaveUserBounds(&form);
    EXPECT_EQ(SizeHolder->GetSize("frmFlags"), "0,0,0,0");
    // Back to normal before restoring, so that the maximized state checked next comes from the
    // saved zeros.
    form.SetWindowState(ui::wsNormal);
    SetFormPosition(&form);
    EXPECT_EQ(form.WindowState(), ui::wsMaximized);
    EXPECT_EQ(Sent(), Lines{});   // all from the holder
}

TEST_F(SessionTest, DialogPositionIsKeptInsideTheWorkArea) {
    SizeHolder = std::make_unique<TSizeHolder>();
    const ui::TRect area = ui::Screen->WorkAreaRect();
    auto formHolder = rtl::CreateUnique<ui::TForm>(nullptr);
    ui::TForm& form = *formHolder;
    form.SetName("frmFlags");
    form.SetBounds(5, 5, 100, 80);
    // The saved corner is 50 from the right and 20 from the bottom, too close for a form of 200 by
    // 100. The form is moved back until it fits and its size is not reduced.
    SizeHolder->SetSize("frmFlags", std::to_string(area.Right - 50) + "," + std::to_string(area.Bottom - 20) + ",200,100");
    SetFormPosition(&form);
    EXPECT_EQ(form.BoundsRect(), ui::Bounds(area.Right - 200, area.Bottom - 100, 200, 100));
    // missing pieces keep the current size
    SizeHolder->SetSize("frmFlags", std::to_string(area.Left + 15) + "," + std::to_string(area.Top + 25));
    // Relies on the step before: the 200 by 100 expected here is the size the form already has,
    // since the saved text holds just left and top.
    SetFormPosition(&form);
    EXPECT_EQ(form.BoundsRect(), ui::Bounds(area.Left + 15, area.Top + 25, 200, 100));
    Answer("QBWCH LOADSIZ", {});
    form.SetName("frmUnsaved");
    form.SetBounds(1, 2, 3, 4);
    SetFormPosition(&form);
    EXPECT_EQ(form.BoundsRect(), ui::Bounds(1, 2, 3, 4));
}

// ---- Tool menu

struct ToolEntry {
    std::string Caption, Action, MenuID, SubMenuID;
    bool operator==(const ToolEntry&) const = default;
};

// Lets a failed comparison print the entries in readable form.
std::ostream& operator<<(std::ostream& Out, const ToolEntry& Entry) {
    return Out << "{" << Entry.Caption << "|" << Entry.Action << "|" << Entry.MenuID << "|"
               << Entry.SubMenuID << "}";
}

// Copies the shared menu items into plain values, in menu order, so that whole menus can be
// compared with ==.
std::vector<ToolEntry> ToolEntries() {
    std::vector<ToolEntry> entries;
    for (const auto& item : uToolMenuItems)
        entries.push_back({item->Caption, item->Action, item->MenuID, item->SubMenuID});
    return entries;
}

TEST_F(SessionTest, ToolMenuHeadingsAndEntries) {
    struct Case { Lines reply; std::vector<ToolEntry> entries; };
    // An ID in brackets at the end of a caption files the entry under the heading with that ID,
    // even when the heading comes later, and the blank before the bracket stays in the caption.
    // IDs are matched without regard to case or outer blanks and are stored in capitals. The first
    // "=" ends the caption and the first "^" after it ends the action, so "calc^ignored^pieces"
    // gives "calc". A heading may itself be filed under another, as Sub is under TOP.
    const Case cases[] = {
        {{"Labs [LAB]=labview.sh %DFN", "Lab Tools=SUBMENU [LAB]"},
         {{"Labs ", "labview.sh %DFN", "", "LAB"}, {"Lab Tools", "", "LAB", ""}}},
        {{"Notes [XYZ]=notes.sh"},   // names no heading: whole caption, top level
         {{"Notes [XYZ]", "notes.sh", "", ""}}},
        {{"A=SUBMENU lab", "B=submenu [Lab]", "C [lab ]=c.sh"},   // the first one is the heading
         {{"A", "", "LAB", ""}, {"B", "", "", "LAB"}, {"C ", "c.sh", "", "LAB"}}},
        {{"Calc=calc^ignored^pieces", "Web=https://x.test/?a=b", "NoAction"},
         {{"Calc", "calc", "", ""}, {"Web", "https://x.test/?a=b", "", ""}, {"NoAction", "", "", ""}}},
        {{"[A]=a.sh", "x]=y", "[]=z"},   // an ID of nothing before it; too short to hold one
         {{"[A]", "a.sh", "", ""}, {"x]", "y", "", ""}, {"[]", "z", "", ""}}},
        {{"Sub [TOP]=SUBMENU [INNER]", "Top=SUBMENU [TOP]", "Leaf [INNER]=leaf.sh"},   // nested
         {{"Sub ", "", "INNER", "TOP"}, {"Top", "", "TOP", ""}, {"Leaf ", "leaf.sh", "", "INNER"}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        Answer("QBWU TOOLMENU", c.reply);
        // Rebuilds the shared list on each call. The last case has an empty reply and follows a
        // filled menu, so entries left over from before would show up there.
        GetToolMenu();
        EXPECT_EQ(ToolEntries(), c.entries) << (c.reply.empty() ? "" : c.reply[0]);
    }
}

// Matches the level exactly; an empty Level selects the entries of the top level.
Lines CaptionsOf(const std::string& Level) {
    Lines captions;
    for (const auto& item : uToolMenuItems)
        if (item->SubMenuID == Level) captions.push_back(item->Caption);
    return captions;
}

// "Tool a" to "Tool b", and "More..." after them when More is set.
Lines Tools(int First, int Last, bool More = false) {
    Lines tools;
    for (int i = First; i <= Last; ++i) tools.push_back("Tool " + std::to_string(i));
    if (More) tools.push_back("More...");
    return tools;
}

TEST_F(SessionTest, ToolMenuLevelsHoldTwentyNineEntriesAndMore) {
    struct Case { int topLevel; std::vector<Lines> levels; };
    // A level shows up to 30 entries. When more remain, it takes 29 and a "More..." that leads to
    // the next level. So 59 splits into 29 and 30, while 60 leaves 31 after the first level and
    // needs a third: 29, 29 and 2.
    const Case cases[] = {
        {30, {Tools(1, 30)}},
        {31, {Tools(1, 29, true), Tools(30, 31)}},
        {59, {Tools(1, 29, true), Tools(30, 59)}},
        {60, {Tools(1, 29, true), Tools(30, 58, true), Tools(59, 60)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topLevel);
        // the heading is tool 1 of the top level; what is filed under it is not counted
        Lines reply = {"Tool 1=SUBMENU [GRP]", "Inside [GRP]=g"};
        for (int i = 2; i <= c.topLevel; ++i)
            reply.push_back("Tool " + std::to_string(i) + "=t" + std::to_string(i));
        Answer("QBWU TOOLMENU", reply);
        GetToolMenu();
        EXPECT_EQ(CaptionsOf(""), c.levels[0]);
        for (size_t level = 1; level < c.levels.size(); ++level)
            EXPECT_EQ(CaptionsOf("MORE^" + std::to_string(level)), c.levels[level]) << level;
        // The level after the last expected one must be empty, which catches a "More..." that was
        // added too often.
        EXPECT_EQ(CaptionsOf("MORE^" + std::to_string(c.levels.size())), Lines{});
        EXPECT_EQ(CaptionsOf("GRP"), Lines{"Inside "});
        // Every reply line gives one item and each further level adds one "More...". For 60 tools
        // that is 61 lines plus 2, so 63.
        EXPECT_EQ(uToolMenuItems.size(), reply.size() + c.levels.size() - 1);
    }
}

TEST_F(SessionTest, OtherCalls) {
    Answer("QBWPT1 PCDETAIL", {"Primary care team: GREEN", "Provider: ONE"});
    // Names and values alternate, one per line. IO comes last with no value after it and is still
    // listed, as "IO=".
    Answer("QBWUX SYMTAB", {"DUZ", "42", "DT", "3140512", "IO"});
    Answer("JQW GET VARIABLE VALUE", {"4242"});
    AnswerBy("QBWU PATCH", {{"QB*3.0*280", {"1"}}});
    Answer("QBWU OVERDL", {"0"});
    Answer("QBWU VERSRV", {"1.0.0.0"});
    Answer("QBWU VERSION", {"3.0"});
    Answer("QBWPT SHARE", {"ignored"});
    EXPECT_EQ(LinesOf(DetailPrimaryCare("5")), (Lines{"Primary care team: GREEN", "Provider: ONE"}));
    rtl::TStringList symbols;
    // This line must be gone afterwards: ListSymbolTable replaces the contents of the list it is
    // given.
    symbols.Add("stale");
    ListSymbolTable(&symbols);
    EXPECT_EQ(LinesOf(symbols), (Lines{"DUZ=42", "DT=3140512", "IO="}));
    EXPECT_EQ(MScalar("$J"), "4242");
    EXPECT_TRUE(ServerHasPatch("QB*3.0*280"));
    // No reply is set for this patch, and an empty answer counts as not installed.
    EXPECT_FALSE(ServerHasPatch("QB*3.0*999"));
    EXPECT_FALSE(SiteSpansIntlDateLine());
    EXPECT_EQ(ServerVersion("QB ZELT GUI CHART", "1.0.0.0"), "1.0.0.0");
    EXPECT_EQ(PackageVersion("QB"), "3.0");
    // The number is sent as eight hexadecimal digits in capitals, padded with zeros, and "5" moves
    // from first argument to last parameter. The address depends on the machine, so the expected
    // text is built with DottedIPStr.
    SetShareNode("5", 0x1A2B);
    EXPECT_EQ(Sent(), (Lines{"QBWPT1 PCDETAIL(5)", "QBWUX SYMTAB()", "JQW GET VARIABLE VALUE(@$J)",
                             "QBWU PATCH(QB*3.0*280)", "QBWU PATCH(QB*3.0*999)", "QBWU OVERDL()",
                             "QBWU VERSRV(QB ZELT GUI CHART,1.0.0.0)", "QBWU VERSION(QB)",
                             "QBWPT SHARE(" + DottedIPStr() + ",00001A2B,5)"}));
}

TEST_F(SessionTest, ProcedureAvailability) {
    rtl::TStringList names;
    names.Add("QBWU USERINFO");
    names.Add("QBWU NOSUCH");
    struct Case { Lines reply; bool available; };
    // The reply has one line for each name asked about, and a single "0" in any position makes the
    // whole answer false. An empty reply also counts as not available.
    const Case cases[] = {{{"1", "1"}, true}, {{"1", "0"}, false}, {{}, false}, {{"0", "1"}, false}};
    for (const Case& c : cases) {
        Answer("JQW ARE RPCS AVAILABLE", c.reply);
        EXPECT_EQ(RPCCheck(names), c.available) << c.reply.size();
    }
    // The four cases all send the same request, so checking the first one is enough.
    EXPECT_EQ(Sent().front(), "JQW ARE RPCS AVAILABLE(L,{1=QBWU USERINFO;2=QBWU NOSUCH})");
}

}  // namespace
}  // namespace zelt::test
