// The user's saved window geometry (form bounds, widths, columns and named strings) kept as host
// parameters, the site's tool-menu definitions, and a few calls for versions, patches and sharing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Types.h"

namespace ui {
class TControl;
class TCustomForm;
class TMenuItem;
}  // namespace ui

namespace zelt {

// What the column calls need of a header control: its sections, left to right.
class IHeaderSections {
public:
    virtual ~IHeaderSections() = default;
    virtual int SectionCount() const = 0;
    virtual int SectionWidth(int Index) const = 0;
    virtual void SetSectionWidth(int Index, int Width) = 0;
    // Where the section starts in the header's client area.
    virtual int SectionLeft(int Index) const = 0;
};

// The orders page's event column, saved as the first column of frmOrders.hdrOrders. The
// orders page (the header's owner) gives it.
class IEvtColWidthHolder {
public:
    virtual ~IEvtColWidthHolder() = default;
    virtual int EvtColWidth() const = 0;
    virtual void SetEvtColWidth(int Value) = 0;
};

// ---- Geometry kept on the host

// The sections "Bounds", "Widths" and "Columns" of "QBWCH LOADALL", as key=value lines.
extern rtl::TStringList uBounds;
extern rtl::TStringList uWidths;
extern rtl::TStringList uColumns;

// Loads the three lists again from the host.
void LoadSizes();
// A form's name, or for any other control its owner's name, "." and its name.
std::string SizeKey(const ui::TControl* AControl);
// For tests: the next size asked for loads the user's sizes from the host again.
void ResetSizes();
void SetUserBounds(ui::TControl* AControl);
// 0 for a missing piece.
void SetUserBounds2(const std::string& AName, int& Left, int& Top, int& Width, int& Height);
void SetUserWidths(ui::TControl* AControl);
// For a header control (IHeaderSections); other controls are left alone.
void SetUserColumns(ui::TControl* AControl);
void SetUserString(const std::string& StrName, std::string& Str);
std::string StrUserBounds(const ui::TControl* AControl);
std::string StrUserBounds2(const std::string& AName, int Left, int Top, int Width, int Height);
std::string StrUserWidth(const ui::TControl* AControl);
std::string StrUserColumns(const ui::TControl* AControl);
std::string StrUserString(const std::string& StrName, const std::string& Str);
void SaveUserSizes(const rtl::TStrings& SizingList);
int UserFontSize();
void SaveUserFontSize(int FontSize);

// ---- Dialog bounds, kept for the session in SizeHolder

class TSizeHolder : public rtl::TObject {
public:
    // The bounds text of the dialog, asked of the host on first use; '' when none is saved.
    std::string GetSize(const std::string& AName);
    void SetSize(const std::string& AName, const std::string& ASize);
    // One line "B^" name "^" bounds per dialog, for the sizes saved at exit.
    void AddSizesToStrList(rtl::TStrings* theList) const;

    const rtl::TStringList& NameList() const { return FNameList; }
    const rtl::TStringList& SizeList() const { return FSizeList; }

private:
    rtl::TStringList FSizeList;
    rtl::TStringList FNameList;
};

// Created and freed by the main window.
extern std::unique_ptr<TSizeHolder> SizeHolder;

// A dialog's height as saved, reckoned against the design caption height of 19 pixels, and the
// height that gives back on a screen of the given caption height.
int BoundsHeightToSave(int Height, int CaptionHeight);
int BoundsHeightToRestore(int SavedHeight, int CaptionHeight);
void SaveUserBounds(const ui::TControl* AControl);
void SetFormPosition(ui::TCustomForm* AForm);

// ---- Tool-menu definitions

class TToolMenuItem : public rtl::TObject {
public:
    std::string Caption;
    std::string Caption2;    // the caption as the host gave it
    std::string Action;      // the command line; empty for a sub-menu heading
    std::string MenuID;      // set on a sub-menu heading
    std::string SubMenuID;   // the heading the entry belongs to; empty at the top level
    ui::TMenuItem* MenuItem = nullptr;  // set by the main window
};

extern std::vector<std::unique_ptr<TToolMenuItem>> uToolMenuItems;

// Reads "QBWU TOOLMENU" into uToolMenuItems: headings, entries filed under them, and at most 29
// entries and "More..." on each level.
void GetToolMenu();

// ---- Other calls

rtl::TStrings& DetailPrimaryCare(const std::string& DFN);
// Dest gets name=value lines.
void ListSymbolTable(rtl::TStrings* Dest);
std::string MScalar(const std::string& x);
bool ServerHasPatch(const std::string& x);
bool SiteSpansIntlDateLine();
// True only when the host has every one of the procedures.
bool RPCCheck(const rtl::TStrings& aRPC);
std::string ServerVersion(const std::string& Option, const std::string& VerClient);
std::string PackageVersion(const std::string& Namespace);
void SetShareNode(const std::string& DFN, uintptr_t AHandle);

}  // namespace zelt
