/*
 * Edits which reminders and categories the cover sheet shows, level by level from System down to
 * User, and previews the outcome. FLists holds the data and the two list views only mirror it: an
 * edit goes to FLists by level, entity and list index, then UpdateView and UpdateCover refill the
 * cumulative and edited lists. SetEntity and EditLevel decide whose list is edited, while
 * FUpdating keeps changes made by code from being taken for the user's. Init has to run after
 * construction and before the dialog is shown, which EditCoverSheetReminderList takes care of.
 */
#include "reminders/fRemCoverSheet.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCheckBox.h"
#include "documents/rDNX.h"
#include "encounter/rServiceSearch.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Keyboard.h"
#include "reminders/rReminders.h"
#include "reminders/uReminders.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// Set by the constructor and cleared by the destructor, so it is null whenever no editor has been
// built.
TfrmRemCoverSheet* frmRemCoverSheet = nullptr;

namespace {

// Text of a placeholder child that makes an unread category expandable. ExpandCategory recognises
// it by this exact text, so it must differ from any real reminder name.
const char* const DummyNode = "^@Dummy Node@^";

// The master or member line a node of the tree of all reminders stands for.
struct TNodeLine : rtl::TObject {
    explicit TNodeLine(std::string L) : Line(std::move(L)) {}
    std::string Line;
};

// The node is handed the object through a unique_ptr, so the caller keeps nothing to free.
void SetLine(ui::TTreeNode* Node, const std::string& Line) { Node->SetOwnedData(std::make_unique<TNodeLine>(Line)); }

// Returns null for a null node and for one that carries no line, such as the placeholder. The
// pointer reaches into the node's own data, so copy the text before anything may delete or relabel
// the node.
const std::string* LineOf(const ui::TTreeNode* Node) {
    auto* data = Node ? static_cast<rtl::TObject*>(Node->Data()) : nullptr;
    auto* line = dynamic_cast<TNodeLine*>(data);
    return line ? &line->Line : nullptr;
}

const char* const LockHint =
    "Lock a Reminder to prevent it's removal from a lower\r\nlevel Coversheet display.  For example, if you lock\r\n"
    "a Reminder at the Service level, then that Reminder\r\ncan not be removed from the coversheet display at\r\n"
    "the Location, User Class, or User levels.";
// Used for a row whose status is R, where locking also puts the reminder back on the display.
const char* const AddLockHint =
    "Add and Lock a Reminder to prevent it's removal from a lower\r\nlevel Coversheet display.  For example, if you "
    "lock\r\na Reminder at the Service level, then that Reminder\r\ncan not be removed from the coversheet display "
    "at\r\nthe Location, User Class, or User levels.";

// Hint texts for one level. Lock may be null, so test it before use; Remove and Add are filled in
// for every level.
struct THints {
    const char* Lock;
    const char* Remove;
    const char* Add;
};

// The default branch serves System and also dlPackage, so a caller gets usable texts even while no
// level is being edited. The pointers refer to string literals and stay valid for good.
THints HintsFor(TRemCoverDataLevel Level) {
    switch (Level) {
        case dlDivision:
            return {"Adds Reminder to the Coversheet display and Locks the Reminder\r\nso it can not be removed from the "
                    "Coversheet display at any\r\nof the lower levels (Service, Location, User Class, User).",
                    "Removes Reminders from the Coversheet display.  Will not\r\nremove Reminders which are locked at the "
                    "System level.",
                    "Adds Reminders to the Coversheet at the Division level and\r\nbelow.  It also removes the lock from a "
                    "Reminder locked at\r\nthe Division level while leaving the Reminder on the Coversheet."};
        case dlService:
            return {"Adds Reminder to the Coversheet display and Locks the Reminder\r\nso it can not be removed from the "
                    "Coversheet display at any of\r\nthe lower levels (Location, User Class, User).",
                    "Removes Reminders from the Coversheet display.  Will not\r\nremove Reminders which are locked at the "
                    "Division level or higher.",
                    "Adds Reminders to the Coversheet at the Service level and\r\nbelow.  It also removes the lock from a "
                    "Reminder locked at the\r\nService level while leaving the Reminder on the Coversheet."};
        case dlLocation:
            return {"Adds Reminder to the Coversheet display and Locks the Reminder\r\nso it can not be removed from the "
                    "Coversheet display at any of\r\nthe lower levels (User Class, User).",
                    "Removes Reminders from the Coversheet display.  Will not\r\nremove Reminders which are locked at the "
                    "Service level or higher.",
                    "Adds Reminders to the Coversheet at the Location level and\r\nbelow.  It also removes the lock from a "
                    "Reminder locked at the\r\nLocation level while leaving the Reminder on the Coversheet."};
        case dlUserClass:
            return {"Adds Reminder to the Coversheet display and Locks the Reminder so\r\nit can not be removed from the "
                    "Coversheet display at the User level.",
                    "Removes Reminders from the Coversheet display.  Will not remove\r\nReminders which are locked at the "
                    "Location level or higher.",
                    "Adds Reminders to the Coversheet at the User Class level and\r\nbelow.  It also removes the lock from a "
                    "Reminder locked at the\r\nUser Class level while leaving the Reminder on the Coversheet."};
        case dlUser:
            // No level lies below User, so there is nothing to lock against and no Lock text.
            return {nullptr,
                    "Removes Reminders from the Coversheet display.  Will not\r\nremove Reminders which are locked at the "
                    "User Class level\r\nor higher.",
                    "Adds Reminders to the Coversheet at the User level."};
        default:
            return {"Adds Reminder to the Coversheet display and Locks the Reminder\r\nso it can not be removed from the "
                    "Coversheet display at any of\r\nthe lower levels (Division, Service, Location, User Class, User).",
                    "Removes Reminders from the Coversheet display.",
                    "Adds Reminders to the Coversheet at the System level and\r\nbelow.  It also removes the lock from a "
                    "Reminder locked at the\r\nSystem level while leaving the Reminder on the Coversheet."};
    }
}

// 0 reminder, 1 category, 2 category open, 3 add, 4 remove, 5 lock.
std::unique_ptr<ui::TImageList> MakeImages() {
    // The positions in this list are the numbers that StatusImage, TypeImage and the tree handlers
    // return or set, so a new picture belongs at the end.
    auto list = std::make_unique<ui::TImageList>(nullptr);
    list->SetSize(16, 16);
    // Indexed by picture number: the order must match the shapes drawn below.
    const ui::TColor colours[] = {ui::clNavy, ui::clOlive, ui::clYellow, ui::clGreen, ui::clRed, ui::clGray};
    for (int i = 0; i < 6; ++i) {
        ui::TBitmap image;
        image.SetSize(16, 16);
        ui::TCanvas* c = image.Canvas();
        c->Brush()->SetColor(ui::clWindow);
        // The whole square is painted first, as the shapes below cover only part of it.
        c->FillRect(ui::Rect(0, 0, 16, 16));
        c->Brush()->SetColor(colours[i]);
        // Pictures 1 and 2 share one shape and differ only in colour, so an open category is told
        // from a closed one by yellow instead of olive.
        if (i == 0) c->Ellipse(3, 3, 13, 13);
        else if (i < 3) c->FillRect(ui::Rect(1, 4, 15, 13));
        else if (i == 3) {
            // An upright and a level bar cross to form a plus; picture 4 draws the level bar alone
            // as a minus.
            c->FillRect(ui::Rect(7, 2, 10, 14));
            c->FillRect(ui::Rect(2, 7, 15, 10));
        } else if (i == 4) c->FillRect(ui::Rect(2, 7, 15, 10));
        else {
            // The filled block is the body of a padlock and the rectangle above it the shackle.
            c->FillRect(ui::Rect(3, 7, 13, 14));
            c->Pen()->SetColor(ui::clGray);
            c->Rectangle(5, 2, 11, 9);
        }
        list->Add(&image);
    }
    return list;
}

// Whatever is neither L nor R, an empty status included, gets the picture for added.
int StatusImage(const std::string& Status) { return Status == "L" ? 5 : Status == "R" ? 4 : 3; }
// An ID that begins with C is a category; an empty ID counts as a reminder.
int TypeImage(const std::string& ID) { return !ID.empty() && ID[0] == 'C' ? 1 : 0; }

// Form owns the new list and Parent holds it on screen. Columns are added in the order given, and
// the sort handlers rely on that order because they work from the column index.
ui::TListView* MakeList(TfrmRemCoverSheet* Form, ui::TWinControl* Parent, const char* Name, int X, int Y, int W, int H,
                        std::initializer_list<std::pair<const char*, int>> Columns) {
    auto* list = ui::Place<ui::TListView>(Form, Parent, Name, X, Y, W, H);
    list->SetViewStyle(ui::vsReport);
    list->SetReadOnly(true);
    list->SetRowSelect(true);
    for (const auto& [caption, width] : Columns) {
        ui::TListColumn* column = list->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    return list;
}

// Zeros on the left make a text comparison order numbers by value: 5 becomes 0000005 and 10
// becomes 0000010, whereas the bare text 10 would sort before 5. Empty text becomes seven zeros
// and sorts first; text of seven or more characters is left as it is.
std::string Padded(const std::string& Text) { return Text.size() >= 7 ? Text : std::string(7 - Text.size(), '0') + Text; }

// Key by key, ignoring case, until two keys differ.
int CompareKeys(const std::vector<std::string>& A, const std::vector<std::string>& B) {
    // Stops at the end of the shorter vector, so both sides should build their keys in the same
    // order and number.
    for (size_t i = 0; i < A.size() && i < B.size(); ++i)
        if (const int c = rtl::AnsiCompareText(A[i], B[i]); c != 0) return c;
    // Zero means a tie, which the stable sorts settle by keeping the earlier order.
    return 0;
}

}  // namespace

// --- The preview --------------------------------------------------------------------------------

TfrmRemCoverPreview::TfrmRemCoverPreview(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmRemCoverPreview");
    SetCaption("Cover Sheet Reminders");
    SetClientSize(360, 320);
    lvMain = ui::Place<ui::TListView>(this, this, "lvMain", 0, 0, 360, 280);
    lvMain->SetViewStyle(ui::vsReport);
    lvMain->SetReadOnly(true);
    lvMain->SetRowSelect(true);
    // Only name and sequence get a column. Fill stores a third text in each row, the sort key,
    // which therefore stays out of sight.
    for (const auto& [caption, width] : {std::pair<const char*, int>{"Reminder", 280}, {"Seq", 60}}) {
        ui::TListColumn* column = lvMain->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    // Column indexes count from 0 and the sort numbers from 1, so Reminder is 1 and Seq is 2.
    lvMain->OnColumnClick = [this](rtl::TObject*, ui::TListColumn* Column) { SortBy(Column->Index() + 1); };
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 276, 288, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    // One button is both default and cancel, so Enter and Escape both close the preview.
    btnOK->SetCancel(true);
    btnOK->SetModalResult(ui::mrOk);
}

// Takes the lines in the order given and does not sort them itself.
void TfrmRemCoverPreview::Fill(const std::vector<TRemCoverPreviewLine>& Lines) {
    lvMain->Items()->Clear();
    for (const TRemCoverPreviewLine& line : Lines) {
        ui::TListItem* item = lvMain->Items()->Add();
        item->SetCaption(line.Name);
        item->SubItems()->Add(line.Sequence);
        item->SubItems()->Add(line.SortKey);
    }
    // The lines are taken to arrive in ascending sequence order, so the first click on Seq already
    // reverses them, while a click on Reminder sorts upwards by name.
    FSortCol = 2;
    FSortUp = true;
}

// Sorts what is on screen: the rows are copied out as plain text, ordered, and written back. A
// second click on the same column turns the direction round.
void TfrmRemCoverPreview::SortBy(int Column) {
    if (Column == FSortCol) FSortUp = !FSortUp;
    else {
        FSortCol = Column;
        FSortUp = true;
    }
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < lvMain->Items()->Count(); ++i) {
        ui::TListItem* item = lvMain->Items()->Item(i);
        rows.push_back({item->Caption(), item->SubItems()->Strings(0), item->SubItems()->Strings(1)});
    }
    auto lower = [](std::string S) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char above 127 can have.
        for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return S;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& A, const auto& B) {
        // Sorting by Seq compares the hidden sort key and not the number displayed. The other
        // value of the pair settles ties, so equal names are ordered by key and equal keys by
        // name.
        const auto a = FSortCol == 1 ? std::make_pair(lower(A[0]), A[2]) : std::make_pair(A[2], lower(A[0]));
        const auto b = FSortCol == 1 ? std::make_pair(lower(B[0]), B[2]) : std::make_pair(B[2], lower(B[0]));
        // Descending order swaps the operands. Negating the ascending result would call equal rows
        // less than each other, which std::stable_sort does not allow.
        return FSortUp ? a < b : b < a;
    });
    lvMain->Items()->Clear();
    for (const auto& row : rows) {
        ui::TListItem* item = lvMain->Items()->Add();
        item->SetCaption(row[0]);
        item->SubItems()->Add(row[1]);
        item->SubItems()->Add(row[2]);
    }
}

// --- The editor ---------------------------------------------------------------------------------

TfrmRemCoverSheet::TfrmRemCoverSheet(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmRemCoverSheet");
    SetCaption("Clinical Reminders and Reminder Categories Displayed on Cover Sheet");
    SetClientSize(760, 520);
    // Built before the tree and the lists, which are given only a raw pointer to it; the form has
    // to keep it alive as long as they use it.
    FImages = MakeImages();

    auto label = [this](const char* Name, const char* Caption, int X, int Y) {
        auto* l = ui::Place<ui::TLabel>(this, this, Name, X, Y, 200, 15);
        l->SetCaption(Caption);
        return l;
    };
    label("lblAll", "  Available Reminders and Categories", 8, 8);
    tvAll = ui::Place<ui::TTreeView>(this, this, "tvAll", 8, 26, 230, 440);
    tvAll->SetImages(FImages.get());
    tvAll->SetReadOnly(true);
    // Members are read at the last moment, when the user opens the category, and expansion goes
    // ahead even if it turns out to be empty.
    tvAll->OnExpanding = [this](rtl::TObject*, ui::TTreeNode* Node, bool& AllowExpansion) {
        ExpandCategory(Node);
        AllowExpansion = true;
    };
    // Both indexes are set together so that the picture stays the same whether or not the node is
    // selected.
    tvAll->OnExpanded = [](rtl::TObject*, ui::TTreeNode* Node) { Node->SetImageIndex(2), Node->SetSelectedIndex(2); };
    tvAll->OnCollapsed = [](rtl::TObject*, ui::TTreeNode* Node) { Node->SetImageIndex(1), Node->SetSelectedIndex(1); };
    tvAll->OnChange = [this](rtl::TObject*, ui::TTreeNode*) { UpdateButtons(); };
    tvAll->OnDblClick = [this](rtl::TObject*) { CopyIn(); };

    // Occupies the same corner as pnlLevels below; Init makes just one of the two visible.
    pnlUser = ui::Place<ui::TPanel>(this, this, "pnlUser", 246, 8, 506, 46);
    pnlUser->SetBevelOuter(ui::bvNone);
    auto* userLoc = ui::Place<ui::TLabel>(this, pnlUser, "lblUserLoc", 0, 4, 220, 15);
    userLoc->SetCaption("Location shown in Cumulative List:");
    cbxUserLoc = ui::Place<TQBComboBox>(this, pnlUser, "cbxUserLoc", 220, 0, 280, 21);

    stxtLevels = ui::Place<ui::TStaticText>(this, this, "stxtLevels", 246, 0, 506, 8);
    stxtLevels->SetCaption("Select Cover Sheet Parameter Level to Display / Edit");
    stxtLevels->SetTabStop(ScreenReaderSystemActive());  // read aloud, else passed over
    pnlLevels = ui::Place<ui::TPanel>(this, this, "pnlLevels", 246, 8, 506, 150);
    pnlLevels->SetBevelOuter(ui::bvNone);
    auto box = [this](const char* Name, const char* Caption, int Tag, int Y) {
        auto* b = ui::Place<TQBCheckBox>(this, pnlLevels, Name, 0, Y, 90, 17);
        b->SetCaption(Caption);
        // The click handler casts this tag straight back to a TRemCoverDataLevel, so the numbers 1
        // to 6 must stay equal to the enum values of the levels they stand for.
        b->SetTag(Tag);
        b->SetRadioStyle(true);
        b->SetGroupIndex(1);
        b->OnClick = [this, b](rtl::TObject*) {
            // EditLevel and Init tick boxes themselves under FUpdating; without this test such a
            // tick would start EditLevel again.
            if (FUpdating) return;
            // Clearing the ticked box selects dlPackage, which here means that no level is being
            // edited.
            EditLevel(b->Checked() ? static_cast<TRemCoverDataLevel>(b->Tag()) : dlPackage);
        };
        return b;
    };
    cbSystem = box("cbSystem", "System", 1, 0);
    cbDivision = box("cbDivision", "Division:", 2, 24);
    cbService = box("cbService", "Service:", 3, 48);
    cbLocation = box("cbLocation", "Location:", 4, 72);
    cbUserClass = box("cbUserClass", "User Class:", 5, 96);
    cbUser = box("cbUser", "User:", 6, 120);
    // Builds the entity box for one level. A choice made with the list closed takes effect at
    // once; one made in the open list waits until the list closes.
    auto chooser = [this](const char* Name, int Y, TRemCoverDataLevel Level, bool Long) {
        auto* c = ui::Place<TQBComboBox>(this, pnlLevels, Name, 96, Y, 300, 21);
        c->SetStyle(qbcsDropDown);
        c->SetPieces("2");
        if (Long) c->SetLongList(true);
        c->OnChange = [this, c, Level](rtl::TObject*) {
            if (FUpdating) return;
            // The level's check box serves as the mark of which chooser has a change waiting.
            // Arrowing past three names in an open list thus costs one SetEntity at closing, not
            // three.
            if (c->DroppedDown()) {
                // browsing the open list changes nothing yet
                FUpdatePending = BoxOf(Level);
                return;
            }
            SetEntity(Level, c->ItemIEN());
        };
        c->OnDropDownClose = [this, c, Level](rtl::TObject*) {
            // A list that closes without a change, or while another level's change is waiting,
            // does nothing.
            if (FUpdating || FUpdatePending != BoxOf(Level)) return;
            // Cleared before SetEntity, so that nothing it sets off can find the same change still
            // waiting and apply it twice.
            FUpdatePending = nullptr;
            SetEntity(Level, c->ItemIEN());
        };
        return c;
    };
    cbxDivision = chooser("cbxDivision", 24, dlDivision, false);
    // The boxes made with true are long lists that ask for their entries through OnNeedData;
    // divisions are added in one go by Init.
    cbxService = chooser("cbxService", 48, dlService, true);
    cbxLocation = chooser("cbxLocation", 72, dlLocation, true);
    cbxClass = chooser("cbxClass", 96, dlUserClass, true);
    cbxUser = chooser("cbxUser", 120, dlUser, true);
    cbxUser->SetPieces("2,3");
    cbxService->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cbxService->ForDataUse(ServiceSearch(From, Direction, true));
    };
    // The edited location and the user's own location are searched alike, so the two boxes share
    // one handler.
    auto locations = [](TQBComboBox* Box) {
        Box->OnNeedData = [Box](rtl::TObject*, const std::string& From, int Direction, int) {
            Box->ForDataUse(SubSetOfLocations(From, Direction));
        };
    };
    locations(cbxLocation);
    locations(cbxUserLoc);
    cbxUserLoc->SetPieces("2");
    cbxUserLoc->SetLongList(true);
    cbxUserLoc->OnChange = [this](rtl::TObject*) {
        if (FUpdating) return;
        // Only the cumulative list depends on this location. The edited level stays User, so
        // SetEntity and EditLevel are not involved.
        FCurLoc = cbxUserLoc->ItemIEN();
        UpdateView();
    };
    cbxClass->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cbxClass->ForDataUse(SubSetOfUserClasses(From, Direction));
    };
    cbxUser->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cbxUser->ForDataUse(SubSetOfPersons(From, Direction));
    };

    label("lblView", "Cover Sheet Reminders (Cumulative List)", 246, 162);
    // The column without a caption shows the entity's name and is still sortable, as column 4.
    lvView = MakeList(this, this, "lvView", 246, 180, 506, 130, {{"Reminder", 220}, {"Sequence", 64}, {"Level", 80}, {"", 130}});
    lvView->SetSmallImages(FImages.get());
    lvView->SetStateImages(FImages.get());
    lvView->OnClick = [this](rtl::TObject*) {
        if (FUserMode) return;
        const int index = lvView->ItemIndex();
        // The row number doubles as an index into FView, because UpdateView fills the list from
        // FView in the same order.
        if (index < 0 || index >= static_cast<int>(FView.size())) return;
        // A copy, not a reference: SetEntity below rebuilds FView, which would leave a reference
        // dangling.
        const TRemCoverRow row = FView[static_cast<size_t>(index)];
        // A package row belongs to no level that can be edited here.
        if (row.Level == dlPackage) return;
        if (row.Level == dlUserClass) FCurClass = row.EntityIEN;
        // For a user class this also narrows the cumulative list, since Classes returns just the
        // chosen class once FCurClass is set.
        SetEntity(row.Level, row.EntityIEN);  // which makes it the edited level
        // The same reminder is looked up by ID, because its position in the edited list has
        // nothing to do with its row in the cumulative one.
        for (int i = 0; i < lvCover->Items()->Count(); ++i)
            if (lvCover->Items()->Item(i)->SubItems()->Strings(5) == row.ID) lvCover->SetItemIndex(i);
        UpdateButtons();
    };
    lvView->OnColumnClick = [this](rtl::TObject*, ui::TListColumn* Column) { SortCumulative(Column->Index() + 1); };
    lblEdit = label("lblEdit", "", 246, 318);
    lblEdit->SetWidth(506);
    lvCover = MakeList(this, this, "lvCover", 286, 336, 330, 130, {{"Reminders", 260}, {"Sequence", 64}});
    lvCover->SetSmallImages(FImages.get());
    lvCover->SetStateImages(FImages.get());
    lvCover->OnSelectItem = [this](rtl::TObject*, ui::TListItem*, bool) { UpdateButtons(); };
    lvCover->OnDblClick = [this](rtl::TObject*) { CopyOut(); };
    lvCover->OnColumnClick = [this](rtl::TObject*, ui::TListColumn* Column) { SortEdited(Column->Index() + 1); };
    lvCover->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_DELETE) {
            CopyOut();
            // Zero marks the key as handled.
            Key = 0;
        }
    };

    auto button = [this](const char* Name, const char* Caption, int X, int Y, int W = 75) {
        auto* b = ui::Place<ui::TButton>(this, this, Name, X, Y, W, 25);
        b->SetCaption(Caption);
        b->SetShowHint(true);
        return b;
    };
    sbCopyRight = button("sbCopyRight", ">", 248, 350, 32);
    sbCopyLeft = button("sbCopyLeft", "<", 248, 380, 32);
    sbCopyRight->OnClick = [this](rtl::TObject*) { CopyIn(); };
    sbCopyLeft->OnClick = [this](rtl::TObject*) { CopyOut(); };
    btnAdd = button("btnAdd", "Add", 624, 336);
    btnRemove = button("btnRemove", "Remove", 624, 364);
    btnLock = button("btnLock", "Lock", 624, 392, 90);
    // Add, Remove and Lock change the status of a row already in the edited list. Bringing in a
    // new reminder is the work of CopyIn.
    btnAdd->OnClick = [this](rtl::TObject*) { SetStatus('N'); };
    btnRemove->OnClick = [this](rtl::TObject*) { SetStatus('R'); };
    btnLock->OnClick = [this](rtl::TObject*) { LockClick(); };
    lblSeq = label("lblSeq", "Seq", 624, 424);
    edtSeq = ui::Place<ui::TEdit>(this, this, "edtSeq", 650, 420, 40, 21);
    udSeq = ui::Place<ui::TUpDown>(this, this, "udSeq", 690, 420, 16, 21);
    udSeq->SetMin(1);
    udSeq->SetMax(999);
    udSeq->SetAssociate(edtSeq);
    edtSeq->OnKeyPress = [](rtl::TObject*, char32_t& Key) {
        // digits and Backspace, so that a typo can be corrected
        if (!(Key >= U'0' && Key <= U'9') && Key != U'\b') Key = 0;
    };
    edtSeq->OnChange = [this](rtl::TObject*) {
        // UpdateButtons writes the selected row's number into this box, and without the test that
        // would be stored as if it had been typed.
        if (!FUpdating) SequenceTyped();
    };
    udSeq->OnChangingEx = [this](rtl::TObject*, bool& AllowChange, int NewValue, ui::TUpDownDirection Direction) {
        // a number another row uses is stepped over
        rtl::TStringList* list = FLists.GetCurrent(FEditingLevel, FEditingIEN);
        if (!list || Direction == ui::updNone) return;
        // The selected row is left out of the search, since its own number does not stand in its
        // way.
        const int own = SelectedCoverIndex();
        int value = NewValue;
        // Numbers are compared by value, so 05 and 5 count as the same; text that is no number
        // counts as 0 and blocks nothing in the range 1 to 999.
        auto used = [&](int V) {
            for (int i = 0; i < list->Count(); ++i)
                if (i != own && rtl::StrToIntDef(Piece((*list)[i], '^', 1), 0) == V) return true;
            return false;
        };
        while (value >= 1 && value <= 999 && used(value)) value += Direction == ui::updUp ? 1 : -1;
        // When the search runs past 1 or 999 there is no free number in that direction and the
        // click is refused.
        AllowChange = value >= 1 && value <= 999;
        // With 5, 6 and 7 in use and the row at 5, a click upwards proposes 6 and the search ends
        // at 8. The proposed step is refused and 8 is set by hand; FUpdating is not raised, so the
        // edit box's change handler can store it.
        if (AllowChange && value != NewValue) {
            AllowChange = false;
            udSeq->SetPosition(value);
            edtSeq->SetText(std::to_string(value));
        }
    };
    sbUp = button("sbUp", "Up", 716, 420, 36);
    sbDown = button("sbDown", "Down", 716, 448, 36);
    sbUp->SetHint("Move Reminder Up List");
    sbDown->SetHint("Move Reminder Down List");
    sbUp->OnClick = [this](rtl::TObject*) { Move(true); };
    sbDown->OnClick = [this](rtl::TObject*) { Move(false); };
    btnView = button("btnView", "View Cover Sheet Reminders", 8, 480, 180);
    btnView->OnClick = [this](rtl::TObject*) { ShowPreview(); };
    btnOK = button("btnOK", "OK", 516, 484);
    btnOK->OnClick = [this](rtl::TObject*) {
        SaveData();
        SetModalResult(ui::mrOk);
    };
    btnCancel = button("btnCancel", "Cancel", 596, 484);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
    btnApply = button("btnApply", "Apply", 676, 484);
    // Saves like OK but leaves the dialog open, then goes dark until the next change.
    btnApply->OnClick = [this](rtl::TObject*) {
        SaveData();
        UpdateCover();
        btnApply->SetEnabled(false);
    };
    btnApply->SetEnabled(false);

    LayOutLevelTitle();

    frmRemCoverSheet = this;
    // Hint pause and focus handler belong to the whole application, so the old values are kept
    // here for the destructor to put back.
    FSavePause = ui::Application->HintPause();
    ui::Application->SetHintPause(20000);
    // Add, Remove and Lock follow where the focus is, wherever it moves
    fOldFocusChanged = ui::Screen->OnActiveControlChange;
    ui::Screen->OnActiveControlChange = [this](rtl::TObject* Sender) {
        // The earlier handler still gets every focus change, ahead of this form's own work.
        if (fOldFocusChanged) fOldFocusChanged(Sender);
        UpdateButtons();
    };
}

void TfrmRemCoverSheet::LayOutLevelTitle() {
    // the level title is read aloud and shown: its strip is as high as its text, and the level
    // panels below it give up what it takes
    ui::TCanvas* canvas = stxtLevels->Canvas();
    // Text is measured with the canvas font, which has to be made that of the label first.
    canvas->Font()->Assign(stxtLevels->Font());
    const int height = canvas->TextHeight(stxtLevels->Caption()) + 2;
    // Taken before anything moves: this edge stays put while the top comes down. With the
    // constructor's sizes it is 8 + 150 = 158, so a title 17 high leaves the panel 141.
    const int bottom = pnlLevels->Top() + pnlLevels->Height();
    stxtLevels->SetHeight(height);
    const int top = stxtLevels->Top() + height;
    pnlLevels->SetBounds(pnlLevels->Left(), top, pnlLevels->Width(), std::max(0, bottom - top));
    // The user panel only moves and keeps its height, unlike the level panel.
    pnlUser->SetTop(top);
}

// Call it after LayOutLevelTitle and after panel visibility is set, as it reads both results.
void TfrmRemCoverSheet::LayOutCumulativeList() {
    // the cumulative list starts under the panel shown (the user's location alone takes less room
    // than the levels) and keeps its bottom, so that it shows what the hidden levels leave free
    ui::TPanel* panel = pnlUser->Visible() ? pnlUser : pnlLevels;
    auto* title = dynamic_cast<ui::TControl*>(FindComponent("lblView"));
    const int bottom = lvView->Top() + lvView->Height();
    // With the levels shown and the constructor's sizes this gives 158 + 4 = 162, the title's
    // original place. With the user panel at 17 and 46 high it gives 67, and the list grows
    // upwards by the difference.
    const int top = panel->Top() + panel->Height() + 4;
    if (title) title->SetTop(top);
    const int listTop = title ? top + title->Height() + 3 : top;
    // The list never gets less than 40 in height, even if that pushes its bottom edge down.
    lvView->SetBounds(lvView->Left(), listTop, lvView->Width(), std::max(40, bottom - listTop));
}

TfrmRemCoverSheet::~TfrmRemCoverSheet() {
    // The installed handler holds a pointer to this form, so it must be gone before the form is.
    ui::Screen->OnActiveControlChange = fOldFocusChanged;
    ui::Application->SetHintPause(FSavePause);
    // Leaves the global alone if a later editor has taken it over.
    if (frmRemCoverSheet == this) frmRemCoverSheet = nullptr;
}

// Null for dlPackage, so callers have to test the result. The box also identifies a level in
// FUpdatePending.
TQBCheckBox* TfrmRemCoverSheet::BoxOf(TRemCoverDataLevel Level) const {
    switch (Level) {
        case dlSystem: return cbSystem;
        case dlDivision: return cbDivision;
        case dlService: return cbService;
        case dlLocation: return cbLocation;
        case dlUserClass: return cbUserClass;
        case dlUser: return cbUser;
        default: return nullptr;
    }
}

// System has no entity of its own and yields 0 like dlPackage, which is why code testing for an
// entity above 0 makes an exception for dlSystem.
int64_t TfrmRemCoverSheet::EntityOf(TRemCoverDataLevel Level) const {
    switch (Level) {
        case dlDivision: return FCurDiv;
        case dlService: return FCurSer;
        case dlLocation: return FCurLoc;
        case dlUserClass: return FCurClass;
        case dlUser: return FCurUser;
        default: return 0;
    }
}

// A class picked by hand stands alone; otherwise every class of the loaded user counts. A line
// starting C^12 contributes class 12.
std::vector<int64_t> TfrmRemCoverSheet::Classes() const {
    if (FCurClass > 0) return {FCurClass};
    std::vector<int64_t> classes;
    for (const std::string& line : FUserInfo)
        if (Piece(line, '^', 1) == "C") classes.push_back(rtl::StrToInt64Def(Piece(line, '^', 2), 0));
    return classes;
}

// Makes User the current user and derives division and service from the lines about that user. The
// location is left as it was, since it does not come from the user.
void TfrmRemCoverSheet::LoadUser(int64_t User) {
    FCurUser = User;
    FUserInfo.clear();
    const rtl::TStrings& info = UserDivClassInfo(User);
    // Kept in the form because Classes reads these lines again on each refresh of the cumulative
    // list.
    for (int i = 0; i < info.Count(); ++i) FUserInfo.push_back(info[i]);
    FCurDiv = FCurSer = 0;
    for (const std::string& line : FUserInfo) {
        // The test for 0 makes the first usable division win when the user has several; the
        // service below works the same way.
        if (Piece(line, '^', 1) == "D" && FCurDiv == 0) FCurDiv = rtl::StrToInt64Def(Piece(line, '^', 2), 0);
        if (Piece(line, '^', 1) == "S" && FCurSer == 0) FCurSer = rtl::StrToInt64Def(Piece(line, '^', 2), 0);
    }
    // The session knows the service of the signed-on user only, so the fallback is not taken for
    // anyone else. The qualified name is needed because the parameter hides the global.
    if (FCurSer == 0 && zelt::User && User == zelt::User->RUR()) FCurSer = zelt::User->Service();
    // A class picked for the previous user must not limit the new one, so Classes goes back to the
    // full set.
    FCurClass = 0;
}

// Brings the choosers in line after a change of user. The flags say which values differ, so an
// unchanged box is left alone; user mode has no such boxes on show.
void TfrmRemCoverSheet::ShowUserChoices(bool Division, bool Service) {
    if (FUserMode) return;
    FUpdating = true;
    // Runs on every way out, an exception included; a flag left raised would make the controls
    // ignore the user.
    rtl::TScopeExit done([this] { FUpdating = false; });
    if (Division) cbxDivision->SelectByIEN(FCurDiv);
    if (Service) {
        if (FCurSer > 0) cbxService->SetExactByIEN(FCurSer, FLists.EntityName(dlService, FCurSer));
        else {
            // Index and text are both cleared, so that no old name stays in the box without a
            // selection behind it.
            cbxService->SetItemIndex(-1);
            cbxService->SetText("");
        }
    }
    // another user's classes are not this one's
    cbxClass->SetItemIndex(-1);
    cbxClass->SetText("");
}

// Fills the form for one of two uses: a user editing the own list, or the editing of all levels.
// Meant to run once, as the tree nodes are added without clearing the tree.
void TfrmRemCoverSheet::Init(bool AsUser) {
    FUserMode = AsUser;
    // Must come first: the tree below is built from this list.
    FLists.LoadMasterList();
    // Raised while the boxes get their first values, so that filling them does not count as a
    // choice.
    FUpdating = true;
    {
        rtl::TScopeExit done([this] { FUpdating = false; });
        LoadUser(User ? User->RUR() : 0);
        FCurLoc = Encounter ? Encounter->Location() : 0;
        for (int i = 0; i < FLists.MasterList().Count(); ++i) {
            const std::string& line = FLists.MasterList()[i];
            ui::TTreeNode* node = tvAll->Items()->AddChild(nullptr, Piece(line, '^', 2));
            SetLine(node, line);
            const bool category = !line.empty() && line[0] == 'C';
            node->SetImageIndex(category ? 1 : 0);
            node->SetSelectedIndex(category ? 1 : 0);
            // Gives the category something to expand without asking for its members yet.
            if (category) tvAll->Items()->AddChild(node, DummyNode);
        }
        pnlUser->SetVisible(AsUser);
        pnlLevels->SetVisible(!AsUser);
        // Has to follow the two visibility calls, since it lays the list out under whichever panel
        // is shown.
        LayOutCumulativeList();
        TQBComboBox* loc = AsUser ? cbxUserLoc : cbxLocation;
        loc->InitLongList("");
        if (FCurLoc > 0 && Encounter) loc->SetExactByIEN(FCurLoc, Encounter->GetLocationName());
        // User mode hides the level panel, so its choosers are not filled and their lookups are
        // saved.
        if (!AsUser) {
            rtl::TStringList divisions;
            GetVOKCodes(&divisions, 70);
            for (int i = 1; i < divisions.Count(); ++i) cbxDivision->Items()->Add(divisions[i]);
            cbxDivision->SelectByIEN(FCurDiv);
            cbxService->InitLongList("");
            if (FCurSer > 0) cbxService->SetExactByIEN(FCurSer, FLists.EntityName(dlService, FCurSer));
            cbxClass->InitLongList("");
            cbxUser->InitLongList("");
            if (User) cbxUser->SetExactByIEN(User->RUR(), User->Name());
        }
    }
    if (AsUser) {
        FUpdating = true;
        // Ticked under the guard; EditLevel is then called directly, once.
        cbUser->SetChecked(true);
        FUpdating = false;
        EditLevel(dlUser);
        // the cumulative list shows what her cover sheet will show from the start
        UpdateView();
    } else {
        UpdateView();
        UpdateButtons();
    }
}

// Replaces the placeholder by the real members the first time a category opens. Later calls see a
// real first child, or none if the category was empty, and return at once.
void TfrmRemCoverSheet::ExpandCategory(ui::TTreeNode* Node) {
    if (!Node || Node->Count() == 0 || Node->Item(0)->Text() != DummyNode) return;
    Node->Item(0)->Delete();
    const std::string* line = LineOf(Node);
    if (!line) return;
    // The first piece is a letter followed by the number, so C12 gives 12. Placeholders are put
    // only under lines that begin with C, so there is always a letter to cut off.
    const rtl::TStringList& members = FLists.GetCatInfo(rtl::StrToInt64Def(Piece(*line, '^', 1).substr(1), 0));
    for (int i = 0; i < members.Count(); ++i) {
        ui::TTreeNode* child = tvAll->Items()->AddChild(Node, Piece(members[i], '^', 2));
        SetLine(child, members[i]);
        const bool category = members[i][0] == 'C';
        child->SetImageIndex(category ? 1 : 0);
        child->SetSelectedIndex(category ? 1 : 0);
        // Nested categories are read in turn when they are opened, never ahead of time.
        if (category) tvAll->Items()->AddChild(child, DummyNode);
    }
}

// Common path for a choice in a level's box and a click in the cumulative list: store the entity,
// refresh the cumulative list, then edit that level.
void TfrmRemCoverSheet::SetEntity(TRemCoverDataLevel Level, int64_t IEN) {
    switch (Level) {
        case dlDivision: FCurDiv = IEN; break;
        case dlService: FCurSer = IEN; break;
        case dlLocation: FCurLoc = IEN; break;
        case dlUserClass: FCurClass = IEN; break;
        case dlUser:
            // Choosing the same user again must not reload, because that would discard a division,
            // service or class picked by hand.
            if (IEN != FCurUser) {
                // Remembered so that ShowUserChoices touches only the boxes whose value LoadUser
                // really changed.
                const int64_t division = FCurDiv, service = FCurSer;
                LoadUser(IEN);
                ShowUserChoices(division != FCurDiv, service != FCurSer);
            }
            break;
        default: break;
    }
    UpdateView();
    // the chosen entity's level becomes the edited one (again, when it was already)
    if (!FUserMode) EditLevel(Level);
    // Needed for user mode, where EditLevel has not been called and so has not refreshed the
    // buttons.
    UpdateButtons();
}

void TfrmRemCoverSheet::EditLevel(TRemCoverDataLevel Level) {
    FEditingLevel = Level;
    // A snapshot: FEditingIEN does not follow later changes of the current entities, so whoever
    // changes one has to call EditLevel again.
    FEditingIEN = EntityOf(Level);
    if (TQBCheckBox* box = BoxOf(Level); box && !box->Checked()) {
        // The guard stops the box's click handler from calling back into this method.
        FUpdating = true;
        box->SetChecked(true);
        FUpdating = false;
    }
    if (Level == dlPackage) {
        lblEdit->SetCaption("");
    } else {
        const std::string entity = FLists.EntityName(Level, FEditingIEN);
        const std::string name = RemCoverLevel(Level).DataName;
        // The entity is named after a colon. When the level needs an entity and none is chosen, or
        // the name is empty, a single space stands in its place.
        lblEdit->SetCaption("  Editing Cover Sheet Reminders for " + name +
                            (Level == dlSystem || FEditingIEN > 0 ? (entity.empty() ? std::string(" ") : ": " + entity) : " "));
        lvCover->Columns()->Items(0)->SetCaption(name + " Level Reminders");
        sbCopyRight->SetHint("Copy Reminder into " + name + " Level Reminders List");
        sbCopyLeft->SetHint("Remove Reminder from " + name + " Level Reminders List");
    }
    SetButtonHints();
    // The refill drops the selected row, so the buttons are set after it and not before.
    UpdateCover();
    UpdateButtons();
}

// Rebuilds FView and the list view together and keeps them in the same order; the click handler
// and ShowInCumulative depend on that match.
void TfrmRemCoverSheet::UpdateView() {
    FView = FLists.Cumulative(FCurDiv, FCurSer, FCurLoc, Classes(), FCurUser);
    // by level, then entity, sequence and name, as the list opens
    auto keys = [this](const TRemCoverRow& Row) -> std::vector<std::string> {
        const std::string level = std::to_string(static_cast<int>(Row.Level));
        const std::string seq = Padded(Row.Sequence);
        // The number is that of the clicked column. Column 3, the level, has no case of its own
        // because the default already starts with the level.
        switch (FTopSortTag) {
            case 1: return {Row.Name, seq, level, Row.EntityName};
            case 2: return {seq, level, Row.EntityName, Row.Name};
            case 4: return {Row.EntityName, level, seq, Row.Name};
            default: return {level, Row.EntityName, seq, Row.Name};
        }
    };
    std::stable_sort(FView.begin(), FView.end(), [&](const TRemCoverRow& A, const TRemCoverRow& B) {
        const int c = CompareKeys(keys(A), keys(B));
        // Both directions use a strict comparison, so rows with equal keys keep the order FLists
        // gave them, whichever way the list is sorted.
        return FTopSortUp ? c < 0 : c > 0;
    });
    lvView->Items()->Clear();
    for (const TRemCoverRow& row : FView) {
        ui::TListItem* item = lvView->Items()->Add();
        item->SetCaption(row.Name);
        item->SubItems()->Add(row.Sequence);
        item->SubItems()->Add(RemCoverLevel(row.Level).DataName);
        item->SubItems()->Add(row.EntityName);
        item->SetStateIndex(StatusImage(row.Status));
        item->SetImageIndex(TypeImage(row.ID));
    }
}

void TfrmRemCoverSheet::UpdateCover() {
    lvCover->Items()->Clear();
    // Can be null even with a level chosen; the edited list then simply stays empty.
    rtl::TStringList* list = FEditingLevel == dlPackage ? nullptr : FLists.GetCurrent(FEditingLevel, FEditingIEN);
    if (!list) return;
    std::vector<int> order(static_cast<size_t>(list->Count()));
    // Positions are sorted instead of the lines, so FLists keeps its own order and each position
    // remains valid for its editing calls.
    for (int i = 0; i < list->Count(); ++i) order[static_cast<size_t>(i)] = i;
    auto keys = [this, list](int Index) -> std::vector<std::string> {
        const std::string& line = (*list)[Index];
        const std::string seq = Padded(Piece(line, '^', 1)), name = Piece(line, '^', 3);
        if (FBottomSortTag == 1) return {name, seq};
        return {seq, name};
    };
    std::stable_sort(order.begin(), order.end(), [&](int A, int B) {
        const int c = CompareKeys(keys(A), keys(B));
        return FBottomSortUp ? c < 0 : c > 0;
    });
    for (int index : order) {
        const std::string& line = (*list)[index];
        // Status letter and ID share one piece: LC12 splits into status L and ID C12, a locked
        // category.
        const std::string code = Piece(line, '^', 2);
        ui::TListItem* item = lvCover->Items()->Add();
        item->SetCaption(Piece(line, '^', 3));
        item->SubItems()->Add(Piece(line, '^', 1));
        // Three empty texts fill places 1 to 3, so that status, ID and list index land at 4, 5 and
        // 6, where the other methods read them. These places have no column and are not shown.
        for (int k = 0; k < 3; ++k) item->SubItems()->Add("");
        item->SubItems()->Add(code.substr(0, 1));
        item->SubItems()->Add(code.substr(1));
        // The index within FLists, which differs from the row number as soon as sorting rearranges
        // the rows.
        item->SubItems()->Add(std::to_string(index));
        item->SetStateIndex(StatusImage(code.substr(0, 1)));
        item->SetImageIndex(TypeImage(code.substr(1)));
    }
}

// Gives the selected row's index for calls to FLists, or -1 without a selection. Do not pass it to
// lvCover, which counts displayed rows.
int TfrmRemCoverSheet::SelectedCoverIndex() const {
    ui::TListItem* item = lvCover->Selected();
    return item ? rtl::StrToIntDef(item->SubItems()->Strings(6), -1) : -1;
}

void TfrmRemCoverSheet::SetButtonHints() {
    const THints hints = HintsFor(FEditingLevel);
    if (hints.Lock) btnLock->SetHint(hints.Lock);
    btnRemove->SetHint(hints.Remove);
    btnAdd->SetHint(hints.Add);
}

void TfrmRemCoverSheet::UpdateButtons() {
    const bool editing = FEditingLevel != dlPackage;
    // System can be edited without an entity; every other level needs one chosen first.
    const bool selection = FEditingLevel == dlSystem || FEditingIEN > 0;
    lvCover->SetEnabled(editing);
    // The tree must also have a node selected that carries a line, which CopyIn needs.
    sbCopyRight->SetEnabled(editing && selection && LineOf(tvAll->Selected()));
    ui::TListItem* row = lvCover->Selected();
    sbCopyLeft->SetEnabled(editing && selection && row);
    lblSeq->SetEnabled(row != nullptr);
    edtSeq->SetEnabled(row != nullptr);
    udSeq->SetEnabled(row != nullptr);
    // The two writes below are the form's own and must not reach SequenceTyped.
    FUpdating = true;
    const std::string seq = row ? row->SubItems()->Strings(0) : "1";
    udSeq->SetPosition(rtl::StrToIntDef(seq, 1));
    edtSeq->SetText(row ? seq : "");
    FUpdating = false;
    // the status buttons act on the edited list: only while the focus is on it or its controls
    ui::TWinControl* focus = ActiveControl();
    const bool onList = focus == lvCover || focus == btnAdd || focus == btnRemove || focus == btnLock ||
                        focus == edtSeq || focus == udSeq || focus == btnOK;
    btnAdd->SetEnabled(row != nullptr && onList);
    // Remove is barred at the highest level, System, and Lock at the lowest, User.
    btnRemove->SetEnabled(row != nullptr && onList && FEditingLevel != dlSystem);
    btnLock->SetEnabled(row != nullptr && onList && FEditingLevel != dlUser);
    btnLock->SetVisible(!FUserMode);
    const std::string status = row ? row->SubItems()->Strings(4) : "N";
    if (status == "L") {
        btnLock->SetCaption("Unlock");
        btnLock->SetHint("Unlock a Reminder, reverting it's status back to Added");
    } else if (status == "R") {
        // The doubled ampersand displays as a single one; one alone would mark a shortcut letter.
        btnLock->SetCaption("Add && Lock");
        btnLock->SetHint(AddLockHint);
    } else {
        btnLock->SetCaption("Lock");
        btnLock->SetHint(LockHint);
    }
    const int count = lvCover->Items()->Count();
    // A displayed position, since Up and Down exchange neighbours on screen.
    const int index = lvCover->ItemIndex();
    sbUp->SetEnabled(row && count > 1 && index > 0);
    sbDown->SetEnabled(row && count > 1 && index >= 0 && index < count - 1);
    // a move to the end of the list leaves the focus on the other move button, not on nothing
    if (focus == sbUp && !sbUp->Enabled() && sbDown->Enabled() && sbDown->CanFocus()) sbDown->SetFocus();
    else if (focus == sbDown && !sbDown->Enabled() && sbUp->Enabled() && sbUp->CanFocus()) sbUp->SetFocus();
}

void TfrmRemCoverSheet::CopyIn() {
    ui::TTreeNode* node = tvAll->Selected();
    if (!node || FEditingLevel == dlPackage || !LineOf(node)) return;
    // A copy that stays good for the rest of the method, whatever happens to the node's data.
    const std::string line = *LineOf(node);
    std::string why;
    if (!FLists.AddItem(FEditingLevel, FEditingIEN, line, &why)) {
        // A refusal without a reason is passed over in silence; either way nothing has changed, so
        // nothing is refreshed.
        if (!why.empty()) InfoBox(why, "", ui::MB_OK);
        return;
    }
    btnApply->SetEnabled(true);
    UpdateView();
    UpdateCover();
    const std::string id = Piece(line, '^', 1);
    ShowInCumulative(id);
    // Sorting may have put the new row anywhere, so it is found by ID and then selected.
    for (int i = 0; i < lvCover->Items()->Count(); ++i)
        if (lvCover->Items()->Item(i)->SubItems()->Strings(5) == id) lvCover->SetItemIndex(i);
    UpdateButtons();
    Speak(node->Text() + "added to " + RemCoverLevel(FEditingLevel).DataName + " level reminders list");
}

// Matches level, entity and ID together, because one reminder can be listed at several levels.
// FView and the list rows are walked in step.
void TfrmRemCoverSheet::ShowInCumulative(const std::string& ID) {
    for (size_t i = 0; i < FView.size() && static_cast<int>(i) < lvView->Items()->Count(); ++i)
        if (FView[i].Level == FEditingLevel && FView[i].EntityIEN == FEditingIEN && FView[i].ID == ID) {
            lvView->Items()->Item(static_cast<int>(i))->MakeVisible(false);
            return;
        }
}

void TfrmRemCoverSheet::CopyOut() {
    // Two different numbers: row is the place on screen and serves the new selection, index is the
    // place in FLists and serves the removal.
    const int row = lvCover->ItemIndex();
    const int index = SelectedCoverIndex();
    if (index < 0) return;
    // Taken before the refill, which deletes the item it comes from.
    const std::string name = lvCover->Selected()->Caption();
    FLists.RemoveItem(FEditingLevel, FEditingIEN, index);
    btnApply->SetEnabled(true);
    UpdateView();
    UpdateCover();
    // The row above takes over the selection: after removing row 3, row 2 is selected, and after
    // row 0 the new first row. Repeated deletes therefore always have a target while rows remain.
    if (lvCover->Items()->Count() > 0) lvCover->SetItemIndex(std::max(0, row - 1));
    UpdateButtons();
    Speak(name + "removed from " + RemCoverLevel(FEditingLevel).DataName + " level reminders list");
}

// Takes N, R or L and applies it to the selected row; without a selection it does nothing.
void TfrmRemCoverSheet::SetStatus(char Status) {
    const int row = lvCover->ItemIndex();
    const int index = SelectedCoverIndex();
    if (index < 0) return;
    FLists.ChangeStatus(FEditingLevel, FEditingIEN, index, Status);
    // Once enabled, Apply stays so: undoing this change must not hide a pending one made
    // elsewhere.
    btnApply->SetEnabled(FLists.Changed(FEditingLevel, FEditingIEN) || btnApply->Enabled());
    UpdateView();
    UpdateCover();
    // Status is not among the sort keys, only sequence and name are, so the same position still
    // holds the same reminder.
    lvCover->SetItemIndex(row);
    if (ui::TListItem* item = lvCover->Selected()) ShowInCumulative(item->SubItems()->Strings(5));
    UpdateButtons();
}

void TfrmRemCoverSheet::LockClick() {
    ui::TListItem* row = lvCover->Selected();
    if (!row) return;
    // A locked row goes back to added; an added or removed one becomes locked.
    SetStatus(row->SubItems()->Strings(4) == "L" ? 'N' : 'L');
}

void TfrmRemCoverSheet::SequenceTyped() {
    const int index = SelectedCoverIndex();
    if (index < 0) return;
    // When FLists does not accept the text, neither the lists nor the Apply button are touched.
    if (!FLists.SetSequence(FEditingLevel, FEditingIEN, index, edtSeq->Text())) return;
    btnApply->SetEnabled(btnApply->Enabled() || FLists.Changed(FEditingLevel, FEditingIEN));
    FUpdating = true;
    UpdateView();
    UpdateCover();
    // The new number may have moved the row, but its index in FLists still identifies it.
    for (int i = 0; i < lvCover->Items()->Count(); ++i)
        if (rtl::StrToIntDef(lvCover->Items()->Item(i)->SubItems()->Strings(6), -1) == index) lvCover->SetItemIndex(i);
    FUpdating = false;
}

// Exchanges the sequence numbers of the selected row and its neighbour; the entries themselves
// keep their places in FLists.
void TfrmRemCoverSheet::Move(bool Up) {
    const int row = lvCover->ItemIndex();
    const int other = Up ? row - 1 : row + 1;
    // Refuses without a selection and at either end of the list.
    if (row < 0 || other < 0 || other >= lvCover->Items()->Count()) return;
    const int a = rtl::StrToIntDef(lvCover->Items()->Item(row)->SubItems()->Strings(6), -1);
    const int b = rtl::StrToIntDef(lvCover->Items()->Item(other)->SubItems()->Strings(6), -1);
    const std::string seqA = lvCover->Items()->Item(row)->SubItems()->Strings(0);
    const std::string seqB = lvCover->Items()->Item(other)->SubItems()->Strings(0);
    // All four values were read from the rows beforehand. Moving the row numbered 10 above the one
    // numbered 5 gives it 5 and hands 10 to the neighbour.
    FLists.SetSequence(FEditingLevel, FEditingIEN, a, seqB);
    FLists.SetSequence(FEditingLevel, FEditingIEN, b, seqA);
    btnApply->SetEnabled(true);
    UpdateView();
    UpdateCover();
    // The selection goes with the reminder, so pressing the same button again carries it further.
    lvCover->SetItemIndex(other);
    UpdateButtons();
    Speak(Up ? "Reminder Moved up in Sequence" : "Reminder Moved down in Sequence");
}

bool TfrmRemCoverSheet::HandleDialogKey(ui::Word Key, ui::TShiftState Shift) {
    // Only Tab and Shift+Tab are handled here; with Ctrl or Alt held they go to the base form like
    // any other key.
    if (Key != ui::VK_TAB || (Shift & (ui::ssCtrl | ui::ssAlt)))
        return TfrmBase508Form::HandleDialogKey(Key, Shift);
    const bool back = Shift & ui::ssShift;
    const bool reader = ScreenReaderSystemActive();
    ui::TWinControl* from = ActiveControl();
    // The first stop depends on which of the two panels Init has shown.
    ui::TWinControl* first = pnlUser->Visible() ? static_cast<ui::TWinControl*>(cbxUserLoc) : cbSystem;
    // Stays null for every control without a special rule, and the base form's tab order then
    // applies. The rules send Tab from the cumulative list to the View button and on to the top,
    // with the level title as an extra stop for a screen reader. Without a reader, an empty edited
    // list is passed over between the copy button and OK.
    ui::TWinControl* to = nullptr;
    if (from == stxtLevels) to = back ? static_cast<ui::TWinControl*>(btnView) : first;
    else if ((from == cbxUserLoc || from == cbSystem) && back) to = reader ? static_cast<ui::TWinControl*>(stxtLevels) : btnView;
    else if (from == lvView && !back) to = btnView;
    else if (from == btnView) to = back ? static_cast<ui::TWinControl*>(lvView) : reader ? stxtLevels : first;
    else if (from == sbCopyRight && !back && !reader && lvCover->Items()->Count() == 0) to = btnOK;
    else if (from == btnOK && back && !reader && lvCover->Items()->Count() == 0) to = sbCopyRight;
    // A target that cannot take the focus also falls back to the normal order, so Tab is not
    // swallowed.
    if (!to || !to->CanFocus()) return TfrmBase508Form::HandleDialogKey(Key, Shift);
    to->SetFocus();
    return true;
}

void TfrmRemCoverSheet::Speak(const std::string& Text) {
    if (ScreenReaderSystemActive()) GetScreenReader()->Speak(Text);
}

void TfrmRemCoverSheet::SortCumulative(int Column) {
    // Keeps FTopSortTag to the four columns that UpdateView knows.
    if (Column < 1 || Column > 4) return;
    if (Column == FTopSortTag) FTopSortUp = !FTopSortUp;
    else {
        FTopSortTag = Column;
        FTopSortUp = true;
    }
    // Sorting goes through a full rebuild, so FView and the rows cannot fall out of step.
    UpdateView();
}

void TfrmRemCoverSheet::SortEdited(int Column) {
    if (Column < 1 || Column > 2) return;
    if (Column == FBottomSortTag) FBottomSortUp = !FBottomSortUp;
    else {
        FBottomSortTag = Column;
        FBottomSortUp = true;
    }
    // Read before the refill clears the selection. Without a selected row it is -1, which matches
    // no row, and nothing gets selected.
    const int index = SelectedCoverIndex();
    UpdateCover();
    for (int i = 0; i < lvCover->Items()->Count(); ++i)
        if (rtl::StrToIntDef(lvCover->Items()->Item(i)->SubItems()->Strings(6), -1) == index) lvCover->SetItemIndex(i);
    UpdateButtons();
}

void TfrmRemCoverSheet::SaveData() { FLists.SaveData(); }

void TfrmRemCoverSheet::ShowPreview() {
    auto preview = rtl::CreateUnique<TfrmRemCoverPreview>(nullptr);
    // Works from the cumulative list as it stands, edits not yet saved included.
    preview->Fill(FLists.Preview(FView));
    ui::TNotifyEvent hook = ui::Screen->OnActiveControlChange;
    // While the preview is open this form's focus handler is taken out, so moves inside the
    // preview do not run UpdateButtons here. The earlier application handler stays in force.
    ui::Screen->OnActiveControlChange = fOldFocusChanged;
    // Puts the handler back however the preview ends, an exception included.
    rtl::TScopeExit restore([hook] { ui::Screen->OnActiveControlChange = hook; });
    preview->ShowModal();
}

// Centres the dialog over Opener, or the main form when there is none, and keeps it inside the
// work area.
void TfrmRemCoverSheet::PlaceOver(ui::TCustomForm* Opener) {
    if (!Opener && ui::Application) Opener = ui::Application->MainForm();
    // The dialog itself or a window not showing gives no useful position, so the work area is used
    // instead.
    if (Opener == this || (Opener && !Opener->IsShowing())) Opener = nullptr;
    const ui::TRect work = ui::Screen->WorkAreaRect();
    int x = work.Left + (work.Width() - Width()) / 2;
    int y = work.Top + (work.Height() - Height()) / 2;
    if (Opener) {
        ui::TPoint origin{Opener->Left(), Opener->Top()};
        // An embedded form counts its position from its parent, so it is converted to screen
        // coordinates first.
        if (Opener->Parent()) origin = Opener->Parent()->ClientToScreen(origin);
        x = origin.X + (Opener->Width() - Width()) / 2;
        y = origin.Y + (Opener->Height() - Height()) / 2;
    }
    // the right and bottom edges first, so that a dialog larger than the area keeps its caption
    x = std::max(std::min(x, work.Right - Width()), work.Left);
    y = std::max(std::min(y, work.Bottom - Height()), work.Top);
    SetBounds(x, y, Width(), Height());
}

void EditCoverSheetReminderList(bool AsUser) {
    // over the window it was opened from (Available Reminders, the options), else the chart
    ui::TCustomForm* opener = ui::Screen->ActiveForm();
    auto form = rtl::CreateUnique<TfrmRemCoverSheet>(nullptr);
    form->Init(AsUser);
    form->PlaceOver(opener);
    form->ShowModal();
    // The lists are asked, not the modal result, because Apply may have saved before the user
    // pressed Cancel.
    const bool saved = form->Lists().DataSaved();
    // The dialog is destroyed first, which puts the focus handler and hint pause back before the
    // reminders are reset; the flag had to be read before that.
    form.reset();
    if (saved) ResetReminderLoad();
}

}  // namespace zelt
