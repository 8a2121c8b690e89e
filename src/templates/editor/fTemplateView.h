// The template view: a template's text, its fields filled in, to read, copy or print; one window
// at a time, "Stay on Top" remembered for the run.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmTemplateView : public TfrmBase508Form {
public:
    explicit TfrmTemplateView(rtl::TComponent* AOwner);
    ~TfrmTemplateView() override;

    ui::TRichEdit* reMain;
    ui::TPanel* pnlBottom;
    ui::TCheckBox* cbStayOnTop;
    ui::TButton* btnPrint;
    ui::TButton* btnClose;
    ui::TPopupMenu* popView;
    ui::TMenuItem* mnuCopy;
    ui::TMenuItem* mnuSelectAll;

    void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);
    // Close 8 pixels from the right edge, Print 8 pixels left of it.
    void AlignButtons();
    void cbStayOnTopClick(rtl::TObject* Sender);
    void popViewPopup(rtl::TObject* Sender);
    void Copy1Click(rtl::TObject* Sender);
    void SelectAll1Click(rtl::TObject* Sender);
    void btnPrintClick(rtl::TObject* Sender);
    void btnCloseClick(rtl::TObject* Sender);
};

// The open view, nullptr when none.
extern TfrmTemplateView* frmTemplateView;
// "Stay on Top" as the user last left it, for the whole run.
extern bool LastStayOnTop;

// Shows Text titled "Template: " + Title after its fields were filled in the template dialog
// (preview mode); a cancelled dialog leaves no view. Form is not used: the view is the
// application's.
void ShowTemplateData(ui::TCustomForm* Form, const std::string& Title, const std::string& Text);

}  // namespace zelt
