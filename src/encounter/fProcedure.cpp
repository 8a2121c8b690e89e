// The procedures page.
#include "encounter/fProcedure.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fVOKLex.h"
#include "encounter/fVisitType.h"
#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Lets the user pick procedure codes into a grid and set the quantity, provider and modifiers of
// the selected grid rows together. The constructor wires the controls: a selection change ends in
// UpdateControls and ShowModifiers, which show what the selected rows share, and an edit goes the
// other way, into each selected TVOKProc and then GridChanged. BeginUpdate and EndUpdate, with the
// FChecking flags, keep a refresh from being taken for user input. OK2SaveProcedures is the last
// check, for a provider on each new row.
const bool Registered = (SpecifyFormIsNotADialog("TfrmProcedures"), true);
const char* const CRLF = "\r\n";
const char* const CommonName = " Common to Multiple Procedures";
constexpr double FilePerson = 200;

// Occurrences of ";" IEN ";" in ";" + Mods.
bool HasModifier(const std::string& Mods, const std::string& IEN) {
    // The added separators make the match cover a whole entry: in "12;345;" the IEN "345" is found
    // but "34" is not. The last entry must end in ";" too, as lbModsClickCheck writes it.
    return (";" + Mods).find(";" + IEN + ";") != std::string::npos;
}

}  // namespace

TfrmProcedures::TfrmProcedures(rtl::TComponent* AOwner) : TfrmVOKBaseMain(AOwner) {
    (void)Registered;
    SetName("frmProcedures");
    FTabName = CT_ProcNm;
    // The factory makes TVOKProc, the type that the static_casts of GridItem on this page rely on;
    // another item type here would make those casts invalid.
    SetKind("CPT", [] { return std::make_unique<TVOKProc>(); }, ListProcedureCodes);
    lblSection->SetCaption("Procedure Section");
    lbSection->SetCaption("Procedure Section");
    btnOther->SetCaption("Other Procedure...");
    btnOther->SetTag(LX_CPT);
    // One tab stop for the code list; FormResize works it out into FSectionTabs[0].
    FSectionTabCount = 1;
    SetGridColumns("Selected Procedures", {{"Quantity", 70}, {"Selected Procedures", 0}});

    lblProcQty = ui::Place<ui::TLabel>(this, pnlDetails, "lblProcQty", 4, 4, 60, 16);
    lblProcQty->SetCaption("Quantity");
    txtProcQty = ui::Place<ui::TEdit>(this, pnlDetails, "txtProcQty", 4, 20, 44, 21);
    spnProcQty = ui::Place<ui::TUpDown>(this, pnlDetails, "spnProcQty", 48, 20, 16, 21);
    spnProcQty->SetMin(1);
    // The same 1 to 999 range is tested in txtProcQtyChange for typed text, so change both
    // together.
    spnProcQty->SetMax(999);
    spnProcQty->SetPosition(1);
    spnProcQty->SetAssociate(txtProcQty);
    lblProcQty->SetFocusControl(txtProcQty);
    lblProvider = ui::Place<ui::TLabel>(this, pnlDetails, "lblProvider", 76, 4, 100, 16);
    lblProvider->SetCaption("Provider:");
    cboProvider = rtl::Create<TQBComboBox>(this);
    cboProvider->SetName("cboProvider");
    cboProvider->SetParent(pnlDetails);
    cboProvider->SetStyle(qbcsDropDown);
    cboProvider->SetBounds(76, 20, 220, 21);
    cboProvider->SetCaption("Provider");
    cboProvider->SetPieces("2,3");
    cboProvider->SetLookupPiece(2);
    cboProvider->SetLongList(true);
    cboProvider->SetListItemsOnly(true);
    cboProvider->SetSynonymChars("<>");
    lblProvider->SetFocusControl(cboProvider);
    // Nothing is selected yet, so there is no row to edit; UpdateControls enables these once a
    // grid row is selected.
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{lblProcQty, txtProcQty, spnProcQty, lblProvider, cboProvider})
        control->SetEnabled(false);

    // the modifiers at the right of the codes, behind their own splitter
    pnlMods = ui::Place<ui::TPanel>(this, pnlCodes, "pnlMods", 200, 0, 160, 190);
    pnlMods->SetCaption("");
    pnlMods->SetBevelOuter(ui::bvNone);
    pnlMods->SetAlign(ui::alRight);
    splRight = ui::Place<ui::TSplitter>(this, pnlCodes, "splRight", 196, 0, 3, 190);
    splRight->SetAlign(ui::alRight);
    lblMod = ui::Place<ui::TLabel>(this, pnlMods, "lblMod", 0, 0, 160, 16);
    lblMod->SetAlign(ui::alTop);
    lblMod->SetCaption("Modifiers");
    lblMod->SetShowHint(true);
    lbMods = ui::Place<TQBListBox>(this, pnlMods, "lbMods", 0, 16, 160, 170);
    lbMods->SetAlign(ui::alClient);
    lbMods->SetCheckBoxes(true);
    // The third state is needed for a modifier that only some of the selected rows have; see
    // CheckModifiers.
    lbMods->SetAllowGrayed(true);
    lbMods->SetPieces("2,3");
    lbMods->SetTabPosInPixels(true);
    lbMods->SetCaption("Modifiers");
    lblMod->SetFocusControl(lbMods);

    txtProcQty->OnChange = [this](rtl::TObject* Sender) { txtProcQtyChange(Sender); };
    cboProvider->OnChange = [this](rtl::TObject* Sender) { cboProviderChange(Sender); };
    cboProvider->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        ListEncounterProviders(cboProvider, uEncVOKData, StartFrom, Direction);
    };
    lbxSection->OnClickCheck = [this](rtl::TObject*, int Index) { CodeLineChecked(Index); };
    lbMods->OnClickCheck = [this](rtl::TObject*, int Index) { lbModsClickCheck(Index); };
    // every change of what is selected shows the selected rows' modifiers
    lstRenameMe->OnSelectItem = [this](rtl::TObject*, ui::TListItem*, bool) {
        // Selection events raised while the grid is being filled or an update is open are skipped,
        // since the rows may be only half in place then.
        if (Updating() || FUpdatingGrid) return;
        UpdateControls();
        Sync2Grid();
        ShowModifiers();
    };
    lstRenameMe->OnClick = [this](rtl::TObject*) {
        UpdateControls();
        Sync2Grid();
        ShowModifiers();
    };
    lbxSection->OnClick = [this](rtl::TObject*) {
        Sync2Section();
        UpdateControls();
        ShowModifiers();
    };
    // The handlers already set on these controls are copied before being replaced, and each new
    // handler calls its copy first. Calling btnSelectAll->OnClick from inside its own replacement
    // would recurse without end.
    ui::TNotifyEvent selectAll = btnSelectAll->OnClick, other = btnOther->OnClick, remove = btnRemove->OnClick,
                     section = lbSection->OnClick;
    btnSelectAll->OnClick = [this, selectAll](rtl::TObject* Sender) {
        selectAll(Sender);
        Sync2Grid();
        ShowModifiers();
    };
    btnOther->OnClick = [this, other](rtl::TObject* Sender) {
        other(Sender);
        Sync2Grid();
        ShowModifiers();
    };
    btnRemove->OnClick = [this, remove](rtl::TObject* Sender) {
        remove(Sender);
        Sync2Grid();
        ShowModifiers();
    };
    lbSection->OnClick = [this, section](rtl::TObject* Sender) {
        section(Sender);
        ShowModifiers();
    };
    splRight->OnMoved = [this](rtl::TObject*) {
        lblMod->SetLeft(lbMods->Left());
        FSplitterMove = true;
        // Run by hand because the tab stops of both lists depend on their widths, which the
        // splitter has just changed.
        FormResize(this);
    };
    if (uProviders) cboProvider->InitLongList(uProviders->VOKProviderName());
}

TfrmProcedures::~TfrmProcedures() = default;

void TfrmProcedures::LookupOther(std::string& Code) { LexiconLookup(Code, LX_CPT); }

// The base has to load the grid first, as the loop marks the rows it finds there.
// OK2SaveProcedures passes over marked rows, so a procedure already on record without a provider
// does not block saving.
void TfrmProcedures::InitTab(const TVOKListSectionsProc& AListProc, const TVOKCopyProc& ACopyProc) {
    TfrmVOKBaseMain::InitTab(AListProc, ACopyProc);
    for (int i = 0; i < GridCount(); ++i) static_cast<TVOKProc*>(GridItem(i))->FIsOldProcedure = true;
}

// A new procedure starts with quantity 1, the lowest value the page accepts.
void TfrmProcedures::UpdateNewItemStr(std::string& X) { SetPiece(X, '^', pnumProcQty, "1"); }

void TfrmProcedures::UpdateControls() {
    TfrmVOKBaseMain::UpdateControls();
    if (Updating()) return;
    // The update stays open while the controls are filled, so txtProcQtyChange and
    // cboProviderChange return at once. Otherwise merely showing the fallback provider for a mixed
    // selection would write it into every selected row.
    BeginUpdate();
    const bool any = lstRenameMe->SelCount() > 0;
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{lblProcQty, txtProcQty, spnProcQty, lblProvider, cboProvider})
        control->SetEnabled(any);
    if (!any) {
        txtProcQty->SetText("");
        cboProvider->SetItemIndex(-1);
    } else {
        // -1 means that no selected row has been seen yet; the first one sets the value and the
        // later ones are compared with it.
        int quantity = -1;
        int64_t provider = -1;
        bool sameQty = true, sameProvider = true;
        for (int i = 0; i < GridCount(); ++i) {
            if (!RowSelected(i)) continue;
            const auto* proc = static_cast<const TVOKProc*>(GridItem(i));
            if (quantity < 0) quantity = proc->Quantity;
            else if (quantity != proc->Quantity) sameQty = false;
            if (provider < 0) provider = proc->ProcProvider;
            else if (provider != proc->ProcProvider) sameProvider = false;
        }
        // Rows with quantities 2 and 2 show 2. Rows with 2 and 3 show an empty box with the
        // spinner at 1, and keep their own quantities until a valid number is typed.
        if (sameQty) {
            spnProcQty->SetPosition(quantity);
            txtProcQty->SetText(std::to_string(quantity));
            // The text was just rewritten, perhaps while the user is typing, so the caret goes
            // behind the last digit.
            txtProcQty->SetSelStart(static_cast<int>(txtProcQty->Text().size()));
        } else {
            spnProcQty->SetPosition(1);
            txtProcQty->SetText("");
        }
        // Skipped while cboProviderChange is refreshing the grid, so the list the user is choosing
        // from is not reloaded under them.
        if (!FProviderChanging) {
            // A provider common to all selected rows is shown by name. Mixed rows, or rows whose
            // provider is 0, show the encounter's provider instead; this is display only and
            // changes no row.
            if (sameProvider && provider > 0) {
                // The long list is started at the provider's name before the selection by IEN, so
                // that the entry can be among the loaded ones.
                cboProvider->InitLongList(ExternalName(provider, FilePerson));
                cboProvider->SelectByIEN(provider);
            } else if (uProviders) {
                cboProvider->InitLongList(uProviders->VOKProviderName());
                cboProvider->SelectByIEN(uProviders->VOKProvider());
            }
        }
    }
    EndUpdate();
}

void TfrmProcedures::txtProcQtyChange(rtl::TObject*) {
    if (Updating()) return;
    // Empty or non-numeric text becomes 0 and is then ignored like 1000 would be, so the rows keep
    // their last valid quantity while the user clears the box and types anew.
    const int quantity = rtl::StrToIntDef(txtProcQty->Text(), 0);
    if (quantity < 1 || quantity > 999) return;
    spnProcQty->SetPosition(quantity);
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) static_cast<TVOKProc*>(GridItem(i))->Quantity = spnProcQty->Position();
    GridChanged();
}

void TfrmProcedures::cboProviderChange(rtl::TObject*) {
    if (Updating()) return;
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) static_cast<TVOKProc*>(GridItem(i))->ProcProvider = cboProvider->ItemIEN();
    // Raised only around GridChanged, so that an UpdateControls run inside it leaves the provider
    // box alone.
    FProviderChanging = true;
    GridChanged();
    FProviderChanging = false;
}

void TfrmProcedures::CodeLineChecked(int Index) {
    // Checking a line can raise the check event again from inside the calls below; the flag lets
    // only the outermost call work.
    if (FCheckingCode) return;
    FCheckingCode = true;
    // The base handler acts on the check first, and Sync2Grid follows, because the loop below
    // looks for the procedure among the selected grid rows.
    lbxSectionClickCheck(lbxSection, Index);
    Sync2Grid();
    if (Index >= 0 && Index < lbxSection->Items()->Count()) {
        lbxSection->SetItemIndex(Index);
        if (Index == lbxSection->FocusIndex() && lbxSection->Checked(Index)) {
            UpdateModifierList(lbxSection->Items(), Index);
            // Read only after UpdateModifierList, which is handed the list itself, so that piece 4
            // below includes what that call put in the line.
            const std::string line = lbxSection->Items()->Strings(Index);
            for (int i = 0; i < GridCount(); ++i) {
                if (!RowSelected(i)) continue;
                auto* proc = static_cast<TVOKProc*>(GridItem(i));
                // Code and narrative are compared together, within the same category, because one
                // code may be listed under several texts: "123^Suture" does not match a row with
                // "123^Repair".
                if (proc->Category != GetCat() || proc->Code + "^" + proc->Narrative != Piece(line, '^', 1) + "^" + Piece(line, '^', 2))
                    continue;
                // Only a row without a provider gets the encounter's; one chosen earlier is kept.
                if (proc->ProcProvider == 0 && uProviders) proc->ProcProvider = uProviders->VOKProvider();
                proc->Modifiers = Piece(line, '^', 4);
                GridChanged();
                break;
            }
            // Set again after GridChanged, so the checked line ends as the current one whatever
            // the refresh did.
            lbxSection->SetItemIndex(Index);
        }
    }
    FCheckingCode = false;
    ShowModifiers();
}

// Collects the codes of the selected rows as "A^B^", asks for the modifiers of those codes, and
// lets CheckModifiers tick them. With no row selected the focused code line is used instead, and
// with neither the list stays empty.
void TfrmProcedures::ShowModifiers() {
    if (Updating()) return;
    std::string codes, name, hint;
    int selected = 0;
    for (int i = 0; i < GridCount(); ++i) {
        if (!RowSelected(i)) continue;
        const TVOKItem* item = GridItem(i);
        codes += item->Code + "^";
        name = item->Narrative;
        if (!hint.empty()) hint += std::string(CRLF) + "    ";
        hint += item->Narrative;
        ++selected;
    }
    if (selected > 1) name = CommonName;
    const int focus = lbxSection->FocusIndex();
    if (selected == 0 && focus >= 0 && focus < lbxSection->Items()->Count()) {
        const std::string line = lbxSection->Items()->Strings(focus);
        codes = Piece(line, '^', 1) + "^";
        name = hint = Piece(line, '^', 2);
    }
    std::string text = "Modifiers";
    // CommonName begins with its own space and takes no "for": one row gives "Modifiers for
    // Suture", several give "Modifiers Common to Multiple Procedures".
    if (!name.empty() && name != CommonName) text += " for ";
    text += name;
    lblMod->SetCaption(text);
    lbMods->SetCaption(text);
    lblMod->SetHint(hint.empty() ? text : text + ":" + CRLF + "    " + hint);
    const int top = lbMods->TopIndex();
    // Compared before FLastCPTCodes is overwritten. When the codes are unchanged the scroll
    // position is restored below, so ticking a modifier far down does not throw the list back to
    // its top.
    const bool sameCodes = codes == FLastCPTCodes;
    FLastCPTCodes = codes;
    lbMods->Clear();
    if (!codes.empty()) ListCPTModifiers(lbMods->Items(), codes, "");
    CheckModifiers();
    if (sameCodes && top < lbMods->Items()->Count()) lbMods->SetTopIndex(top);
}

void TfrmProcedures::CheckModifiers() {
    // Read-only is assumed until a selected grid row is found, since only such a row can store a
    // modifier.
    FModsReadOnly = true;
    if (lbMods->Items()->Count() == 0) return;
    // Setting the check states below must not reach lbModsClickCheck as if the user had clicked.
    FCheckingMods = true;
    std::vector<std::string> rows;
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) rows.push_back(static_cast<TVOKProc*>(GridItem(i))->Modifiers);
    if (!rows.empty()) FModsReadOnly = false;
    const int focus = lbxSection->FocusIndex();
    // With no selected row, the focused line's own modifiers stand in as the single row, to be
    // shown but not edited.
    if (rows.empty() && focus >= 0 && focus < lbxSection->Items()->Count())
        rows.push_back(UpdateModifierList(lbxSection->Items(), focus));
    FModsROChecked.clear();
    for (int i = 0; i < lbMods->Items()->Count(); ++i) {
        const std::string ien = Piece(lbMods->Items()->Strings(i), '^', 1);
        size_t having = 0;
        for (const std::string& mods : rows) having += HasModifier(mods, ien) ? 1 : 0;
        // 0 when no row has the modifier, 1 when all have it, 2 when some do: of three selected
        // rows, two with it give 2.
        const int state = rows.empty() || having == 0 ? 0 : having == rows.size() ? 1 : 2;
        lbMods->SetCheckedState(i, state);
        // One digit per modifier in list order, so lbModsClickCheck can put the boxes back after a
        // click on a read-only list.
        FModsROChecked += static_cast<char>('0' + state);
    }
    lbMods->Font()->SetColor(FModsReadOnly ? ui::clInactiveCaptionText : ui::clWindowText);
    FCheckingMods = false;
}

void TfrmProcedures::lbModsClickCheck(int Index) {
    if (FCheckingMods || Index < 0) return;
    if (FModsReadOnly) {
        // a list that only shows: the click is undone
        FCheckingMods = true;
        for (int i = 0; i < lbMods->Items()->Count() && i < static_cast<int>(FModsROChecked.size()); ++i)
            lbMods->SetCheckedState(i, FModsROChecked[static_cast<size_t>(i)] - '0');
        FCheckingMods = false;
        return;
    }
    if (Updating()) return;
    BeginUpdate();
    const std::string x = Piece(lbMods->Items()->Strings(Index), '^', 1) + ";";
    // State 1 adds the modifier to the selected rows that lack it; any other state takes it out of
    // those that have it.
    const bool checked = lbMods->CheckedState(Index) == 1;
    bool changed = false;
    for (int i = 0; i < GridCount(); ++i) {
        if (!RowSelected(i)) continue;
        auto* proc = static_cast<TVOKProc*>(GridItem(i));
        // The added ";" shifts the text by one, so the position found is where the entry itself
        // starts in Modifiers. For "12;34;" and x "34;" it is 3, and erasing three characters
        // there leaves "12;".
        const size_t at = (";" + proc->Modifiers).find(";" + x);
        if (at == std::string::npos && checked) {
            proc->Modifiers += x;
            changed = true;
        } else if (at != std::string::npos && !checked) {
            proc->Modifiers.erase(at, x.size());
            changed = true;
        }
    }
    EndUpdate();
    // Comes after EndUpdate, because UpdateControls and ShowModifiers do nothing useful while an
    // update is open.
    if (changed) GridChanged();
}

bool TfrmProcedures::ProcTabKey(bool Backward) {
    ui::TWinControl* active = ActiveCtrl();
    ui::TWinControl* target = nullptr;
    if (active == lbxSection) target = Backward ? static_cast<ui::TWinControl*>(lbSection) : lbMods;
    else if (active == lbMods && !Backward) target = btnOther;
    else if (active == btnOther) target = Backward ? static_cast<ui::TWinControl*>(lbMods) : lstRenameMe;
    // Shift+Tab out of the modifiers, and Tab from other controls, follow the base's walk.
    if (!target) return TabKey(Backward);
    if (!target->CanFocus()) return false;
    target->SetFocus();
    return true;
}

bool TfrmProcedures::OK2SaveProcedures() {
    for (int i = 0; i < GridCount(); ++i) {
        const auto* proc = static_cast<const TVOKProc*>(GridItem(i));
        if (proc->FIsOldProcedure || proc->ProcProvider != 0) continue;
        // The first row without a provider is made the only selected one, so a provider picked
        // after the message goes to that row alone.
        lstRenameMe->ClearSelection();
        lstRenameMe->Items()->Item(i)->SetSelected(true);
        // The check can run while another page is in front, and then the focus is left where it
        // is.
        if (IsShowing() && lstRenameMe->CanFocus()) lstRenameMe->SetFocus();
        UpdateControls();
        InfoBox("Each procedure requires selection of a Provider before it can be saved.", "Missing Procedure Provider",
                ui::MB_ICONWARNING | ui::MB_OK);
        return false;
    }
    return true;
}

void TfrmProcedures::FormResize(rtl::TObject* Sender) {
    TfrmVOKBaseMain::FormResize(Sender);
    const int fontWidth = MainFontWidth();
    const int scroll = ScrollBarWidth();
    FSectionTabs[0] = fontWidth + scroll - lbxSection->Width() + 18;
    lbxSection->SetTabPositions(SectionString());
    std::string stops;
    // With a list 160 wide, a font width of 7 and a scroll bar of 17 the first stop is 160 - 28 -
    // 17 - 18 = 97, followed by 129, 161 and so on, 20 in all. A narrow list would give a negative
    // start, which is raised in steps of 32: -13 becomes 19.
    int stop = lbMods->Width() - 4 * fontWidth - scroll - 18;
    while (stop < 0) stop += 32;
    for (int i = 0; i < 20; ++i, stop += 32) {
        if (!stops.empty()) stops += ',';
        stops += std::to_string(stop);
    }
    lbMods->SetTabPositions(stops);
}

}  // namespace zelt
