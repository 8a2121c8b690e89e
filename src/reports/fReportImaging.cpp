// The reports page's imaging exams: the exam rows in the table and, beside them, the tree of
// radiology procedures that puts the exams ordered under one parent procedure together. The tree
// and the table follow each other's selection; a set whose exams share one report shows it from
// the set's node.
#include "chart/uNotifyApps.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reports/fReports.h"
#include "reports/rReports.h"

namespace zelt {

namespace {

// Stands between the reports when ShowImagingText appends one to another.
const std::string Separator(79, '=');

constexpr const char* LinksInactive = "<Imaging links not active at this site>";
constexpr const char* SeparateReportsHint = "Descendent Procedures - Select to view individual reports";

// What the message label tells of one exam by its member-of-set code; nullptr for another code.
const char* ProcedureKind(const std::string& MemberOfSet) {
    if (MemberOfSet == "1") return "Descendent Procedure";
    if (MemberOfSet == "2") return "Descendent Procedure with shared report";
    if (MemberOfSet.empty()) return "Standalone (single) procedure";
    return nullptr;
}

// A row with fewer cells yields an empty string, so callers need not check the column count. Index
// must not be negative.
std::string SubItem(const ui::TListItem* Row, int Index) {
    const rtl::TStrings* sub = Row->SubItems();
    return Index < sub->Count() ? (*sub)[Index] : std::string();
}

// The row shows the picture of an exam with images.
bool RowHasImages(const ui::TListItem* Row) { return Row->SubItemImage(1) == 1; }

// The notice of a shown exam report to the user's other programs: its exam, its case and
// whether it has images.
std::string ExamNotice(const std::string& ExamID, const std::string& CaseNumber, bool HasImages) {
    // Exam and case fill pieces 2 and 3, and the image flag goes to piece 10; pieces 4 to 9 stay
    // empty.
    std::string notice = "JX^" + ExamID + "^" + CaseNumber;
    SetPiece(notice, '^', 10, HasImages ? "1" : "0");
    return notice;
}

}  // namespace

// Everything is created hidden and appears when RunImaging has filled the tree. The tree's events
// are tied to the form's handlers here, before any node exists.
void TfrmReports::BuildProcedures() {
    pnlProcedures = rtl::Create<ui::TPanel>(this);
    pnlProcedures->SetName("pnlProcedures");
    pnlProcedures->SetParent(pnlLeft);
    pnlProcedures->SetCaption("");
    pnlProcedures->SetShowCaption(false);
    pnlProcedures->SetBevelOuter(ui::bvNone);
    pnlProcedures->SetAlign(ui::alBottom);
    pnlProcedures->SetHeight(200);
    pnlProcedures->SetVisible(false);
    lblProcedures = rtl::Create<ui::TLabel>(this);
    lblProcedures->SetName("lblProcedures");
    lblProcedures->SetParent(pnlProcedures);
    lblProcedures->SetAlign(ui::alTop);
    lblProcedures->SetCaption("Radiology Procedures");
    tvProcedures = rtl::Create<TQBTreeView>(this);
    tvProcedures->SetName("tvProcedures");
    tvProcedures->SetParent(pnlProcedures);
    tvProcedures->SetAlign(ui::alClient);
    tvProcedures->SetCaption("Radiology Procedures");
    tvProcedures->SetHideSelection(false);
    tvProcedures->SetReadOnly(true);
    tvProcedures->OnChange = [this](rtl::TObject* s, ui::TTreeNode* n) { tvProceduresChange(s, n); };
    tvProcedures->OnClick = [this](rtl::TObject* s) { tvProceduresClick(s); };
    tvProcedures->OnKeyDown = [this](rtl::TObject* s, ui::Word& key, ui::TShiftState shift) {
        tvProceduresKeyDown(s, key, shift);
    };
    tvProcedures->OnExpanding = [this](rtl::TObject* s, ui::TTreeNode* n, bool& allow) { tvProceduresExpanding(s, n, allow); };
    tvProcedures->OnCollapsing = [this](rtl::TObject* s, ui::TTreeNode* n, bool& allow) {
        tvProceduresCollapsing(s, n, allow);
    };
    // FProcedures owns the records and the nodes merely point to them. Erasing the entry along
    // with its node frees the record and leaves no entry under an address that a later node might
    // get.
    tvProcedures->OnDeletion = [this](rtl::TObject*, ui::TTreeNode* node) { FProcedures.erase(node); };

    // just below the heading's title row
    lblProcTypeMsg = rtl::Create<ui::TLabel>(this);
    lblProcTypeMsg->SetName("lblProcTypeMsg");
    lblProcTypeMsg->SetParent(pnlRight);
    lblProcTypeMsg->SetTop(pnlRightTop->Top() + 1);
    lblProcTypeMsg->SetAlign(ui::alTop);
    lblProcTypeMsg->SetCaption("");
    lblProcTypeMsg->SetVisible(false);
}

// Null for a node without a record and for a null node alike. RunImaging, which starts with no
// parent, and ShowSharedReport, whose set may have no child, both depend on this.
TProcedureTreeObject* TfrmReports::ProcedureRecord(const ui::TTreeNode* Node) const {
    auto found = FProcedures.find(Node);
    return found == FProcedures.end() ? nullptr : found->second.get();
}

void TfrmReports::ClearOwnViews() {
    pnlProcedures->SetVisible(false);
    // While the nodes go, the tree may report changes of selection. The flag makes
    // tvProceduresChange ignore them, so no row is selected on behalf of a node about to vanish.
    UpdatingLvReports = true;
    tvProcedures->Items()->Clear();
    UpdatingLvReports = false;
    FProcedures.clear();
    lblProcTypeMsg->SetCaption("");
    lblProcTypeMsg->SetVisible(false);
}

void TfrmReports::ReportChosen() { ClearOwnViews(); }

// The two node references carry the state from one exam to the next and must be null before the
// first. An exam is compared only with the latest top-level node, so the exams of a set must be
// neighbours in the list: parents A, A, none, A give two separate nodes for A.
void TfrmReports::LoadProceduresTreeView(const std::string& x, ui::TTreeNode*& CurrentParentNode,
                                         ui::TTreeNode*& CurrentNode) {
    std::unique_ptr<TProcedureTreeObject> record = MakeProcedureTreeObject(x);
    ui::TTreeNodes* nodes = tvProcedures->Items();
    // Moving the unique_ptr into the map does not move the record itself, so the pointer already
    // handed to the node stays valid.
    auto keep = [this](ui::TTreeNode* Node, std::unique_ptr<TProcedureTreeObject> Record) {
        FProcedures[Node] = std::move(Record);
        return Node;
    };
    const TProcedureTreeObject* group = ProcedureRecord(CurrentParentNode);
    if (record->ParentName.empty()) {
        // standalone: a top-level node after the last one
        ui::TTreeNode* node = nodes->AddObject(CurrentParentNode, record->ProcedureName, record.get());
        // The standalone node also becomes the current parent. Its empty ParentName matches no
        // set, so the next exam with a parent opens a new node beside it.
        CurrentParentNode = CurrentNode = keep(node, std::move(record));
    } else if (!group || group->ParentName != record->ParentName) {
        // The set's node gets a copy of its first exam's record with ProcedureName emptied. That
        // empty name is how the handlers tell a set from an exam, while the copied MemberOfSet
        // tells whether the set shares one report.
        auto opened = std::make_unique<TProcedureTreeObject>(*record);
        opened->ProcedureName.clear();
        ui::TTreeNode* parent = nodes->AddObject(CurrentParentNode, opened->ParentName, opened.get());
        CurrentParentNode = keep(parent, std::move(opened));
        ui::TTreeNode* node = nodes->AddChildObject(CurrentParentNode, record->ProcedureName, record.get());
        CurrentNode = keep(node, std::move(record));
    } else {
        ui::TTreeNode* node = nodes->AddChildObject(CurrentParentNode, record->ProcedureName, record.get());
        CurrentNode = keep(node, std::move(record));
    }
}

void TfrmReports::RunImaging() {
    HideQualifierPanel();
    ListImagingExams(&uLocalReportData);
    // The parameters come separated by '^', but uQualifier is kept with ';': "a^b" becomes "a;b".
    uQualifier = ImagingParams();
    for (char& c : uQualifier)
        if (c == '^') c = ';';
    // the exams as rows first: the instruction stays until an exam is chosen
    const rtl::TStringList& exams = uLocalReportData;
    ShowListRows(exams, "\r\nNo imaging reports found...", "\r\nSelect an imaging exam...");
    SetRowIcons();

    ui::TTreeNode* parent = nullptr;
    ui::TTreeNode* current = nullptr;
    ui::TTreeNodes* nodes = tvProcedures->Items();
    // Keeps tvProceduresChange from selecting rows while the tree is being built. A selected row
    // leads to a report being loaded into uLocalReportData, the very list the loop is reading.
    UpdatingLvReports = true;
    nodes->BeginUpdate();
    for (int i = 0; i < exams.Count(); ++i) {
        LoadProceduresTreeView(exams[i], parent, current);
        // Associate is the exam's index in the list and is later used as the index of its row, so
        // the rows must stand in the order of the list.
        if (TProcedureTreeObject* record = ProcedureRecord(current)) record->Associate = i;
    }
    nodes->EndUpdate();
    // The first node is selected while the flag is still set, so no row is chosen and the
    // instruction to select an exam stays on view.
    if (ui::TTreeNode* first = nodes->GetFirstNode()) tvProcedures->SetSelected(first);
    UpdatingLvReports = false;
    // Half of the left panel, but never below 120: a panel of 500 gives 250, one of 200 gives 120.
    pnlProcedures->SetHeight(std::max(120, pnlLeft->Height() / 2));
    pnlProcedures->SetVisible(true);
    lblProcTypeMsg->SetVisible(true);
}

// Replaces the text unless Append is set, in which case the new report follows the old ones after
// the separator line. An empty memo gets no separator. The caret ends up at the top in either
// case.
void TfrmReports::ShowImagingText(const rtl::TStrings& Lines, bool HasImages, bool Append) {
    std::string text = Append ? memText->Text() : std::string();
    if (!text.empty()) text += "\r\n" + Separator + "\r\n";
    // the images of a report open in the programs that hear of it; with nobody told, they cannot
    if (HasImages && !AppNotificationEnabled()) text += std::string(LinksInactive) + "\r\n";
    for (int i = 0; i < Lines.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += Lines[i];
    }
    memText->SetText(text);
    memText->SetSelStart(0);
}

void TfrmReports::ImagingRowSelected(ui::TListItem* Item) {
    const std::string id = SubItem(Item, 0);
    const std::string caseNumber = SubItem(Item, 5);
    // The tree follows only a single selected row, since several rows have no one node to stand
    // for them.
    if (lvReports->SelCount() == 1) {
        ui::TTreeNode* match = nullptr;
        ui::TTreeNodes* nodes = tvProcedures->Items();
        for (int i = 0; i < nodes->Count() && !match; ++i) {
            const TProcedureTreeObject* record = ProcedureRecord(nodes->Item(i));
            // Set nodes are passed over: their record was copied before the exam's row index was
            // assigned, so their Associate says nothing about a row.
            if (record && !record->ProcedureName.empty() && record->Associate == Item->Index()) match = nodes->Item(i);
        }
        if (match) {
            // When the selection began in the tree, UpdatingTvProcedures is set and the tree is
            // left alone. Otherwise the tree is moved under the opposite flag, so that its change
            // event does not select the row again.
            if (!UpdatingTvProcedures) {
                UpdatingLvReports = true;
                tvProcedures->SetSelected(match);
                UpdatingLvReports = false;
            }
            if (const char* kind = ProcedureKind(ProcedureRecord(match)->MemberOfSet)) lblProcTypeMsg->SetCaption(kind);
        }
    }
    // Piece 5 names the exam as ID and case joined by '#', such as "i100-7#42". It is written
    // before the test of piece 9, so it is up to date even when nothing is fetched here.
    SetPiece(uRemoteType, '^', 5, id + "#" + caseNumber);
    // With more than one row selected, the report of this row is added below those already shown.
    const bool append = lvReports->SelCount() > 1;
    if (Piece(uRemoteType, '^', 9) == "1") {
        // only the exchange's data: nothing is fetched here
        if (!append) memText->Clear();
        return;
    }
    // From here on uLocalReportData holds the report's lines and no longer the exam list. The tree
    // and the rows keep working because they rely on Associate and on the rows' own cells.
    LoadReportText(&uLocalReportData, uRptID, id + "#" + caseNumber, uHState, uReportRPC);
    ShowImagingText(uLocalReportData, RowHasImages(Item), append);
    NotifyOtherApps("RPT", ExamNotice(id, caseNumber, RowHasImages(Item)));
}

void TfrmReports::tvProceduresChange(rtl::TObject*, ui::TTreeNode* Node) {
    // UpdatingLvReports means that the change comes from a selected row or from filling or
    // clearing the tree, and there is nothing to pass on.
    if (UpdatingLvReports || !Node) return;
    const TProcedureTreeObject* record = ProcedureRecord(Node);
    if (!record) return;
    // Set before the rows are touched, so that ImagingRowSelected does not move the tree's
    // selection while the tree is still reporting its change.
    UpdatingTvProcedures = true;
    lvReports->ClearSelection();
    if (!record->ProcedureName.empty()) {
        ui::TListItems* rows = lvReports->Items();
        // Associate is checked against the current rows, so a node without a matching row selects
        // none.
        if (record->Associate >= 0 && record->Associate < rows->Count()) {
            ui::TListItem* row = rows->Item(record->Associate);
            if (!row->Selected()) {
                row->SetSelected(true);
                lvReports->SetItemFocused(row);
                row->MakeVisible();
            }
        }
        if (const char* kind = ProcedureKind(record->MemberOfSet)) lblProcTypeMsg->SetCaption(kind);
    }
    UpdatingTvProcedures = false;
    // For an exam node the work ends here, since its report comes with the selected row. A set has
    // no row of its own, so what it shows is made below.
    if (!record->ProcedureName.empty()) return;
    if (record->MemberOfSet == "2") {
        ShowSharedReport(Node);
    } else if (record->MemberOfSet == "1") {
        memText->Clear();
        lblProcTypeMsg->SetCaption(SeparateReportsHint);
        memText->SetText(std::string(SeparateReportsHint) + "...");
    }
}

// The exams of the set share one report, so it is fetched through the first child's row and
// without selecting that row. The label is set first and stays even when no usable child is found.
void TfrmReports::ShowSharedReport(ui::TTreeNode* Group) {
    lblProcTypeMsg->SetCaption("Descendent Procedures with shared report");
    ui::TTreeNode* first = Group->getFirstChild();
    const TProcedureTreeObject* child = ProcedureRecord(first);
    ui::TListItems* rows = lvReports->Items();
    if (!child || child->Associate < 0 || child->Associate >= rows->Count()) return;
    const ui::TListItem* row = rows->Item(child->Associate);
    const std::string id = SubItem(row, 0);
    const std::string caseNumber = SubItem(row, 5);
    SetPiece(uRemoteType, '^', 5, id + "#" + caseNumber);
    uLocalReportData.Clear();
    // The old text is cleared before the test of piece 9, so that another exam's report does not
    // stay on view when nothing is fetched.
    memText->Clear();
    if (Piece(uRemoteType, '^', 9) == "1") return;
    LoadReportText(&uLocalReportData, uRptID, id + "#" + caseNumber, "", uReportRPC);
    ShowImagingText(uLocalReportData, RowHasImages(row), false);
    NotifyOtherApps("RPT", ExamNotice(id, caseNumber, RowHasImages(row)));
}

// Acts on the selected node even if the selection did not change. For an exam its row is cleared
// and selected afresh; for a set with a shared report only the label is renewed, as the text was
// shown by tvProceduresChange.
void TfrmReports::tvProceduresClick(rtl::TObject*) {
    ui::TTreeNode* node = tvProcedures->Selected();
    const TProcedureTreeObject* record = ProcedureRecord(node);
    if (!record) return;
    lvReports->ClearSelection();
    if (!record->ProcedureName.empty()) {
        memText->Clear();
        ui::TListItems* rows = lvReports->Items();
        if (record->Associate >= 0 && record->Associate < rows->Count()) {
            ui::TListItem* row = rows->Item(record->Associate);
            row->SetSelected(true);
            lvReports->SetItemFocused(row);
        }
        // ProcedureKind gives a text for both of these codes, so the label never receives a null
        // pointer here. With another code the label keeps its caption.
        if (record->MemberOfSet == "1" || record->MemberOfSet == "2")
            lblProcTypeMsg->SetCaption(ProcedureKind(record->MemberOfSet));
        return;
    }
    if (record->MemberOfSet == "2") {
        lblProcTypeMsg->SetCaption("Descendent Procedures with shared report");
    } else if (record->MemberOfSet == "1") {
        memText->Clear();
        lblProcTypeMsg->SetCaption(SeparateReportsHint);
        memText->SetText(std::string(SeparateReportsHint) + "...");
    }
}

void TfrmReports::tvProceduresKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState) {
    if (Key == 1 || Key == ui::VK_RETURN || Key == ui::VK_SPACE) {
        tvProceduresClick(Sender);
        // A zero key marks the stroke as handled, so the tree does not act on it a second time.
        Key = 0;
    }
}

void TfrmReports::tvProceduresExpanding(rtl::TObject*, ui::TTreeNode* Node, bool& AllowExpansion) {
    // a set opened to bring its selected exam into sight leaves the selection on the exam
    ui::TTreeNode* selected = tvProcedures->Selected();
    // Opening a set by hand selects it, and through tvProceduresChange shows what belongs to it.
    if (!selected || !selected->HasAsParent(Node)) tvProcedures->SetSelected(Node);
    AllowExpansion = true;
}

void TfrmReports::tvProceduresCollapsing(rtl::TObject*, ui::TTreeNode* Node, bool& AllowCollapse) {
    // The selection moves to the set before it closes, so it does not remain on an exam that is no
    // longer visible.
    tvProcedures->SetSelected(Node);
    AllowCollapse = true;
}

}  // namespace zelt
