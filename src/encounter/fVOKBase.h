// The base of the encounter dialog's pages: a borderless child form placed in the dialog's page
// panel, with the OK and Cancel buttons every page carries.
#pragma once

#include <array>
#include <string>

#include "foundation/fAutoSz.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmVOKBase : public TfrmAutoSz {
public:
    explicit TfrmVOKBase(rtl::TComponent* AOwner);
    ~TfrmVOKBase() override;

    // Makes a page of class T owned by AParent's form, inside AParent, filling it, shown.
    template <class T>
    static T* CreateLinked(ui::TWinControl* AParent) {
        T* page = rtl::Create<T>(AParent->Owner() ? AParent->Owner() : AParent);
        page->Link(AParent);
        return page;
    }

    virtual void btnOKClick(rtl::TObject* Sender);
    virtual void DisplayPage();
    virtual void SetFontSize(int NewFontSize);
    virtual void AllowTabChange(bool& AllowChange);
    void btnCancelClick(rtl::TObject* Sender);
    // The dialog's active control, or the combo box whose edit part has the focus.
    ui::TWinControl* ActiveCtrl() const;
    // The code list's tab stops: the page's own, then 20 more, 32 pixels apart.
    std::string SectionString() const;
    // The page's close handler: from now on its lists ignore their events.
    void FormClose();

    const std::string& TabName() const { return FTabName; }
    bool Closing() const { return FClosing; }

    ui::TButton* btnOK;
    ui::TButton* btnCancel;

protected:
    void Loaded() override;
    void DoEnter() override;
    // OK and Cancel at the bottom right, 4 pixels from the edges and apart.
    void PlaceButtons();

    bool FClosing = false;
    std::array<int, 3> FSectionTabs{};
    int FSectionTabCount = 0;
    std::string FTabName;

private:
    void Link(ui::TWinControl* AParent);
};

}  // namespace zelt
