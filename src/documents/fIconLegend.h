// The modeless "Icon Legend" window: what the pictures of the document, template, reminder,
// consult and surgery trees mean, one page each.
#pragma once

#include <vector>

#include "documents/uIconLegend.h"
#include "foundation/fAutoSz.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {


class TfrmIconLegend : public TfrmAutoSz {
public:
    explicit TfrmIconLegend(rtl::TComponent* AOwner);
    ~TfrmIconLegend() override;

    ui::TPageControl* pcIcons;
    ui::TTabSheet* tsNotes;
    ui::TTabSheet* tsTemplates;
    ui::TTabSheet* tsReminders;
    ui::TTabSheet* tsConsults;
    ui::TTabSheet* tsSurgery;
    ui::TPanel* pnlBottom;
    ui::TButton* btnOK;

    // A picture (none for a heading) and its text.
    struct TRow {
        ui::TImage* Image = nullptr;
        ui::TLabel* Label = nullptr;
    };
    std::vector<TRow> Rows;

    // Re-sizes the legend window, when there is one, to a new font size and centres it when the
    // size changed; the main window calls it when the user changes the font.
    static void SetFontSize(int NewFontSize);
    void FormKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    // The labels that wrap their words, fitted to their pages' width.
    void FitLabels();
    // Stacks each page's rows below one another.
    void LayOutRows();
    ui::TTabSheet* PageOf(TIconLegendType IconType) const;
};

// Makes ShowIconLegend (documents/uIconLegend.h) show this form; the program does it at start-up.
void RegisterIconLegend();

// The one legend window, nullptr when none is open; its last place, kept for the session.
extern TfrmIconLegend* frmIconLegend;
extern bool FirstSize;
extern int LastX, LastY;

}  // namespace zelt
