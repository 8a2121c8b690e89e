// The search for text in the notes of the current view: the dialog that asks for the text, and
// the small stay-on-top window with "Stop Scan" shown while the notes are scanned.
#pragma once

#include <memory>
#include <string>

#include "foundation/fBase508Form.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// What SelectSearchText answers; Changed only after OK with a text.
struct TSearchContext {
    bool Changed = false;
    std::string SearchString{};
};

class TfrmNotesSearchText : public TfrmBase508Form {
public:
    explicit TfrmNotesSearchText(rtl::TComponent* AOwner);

    ui::TLabel* lblSearchInfo;
    ui::TLabel* lblAuthor;
    ui::TEdit* edtSearchText;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    bool FChanged = false;
    std::string FSearchString;

    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
};

void SelectSearchText(int FontSize, std::string& SearchText, TSearchContext& SearchContext,
                      const std::string& FormCaption);

class TfrmSearchStop : public TfrmBase508Form {
public:
    explicit TfrmSearchStop(rtl::TComponent* AOwner);
    ~TfrmSearchStop() override;

    ui::TLabel* lblSearchStatus;
    ui::TButton* btnSearchStop;
};

// The stop window of the run, made with the main window; nullptr before and after.
extern TfrmSearchStop* frmSearchStop;
// Set by "Stop Scan"; the scan of the notes reads it.
extern bool SearchTextStopFlag;
// Makes the run's stop window, owned by Owner (the main window makes it at start-up).
TfrmSearchStop* CreateSearchStop(rtl::TComponent* Owner);
// Shows or hides the stop window when there is one.
void ShowSearchStop(bool Show);
void SetSearchStopStatus(const std::string& Text);

}  // namespace zelt
