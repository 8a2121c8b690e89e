// The report tabs' table reports: columns from the host's definitions, rows from the report data
// (plain rows and the health-summary grid), the three-level sort and the rows' detail text.
#include <cmath>
#include <functional>

#include "chart/uNotifyApps.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WebBrowser.h"
#include "reports/fReportPage.h"
#include "reports/rReports.h"
#include "session/uCore.h"

namespace zelt {

namespace {

const std::string Separator(79, '=');

bool Begins(const std::string& Text, const std::string& Start) { return Text.rfind(Start, 0) == 0; }

int Sign(double Difference) { return Difference < 0 ? -1 : Difference > 0 ? 1 : 0; }

}  // namespace

// ---- the columns

void TfrmReportPage::PrepareTable(const TReportTreeObject& Node) {
    lvReports->SetViewStyle(ui::vsReport);
    uColumns.Clear();
    const std::string ifn = std::to_string(rtl::StrToIntDef(Node.IFN, 0));
    ColumnHeaders(&uColumns, ifn);
    if (uColChange.empty()) uColChange = ifn + "^";
    ui::TListColumns* columns = lvReports->Columns();
    columns->Clear();
    for (int i = 0; i < uColumns.Count(); ++i) {
        const std::string& definition = uColumns[i];
        ui::TListColumn* column = columns->Add();
        column->SetCaption(Piece(definition, '^', 1));
        if (Piece(definition, '^', 2) == "1") {
            column->SetWidth(0);
            uColChange += "0,";
        } else if (!Piece(definition, '^', 10).empty()) {
            column->SetWidth(rtl::StrToIntDef(Piece(definition, '^', 10), 50));
            uColChange += Piece(definition, '^', 10) + ",";
        } else {
            column->SetWidth(lvReports->Canvas()->TextWidth(column->Caption()) + 16);
        }
    }
    const bool remote = Node.Remote == "1" || Node.Remote == "2";
    if (columns->Count() > 0 && !(remote && (TabControl1->Tabs()->Count() > 1 || Node.ZUQ == "1")))
        columns->Items(0)->SetWidth(0);
    pnlRightTop->SetVisible(true);
    pnlRightTop->SetTop(0);
    // shown again, a top-aligned panel goes where its top says: below the heading and the tabs
    pnlRightMiddle->SetTop(pnlRightTop->Top() + pnlRightTop->Height() +
                           (TabControl1->Visible() ? TabControl1->Height() : 0) + 1);
    pnlRightMiddle->SetVisible(true);
    sptVert->SetVisible(true);
    sptVert->SetTop(pnlRightMiddle->Top() + pnlRightMiddle->Height());
    WebBrowser->SetVisible(false);
    WebBrowser->SetTabStop(false);
    FReportText->SetVisible(true);
    FReportText->SetTabStop(true);
    FReportText->BringToFront();
}

void TfrmReportPage::SaveChangedColumns() {
    if (uColChange.empty()) return;
    std::string widths;
    for (int i = 0; i < lvReports->Columns()->Count(); ++i)
        widths += std::to_string(lvReports->Columns()->Items(i)->Width()) + ",";
    if (widths != Piece(uColChange, '^', 2)) SaveColumnSizes(Piece(uColChange, '^', 1) + "^" + widths);
    uColChange.clear();
}

// ---- the rows

void TfrmReportPage::LoadListView(const rtl::TStrings& aReportData) {
    ui::TListItems* items = lvReports->Items();
    const int columnCount = uColumns.Count();
    if (uQualifierType == 5) {
        if (Piece(uHState, ';', 2).empty()) return;
        lvReports->SetViewStyle(ui::vsReport);
        items->BeginUpdate();
        for (int i = 0; i < aReportData.Count(); ++i) {
            const std::string& line = aReportData[i];
            if (Piece(line, '^', 1) == "-1") continue;
            ui::TListItem* row = items->Add();
            row->SetCaption(Piece(line, '^', 1));
            for (int c = 2; c <= columnCount; ++c) row->SubItems()->Add(Piece(line, '^', c));
        }
        items->EndUpdate();
        SetRowIcons();
        if (aReportData.Count() > 0) {
            FReportText->Clear();
        } else {
            uReportInstruction = "<No Data Available>";
            FReportText->SetText(uReportInstruction);
        }
        return;
    }
    if (uQualifierType != 6) return;

    const std::string site = aReportData.Count() > 0 ? Piece(aReportData[0], '^', 2) : std::string();
    int rowNumber = items->Count();
    int column = -1;
    ui::TListItem* row = nullptr;
    rtl::TStringList cell;
    auto closeCell = [&] {
        if (column < 0 || cell.Count() == 0) return;
        const std::string handle = std::to_string(rowNumber) + ":" + std::to_string(column);
        const std::string definition = column < columnCount ? uColumns[column] : std::string();
        if (column == 0) {
            row = items->Add();
            row->SetCaption(Piece(cell[0], '^', 1));
            row->SubItems()->Add(handle);
        } else if (row) {
            while (row->SubItems()->Count() < column - 1) row->SubItems()->Add("");
            std::string value = Piece(cell[0], '^', 1);
            if (Piece(definition, '^', 4) == "1") value += "...";
            if (row->SubItems()->Count() == column - 1) row->SubItems()->Add(value);
        }
        Rows().Add(row ? row->Caption() : site, handle, definition, &cell);
        cell.Clear();
    };
    items->BeginUpdate();
    for (int i = 0; i < aReportData.Count(); ++i) {
        const std::string& line = aReportData[i];
        const std::string idText = Piece(line, '^', 1);
        double number = 0;
        if (idText.empty() || !rtl::TryStrToFloat(idText, number)) continue;
        const int id = static_cast<int>(number);
        if (id >= columnCount || id < 0) {
            uColumnError = true;
            continue;
        }
        if (id == column) {
            cell.Add(Pieces(line, '^', 2, 10));
            continue;
        }
        closeCell();
        if (id < column) ++rowNumber;
        column = id;
        cell.Add(Pieces(line, '^', 2, 10));
    }
    closeCell();
    items->EndUpdate();
    SetRowIcons();
    if (uColumnError && User && User->HasKey(ProgrammerModeKey)) {
        InfoBox("Programmer message: One or more Column ID's in file 101.24 do not match ID's coded in extract routine",
                "Information", ui::MB_OK);
    }
    uColumnError = false;
}

// ---- row icons

namespace {

bool AboveZero(const rtl::TStrings* SubItems, int Index) {
    double value = 0;
    return Index < SubItems->Count() && rtl::TryStrToFloat((*SubItems)[Index], value) && value > 0;
}

}  // namespace

void TfrmReportPage::SetRowIcons() {
    // which sub-item shows the picture, and whether the row has what it stands for
    int shownAt = -1;
    std::function<bool(const rtl::TStrings*)> has;
    const bool imaging = uRptID == "QB_R18:IMAGING";
    const bool notes = uRptID == "QB_PN:PROGRESS NOTES";
    bool pathology = false;
    static const char* const labStarts[] = {"QB_APL", "QB_CYL", "QB_EML", "QB_SPL"};
    static const char* const reportStarts[] = {"QB_APR", "QB_CY", "QB_EM", "QB_SP"};
    for (const char* start : IsLabs() ? labStarts : reportStarts) pathology = pathology || Begins(uRptID, start);
    if (imaging) {
        shownAt = 1;
        has = [](const rtl::TStrings* s) { return s->Count() > 7 && (*s)[7] == "Y"; };
    } else if (notes) {
        shownAt = 2;
        has = [](const rtl::TStrings* s) { return AboveZero(s, 7); };
    } else if (pathology) {
        shownAt = 1;
        has = [](const rtl::TStrings* s) { return AboveZero(s, 6); };
    }
    if (shownAt < 0) {
        lvReports->SetSmallImages(FEmptyImages);
        return;
    }
    lvReports->SetSmallImages(FRowImages);
    ui::TListItems* items = lvReports->Items();
    for (int i = 0; i < items->Count(); ++i) {
        ui::TListItem* row = items->Item(i);
        row->SetSubItemImage(shownAt, has(row->SubItems()) ? 1 : 6);
    }
}

// ---- sorting

void TfrmReportPage::lvReportsColumnClick(rtl::TObject*, ui::TListColumn* Column) {
    const int clicked = Column->Index();
    auto kindOf = [this](int Index) {
        return Index >= 0 && Index < uColumns.Count() ? rtl::StrToIntDef(Piece(uColumns[Index], '^', 9), 0) : 0;
    };
    uSecondSort = rtl::StrToIntDef(Piece(uSortOrder, ':', 1), 0) - 1;
    uThirdSort = rtl::StrToIntDef(Piece(uSortOrder, ':', 2), 0) - 1;
    if (uSecondSort < 0) uSecondSort = -1;
    if (uThirdSort < 0) uThirdSort = -1;
    SortIdx1 = kindOf(clicked);
    SortIdx2 = kindOf(uSecondSort);
    SortIdx3 = kindOf(uThirdSort);
    if (clicked == uSecondSort) {
        SortIdx2 = SortIdx3;
        SortIdx3 = 0;
    }
    if (clicked == uFirstSort) ColumnSortForward = !ColumnSortForward;
    else ColumnSortForward = true;
    uFirstSort = clicked;
    ColumnToSort = clicked;

    ui::TListColumns* columns = lvReports->Columns();
    auto header = [columns](int Index) {
        return Index >= 0 && Index < columns->Count() ? columns->Items(Index)->Caption() : std::string();
    };
    std::string hint = std::string(ColumnSortForward ? "Sorted forward" : "Sorted reverse") + " by " + header(uFirstSort);
    if (uSecondSort >= 0 && uSecondSort != uFirstSort) hint += " then by " + header(uSecondSort);
    if (uThirdSort >= 0 && uThirdSort != uFirstSort && uThirdSort != uSecondSort) hint += " then by " + header(uThirdSort);
    lvReports->SetHint(hint);
    ui::TListItems* items = lvReports->Items();
    FSortValues.clear();
    FSortValues.reserve(static_cast<size_t>(items->Count()));
    const int first = uFirstSort < 0 ? 0 : uFirstSort;
    for (int i = 0; i < items->Count(); ++i) {
        const ui::TListItem* item = items->Item(i);
        FSortValues[item] = {SortValue(item, first, SortIdx1),
                             uSecondSort >= 0 ? SortValue(item, uSecondSort, SortIdx2) : TSortValue{},
                             uThirdSort >= 0 ? SortValue(item, uThirdSort, SortIdx3) : TSortValue{}};
    }
    lvReports->AlphaSort();
    FSortValues.clear();
}

namespace {

// One value of a row in column Col, as the comparison reads it.
std::string CellValue(const ui::TListItem* Item, int Col, int Kind) {
    const rtl::TStrings* subItems = Item->SubItems();
    if (Kind == 2) {
        if (subItems->Count() < 2 || Col - 1 >= subItems->Count() || (*subItems)[Col - 1].empty()) return "1/1/1700";
        return (*subItems)[Col - 1];
    }
    if (Col - 1 >= subItems->Count()) return "0";
    return (*subItems)[Col - 1];
}

}  // namespace

TfrmReportPage::TSortValue TfrmReportPage::SortValue(const ui::TListItem* Item, int Col, int Kind) {
    TSortValue value;
    value.Text = Col == 0 ? Item->Caption() : CellValue(Item, Col, Kind);
    if (Col != 0 && Kind == 1) value.IsNumber = IsValidNumber(value.Text, value.Number);
    if (Col != 0 && Kind == 2) value.Number = StringToWQDateTime(value.Text);
    return value;
}

int TfrmReportPage::CompareSortValues(const TSortValue& A, const TSortValue& B, int Col, int Kind) {
    if (Col == 0) return Sign(rtl::AnsiCompareText(A.Text, B.Text));
    switch (Kind) {
        case 0: return Sign(rtl::AnsiCompareText(A.Text, B.Text));
        case 1:
            // numbers come before texts ("pending"), and texts compare as texts
            if (A.IsNumber && B.IsNumber) return Sign(A.Number - B.Number);
            if (A.IsNumber != B.IsNumber) return A.IsNumber ? -1 : 1;
            return Sign(rtl::AnsiCompareText(A.Text, B.Text));
        case 2: return Sign(A.Number - B.Number);
        default: return 0;
    }
}

int TfrmReportPage::CompareRows(ui::TListItem* Item1, ui::TListItem* Item2) const {
    const int cols[3] = {uFirstSort < 0 ? 0 : uFirstSort, uSecondSort, uThirdSort};
    const int kinds[3] = {SortIdx1, SortIdx2, SortIdx3};
    const bool used[3] = {true, uSecondSort >= 0 && uSecondSort != uFirstSort,
                          uThirdSort >= 0 && uThirdSort != uFirstSort && uThirdSort != uSecondSort};
    // the values read for a sort are read once per row; other callers read them here
    const auto found1 = FSortValues.find(Item1), found2 = FSortValues.find(Item2);
    int result = 0;
    for (int level = 0; level < 3 && result == 0; ++level) {
        if (!used[level]) continue;
        TSortValue spare1, spare2;
        const TSortValue& a = found1 != FSortValues.end() ? found1->second[static_cast<size_t>(level)]
                                                          : (spare1 = SortValue(Item1, cols[level], kinds[level]));
        const TSortValue& b = found2 != FSortValues.end() ? found2->second[static_cast<size_t>(level)]
                                                          : (spare2 = SortValue(Item2, cols[level], kinds[level]));
        result = CompareSortValues(a, b, cols[level], kinds[level]);
    }
    return ColumnSortForward ? result : -result;
}

// ---- selecting rows

void TfrmReportPage::lvReportsSelectItem(rtl::TObject*, ui::TListItem* Item, bool Selected) {
    if (!Selected || !Item || FLoadingRows) return;
    uLocalReportData.Clear();
    const std::string id = Item->SubItems()->Count() > 0 ? (*Item->SubItems())[0] : std::string();
    auto appendDetail = [this](const std::string& Qualifier) {
        rtl::TStringList detail;
        LoadReportText(&detail, IsLabs() ? "L:" + uRptID : uRptID, Qualifier, uHState, uReportRPC);
        std::string text = FReportText->Text();
        if (!text.empty()) text += "\r\n" + Separator + "\r\n";
        for (int i = 0; i < detail.Count(); ++i) {
            if (i > 0) text += "\r\n";
            text += detail[i];
        }
        FReportText->SetText(text);
    };
    if (IsLabs() && uQualifierType != 6) {
        if (Begins(uRptID, "QB_PN")) NotifyOtherApps("RPT", "PN^" + id);
        return;
    }
    switch (uQualifierType) {
        case 1:
            appendDetail(";" + (Item->SubItems()->Count() > 2 ? (*Item->SubItems())[2] : std::string()));
            break;
        case 3:
            ImagingRowSelected(Item);
            break;
        case 4: case 19: case 28:
            SetPiece(uRemoteType, '^', 5, id);
            if (lvReports->SelCount() <= 1) FReportText->Clear();
            appendDetail(id);
            if (Begins(uRptID, "QB_PN")) NotifyOtherApps("RPT", "PN^" + id);
            if (uQualifierType == 28) NotifyOtherApps("RPT", "SUR^" + id);
            break;
        case 6: {
            std::string text;
            ui::TListItems* items = lvReports->Items();
            for (int r = 0; r < items->Count(); ++r) {
                ui::TListItem* row = items->Item(r);
                if (!row->Selected() || row->SubItems()->Count() == 0) continue;
                const std::string rowPart = Piece((*row->SubItems())[0], ':', 1);
                text += "Facility: " + row->Caption() + "\r\n";
                for (const auto& cell : Rows().ColumnList()) {
                    if (Piece(cell->Handle(), ':', 1) != rowPart || Piece(cell->Handle(), ':', 2) == "0") continue;
                    const rtl::TStringList* lines = cell->Data();
                    if (!lines) continue;
                    if (cell->TextType() == "1") {
                        text += cell->Name() + ":\r\n";
                        for (int i = 0; i < lines->Count(); ++i) text += " " + Piece((*lines)[i], '^', 1) + "\r\n";
                    } else {
                        text += cell->Name() + ": " + (lines->Count() > 0 ? Piece((*lines)[0], '^', 1) : std::string()) +
                                "\r\n";
                    }
                }
                text += Separator + "\r\n";
            }
            FReportText->SetText(text);
            break;
        }
        default:
            break;
    }
    FReportText->SetSelStart(0);
}

void TfrmReportPage::lvReportsKeyUp(rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
    if ((Shift & ui::ssCtrl) == 0) return;
    if (Key == 'C') Copy2Click(lvReports);
    else if (Key == 'A') SelectAll2Click(lvReports);
}

// ---- the lists behind kinds 4, 19 and 28

void TfrmReportPage::ShowListRows(const rtl::TStrings& Lines, const std::string& Empty, const std::string& Choose) {
    FLoadingRows = true;
    ui::TListItems* items = lvReports->Items();
    items->BeginUpdate();
    const int columnCount = std::max(1, lvReports->Columns()->Count());
    for (int i = 0; i < Lines.Count(); ++i) {
        ui::TListItem* row = items->Add();
        row->SetCaption(Piece(Piece(Lines[i], '^', 1), ';', 1));
        for (int c = 2; c <= columnCount; ++c) row->SubItems()->Add(Piece(Lines[i], '^', c));
    }
    items->EndUpdate();
    FLoadingRows = false;
    if (lvReports->Columns()->Count() > 1) lvReports->Columns()->Items(1)->SetWidth(0);
    uReportInstruction = Lines.Count() == 0 ? Empty : Choose;
    if (TabControl1->Tabs()->Count() > 0) TabControl1->SetTabIndex(0);
    FReportText->SetText(uReportInstruction);
    if (WebBrowser->Visible()) BuildHtmlDocument(uReportInstruction);
}

}  // namespace zelt
