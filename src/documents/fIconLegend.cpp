// The icon legend window.
#include "documents/fIconLegend.h"

#include <algorithm>
#include <vector>

#include "chart/fPage.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Keyboard.h"
#include "templates/dShared.h"

namespace zelt {

// Shows one modeless window explaining tree icons, with a page for each kind of tree. Constant
// tables pair a picture index with a text; the constructor turns them into rows of controls, and
// FitLabels and LayOutRows then size and stack these. ShowIconLegendForm, installed as a hook by
// RegisterIconLegend, creates or reuses the window, picks the page, and has SetFontSize scale and
// place it. This pointer and the globals after it outlast each window: the destructor clears the
// pointer and saves the position for the next one.
TfrmIconLegend* frmIconLegend = nullptr;
// Makes the first SetFontSize scale and centre the window even if the font size already matches,
// since no position has been saved by then.
bool FirstSize = true;
// Screen position for the next placement, written by the destructor and by the centring in
// SetFontSize.
int LastX = 0, LastY = 0;

namespace {

// Which list a legend line's picture comes from.
enum TLegendList { llNone, llNotes, llImages, llTemplates, llReminders, llConsults, llSurgery };

// One row of a page. Index is a position within the image list that List names, so the same number
// means different pictures in different lists. A line with llNone has no picture and is shown
// bold.
struct TLegendLine {
    TLegendList List;
    int Index;  // -1: a heading or a note without a picture
    const char* Text;
};

// Rows appear in table order. A page may mix lists: index 4 is a note with addenda in llNotes, but
// a child's images in llImages.
const std::vector<TLegendLine> NotesLegend = {
    {llNotes, 3, "Standalone Note"},
    {llNotes, 11, "Addendum"},
    {llNotes, 4, "Standalone note with addenda"},
    {llNotes, 5, "Interdisciplinary Note"},
    {llNotes, 7, "Interdisciplinary Note with addenda"},
    {llNotes, 9, "Interdisciplinary entry"},
    {llNotes, 10, "Interdisciplinary entry with addenda"},
    {llImages, 1, "Note has attached image(s)"},
    {llNotes, 0, "Top level grouping"},
    {llNotes, 2, "Selected subgrouping"},
    {llImages, 5, "Note's images cannot be viewed"},
    {llImages, 4, "Note's child has attached images"},
};

// The llNone lines split the page into personal and shared icons; the first one explains the
// asterisk used in the texts below it.
const std::vector<TLegendLine> TemplatesLegend = {
    {llNone, -1, "* Indicates template has been excluded from its parent group boilerplate"},
    {llTemplates, 0, "Shared or Personal Template Root"},
    {llNone, -1, "Personal Template Icons"},
    {llTemplates, 26, "Personal Reminder Dialog"},
    {llTemplates, 4, "Personal Template"},
    {llTemplates, 5, "Personal Group Template"},
    {llTemplates, 8, "Personal Group Template *"},
    {llTemplates, 2, "Personal Template Folder"},
    {llTemplates, 18, "Personal Template Dialog"},
    {llTemplates, 20, "Personal Template Dialog *"},
    {llTemplates, 7, "Personal Template *"},
    {llNone, -1, "Shared Template Icons"},
    {llTemplates, 24, "Shared Template Dialog *"},
    {llTemplates, 16, "Shared Template Folder"},
    {llTemplates, 14, "Shared Group Template *"},
    {llTemplates, 11, "Shared Group Template"},
    {llTemplates, 22, "Shared Template Dialog"},
    {llTemplates, 10, "Shared Template"},
    {llTemplates, 27, "Shared Reminder Dialog"},
    {llTemplates, 13, "Shared Template *"},
    {llTemplates, 28, "COM Object Template (external application linked into ZELT) "},
    {llTemplates, 29, "COM Object Template not installed on workstation"},
};

const std::vector<TLegendLine> RemindersLegend = {
    {llReminders, 0, "Reminder Category"},
    {llReminders, 2, "Reminder is Due"},
    {llReminders, 3, "Reminder is not due, but is Applicable"},
    {llReminders, 4, "Reminder is Not Applicable"},
    {llReminders, 5, "Reminder status has not yet been evaluated"},
    {llReminders, 6, "Reminder has an associated Reminder Dialog"},
    {llReminders, 7, "Reminder's associated Reminder Dialog has been processed"},
};

// Two trees share this page, each under its own heading. The documents half takes its pictures
// from the notes and images lists, not from the consults list.
const std::vector<TLegendLine> ConsultsLegend = {
    {llNone, -1, "Consults treeview"},
    {llConsults, 0, "Top level grouping"},
    {llConsults, 2, "Selected subgrouping"},
    {llConsults, 7, "Interfacility Consult request"},
    {llConsults, 8, "Interfacility Procedure request"},
    {llConsults, 3, "Consult request"},
    {llConsults, 6, "Procedure request"},
    {llNone, -1, "Documents treeview"},
    {llNotes, 0, "Top level - all related documents"},
    {llNotes, 3, "Document"},
    {llNotes, 11, "Addendum"},
    {llNotes, 4, "Document with addenda"},
    {llImages, 4, "Document's child has attached images"},
    {llImages, 1, "Document has attached image(s)"},
    {llImages, 5, "Document's images cannot be viewed"},
};

// Surgery has pictures of its own even for addenda: index 9 in llSurgery, where the notes page
// uses 11 in llNotes. Only the attached-image line borrows from llImages.
const std::vector<TLegendLine> SurgeryLegend = {
    {llSurgery, 1, "Top level grouping"},
    {llSurgery, 3, "Selected subgrouping"},
    {llSurgery, 7, "Report"},
    {llSurgery, 9, "Addendum"},
    {llSurgery, 8, "Report with addenda"},
    {llImages, 1, "Report has attached image(s)"},
    {llSurgery, 5, "OR case with attached reports"},
    {llSurgery, 4, "OR case with no attached reports"},
    {llSurgery, 10, "Non-OR case without attached reports"},
    {llSurgery, 11, "Non-OR case with attached reports"},
};

// Returns nullptr for llNone, which is how FillPage recognises a line without a picture. The lists
// belong to the shared module, so callers must not free them.
ui::TImageList* ListOf(TLegendList List) {
    TdmodShared& shared = EnsureShared();
    switch (List) {
    case llNotes: return shared.imgNotes();
    case llImages: return shared.imgImages();
    case llTemplates: return shared.imgTemplates();
    case llReminders: return shared.imgReminders();
    case llConsults: return shared.imgConsults();
    case llSurgery: return shared.imgSurgery();
    default: return nullptr;
    }
}

// One page: a scroll box of picture-and-text rows, stacked by LayOutRows.
void FillPage(TfrmIconLegend* Form, ui::TTabSheet* Page, const std::vector<TLegendLine>& Lines) {
    // The form owns the box and frees it, while the page is only its visual parent.
    auto* box = rtl::Create<ui::TScrollBox>(Form);
    box->SetParent(Page);
    box->SetAlign(ui::alClient);
    box->SetBorderStyle(ui::bsNone);
    for (const TLegendLine& line : Lines) {
        ui::TImageList* list = ListOf(line.List);
        TfrmIconLegend::TRow row;
        if (list) {
            row.Image = rtl::Create<ui::TImage>(Form);
            row.Image->SetParent(box);
            // The top of 0 is provisional, as LayOutRows sets the real one once the label heights
            // are known.
            row.Image->SetBounds(8, 0, list->Width(), list->Height());
            ui::TBitmap picture;
            list->GetBitmap(line.Index, &picture);
            row.Image->Picture()->Assign(&picture);
        }
        row.Label = rtl::Create<ui::TLabel>(Form);
        row.Label->SetParent(box);
        // Text beside a picture starts at 44, that is 8 plus a fixed 36, so the texts line up
        // across lists whatever the picture width. A heading starts at the left margin of 8.
        row.Label->SetLeft(list ? 8 + 36 : 8);
        row.Label->SetWordWrap(true);
        row.Label->SetAutoSize(true);
        row.Label->SetCaption(line.Text);
        if (!list) row.Label->Font()->SetStyle(ui::fsBold);  // a heading
        // Rows of one page must stay next to each other in this vector, because LayOutRows starts
        // a new stack whenever the parent changes.
        Form->Rows.push_back(row);
    }
}

}  // namespace

TfrmIconLegend::TfrmIconLegend(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    // the pages hold rows of their own layout; aligned controls follow the window
    FAutoSizeDisabled = true;
    SetName("frmIconLegend");
    SetCaption("Icon Legend");
    SetClientSize(330, 420);
    // Lets the form see Ctrl+Tab before the focused control does.
    SetKeyPreview(true);
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 380, 330, 40);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    pcIcons = ui::Place<ui::TPageControl>(this, this, "pcIcons", 0, 0, 330, 380);
    pcIcons->SetAlign(ui::alClient);
    auto page = [this](const char* Name, const char* Caption) {
        auto* sheet = rtl::Create<ui::TTabSheet>(this);
        sheet->SetName(Name);
        sheet->SetPageControl(pcIcons);
        sheet->SetCaption(Caption);
        return sheet;
    };
    tsNotes = page("tsNotes", "Notes");
    tsTemplates = page("tsTemplates", "Templates");
    tsReminders = page("tsReminders", "Reminders");
    tsConsults = page("tsConsults", "Consults");
    tsSurgery = page("tsSurgery", "Surgery");
    FillPage(this, tsNotes, NotesLegend);
    FillPage(this, tsTemplates, TemplatesLegend);
    FillPage(this, tsReminders, RemindersLegend);
    FillPage(this, tsConsults, ConsultsLegend);
    FillPage(this, tsSurgery, SurgeryLegend);
    btnOK = ui::Place<ui::TButton>(this, pnlBottom, "btnOK", 246, 8, 75, 25);
    btnOK->SetAnchors(ui::akRight | ui::akTop);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    // One button answers both Enter and Escape.
    btnOK->SetCancel(true);
    btnOK->OnClick = [this](rtl::TObject*) { Close(); };
    // The window is modeless and no caller waits to free it, so closing must do that; the
    // destructor then saves the position and clears the global pointer.
    OnClose = [](rtl::TObject*, ui::TCloseAction& Action) { Action = ui::caFree; };
    OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    // Runs last because it walks the rows of all five pages.
    FitLabels();
}

TfrmIconLegend::~TfrmIconLegend() {
    // it reopens where the user left it
    LastX = Left();
    LastY = Top();
    // The pointer is cleared only if it still means this window. On a restart ShowIconLegendForm
    // has already reset it.
    if (frmIconLegend == this) frmIconLegend = nullptr;
}

ui::TTabSheet* TfrmIconLegend::PageOf(TIconLegendType IconType) const {
    switch (IconType) {
    case ilNotes: return tsNotes;
    case ilTemplates: return tsTemplates;
    case ilReminders: return tsReminders;
    case ilConsults: return tsConsults;
    case ilSurgery: return tsSurgery;
    default: return nullptr;
    }
}

void TfrmIconLegend::FormKeyDown(rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
    if (Key != ui::VK_TAB || !(Shift & ui::ssCtrl)) return;
    // a memo that takes tab characters keeps them
    if (auto* memo = dynamic_cast<ui::TMemo*>(ActiveControl()); memo && memo->WantTabs()) return;
    // Ctrl+Tab goes forward, and Shift added to it goes back.
    pcIcons->SelectNextPage(!(Shift & ui::ssShift));
    // Marks the key as handled, so it does not also move the focus.
    Key = 0;
}

void TfrmIconLegend::FitLabels() {
    const int scrollBar = ScrollBarWidth();
    for (const TRow& row : Rows) {
        ui::TLabel* label = row.Label;
        if (!label->AutoSize() || !label->WordWrap() || !label->Parent()) continue;
        // Automatic sizing is off while the width is set and on again afterwards, so the label
        // keeps the width and finds the height its wrapped text needs.
        label->SetAutoSize(false);
        // Room for a vertical scroll bar is left free. With a box 320 wide, a label at 44 and a
        // bar of 17, the label gets 259.
        label->SetWidth(label->Parent()->Width() - label->Left() - scrollBar);
        label->SetAutoSize(true);
    }
    LayOutRows();
}

void TfrmIconLegend::LayOutRows() {
    ui::TWinControl* box = nullptr;
    int top = 0;
    for (const TRow& row : Rows) {
        // Another parent means the next page, whose rows start again 6 below its top edge.
        if (row.Label->Parent() != box) {
            box = row.Label->Parent();
            top = 6;
        }
        // The taller of picture and text sets the row height.
        const int height = std::max(row.Label->Height(), row.Image ? row.Image->Height() : 0);
        if (row.Image) row.Image->SetTop(top);
        // A short text is centred on its picture: with heights 16 and 13 at top 6 the label goes
        // to 7, and the next row starts at 28. A text taller than the picture would give a
        // negative offset, so it starts level with it.
        row.Label->SetTop(top + (row.Image ? std::max(0, (row.Image->Height() - row.Label->Height()) / 2) : 0));
        top += height + 6;
    }
}

void TfrmIconLegend::SetFontSize(int NewFontSize) {
    TfrmIconLegend* form = frmIconLegend;
    if (!form) return;
    if (FirstSize || NewFontSize != form->Font()->Size()) {
        ResizeFormToFont(form);
        form->Font()->SetSize(NewFontSize);
        // Needed after the font change, since new letter sizes wrap differently and alter the row
        // heights.
        form->FitLabels();
        FirstSize = false;
        // Centres the scaled window: on a screen 1920 wide a form of 330 goes to 795.
        LastX = (ui::Screen->Width() - form->Width()) / 2;
        LastY = (ui::Screen->Height() - form->Height()) / 2;
    }
    // Done even when the size is unchanged, which is what puts a new window where the last one was
    // closed.
    form->SetLeft(LastX);
    form->SetTop(LastY);
}

namespace {

void ShowIconLegendForm(TIconLegendType IconType, bool Restart) {
    if (frmIconLegend && Restart) {
        TfrmIconLegend* old = frmIconLegend;
        // Reset before the old window is freed, so the global never points at a window being
        // destroyed. The destructor still saves its position, so the replacement can use it.
        frmIconLegend = nullptr;
        ui::FreeComponent(old);
    }
    if (!frmIconLegend) {
        frmIconLegend = rtl::Create<TfrmIconLegend>(ui::Application);
        IChartFrame* frame = ChartFrame();
        // Decided only when the window is created. Without a chart frame, or without a surgery tab
        // in it, the page stays hidden.
        frmIconLegend->tsSurgery->SetTabVisible(frame && frame->TabExists(CT_SURGERY));
    }
    if (ui::TTabSheet* page = frmIconLegend->PageOf(IconType)) frmIconLegend->pcIcons->SetActivePage(page);
    // Needs the global pointer already set, because SetFontSize works on that window, and comes
    // before Show so the window appears at its final size and place.
    TfrmIconLegend::SetFontSize(MainFontSize());
    frmIconLegend->Show();
}

}  // namespace

void RegisterIconLegend() { SetIconLegendForm(&ShowIconLegendForm); }

}  // namespace zelt
