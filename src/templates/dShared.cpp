// The shared template tree logic and the drawer registry.
#include "templates/dShared.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

#include "chart/uEventHooks.h"
#include "foundation/QBClasses.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Graphics.h"
#include "session/uCore.h"

namespace zelt {

// Made by EnsureShared at its first call and deleted by FreeShared, which sets it back to null so
// that a later EnsureShared makes a new one.
TdmodShared* dmodShared = nullptr;

// Indexed by picture number, so the order has to match DrawTemplateIcon and the length the 30
// pictures the constructor adds. Neighbours with the same words, such as 2 and 3, are the closed
// and open form of one picture.
const char* const TemplateImageCaptions[30] = {
    "Template Root", "Template Root", "Category", "Category", "Personal Template", "Group Template",
    "Group Template", "Personal Template *", "Group Template *", "Group Template *", "Shared Template",
    "Group Template", "Group Template", "Shared Template *", "Group Template *", "Group Template *",
    "Template Folder", "Template Folder", "Template Dialog", "Template Dialog", "Template Dialog *",
    "Template Dialog *", "Template Dialog", "Template Dialog", "Template Dialog *", "Template Dialog *",
    "Reminder Dialog", "Reminder Dialog", "COM Object Template", "COM Object Template not installed"};

// The last three entries are empty because those pictures are the two sort arrows and a blank.
const char* const NoteImageCaptions[15] = {
    "Top Grouping", "Subgrouping", "Subgrouping", "Note", "Note with Addenda", "Interdisciplanary Note",
    "Interdisciplanary Note", "Interdisciplanary Note with Addenda", "Interdisciplanary Note with Addenda",
    "Interdisciplanary entry", "Interdisciplanary entry with addenda", "Addendum", "", "", ""};
// Uses the same picture numbers as NoteImageCaptions with other words; both sets label the
// pictures of DrawNoteIcon.
const char* const DocumentImageCaptions[15] = {
    "Top Grouping", "Subgrouping", "Subgrouping", "Document", "Document with Addenda", "Folder", "Folder",
    "Folder Plus", "Folder Plus", "Entry", "Entry with Addenda", "Addendum", "", "", ""};
const char* const ConsultImageCaptions[9] = {
    "Top Grouping", "Subgrouping", "Subgrouping", "Consult request", "", "", "Procedure Request",
    "Interfacility Consult Request", "Interfacility Procedure"};
// Picture 0 is blank, so the real captions begin at 1, as the cases of DrawSurgeryIcon do.
const char* const SurgeryImageCaptions[13] = {
    "", "Top Grouping", "Subgrouping", "Subgrouping", "OR Case no attached reports", "OR case attached reports",
    "OR case attached reports", "Report", "Report with Addenda", "Addendum", "Non-OR case without attached reports",
    "Non-OR case with attached report", "Non-OR case with attached report"};
const char* const ReminderImageCaptions[8] = {
    "Reminder Category", "Reminder Category", "Due Reminder", "Applicable Reminder", "Not Applicable Reminder",
    "Unevaluated Reminder", "With Dialog", "With Processed Dialog"};
// An even number is the plain picture and the odd one after it the same with a tick, which is how
// DrawReminder2Icon splits its index.
const char* const Reminder2ImageCaptions[10] = {
    "Reminder Due", "Reminder Due Check", "Reminder Applicable", "Reminder Applicable Check",
    "Reminder Not Applicable", "Reminder Not Applicable Check", "", "Check", "Reminder Category",
    "Reminder Category Check"};

// Turns a group picture into the dialog picture with the same shared, starred and open marks: 5, a
// closed group, gives 18, and 6, the open one, gives 19. The gaps at 7, 10 and 13 are single-page
// template pictures, which have no counterpart here and give -1.
int DialogImageXRef(int GroupIcon) {
    switch (GroupIcon) {
        case 5: return 18;
        case 6: return 19;
        case 8: return 20;
        case 9: return 21;
        case 11: return 22;
        case 12: return 23;
        case 14: return 24;
        case 15: return 25;
        default: return -1;
    }
}

// The cast is unchecked, so nothing but a TTemplate may be stored as a template node's data.
// Placeholders hold no data and give null just as a null node does, so callers have to test the
// result.
TTemplate* NodeTemplate(const ui::TTreeNode* Node) {
    return Node ? static_cast<TTemplate*>(Node->Data()) : nullptr;
}

namespace {

bool IsPlaceholder(const ui::TTreeNode* Node) {
    // Both tests count: a real template that happens to bear this text still has its data and is
    // not taken for a placeholder.
    return Node && !Node->Data() && Node->Text() == EmptyNodeText;
}

// A placeholder is needed for children the template has but that are not loaded.
bool WantsPlaceholder(const TTemplate* tmpl, bool AllowInactive) {
    // Outside the editor a template that hides its items has to look like a leaf, so it gets no
    // placeholder and nothing to open.
    if (!TemplateEditorState.InEditor && tmpl->HideItems()) return false;
    const TTemplateChildren children = tmpl->GetChildren();
    // Active children are enough by themselves; when there are just inactive ones, the placeholder
    // appears if AllowInactive is set.
    return children == TTemplateChildren::tcActive || children == TTemplateChildren::tcBoth ||
           (children != TTemplateChildren::tcNone && AllowInactive);
}

}  // namespace

namespace {

// Our own small pictures: roots a blue box, folders a yellow folder, templates a page, groups two
// pages, dialogs a green form, reminder dialogs a red ring, COM objects a grey cog. Shared ones
// carry a blue corner, excluded ones a red star, open ones a lighter fill.
void DrawTemplateIcon(ui::TBitmap& B, int Index) {
    using namespace ui;
    B.SetSize(16, 16);
    TCanvas* c = B.Canvas();
    c->Brush()->SetColor(clWindow);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Pen()->SetColor(clBlack);
    // The three flags come from the number alone and have to stay in step with
    // TemplateImageCaptions and DialogImageXRef.
    const bool open = Index == 1 || Index == 3 || Index == 6 || Index == 9 || Index == 12 || Index == 15 ||
                      Index == 17 || Index == 19 || Index == 21 || Index == 23 || Index == 25;
    const bool shared = Index >= 10 && Index <= 17;
    const bool starred = Index == 7 || Index == 8 || Index == 9 || Index == 13 || Index == 14 || Index == 15 ||
                         Index == 20 || Index == 21 || Index == 24 || Index == 25;
    auto page = [&](int x, int y) {
        c->Brush()->SetColor(clWhite);
        c->Rectangle(x, y, x + 9, y + 12);
        // Four text lines, at y + 3, 5, 7 and 9, inside the 9 by 12 sheet.
        for (int l = y + 3; l < y + 10; l += 2) {
            c->MoveTo(x + 2, l);
            c->LineTo(x + 7, l);
        }
    };
    if (Index <= 1) {
        // Colours are written blue, green, red from the high byte down: 0xB06020 is a blue and
        // 0x0000FF a red.
        c->Brush()->SetColor(open ? MakeColor(0xF0C080) : MakeColor(0xB06020));
        c->Rectangle(2, 3, 14, 13);
    } else if (Index <= 3 || Index == 16 || Index == 17) {
        c->Brush()->SetColor(open ? MakeColor(0x80E0FF) : MakeColor(0x20C0F0));
        c->Rectangle(1, 5, 15, 14);
        c->Rectangle(1, 3, 7, 6);
    } else if (Index == 4 || Index == 7 || Index == 10 || Index == 13) {
        page(4, 2);
    } else if (Index <= 15) {
        // Reached for 5, 6, 8, 9, 11, 12, 14 and 15, the numbers up to 15 that the earlier
        // branches did not take. The second page is drawn over the first, so the order makes it
        // lie in front.
        page(2, 1);
        page(6, 4);
    } else if (Index <= 25) {
        c->Brush()->SetColor(open ? MakeColor(0xB0F0B0) : MakeColor(0x40B040));
        c->Rectangle(1, 2, 15, 14);
        c->Brush()->SetColor(clWhite);
        c->Rectangle(3, 5, 8, 8);
        c->Rectangle(3, 9, 12, 12);
    } else if (Index <= 27) {
        c->Brush()->SetColor(MakeColor(0x2020D0));
        c->Ellipse(2, 2, 14, 14);
        // Painting the middle in the window colour turns the filled disc into a ring.
        c->Brush()->SetColor(clWindow);
        c->Ellipse(5, 5, 11, 11);
    } else {
        c->Brush()->SetColor(clGray);
        c->Ellipse(2, 2, 14, 14);
        // Both COM object pictures share the disc; 29, the one captioned as not installed, is also
        // crossed out in red.
        if (Index == 29) {
            c->Pen()->SetColor(MakeColor(0x0000FF));
            c->MoveTo(2, 2);
            c->LineTo(14, 14);
            c->MoveTo(14, 2);
            c->LineTo(2, 14);
        }
    }
    if (shared || Index == 22 || Index == 23 || Index == 24 || Index == 25 || Index == 27) {
        // Pictures 22 to 25 and 27 are shared forms outside the 10 to 17 range, so the condition
        // names them one by one. The corner is drawn after the main shape so that it stays on top.
        c->Brush()->SetColor(MakeColor(0xC04000));
        c->Pen()->SetColor(MakeColor(0xC04000));
        c->Rectangle(12, 12, 16, 16);
    }
    if (starred) {
        c->Pen()->SetColor(MakeColor(0x0000FF));
        c->MoveTo(12, 0);
        c->LineTo(12, 6);
        c->MoveTo(9, 3);
        c->LineTo(16, 3);
    }
}


// Shared strokes of the document, consult, surgery and reminder pictures.
void Page(ui::TCanvas* c, int x, int y, int w = 9, int h = 12) {
    // Sets its own pen and brush colours, so it can follow other shapes, but not the pen style.
    // Both colours stay changed for whatever is drawn next.
    c->Pen()->SetColor(ui::clBlack);
    c->Brush()->SetColor(ui::clWhite);
    c->Rectangle(x, y, x + w, y + h);
    for (int l = y + 3; l < y + h - 2; l += 2) {
        c->MoveTo(x + 2, l);
        c->LineTo(x + w - 2, l);
    }
}

void Box(ui::TCanvas* c, ui::TColor Fill, int x1, int y1, int x2, int y2) {
    c->Pen()->SetColor(ui::clBlack);
    c->Brush()->SetColor(Fill);
    c->Rectangle(x1, y1, x2, y2);
}

void Folder(ui::TCanvas* c, bool Open) {
    Box(c, Open ? ui::MakeColor(0x80E0FF) : ui::MakeColor(0x20C0F0), 1, 5, 15, 14);
    Box(c, Open ? ui::MakeColor(0x80E0FF) : ui::MakeColor(0x20C0F0), 1, 3, 7, 6);
}

void TopLevel(ui::TCanvas* c) {
    Box(c, ui::MakeColor(0xB06020), 2, 3, 14, 13);
    Box(c, ui::clWhite, 4, 5, 12, 7);
}

// A small plus in the lower right: addenda.
void Plus(ui::TCanvas* c, ui::TColor Color = ui::MakeColor(0x008000)) {
    c->Pen()->SetColor(Color);
    // Strokes are drawn twice, one pixel apart, to make them thicker without touching the pen
    // width.
    for (int d = 0; d < 2; ++d) {
        c->MoveTo(10 + d, 13);
        c->LineTo(10 + d, 16);
        c->MoveTo(12 + d, 11);
        c->LineTo(12 + d, 16);
        c->MoveTo(10, 13 + d);
        c->LineTo(16, 13 + d);
    }
}

// Two linked pages in violet: an interdisciplinary note.
void Linked(ui::TCanvas* c, bool Open) {
    Box(c, Open ? ui::MakeColor(0xF0C0F0) : ui::MakeColor(0xC060C0), 1, 1, 10, 13);
    Page(c, 5, 3);
}

void Arrow(ui::TCanvas* c, bool Up) {
    c->Pen()->SetColor(ui::clGray);
    c->Brush()->SetColor(ui::clGray);
    if (Up)
        c->Polygon({{4, 11}, {12, 11}, {8, 5}});
    else
        c->Polygon({{4, 5}, {12, 5}, {8, 11}});
}

void Camera(ui::TCanvas* c, int x, int y, bool Small = false) {
    // The small size, 8 by 6, is what lets three cameras fit into one 16 by 16 picture: the lowest
    // one, at 4 and 9, ends at 12 and 15.
    const int w = Small ? 8 : 12, h = Small ? 6 : 9;
    Box(c, ui::MakeColor(0x404040), x, y + 2, x + w, y + h);
    Box(c, ui::MakeColor(0x404040), x + 2, y, x + 5, y + 3);
    c->Brush()->SetColor(ui::MakeColor(0xF0C080));
    c->Ellipse(x + w / 2 - 2, y + 3, x + w / 2 + 3, y + h - 1);
}

void Cross(ui::TCanvas* c, ui::TColor Color) {
    c->Pen()->SetColor(Color);
    for (int d = 0; d < 2; ++d) {
        c->MoveTo(1 + d, 1);
        c->LineTo(15 + d, 15);
        c->MoveTo(15 - d, 1);
        c->LineTo(1 - d, 15);
    }
}

void Tick(ui::TCanvas* c, int x) {
    c->Pen()->SetColor(ui::MakeColor(0x00A000));
    for (int d = 0; d < 2; ++d) {
        c->MoveTo(x, 8 + d);
        c->LineTo(x + 3, 11 + d);
        c->LineTo(x + 9, 4 + d);
    }
}

// imgNotes: the document tree pictures and the list view's sort marks.
void DrawNoteIcon(ui::TBitmap& B, int Index) {
    // The bitmap arrives already sized and cleared by the constructor's fill, so a number that
    // draws nothing gives a blank picture. DrawTemplateIcon does both steps itself.
    ui::TCanvas* c = B.Canvas();
    switch (Index) {
    case 0: TopLevel(c); break;
    case 1:
    case 2: Folder(c, Index == 2); break;
    case 3: Page(c, 4, 2); break;
    case 4:
        Page(c, 2, 1);
        Plus(c);
        break;
    case 5:
    case 6: Linked(c, Index == 6); break;
    case 7:
    case 8:
        Linked(c, Index == 8);
        Plus(c);
        break;
    case 9:
    case 10:
        Page(c, 6, 3, 8, 10);
        // A left-pointing arrow in the violet used by Linked ties the entry to its
        // interdisciplinary note.
        c->Pen()->SetColor(ui::MakeColor(0xC060C0));
        c->MoveTo(1, 8);
        c->LineTo(6, 8);
        c->MoveTo(3, 6);
        c->LineTo(1, 8);
        c->LineTo(3, 10);
        if (Index == 10) Plus(c);
        break;
    case 11:
        Page(c, 3, 4, 8, 10);
        // The red plus is for the addendum itself; the default green one marks a document that has
        // addenda.
        Plus(c, ui::MakeColor(0x0000C0));
        break;
    case 12:
    case 13: Arrow(c, Index == 12); break;
    default: break;  // 14: blank
    }
}

// imgImages: the image-count marks beside a document.
void DrawImageCountIcon(ui::TBitmap& B, int Index) {
    ui::TCanvas* c = B.Canvas();
    // Numbers 1, 4, 5 and 6 match the case tree's state values: has images, images on a child,
    // unknown and none. Changing the order here would change what those states show.
    switch (Index) {
    case 1: Camera(c, 2, 3); break;
    case 2:
        Camera(c, 0, 1, true);
        Camera(c, 7, 8, true);
        break;
    case 3:
        Camera(c, 0, 0, true);
        Camera(c, 8, 0, true);
        Camera(c, 4, 9, true);
        break;
    case 4:
        Camera(c, 7, 9, true);
        c->Pen()->SetColor(ui::clBlack);
        c->MoveTo(3, 1);
        c->LineTo(3, 12);
        c->LineTo(7, 12);
        break;
    case 5:
        Camera(c, 2, 3);
        Cross(c, ui::MakeColor(0x0000FF));
        break;
    default: break;  // 0 and 6 (no images): blank
    }
}

// imgConsults: requests are a page with a red cross, procedures a blue diamond; interfacility
// ones carry a green globe.
void DrawConsultIcon(ui::TBitmap& B, int Index) {
    ui::TCanvas* c = B.Canvas();
    auto mark = [c](bool Procedure) {
        if (Procedure) {
            c->Pen()->SetColor(ui::MakeColor(0xC00000));
            c->Brush()->SetColor(ui::MakeColor(0xF08000));
            c->Polygon({{7, 5}, {11, 9}, {7, 13}, {3, 9}});
        } else {
            c->Pen()->SetColor(ui::MakeColor(0x0000D0));
            c->Brush()->SetColor(ui::MakeColor(0x0000D0));
            c->Rectangle(6, 5, 8, 13);
            c->Rectangle(3, 8, 11, 10);
        }
    };
    switch (Index) {
    case 0: TopLevel(c); break;
    case 1:
    case 2: Folder(c, Index == 2); break;
    default: {
        Page(c, 1, 2, 12, 13);
        // Pictures from 3 up share the page. 4, 5, 6 and 8 get the procedure diamond, 3 and 7 the
        // request cross; 7 and 8 then get the interfacility globe as well.
        mark(Index == 4 || Index == 5 || Index == 6 || Index == 8);
        if (Index == 5) Plus(c, ui::MakeColor(0xC00000));
        if (Index >= 7) {
            c->Pen()->SetColor(ui::MakeColor(0x008000));
            c->Brush()->SetColor(ui::MakeColor(0x60C060));
            c->Ellipse(10, 0, 16, 6);
        }
        break;
    }
    }
}

// imgSurgery: cases are a green tray (a dashed one when not in the operating room), reports pages.
void DrawSurgeryIcon(ui::TBitmap& B, int Index) {
    ui::TCanvas* c = B.Canvas();
    auto tray = [c](bool OR, bool Open, bool Filled) {
        c->Pen()->SetColor(OR ? ui::clBlack : ui::clGray);
        c->Pen()->SetStyle(OR ? ui::psSolid : ui::psDot);
        c->Brush()->SetColor(Open ? ui::MakeColor(0xB0F0B0) : ui::MakeColor(0x40B040));
        c->Rectangle(1, 6, 15, 14);
        // The style goes back to solid before Page is called, since Page sets colours alone and
        // its sheet would otherwise be dotted on a non-O.R. case.
        c->Pen()->SetStyle(ui::psSolid);
        if (Filled) Page(c, 4, 1, 8, 9);
    };
    switch (Index) {
    case 1: TopLevel(c); break;
    case 2:
    case 3: Folder(c, Index == 3); break;
    case 4: tray(true, false, false); break;
    case 5:
    case 6: tray(true, Index == 6, true); break;
    case 7: Page(c, 4, 2); break;
    case 8:
        Page(c, 2, 1);
        Plus(c);
        break;
    case 9:
        Page(c, 3, 4, 8, 10);
        Plus(c, ui::MakeColor(0x0000C0));
        break;
    case 10: tray(false, false, false); break;
    case 11:
    case 12: tray(false, Index == 12, true); break;
    default: break;  // 0: blank
    }
}

// imgReminders (20 wide): categories, a clock face by status, and the two dialog overlays.
void DrawReminderIcon(ui::TBitmap& B, int Index) {
    ui::TCanvas* c = B.Canvas();
    auto clock = [c](ui::TColor Fill) {
        c->Pen()->SetColor(ui::clBlack);
        c->Brush()->SetColor(Fill);
        c->Ellipse(3, 1, 17, 15);
        c->MoveTo(10, 8);
        c->LineTo(10, 4);
        c->MoveTo(10, 8);
        c->LineTo(13, 8);
    };
    switch (Index) {
    case 0:
    case 1:
        Box(c, Index == 1 ? ui::MakeColor(0x80E0FF) : ui::MakeColor(0x20C0F0), 3, 5, 17, 14);
        Box(c, Index == 1 ? ui::MakeColor(0x80E0FF) : ui::MakeColor(0x20C0F0), 3, 3, 9, 6);
        break;
    case 2: clock(ui::MakeColor(0x4040F0)); break;
    case 3: clock(ui::MakeColor(0xF0A040)); break;
    case 4: clock(ui::MakeColor(0xC0C0C0)); break;
    case 5:
        clock(ui::clWhite);
        c->Pen()->SetColor(ui::MakeColor(0x0000C0));
        c->MoveTo(3, 15);
        c->LineTo(17, 1);
        break;
    case 6: Box(c, ui::MakeColor(0x40B040), 12, 9, 20, 16); break;  // overlay: a small form
    case 7: Tick(c, 11); break;                                     // overlay: processed
    default: break;
    }
}

// imgReminders2 (32 wide): a status clock on the left and, in the "Check" pictures, a tick.
void DrawReminder2Icon(ui::TBitmap& B, int Index) {
    ui::TCanvas* c = B.Canvas();
    auto clock = [c](ui::TColor Fill) {
        c->Pen()->SetColor(ui::clBlack);
        c->Brush()->SetColor(Fill);
        c->Ellipse(1, 1, 15, 15);
        c->MoveTo(8, 8);
        c->LineTo(8, 4);
        c->MoveTo(8, 8);
        c->LineTo(11, 8);
    };
    // Rounds down to the even number, so a picture and its ticked partner share one drawing: 3 is
    // drawn as 2, and the odd test at the end adds the tick. Number 7 becomes 6 and is a tick
    // alone.
    switch (Index / 2 * 2) {
    case 0: clock(ui::MakeColor(0x4040F0)); break;
    case 2: clock(ui::MakeColor(0xF0A040)); break;
    case 4: clock(ui::MakeColor(0xC0C0C0)); break;
    case 8:
        Box(c, ui::MakeColor(0x20C0F0), 1, 5, 15, 14);
        Box(c, ui::MakeColor(0x20C0F0), 1, 3, 7, 6);
        break;
    default: break;  // 6: blank
    }
    if (Index % 2 == 1) Tick(c, 19);
}

}  // namespace

TdmodShared::TdmodShared() : FImgTemplates(std::make_unique<ui::TImageList>(nullptr)) {
    FImgTemplates->SetSize(16, 16);
    // Pictures are added strictly in number order, because the position in the list is the number
    // that the captions and the tree code use.
    for (int i = 0; i < 30; ++i) {
        ui::TBitmap image;
        DrawTemplateIcon(image, i);
        FImgTemplates->Add(&image);
    }
    // Replaces the list member it is given and hands Draw a bitmap cleared to the window colour,
    // so the draw functions need not paint a background.
    auto fill = [](std::unique_ptr<ui::TImageList>& List, int Width, int Count, void (*Draw)(ui::TBitmap&, int)) {
        List = std::make_unique<ui::TImageList>(nullptr);
        List->SetSize(Width, 16);
        for (int i = 0; i < Count; ++i) {
            ui::TBitmap image;
            image.SetSize(Width, 16);
            image.Canvas()->Brush()->SetColor(ui::clWindow);
            image.Canvas()->FillRect(ui::Rect(0, 0, Width, 16));
            Draw(image, i);
            List->Add(&image);
        }
    };
    // Apart from FImgImages, the counts equal the lengths of the caption arrays used for these
    // lists, so a new picture needs a new caption too. The widths 20 and 32 leave room at the
    // right for the dialog marks and the ticks.
    fill(FImgNotes, 16, 15, DrawNoteIcon);
    fill(FImgImages, 16, 7, DrawImageCountIcon);
    fill(FImgConsults, 16, 9, DrawConsultIcon);
    fill(FImgSurgery, 16, 13, DrawSurgeryIcon);
    fill(FImgReminders, 20, 8, DrawReminderIcon);
    fill(FImgReminders2, 32, 10, DrawReminder2Icon);
    // the dialog marks of the reminder trees are drawn over a reminder's picture
    FImgReminders->Overlay(6, 0);
    // The pairing of picture and overlay number is repeated in imgLblReminders, and that of the
    // next line in imgLblReminders2; they have to be changed together.
    FImgReminders->Overlay(7, 1);
    FImgReminders2->Overlay(4, 0);
}

// Made when the first labeler needs an owner. The labelers are kept as plain pointers and belong
// to this form, so callers must not delete them.
ui::TForm* TdmodShared::Module() {
    if (!FModule) FModule = rtl::CreateUnique<ui::TForm>(nullptr);
    return FModule.get();
}

TQZ508ImageListLabeler* TdmodShared::MakeLabeler(ui::TImageList* List, const char* const* Captions, int Count) {
    auto* labeler = rtl::Create<TQZ508ImageListLabeler>(Module());
    labeler->SetImageList(List);
    TQZ508ImageListLabels* labels = labeler->Labels();
    // No labels are added here: the loop relies on their being there once the image list is set.
    // Captions go by ImageIndex and not by position, and the range test keeps the read inside the
    // caption array.
    for (int i = 0; i < labels->Count(); ++i) {
        TQZ508ImageListLabel* label = labels->Items(i);
        if (label->ImageIndex() >= 0 && label->ImageIndex() < Count) label->SetCaption(Captions[label->ImageIndex()]);
    }
    return labeler;
}

TQZ508ImageListLabeler* TdmodShared::imgLblHealthFactorLabels() {
    if (!FImgLblTemplates) FImgLblTemplates = MakeLabeler(FImgTemplates.get(), TemplateImageCaptions, 30);
    return FImgLblTemplates;
}

TQZ508ImageListLabeler* TdmodShared::imgLblNotes() {
    if (!FImgLblNotes) FImgLblNotes = MakeLabeler(FImgNotes.get(), NoteImageCaptions, 15);
    return FImgLblNotes;
}

TQZ508ImageListLabeler* TdmodShared::imgLblImages() {
    if (!FImgLblImages) FImgLblImages = MakeLabeler(FImgNotes.get(), DocumentImageCaptions, 15);
    return FImgLblImages;
}

TQZ508ImageListLabeler* TdmodShared::imgLblConsults() {
    if (!FImgLblConsults) FImgLblConsults = MakeLabeler(FImgConsults.get(), ConsultImageCaptions, 9);
    return FImgLblConsults;
}

TQZ508ImageListLabeler* TdmodShared::imgLblSurgery() {
    if (!FImgLblSurgery) FImgLblSurgery = MakeLabeler(FImgSurgery.get(), SurgeryImageCaptions, 13);
    return FImgLblSurgery;
}

TQZ508ImageListLabeler* TdmodShared::imgLblReminders() {
    // The overlay numbers are set once, when the labeler is made; later calls return the same
    // labeler unchanged.
    if (!FImgLblReminders) {
        FImgLblReminders = MakeLabeler(FImgReminders.get(), ReminderImageCaptions, 8);
        TQZ508ImageListLabels* labels = FImgLblReminders->Labels();
        for (int i = 0; i < labels->Count(); ++i) {
            TQZ508ImageListLabel* label = labels->Items(i);
            if (label->ImageIndex() == 6) label->SetOverlayIndex(0);
            if (label->ImageIndex() == 7) label->SetOverlayIndex(1);
        }
    }
    return FImgLblReminders;
}

TQZ508ImageListLabeler* TdmodShared::imgLblReminders2() {
    if (!FImgLblReminders2) {
        FImgLblReminders2 = MakeLabeler(FImgReminders2.get(), Reminder2ImageCaptions, 10);
        TQZ508ImageListLabels* labels = FImgLblReminders2->Labels();
        for (int i = 0; i < labels->Count(); ++i)
            if (labels->Items(i)->ImageIndex() == 4) labels->Items(i)->SetOverlayIndex(0);
    }
    return FImgLblReminders2;
}

TdmodShared::~TdmodShared() {
    // The labelers refer to the image lists, so their owner goes first, while the lists are still
    // alive; the lists are destroyed after this body.
    FModule.reset();
    // Without this the Encounter's notifier would go on calling a deleted object. The Encounter
    // may be gone already, hence the second test.
    if (FNotified && Encounter) Encounter->Notifier()->RemoveNotify(TNotifyMethod(this, &TdmodShared::EncounterLocationChanged));
}

// The zelt:: prefix picks the free function; without it the method would call itself without end.
bool TdmodShared::COMObjectOK(int COMObject) { return zelt::COMObjectOK(COMObject); }

// Finds the picture in steps: reminder dialogs and COM objects have fixed ones and return early,
// other templates go through a table by type, shared and expanded, and dialog groups are then
// mapped to the dialog pictures. A placeholder gives -1.
int TdmodShared::ImgIdx(ui::TTreeNode* Node) const {
    TTemplate* t = NodeTemplate(Node);
    if (!t) return -1;
    // An owner number of zero or less means the template belongs to no single user, so the shared
    // column is used.
    const int shared = t->PersonalOwner() <= 0 ? 1 : 0;
    if (t->RealType() == TTemplateType::ttDoc) {
        if (t->IsReminderDialog()) return RemDlgIdx[shared];
        if (t->IsCOMObject()) return COMObjIdx[COMObjectOK(t->COMObject()) ? 1 : 0];
    }
    TTemplateType type = t->GetTemplateType();
    // exclusion matters only inside a group
    const TTemplate* parent = NodeTemplate(Node->Parent());
    const bool inGroup = parent && parent->RealType() == TTemplateType::ttGroup;
    // An excluded type is turned back into its plain one outside a group, so the red star does not
    // show there.
    if (!inGroup && type == TTemplateType::ttDocEx) type = TTemplateType::ttDoc;
    if (!inGroup && type == TTemplateType::ttGroupEx) type = TTemplateType::ttGroup;
    // Open needs children as well as the expanded state. NewNode asks before the node has
    // children, so a new node starts with the closed picture.
    const int expanded = Node->Expanded() && Node->Count() > 0 ? 1 : 0;
    int icon = TemplateImageIdx[static_cast<int>(type)][shared][expanded];
    // DialogImageXRef knows group pictures alone and gives -1 for others, hence the test of the
    // type.
    if (t->Dialog() && (type == TTemplateType::ttGroup || type == TTemplateType::ttGroupEx))
        icon = DialogImageXRef(icon);
    return icon;
}

ui::TTreeNode* TdmodShared::NewNode(TQBTreeView* Tree, ui::TTreeNode* Owner, TTemplate* tmpl) {
    auto* node = static_cast<TQBTreeNode*>(Tree->Items()->AddChildObject(Owner, tmpl->PrintName(), tmpl));
    // Piece 1 of this string is the ID that SelectNode compares, so the ID has to stay in front.
    node->SetStringData(tmpl->ID() + "^" + tmpl->PrintName());
    node->SetCut(!tmpl->Active());
    // The template keeps track of its nodes from here on. Whoever deletes the node has to call
    // RemoveNode first, as the resync does.
    tmpl->AddNode(node);
    const int icon = ImgIdx(node);
    node->SetImageIndex(icon);
    node->SetSelectedIndex(icon);
    return node;
}

void TdmodShared::AddPlaceholder(TQBTreeView* Tree, ui::TTreeNode* Node, TTemplate* tmpl, bool AllowInactive,
                                 int& EmptyCount) {
    if (!WantsPlaceholder(tmpl, AllowInactive)) return;
    Tree->Items()->AddChild(Node, EmptyNodeText);
    // The caller's tally of placeholders in the tree. ExpandNode and the resync take one off for
    // each placeholder they remove, so it has to change wherever one comes or goes.
    ++EmptyCount;
}

void TdmodShared::AddTemplateNode(TQBTreeView* Tree, int& EmptyCount, TTemplate* tmpl, bool AllowInactive,
                                  ui::TTreeNode* Owner) {
    if (!tmpl || (!tmpl->Active() && !AllowInactive)) return;
    // Compares with the siblings under the same owner alone, so a template can stand under several
    // parents but is not added twice under one.
    for (ui::TTreeNode* n = Owner ? Owner->getFirstChild() : Tree->Items()->GetFirstNode(); n;
         n = n->getNextSibling())
        if (n->Data() == tmpl) return;
    ui::TTreeNode* node = NewNode(Tree, Owner, tmpl);
    AddPlaceholder(Tree, node, tmpl, AllowInactive, EmptyCount);
}

bool TdmodShared::ExpandNode(TQBTreeView* Tree, ui::TTreeNode* Node, int& EmptyCount, bool AllowInactive) {
    // No placeholder as first child means that the children are loaded or that there are none; in
    // both cases nothing changes and the answer is true.
    if (!Node || !IsPlaceholder(Node->getFirstChild())) return true;
    // The placeholder goes before the children arrive. Left as first child, it would make a loaded
    // node look unloaded and have it expanded again.
    Node->getFirstChild()->Delete();
    --EmptyCount;
    TTemplate* t = NodeTemplate(Node);
    if (!t) return false;
    ExpandTemplate(t);
    const std::vector<TTemplate*> items = t->GetItems();
    for (TTemplate* child : items) AddTemplateNode(Tree, EmptyCount, child, AllowInactive, Node);
    const TTemplateChildren children = t->GetChildren();
    // False tells the caller that the template has nothing to show below: no children, or inactive
    // ones that are not allowed here.
    if (children == TTemplateChildren::tcNone) return false;
    if (children == TTemplateChildren::tcInactive && !AllowInactive) return false;
    return true;
}

// Writes the node's own ID first and then its parents' up to SyncNode: node 7 in 4 in the sync
// node 2 gives "7^4^2". The same path comes out before and after a rebuild, which is what lets a
// row be found again.
std::string TdmodShared::ResyncIDOf(ui::TTreeNode* Node, ui::TTreeNode* SyncNode) {
    std::string id;
    for (ui::TTreeNode* n = Node; n; n = n->Parent()) {
        TTemplate* t = NodeTemplate(n);
        std::string part;
        if (t && t->ValidID()) {
            part = t->ID();
        } else if (t) {
            // A template without a valid ID gets a number, written as "<1>", that is given once
            // per resync. FLastTagIndex shows whether the number belongs to this run, so the old
            // and the rebuilt node of one template read the same.
            if (t->FLastTagIndex != FTagIndex) {
                t->FTag = ++FTagCount;
                t->FLastTagIndex = FTagIndex;
            }
            part = "<" + std::to_string(t->FTag) + ">";
        }
        // The caret is left out just before the node's own part. A parent with an empty part still
        // gets one, so the pieces keep their levels.
        id += (id.empty() && n == Node ? "" : "^") + part;
        if (n == SyncNode) break;
    }
    return id;
}

void TdmodShared::Build(TQBTreeView* Tree, ui::TTreeNode* Node, TTemplate* tmpl, bool AllowInactive,
                        int& EmptyCount) {
    // Goes down only where the template is already expanded; elsewhere a placeholder stands in
    // until ExpandNode loads the children.
    if (tmpl->Expanded()) {
        const std::vector<TTemplate*> items = tmpl->GetItems();
        for (TTemplate* child : items) {
            if (!child->Active() && !AllowInactive) continue;
            ui::TTreeNode* node = NewNode(Tree, Node, child);
            Build(Tree, node, child, AllowInactive, EmptyCount);
        }
    } else {
        AddPlaceholder(Tree, Node, tmpl, AllowInactive, EmptyCount);
    }
}

void TdmodShared::Resync(ui::TTreeNode* SyncNode, bool AllowInactive, int& EmptyCount) {
    if (!SyncNode) return;
    // A batch of one. Several nodes of a tree can be resynced through one batch, which then holds
    // back repainting once and can reuse the top row it read.
    TResyncBatch batch(*this, static_cast<TQBTreeView*>(SyncNode->TreeView()));
    batch.Resync(SyncNode, AllowInactive, EmptyCount);
}

// Updates of the tree are held from here to the destructor. The tree must not be null and has to
// outlive the batch.
TdmodShared::TResyncBatch::TResyncBatch(TdmodShared& Shared, TQBTreeView* Tree) : FShared(Shared), FTree(Tree) {
    FTree->Items()->BeginUpdate();
}

TdmodShared::TResyncBatch::~TResyncBatch() {
    FTree->Items()->EndUpdate();
}

// Saves the expanded, selected and top rows as "position^resync ID", deletes and rebuilds what
// lies below SyncNode, and then looks the saved rows up among the new nodes. SyncNode itself
// stays; a node of another tree is ignored.
void TdmodShared::TResyncBatch::Resync(ui::TTreeNode* SyncNode, bool AllowInactive, int& EmptyCount) {
    if (!SyncNode || SyncNode->TreeView() != FTree) return;
    TQBTreeView* tree = FTree;
    TTemplate* tmpl = NodeTemplate(SyncNode);
    if (!tmpl) return;
    // A new index makes the tags of earlier runs out of date, so numbering starts again from 1.
    ++FShared.FTagIndex;
    FShared.FTagCount = 0;
    const bool wasExpanded = SyncNode->Expanded();
    // Positions are counted from the sync node: only its own nodes are saved and found again, and
    // the nodes before it keep their places, so distances are those of the whole tree's order.
    std::unordered_map<const ui::TTreeNode*, long> position;
    auto number = [&position, SyncNode] {
        position.clear();
        long i = 0;
        position[SyncNode] = i++;
        for (ui::TTreeNode* n = SyncNode->GetNext(); n && n->HasAsParent(SyncNode); n = n->GetNext())
            position[n] = i++;
    };
    number();
    auto saved = [this, SyncNode, &position](ui::TTreeNode* n) {
        return std::to_string(position[n]) + "^" + FShared.ResyncIDOf(n, SyncNode);
    };
    auto within = [SyncNode](ui::TTreeNode* n) { return n && (n == SyncNode || n->HasAsParent(SyncNode)); };
    // The top row is read once and kept for later calls of the batch, until a rebuild or a shown
    // selection may have changed it.
    if (!FTopKnown) {
        FTop = tree->TopItem();
        FTopKnown = true;
    }
    const std::string topID = within(FTop) ? saved(FTop) : "";
    const std::string selID = within(tree->Selected()) ? saved(tree->Selected()) : "";
    // a top row among the rebuilt nodes goes with them
    if (!topID.empty()) FTopKnown = false;
    std::vector<std::string> expandedIDs;
    std::vector<ui::TTreeNode*> below;
    for (ui::TTreeNode* n = SyncNode->GetNext(); n && n->HasAsParent(SyncNode); n = n->GetNext()) below.push_back(n);
    for (ui::TTreeNode* n : below) {
        if (IsPlaceholder(n)) {
            // Build counts the new placeholders again, so the old ones have to come off the tally
            // here.
            --EmptyCount;
            continue;
        }
        if (n->Expanded()) expandedIDs.push_back(saved(n));
        // Undoes the AddNode made by NewNode; otherwise the template would keep a pointer to a
        // node that is deleted just below.
        if (TTemplate* t = NodeTemplate(n)) t->RemoveNode(n);
    }
    SyncNode->DeleteChildren();
    FShared.Build(tree, SyncNode, tmpl, AllowInactive, EmptyCount);
    // Comes after Build, since a node without children has nothing to open.
    SyncNode->SetExpanded(wasExpanded);

    // one pass over the rebuilt nodes: their resync IDs and, per template ID, where they are
    std::unordered_map<std::string, ui::TTreeNode*> byID;
    std::unordered_map<std::string, std::vector<ui::TTreeNode*>> byTemplate;
    auto index = [&](ui::TTreeNode* n) {
        if (IsPlaceholder(n)) return;
        // emplace keeps the first entry, so when a resync ID turns up twice the upper node is the
        // one found.
        byID.emplace(FShared.ResyncIDOf(n, SyncNode), n);
        if (TTemplate* t = NodeTemplate(n)) byTemplate[t->ID()].push_back(n);
    };
    // The map is keyed by node pointers, and those of the old children are gone, so the new nodes
    // are numbered afresh. The old positions live on in the saved strings.
    number();
    index(SyncNode);
    for (ui::TTreeNode* n = SyncNode->GetNext(); n && n->HasAsParent(SyncNode); n = n->GetNext()) index(n);
    // A saved "12^7^4^2" is split into position 12 and path "7^4^2". If that path no longer
    // exists, the nodes of template 7 are compared by distance: of two at 9 and 20 the one at 9
    // wins, 3 rows away against 8. On a tie the upper node stays.
    auto find = [&](const std::string& savedID) -> ui::TTreeNode* {
        if (savedID.empty()) return nullptr;
        const size_t caret = savedID.find('^');
        const std::string rest = savedID.substr(caret + 1);
        auto at = byID.find(rest);
        if (at != byID.end()) return at->second;
        auto candidates = byTemplate.find(Piece(rest, '^', 1));
        if (candidates == byTemplate.end()) return nullptr;
        const long old = std::stol(savedID.substr(0, caret));
        ui::TTreeNode* best = nullptr;
        long bestDistance = 0;
        for (ui::TTreeNode* n : candidates->second) {
            const long distance = std::labs(position[n] - old);
            if (!best || distance < bestDistance) {
                best = n;
                bestDistance = distance;
            }
        }
        return best;
    };
    // The IDs were saved in tree order, so a parent is opened before the nodes inside it.
    for (const std::string& id : expandedIDs)
        if (ui::TTreeNode* n = find(id)) n->SetExpanded(true);
    if (ui::TTreeNode* top = find(topID)) tree->SetTopItem(top);
    if (ui::TTreeNode* sel = find(selID)) {
        tree->SetSelected(sel);
        static_cast<TQBTreeNode*>(sel)->EnsureVisible();
        // showing the selection may scroll
        FTopKnown = false;
    }
}

// The target's ID comes first and the top level's last, so the pieces are taken from the end. For
// "7;4;2" node 2 is found and opened, then 4 below it, then 7, where matched has grown to the
// whole ID and the node is selected.
void TdmodShared::SelectNode(TQBTreeView* Tree, const std::string& GotoNodeID, int& EmptyCount) {
    if (GotoNodeID.empty()) return;
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t end = GotoNodeID.find(';', start);
        pieces.push_back(GotoNodeID.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    ui::TTreeNode* node = Tree->Items()->GetFirstNode();
    std::string matched;
    for (int i = static_cast<int>(pieces.size()) - 1; i >= 0 && node; --i) {
        ui::TTreeNode* found = nullptr;
        for (ui::TTreeNode* n = node; n && !found; n = n->getNextSibling())
            if (Piece(static_cast<TQBTreeNode*>(n)->StringData(), '^', 1) == pieces[static_cast<size_t>(i)]) found = n;
        // A missing step ends the search: the levels found so far stay open and the selection is
        // unchanged.
        if (!found) return;
        matched = matched.empty() ? pieces[static_cast<size_t>(i)] : pieces[static_cast<size_t>(i)] + ";" + matched;
        if (matched == GotoNodeID) {
            static_cast<TQBTreeNode*>(found)->EnsureVisible();
            Tree->SetSelected(found);
            return;
        }
        // The children may still be a placeholder, so they have to be loaded before getFirstChild
        // is read for the next step.
        ExpandNode(Tree, found, EmptyCount, false);
        found->SetExpanded(true);
        node = found->getFirstChild();
    }
}

namespace {

// The first node, in the tree's order, whose own ID and its parents' read Path ("own;parent;..."):
// found down from the top level through the matching siblings, not by building every node's path.
ui::TTreeNode* FindExpandedPath(TQBTreeView* Tree, const std::string& Path) {
    // With ';' as its own delimiter the tree can search for such a path directly; the walk below
    // is for other delimiters.
    if (Tree->NodeDelim() == ';') return Tree->FindPieceNode(Path, 1, ';');
    std::vector<std::string> ids;
    for (size_t start = 0;;) {
        const size_t cut = Path.find(';', start);
        ids.push_back(Path.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    // The path begins with the node itself, so it is turned round to make ids[0] the top-level ID
    // and Level the depth.
    std::reverse(ids.begin(), ids.end());
    std::function<ui::TTreeNode*(ui::TTreeNode*, size_t)> down = [&](ui::TTreeNode* First, size_t Level) {
        for (ui::TTreeNode* n = First; n; n = n->getNextSibling()) {
            if (Tree->GetNodeID(n, 1, '\0') != ids[Level]) continue;
            if (Level + 1 == ids.size()) return n;
            // When a matching node does not hold the rest of the path, the loop goes on to its
            // siblings, since an ID may occur more than once on a level.
            if (ui::TTreeNode* found = down(n->getFirstChild(), Level + 1)) return found;
        }
        // The cast gives this return the same type as the others; with a bare nullptr the lambda's
        // return type could not be deduced.
        return static_cast<ui::TTreeNode*>(nullptr);
    };
    return ids.empty() ? nullptr : down(Tree->Items()->GetFirstNode(), 0);
}

}  // namespace

void TdmodShared::ExpandTree(TQBTreeView* Tree, const std::string& ExpandString, int& EmptyCount,
                             bool AllowInactive) {
    Tree->Items()->BeginUpdate();
    // Ends the update on leaving the method, also when an exception passes through, so the tree
    // does not stay frozen.
    rtl::TScopeExit resume([Tree] { Tree->Items()->EndUpdate(); });
    for (int i = 1;; ++i) {
        // Paths are separated by '^' and read up to the first empty piece. A parent has to stand
        // before its children, as in "2^4;2": node 4 may not exist until ExpandNode has loaded the
        // children of 2. A path that is not found is skipped.
        const std::string path = Piece(ExpandString, '^', i);
        if (path.empty()) break;
        if (ui::TTreeNode* node = FindExpandedPath(Tree, path)) {
            ExpandNode(Tree, node, EmptyCount, AllowInactive);
            node->SetExpanded(true);
        }
    }
}

bool TdmodShared::InDialog(ui::TTreeNode* Node) const {
    // Begins with the node itself, so a dialog's own node counts as being in a dialog.
    for (ui::TTreeNode* n = Node; n; n = n->Parent())
        if (TTemplate* t = NodeTemplate(n); t && t->IsDialog()) return true;
    return false;
}

bool TdmodShared::NeedsCollapsing(TQBTreeView* Tree) const {
    // Looks at top-level nodes alone: a node left open inside a closed one does not count.
    for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->getNextSibling())
        if (n->Expanded()) return true;
    return false;
}

void TdmodShared::AddDrawerTree(TDrawerTree* ADrawer) {
    // Registers with the Encounter once, at the first call that finds one. FNotified also tells
    // the destructor whether there is something to undo.
    if (Encounter && !FNotified) {
        Encounter->Notifier()->NotifyWhenChanged(TNotifyMethod(this, &TdmodShared::EncounterLocationChanged));
        FNotified = true;
    }
    // Adding a drawer a second time changes nothing, so it is not reloaded or notified twice.
    if (IndexOfDrawer(ADrawer) < 0) {
        FDrawerTrees.push_back(ADrawer);
        AddTemplateTreeHolder(ADrawer);
    }
}

// The list holds plain pointers, so a drawer has to be removed before it is destroyed; Reload and
// EncounterLocationChanged would otherwise call through a dead one. A drawer that is not in the
// list does not disturb the others.
void TdmodShared::RemoveDrawerTree(TDrawerTree* ADrawer) {
    FDrawerTrees.erase(std::remove(FDrawerTrees.begin(), FDrawerTrees.end(), ADrawer), FDrawerTrees.end());
    RemoveTemplateTreeHolder(ADrawer);
}

int TdmodShared::IndexOfDrawer(TDrawerTree* ADrawer) const {
    auto at = std::find(FDrawerTrees.begin(), FDrawerTrees.end(), ADrawer);
    return at == FDrawerTrees.end() ? -1 : static_cast<int>(at - FDrawerTrees.begin());
}

void TdmodShared::Reload() {
    // the registered trees drop their nodes before anything is freed and reload after
    ReleaseTemplates();
    // Walks a copy, because a drawer that registers or leaves during its reload would change the
    // member list and break the loop. EncounterLocationChanged does the same.
    for (TDrawerTree* drawer : std::vector<TDrawerTree*>(FDrawerTrees)) drawer->ExternalReloadTemplates();
}

void TdmodShared::EncounterLocationChanged(rtl::TObject*) {
    for (TDrawerTree* drawer : std::vector<TDrawerTree*>(FDrawerTrees)) drawer->EncounterLocationChanged();
}

TdmodShared& EnsureShared() {
    if (!dmodShared) dmodShared = new TdmodShared();
    return *dmodShared;
}

void FreeShared() {
    delete dmodShared;
    dmodShared = nullptr;
}

}  // namespace zelt
