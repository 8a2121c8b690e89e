// What the problem-list lexicon search and the code lookup share: the panels, the status line,
// the list of terms, the hourglass and first steps of a search, and the width fitted to the terms.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Controls.h"

namespace rtl {
class TComponent;
}  // namespace rtl

namespace ui {
class TForm;
class TLabel;
class TPanel;
class TStaticText;
class TWinControl;
}  // namespace ui

namespace zelt {

class TTreeGridFrame;

inline constexpr int LexMinWidth = 640;
inline constexpr int LexMinHeight = 480;

// A panel without caption or bevel, aligned; Size is its width and height before the alignment.
ui::TPanel* NewLexPanel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, ui::TAlign Align, int Size);
// The status line along the dialog's bottom and the button panel above it.
void PlaceLexStatus(ui::TForm* Form, ui::TStaticText*& Status, ui::TPanel*& Buttons);
// Makes the status line as high as its text with room below, inside the dialog's edges (again
// after the dialog took the user's font).
void FitLexStatus(ui::TStaticText* Status);
// The terms found, under their heading, titled Title with SNOMED CT codes; the tree's tooltips
// come from the frame. OnSelect runs after the frame's own change of the selected term.
void PlaceLexList(ui::TForm* Form, const std::string& Title, std::function<void()> OnSelect, ui::TPanel*& List,
                  ui::TLabel*& Select, TTreeGridFrame*& Terms);

// The hourglass for a search; the cursor before it comes back however the search ends.
class TLexSearchCursor {
public:
    TLexSearchCursor();
    ~TLexSearchCursor();
    TLexSearchCursor(const TLexSearchCursor&) = delete;
    TLexSearchCursor& operator=(const TLexSearchCursor&) = delete;

private:
    ui::TCursor FSaved;
};
// The status says what is searched; false, with the status cleared, when Text is too broad to
// search.
bool StartLexSearch(ui::TStaticText* Status, const std::string& Subset, const std::string& Text);

// The client width for terms Width pixels wide, at least LexMinWidth, centred on the main window.
void CenterLexForm(ui::TForm* Form, TTreeGridFrame* Terms, ui::TPanel* List, int Width);
// The dialog widened (or narrowed) to its widest term.
void FitLexFormToTerms(ui::TForm* Form, TTreeGridFrame* Terms, ui::TPanel* List);

}  // namespace zelt
