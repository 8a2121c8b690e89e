// The header control: a row of sections the user can click and drag wider or narrower. A click
// reaches the control as the header's item-click notification, so handlers in the control's
// message chain may take it before OnSectionClick runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

namespace ui {

class THeaderControl;

// Notifications from common controls, as the class library reflects them to the control.
inline constexpr UINT CN_BASE = 0xBC00;
inline constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
inline constexpr int HDN_ITEMCLICK = -322;
inline constexpr int HDN_BEGINTRACK = -326;
inline constexpr int HDN_ENDTRACK = -327;
inline constexpr int HDN_TRACK = -328;

struct NMHDR {
    HWND hwndFrom = 0;
    std::uintptr_t idFrom = 0;
    int code = 0;
};

// A header notification: the section's index, the mouse button (0 left), and for the tracking
// notifications the width the user drags the section to.
struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    int cxy = 0;
};

class THeaderSection : public rtl::TPersistent {
public:
    explicit THeaderSection(THeaderControl* Header) : FHeader(Header) {}
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    // Kept within MinWidth and MaxWidth.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AllowClick() const { return FAllowClick; }
    void SetAllowClick(bool Value) { FAllowClick = Value; }
    // The section's left and right edges in the header's client area.
    int Left() const;
    int Right() const { return Left() + FWidth; }
    int Index() const;

private:
    void Changed();
    THeaderControl* FHeader;
    std::string FText;
    int FWidth = 50;
    int FMinWidth = 0;
    int FMaxWidth = 10000;
    TAlignment FAlignment = taLeftJustify;
    bool FAllowClick = true;
};

class THeaderSections {
public:
    explicit THeaderSections(THeaderControl* Header) : FHeader(Header) {}
    THeaderSection* Add();
    THeaderSection* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises rtl::EListError for an index outside the sections.
    THeaderSection* Items(int Index) const;
    THeaderSection* operator[](int Index) const { return Items(Index); }
    int IndexOf(const THeaderSection* Section) const;

private:
    THeaderControl* FHeader;
    std::vector<std::unique_ptr<THeaderSection>> FItems;
};

using TSectionNotifyEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section)>;

class THeaderControl : public TCustomControl {
public:
    explicit THeaderControl(TComponent* AOwner);
    ~THeaderControl() override;
    THeaderSections* Sections() const { return FSections.get(); }
    // The section under a point of the client area, or -1.
    int SectionAtPos(int X) const;
    // Whether X lies on a section's right edge, where a drag resizes it; answers its index or -1.
    int DividerAtPos(int X) const;

    // A click on a section (the user's; code sends the notification itself if it needs one).
    TSectionNotifyEvent OnSectionClick;
    // The user dragged a section to a new width (not fired for widths set by code).
    TSectionNotifyEvent OnSectionResize;

protected:
    friend class THeaderSection;
    friend class THeaderSections;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DefaultHandler(TMessage& Message) override;
    // The reflected header notifications: a click fires OnSectionClick, the end of a drag
    // OnSectionResize.
    virtual void HeaderNotify(NMHEADER& Header, TMessage& Message);
    void SectionsChanged();

private:
    LRESULT SendHeaderNotify(int Code, int Item, int Width);
    std::unique_ptr<THeaderSections> FSections;
    int FTracking = -1;     // the section being dragged
    int FTrackStartX = 0;
    int FTrackStartWidth = 0;
    int FPressed = -1;      // the section pressed, for a click
};

}  // namespace ui
