// Saved geometry, dialog bounds, tool-menu parsing and the other calls of the session.
#include "session/rMisc.h"

#include <algorithm>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace zelt {

// Applies and records the user's window geometry, builds the site's tool menu and wraps a few
// small host calls. The Set calls read three key=value lists, filled from one host reply on first
// need and kept until a reload. The matching Str calls write "B^", "W^" and "C^" lines for
// SaveUserSizes. Dialog bounds take a second path through SizeHolder, keyed by the bare dialog
// name. The menu is built in order: parse the lines, return entries with an unknown heading to the
// top level, then split a long top level.
rtl::TStringList uBounds;
rtl::TStringList uWidths;
rtl::TStringList uColumns;
std::unique_ptr<TSizeHolder> SizeHolder;
std::vector<std::unique_ptr<TToolMenuItem>> uToolMenuItems;

namespace {

constexpr const char* MaximisedBounds = "0,0,0,0";
constexpr const char* OrdersHeaderKey = "frmOrders.hdrOrders";
// Entries a menu level shows before the rest go under "More...".
constexpr int ToolMenuLevelSize = 30;

// Guards the three lists. They are public, but stay empty until LoadSizes has run, so code reading
// them directly must see to the load itself.
bool uSizesLoaded = false;

void EnsureSizes() {
    if (!uSizesLoaded) LoadSizes();
}

// Piece PieceNum (by ",") of a geometry text as a number; Current when missing or no number.
int GeometryPiece(const std::string& Value, int PieceNum, int Current) {
    // Pieces count from 1. In "10,20,,400" piece 3 is empty, so Current is the answer, while piece
    // 4 gives 400.
    return rtl::StrToIntDef(rtl::Trim(Piece(Value, ',', PieceNum)), Current);
}

bool IsMaximisedForm(const ui::TControl* AControl) {
    auto* form = dynamic_cast<const ui::TCustomForm*>(AControl);
    return form && form->WindowState() == ui::wsMaximized;
}

std::string BoundsText(int Left, int Top, int Width, int Height) {
    return std::to_string(Left) + "," + std::to_string(Top) + "," + std::to_string(Width) + "," +
           std::to_string(Height);
}

IEvtColWidthHolder* OrdersEventColumn(const ui::TControl* AControl) {
    if (SizeKey(AControl) != OrdersHeaderKey) return nullptr;
    // The width belongs to the header's owner, not to the header, hence the cast on Owner(). It
    // gives null when the owner does not implement the interface.
    return dynamic_cast<IEvtColWidthHolder*>(AControl->Owner());
}

}  // namespace

// ---- Geometry kept on the host

void LoadSizes() {
    rtl::TStringList reply;
    tCallV(&reply, "QBWCH LOADALL", {});
    for (int i = 0; i < reply.Count(); ++i) {
        std::string line = reply[i];
        size_t caret = line.find('^');
        if (caret == std::string::npos) continue;
        // Values() looks up by name=value, so the first caret becomes "=": "frmOrders^0,0,800,600"
        // turns into "frmOrders=0,0,800,600". Later carets stay in the value, and lines without
        // one are left as they are.
        line[caret] = '=';
        reply.SetStrings(i, line);
    }
    uBounds.Clear();
    uWidths.Clear();
    uColumns.Clear();
    ExtractItems(&uBounds, &reply, "Bounds");
    ExtractItems(&uWidths, &reply, "Widths");
    ExtractItems(&uColumns, &reply, "Columns");
    // Set even when the reply held nothing, so a user with no saved sizes costs one call, not one
    // for each control. If the call throws, the flag is not reached and the next request tries
    // again.
    uSizesLoaded = true;
}

// The old entries remain in the lists until the next call that goes through EnsureSizes replaces
// them.
void ResetSizes() { uSizesLoaded = false; }

std::string SizeKey(const ui::TControl* AControl) {
    // A form is keyed by its own name even when it has an owner. Other controls carry the owner's
    // name, which keeps apart controls of the same name on different forms.
    if (dynamic_cast<const ui::TCustomForm*>(AControl) || !AControl->Owner()) return AControl->Name();
    return AControl->Owner()->Name() + "." + AControl->Name();
}

void SetUserBounds(ui::TControl* AControl) {
    EnsureSizes();
    const std::string value = uBounds.Values(SizeKey(AControl));
    if (value.empty()) return;
    auto* form = dynamic_cast<ui::TCustomForm*>(AControl);
    // Four zeros stand for a maximised form, as StrUserBounds writes them. This test must come
    // before the pieces are read, or the form would get a size of zero.
    if (form && value == MaximisedBounds) {
        form->SetWindowState(ui::wsMaximized);
        return;
    }
    int left = std::max(0, GeometryPiece(value, 1, AControl->Left()));
    int top = std::max(0, GeometryPiece(value, 2, AControl->Top()));
    int width = GeometryPiece(value, 3, AControl->Width());
    int height = GeometryPiece(value, 4, AControl->Height());
    // The right and bottom edges are cut to the parent: left 100 and a saved width of 900 in a
    // parent 800 wide give 700. A control without a parent keeps the saved size.
    if (ui::TWinControl* parent = AControl->Parent()) {
        width = std::min(width, parent->Width() - left);
        height = std::min(height, parent->Height() - top);
    }
    AControl->SetBounds(left, top, width, height);
}

void SetUserBounds2(const std::string& AName, int& Left, int& Top, int& Width, int& Height) {
    EnsureSizes();
    const std::string value = uBounds.Values(AName);
    // With nothing saved under AName all four come back 0, the same numbers as for a maximised
    // form, so the caller cannot tell the two apart.
    Left = GeometryPiece(value, 1, 0);
    Top = GeometryPiece(value, 2, 0);
    Width = GeometryPiece(value, 3, 0);
    Height = GeometryPiece(value, 4, 0);
}

void SetUserWidths(ui::TControl* AControl) {
    EnsureSizes();
    const std::string value = uWidths.Values(SizeKey(AControl));
    if (value.empty()) return;
    int width = GeometryPiece(value, 1, AControl->Width());
    // Only the width is saved, so the limit uses the control's present Left. Place the control
    // before calling this.
    if (ui::TWinControl* parent = AControl->Parent())
        width = std::min(width, parent->Width() - AControl->Left());
    AControl->SetWidth(width);
}

void SetUserColumns(ui::TControl* AControl) {
    auto* header = dynamic_cast<IHeaderSections*>(AControl);
    if (!header) return;
    EnsureSizes();
    const std::string value = uColumns.Values(SizeKey(AControl));
    if (value.empty()) return;
    const int count = header->SectionCount();
    for (int i = 0; i < count; ++i) {
        int width = GeometryPiece(value, i + 1, 0);
        // Keeps 5 pixels for this section and for each one to its right. With a client width of
        // 400, four sections and section 1 starting at 100, the limit is 400 - 15 - 100 = 285, and
        // it never falls below 5. Going left to right matters, since widths already set decide
        // where the next section starts.
        int limit = std::max(AControl->ClientWidth() - (count - i) * 5 - header->SectionLeft(i), 5);
        width = std::min(width, limit);
        // A missing piece reads as 0 and leaves the section's width alone.
        if (width > 0) header->SetSectionWidth(i, width);
    }
    // Piece 1 is also the event column's width, because StrUserColumns writes that width in first
    // place. The page gets it without the limit used for the sections.
    if (IEvtColWidthHolder* orders = OrdersEventColumn(AControl)) {
        int eventWidth = GeometryPiece(value, 1, 0);
        if (eventWidth > 0) orders->SetEvtColWidth(eventWidth);
    }
}

void SetUserString(const std::string& StrName, std::string& Str) {
    EnsureSizes();
    // Named strings share the columns list, as StrUserString sends them with the same "C^" prefix.
    // Str is overwritten even when nothing is stored, so a default must be set after the call.
    Str = uColumns.Values(StrName);
}

std::string StrUserBounds(const ui::TControl* AControl) {
    if (IsMaximisedForm(AControl)) return "B^" + SizeKey(AControl) + "^" + MaximisedBounds;
    return "B^" + SizeKey(AControl) + "^" +
           BoundsText(AControl->Left(), AControl->Top(), AControl->Width(), AControl->Height());
}

std::string StrUserBounds2(const std::string& AName, int Left, int Top, int Width, int Height) {
    return "B^" + AName + "^" + BoundsText(Left, Top, Width, Height);
}

std::string StrUserWidth(const ui::TControl* AControl) {
    return "W^" + SizeKey(AControl) + "^" + std::to_string(AControl->Width());
}

std::string StrUserColumns(const ui::TControl* AControl) {
    std::string widths;
    if (auto* header = dynamic_cast<const IHeaderSections*>(AControl)) {
        IEvtColWidthHolder* orders = OrdersEventColumn(AControl);
        for (int i = 0; i < header->SectionCount(); ++i) {
            // For the orders header the first number comes from the page, not from section 0, to
            // match what SetUserColumns hands back.
            int width = (i == 0 && orders) ? orders->EvtColWidth() : header->SectionWidth(i);
            widths += std::to_string(width) + ",";
        }
        if (!widths.empty()) widths.pop_back();
    }
    return "C^" + SizeKey(AControl) + "^" + widths;
}

std::string StrUserString(const std::string& StrName, const std::string& Str) {
    return "C^" + StrName + "^" + Str;
}

void SaveUserSizes(const rtl::TStrings& SizingList) { CallV("QBWCH SAVEALL", {&SizingList}); }

int UserFontSize() {
    int size = rtl::StrToIntDef(rtl::Trim(sCallV("QBWCH LDFONT", {})), 8);
    // A stored 24 is read as 18. Only reading maps it; SaveUserFontSize sends the size it is
    // given.
    return size == 24 ? 18 : size;
}

void SaveUserFontSize(int FontSize) { CallV("QBWCH SAVFONT", {std::to_string(FontSize)}); }

// ---- Dialog bounds

std::string TSizeHolder::GetSize(const std::string& AName) {
    int index = FNameList.IndexOf(AName);
    if (index >= 0) return FSizeList[index];
    std::string size = sCallV("QBWCH LOADSIZ", {AName});
    // An empty answer is not kept, so a dialog without saved bounds is asked of the host again
    // until SetSize gives it some.
    if (!size.empty()) SetSize(AName, size);
    return size;
}

void TSizeHolder::SetSize(const std::string& AName, const std::string& ASize) {
    int index = FNameList.IndexOf(AName);
    if (index >= 0) {
        FSizeList.SetStrings(index, ASize);
    } else {
        // The two lists run in parallel: a name and its size share one index. Add to both
        // together, or the sizes shift to other dialogs.
        FNameList.Add(AName);
        FSizeList.Add(ASize);
    }
}

void TSizeHolder::AddSizesToStrList(rtl::TStrings* theList) const {
    // Includes sizes that were only read from the host, not just those changed in the session.
    for (int i = 0; i < FNameList.Count(); ++i)
        theList->Add("B^" + FNameList[i] + "^" + FSizeList[i]);
}

int BoundsHeightToSave(int Height, int CaptionHeight) {
    // A height of 400 under a 23-pixel caption is saved as 400 - 23 + 19 = 396. Restored under a
    // 30-pixel caption it gives 396 + 30 - 19 = 407, so the area below the caption stays the same.
    return Height - CaptionHeight + DEFAULT_CAPTION_HEIGHT;
}

int BoundsHeightToRestore(int SavedHeight, int CaptionHeight) {
    return SavedHeight + CaptionHeight - DEFAULT_CAPTION_HEIGHT;
}

void SaveUserBounds(const ui::TControl* AControl) {
    if (!SizeHolder) return;
    std::string value = MaximisedBounds;
    if (!IsMaximisedForm(AControl))
        value = BoundsText(AControl->Left(), AControl->Top(), AControl->Width(),
                           BoundsHeightToSave(AControl->Height(), ui::GetSystemMetrics(ui::SM_CYCAPTION)));
    // Goes into the holder only; the host gets it when the lines of AddSizesToStrList are saved.
    // The key must be the plain name, which SetFormPosition looks up.
    SizeHolder->SetSize(AControl->Name(), value);
}

void SetFormPosition(ui::TCustomForm* AForm) {
    if (!SizeHolder) return;
    const std::string value = SizeHolder->GetSize(AForm->Name());
    if (value.empty()) return;
    if (value == MaximisedBounds) {
        AForm->SetWindowState(ui::wsMaximized);
        return;
    }
    int left = GeometryPiece(value, 1, AForm->Left());
    int top = GeometryPiece(value, 2, AForm->Top());
    int width = GeometryPiece(value, 3, AForm->Width());
    // the height was saved against the design caption; give the form back the height it had
    int height = AForm->Height();
    int savedHeight = 0;
    // Not read through GeometryPiece, because its fallback, the form's present height, would then
    // be corrected for the caption as well. Without a valid piece 4 that height stays untouched.
    if (rtl::TryStrToInt(rtl::Trim(Piece(value, ',', 4)), savedHeight))
        height = BoundsHeightToRestore(savedHeight, ui::GetSystemMetrics(ui::SM_CYCAPTION));
    ui::TRect rect = ui::Bounds(left, top, width, height);
    ForceInsideWorkArea(rect);
    AForm->SetBoundsRect(rect);
}

// ---- Tool-menu definitions

namespace {

bool IsHeading(const std::string& MenuID) {
    // An empty ID never matches, since ordinary entries have an empty MenuID too.
    return std::any_of(uToolMenuItems.begin(), uToolMenuItems.end(),
                       [&MenuID](const auto& item) { return !MenuID.empty() && item->MenuID == MenuID; });
}

std::unique_ptr<TToolMenuItem> ParseToolMenuLine(const std::string& Line) {
    const std::string x = Piece(Line, '^', 1);
    // Split at the first "=", so the command itself may contain more of them. Without any, the
    // whole text is the caption and the action is empty.
    const size_t equals = x.find('=');
    std::string caption = x.substr(0, equals);
    std::string action = equals == std::string::npos ? std::string() : x.substr(equals + 1);
    auto item = std::make_unique<TToolMenuItem>();
    item->Caption2 = caption;
    if (rtl::UpperCase(action.substr(0, 7)) == "SUBMENU") {
        std::string id = rtl::UpperCase(rtl::Trim(action.substr(7)));
        if (id.size() >= 2 && id.front() == '[' && id.back() == ']') id = id.substr(1, id.size() - 2);
        action.clear();
        // The item being parsed is not in the list yet, so the first line with an ID becomes its
        // heading and a later line with the same ID is filed under that heading.
        if (IsHeading(id))
            item->SubMenuID = id;
        else
            item->MenuID = id;
    }
    // "Caption [ID]" files the entry under the heading ID
    if (caption.size() >= 3 && caption.back() == ']') {
        // Starting three from the end leaves room for at least one character between the brackets,
        // so a caption such as "A[]" stays whole. "Pad [X]" yields the ID "X", which replaces one
        // set above.
        size_t open = caption.rfind('[', caption.size() - 3);
        if (open != std::string::npos) {
            item->SubMenuID =
                rtl::UpperCase(rtl::Trim(caption.substr(open + 1, caption.size() - open - 2)));
            caption = caption.substr(0, open);
        }
    }
    item->Caption = caption;
    item->Action = action;
    return item;
}

// Levels of at most 30 entries: where there are more, the first 29 stay and "More..." holds the
// rest, whose level is again limited so.
void SpillOverflowEntries() {
    std::vector<TToolMenuItem*> topLevel;
    // Only entries without a heading are gathered; those filed under the site's own headings are
    // not split.
    for (const auto& item : uToolMenuItems)
        if (item->SubMenuID.empty()) topLevel.push_back(item.get());
    std::string levelID;
    size_t first = 0;
    int more = 0;
    // With 70 entries, 29 stay on top, the next 29 go under MORE^1 and the last 12 under MORE^2.
    // Exactly 30 entries need no split.
    while (topLevel.size() - first > static_cast<size_t>(ToolMenuLevelSize)) {
        for (size_t i = first; i < first + ToolMenuLevelSize - 1; ++i) topLevel[i]->SubMenuID = levelID;
        TToolMenuItem* spilled = topLevel[first + ToolMenuLevelSize - 1];
        auto moreItem = std::make_unique<TToolMenuItem>();
        moreItem->Caption = "More...";
        moreItem->Caption2 = "More...";
        // A host ID cannot contain a caret, since parsing stops at the first one, so these IDs
        // never clash with the site's.
        moreItem->MenuID = "MORE^" + std::to_string(++more);
        moreItem->SubMenuID = levelID;
        levelID = moreItem->MenuID;
        auto at = std::find_if(uToolMenuItems.begin(), uToolMenuItems.end(),
                               [spilled](const auto& item) { return item.get() == spilled; });
        // Inserting moves the owning pointers but not the items, so the raw pointers in topLevel
        // stay valid. The new heading lands just before the first entry it takes over.
        uToolMenuItems.insert(at, std::move(moreItem));
        first += ToolMenuLevelSize - 1;
    }
    for (size_t i = first; i < topLevel.size(); ++i) topLevel[i]->SubMenuID = levelID;
}

}  // namespace

void GetToolMenu() {
    uToolMenuItems.clear();
    rtl::TStringList reply;
    tCallV(&reply, "QBWU TOOLMENU", {});
    for (int i = 0; i < reply.Count(); ++i) uToolMenuItems.push_back(ParseToolMenuLine(reply[i]));
    // Needs a pass of its own, because an entry may come before its heading in the reply. An entry
    // whose heading never came returns to the top level with its full caption, brackets included.
    // This has to precede the split, which counts it there.
    for (auto& item : uToolMenuItems) {
        if (item->SubMenuID.empty() || IsHeading(item->SubMenuID)) continue;
        item->SubMenuID.clear();
        item->Caption = item->Caption2;
    }
    SpillOverflowEntries();
}

// ---- Other calls

rtl::TStrings& DetailPrimaryCare(const std::string& DFN) {
    CallV("QBWPT1 PCDETAIL", {DFN});
    // This is the broker's own list, so use or copy the lines before the next call.
    return RPCBrokerV->Results();
}

void ListSymbolTable(rtl::TStrings* Dest) {
    Dest->Clear();
    CallV("QBWUX SYMTAB", {});
    const rtl::TStringList& lines = RPCBrokerV->Results();
    // Names and values come on alternate lines. A last name without a value line gets an empty
    // value.
    for (int i = 0; i < lines.Count(); i += 2)
        Dest->Add(lines[i] + "=" + (i + 1 < lines.Count() ? lines[i + 1] : std::string()));
}

std::string MScalar(const std::string& x) {
    return sCallV("JQW GET VARIABLE VALUE", {std::string(1, '\x01') + x});
}

bool ServerHasPatch(const std::string& x) { return sCallV("QBWU PATCH", {x}) == "1"; }

bool SiteSpansIntlDateLine() { return sCallV("QBWU OVERDL", {}) == "1"; }

bool RPCCheck(const rtl::TStrings& aRPC) {
    CallV("JQW ARE RPCS AVAILABLE", {"L", &aRPC});
    const rtl::TStringList& lines = RPCBrokerV->Results();
    // An empty reply would pass the loop below unchecked and count as all present.
    if (lines.Count() == 0) return false;
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i] != "1") return false;
    return true;
}

std::string ServerVersion(const std::string& Option, const std::string& VerClient) {
    return sCallV("QBWU VERSRV", {Option, VerClient});
}

std::string PackageVersion(const std::string& Namespace) {
    return sCallV("QBWU VERSION", {Namespace});
}

void SetShareNode(const std::string& DFN, uintptr_t AHandle) {
    // The handle goes out as eight hex digits, padded with zeros: 0x1A2B becomes "00001A2B". Only
    // its low 32 bits are sent.
    CallV("QBWPT SHARE", {DottedIPStr(), rtl::IntToHex(static_cast<uint32_t>(AHandle), 8), DFN});
}

}  // namespace zelt
