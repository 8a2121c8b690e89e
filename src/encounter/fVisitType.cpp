// The visit type page.
#include "encounter/fVisitType.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/mVisitRelated.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The comma expression makes the call while static objects are initialised, before a form of this
// class is built, and leaves true as the value.
const bool Registered = (SpecifyFormIsNotADialog("TfrmVisitType"), true);
const char* const CRLF = "\r\n";

// Size is given as both width and height because the alignment decides which one counts: the
// height for alBottom, the width for alLeft and alRight, neither for alClient.
ui::TPanel* NewPanel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, ui::TAlign Align, int Size) {
    auto* panel = ui::Place<ui::TPanel>(Owner, Parent, Name, 0, 0, Size, Size);
    panel->SetCaption("");
    panel->SetBevelOuter(ui::bvNone);
    panel->SetAlign(Align);
    return panel;
}

TQBListBox* NewList(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                    int Height, const char* Pieces, const char* Caption) {
    auto* list = ui::Place<TQBListBox>(Owner, Parent, Name, Left, Top, Width, Height);
    list->SetPieces(Pieces);
    list->SetCaption(Caption);
    return list;
}

}  // namespace

// Serves both this page and the primary provider question, so the two offer the same people.
// Without a record it takes the class-filtered branch with date 0.
void ListEncounterProviders(TQBComboBox* Combo, const TVOKData* VOKData, const std::string& StartFrom, int Direction) {
    if (VOKData && VOKData->FEncSvcCat == 'E')
        Combo->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    else
        Combo->ForDataUse(SubSetOfUsersWithClass(StartFrom, Direction,
                                                 rtl::FloatToStr(VOKData ? VOKData->PersonClassDate() : 0)));
}

TfrmVisitType::TfrmVisitType(rtl::TComponent* AOwner) : TfrmVOKBase(AOwner) {
    (void)Registered;
    SetName("frmVisitType");
    SetCaption("Visit Type");
    FTabName = CT_VisitNm;
    FSectionTabCount = 2;
    Constraints()->SetMinWidth(600);
    Constraints()->SetMinHeight(465);

    pnlBottom = NewPanel(this, this, "pnlBottom", ui::alBottom, 160);
    pnlMiddle = NewPanel(this, this, "pnlMiddle", ui::alBottom, 205);
    pnlTop = NewPanel(this, this, "pnlTop", ui::alClient, 150);

    // the three lists side by side, with splitters between them
    auto* pnlSections = NewPanel(this, pnlTop, "pnlSections", ui::alLeft, 154);
    auto* splSections = ui::Place<ui::TSplitter>(this, pnlTop, "splSections", 154, 0, 4, 100);
    splSections->SetAlign(ui::alLeft);
    auto* pnlMods = NewPanel(this, pnlTop, "pnlMods", ui::alRight, 174);
    auto* splMods = ui::Place<ui::TSplitter>(this, pnlTop, "splMods", 420, 0, 4, 100);
    splMods->SetAlign(ui::alRight);
    auto* pnlVisits = NewPanel(this, pnlTop, "pnlVisits", ui::alClient, 260);
    lblVTypeSection = ui::Place<ui::TLabel>(this, pnlSections, "lblVTypeSection", 4, 2, 150, 16);
    lblVTypeSection->SetAlign(ui::alTop);
    lblVTypeSection->SetCaption("Type of Visit");
    lstVTypeSection = NewList(this, pnlSections, "lstVTypeSection", 4, 18, 150, 120, "3", "Type of Visit");
    lstVTypeSection->SetAlign(ui::alClient);
    lstVTypeSection->SetTag(10);
    lblVTypeSection->SetFocusControl(lstVTypeSection);
    lblVType = ui::Place<ui::TLabel>(this, pnlVisits, "lblVType", 0, 2, 250, 16);
    lblVType->SetAlign(ui::alTop);
    lblVType->SetCaption("Section Name");
    lbxVisits = NewList(this, pnlVisits, "lbxVisits", 0, 18, 260, 120, "3,4,5", "Section Name");
    lbxVisits->SetAlign(ui::alClient);
    lbxVisits->SetTag(10);
    lbxVisits->SetCheckBoxes(true);
    lbxVisits->SetCheckEntireLine(true);
    lbxVisits->SetTabPosInPixels(true);
    lblVType->SetFocusControl(lbxVisits);
    lblMod = ui::Place<ui::TLabel>(this, pnlMods, "lblMod", 0, 2, 170, 16);
    lblMod->SetAlign(ui::alTop);
    lblMod->SetCaption("Modifiers");
    lblMod->SetShowHint(true);
    lbMods = NewList(this, pnlMods, "lbMods", 0, 18, 170, 120, "2,3", "Modifiers");
    lbMods->SetAlign(ui::alClient);
    lbMods->SetCheckBoxes(true);
    for (ui::TSplitter* splitter : {splSections, splMods})
        splitter->OnMoved = [this](rtl::TObject* Sender) {
            // The flag makes the FormResize call that follows return at once, so moving a splitter
            // leaves the tab stops and the provider panel as they are.
            FSplitterMove = true;
            FormResize(Sender);
        };
    lblMod->SetFocusControl(lbMods);

    lblSCDisplay = ui::Place<ui::TLabel>(this, pnlMiddle, "lblSCDisplay", 4, 2, 300, 16);
    lblSCDisplay->SetCaption("Service Connection && Rated Disabilities");
    memSCDisplay = ui::Place<ui::TMemo>(this, pnlMiddle, "memSCDisplay", 4, 18, 320, 183);
    memSCDisplay->SetReadOnly(true);
    memSCDisplay->SetScrollBars(ui::ssVertical);
    memSCDisplay->SetColor(ui::clBtnFace);
    memSCDisplay->OnEnter = [this](rtl::TObject*) { memSCDisplay->SetSelStart(0); };
    lblSCDisplay->SetFocusControl(memSCDisplay);
    fraVisitRelated = rtl::Create<TfraVisitRelated>(this);
    fraVisitRelated->SetParent(pnlMiddle);
    fraVisitRelated->SetBounds(330, 0, 266, 205);
    // the page's own spacing of the condition names
    fraVisitRelated->chkSCNo->SetCaption("Service Connected Condition ");
    fraVisitRelated->chkAONo->SetCaption("Agent Orange Exposure ");
    fraVisitRelated->chkIRNo->SetCaption("Ionizing Radiation Exposure  ");
    fraVisitRelated->chkECNo->SetCaption("Southwest Asia Conditions  ");
    fraVisitRelated->chkMSTNo->SetCaption("MST  ");
    fraVisitRelated->chkCVNo->SetCaption("Combat Vet (Combat Related)  ");
    fraVisitRelated->SetTabStop(false);
    // the band is as high as the frame's rows (Camp Vuvedev adds one): none is scrolled out of sight
    const int middle = std::max(pnlMiddle->Height(), fraVisitRelated->gbVisitRelatedTo->Height() + 1);
    // For example, a group box 230 high needs a band of 231, so the growth is 26 and the form's
    // minimum height rises from 465 to 491. The band never gets lower than its 205, so the growth
    // is never negative.
    FMiddleGrowth = middle - pnlMiddle->Height();
    if (FMiddleGrowth > 0) {
        Constraints()->SetMinHeight(Constraints()->MinHeight() + FMiddleGrowth);
        pnlMiddle->SetHeight(middle);
        fraVisitRelated->SetHeight(middle);
        memSCDisplay->SetHeight(memSCDisplay->Height() + FMiddleGrowth);
    }

    lblProvider = ui::Place<ui::TLabel>(this, pnlBottom, "lblProvider", 4, 2, 240, 16);
    lblProvider->SetCaption("Available providers");
    cboPtProvider = rtl::Create<TQBComboBox>(this);
    cboPtProvider->SetName("cboPtProvider");
    cboPtProvider->SetParent(pnlBottom);
    cboPtProvider->SetStyle(qbcsSimple);
    cboPtProvider->SetBounds(4, 18, 240, 105);
    cboPtProvider->SetCaption("Available providers");
    cboPtProvider->SetPieces("2,3");
    cboPtProvider->SetLookupPiece(2);
    cboPtProvider->SetLongList(true);
    cboPtProvider->SetListItemsOnly(true);
    cboPtProvider->SetSynonymChars("<>");
    lblProvider->SetFocusControl(cboPtProvider);
    btnAdd = ui::Place<ui::TButton>(this, pnlBottom, "btnAdd", 252, 24, 75, 23);
    btnAdd->SetCaption("Add");
    btnDelete = ui::Place<ui::TButton>(this, pnlBottom, "btnDelete", 252, 52, 75, 23);
    btnDelete->SetCaption("Remove");
    btnPrimary = ui::Place<ui::TButton>(this, pnlBottom, "btnPrimary", 252, 80, 75, 23);
    btnPrimary->SetCaption("Primary");
    lblCurrentProv = ui::Place<ui::TLabel>(this, pnlBottom, "lblCurrentProv", 336, 2, 260, 16);
    lblCurrentProv->SetCaption("Current providers for this encounter");
    lbProviders = NewList(this, pnlBottom, "lbProviders", 336, 18, 260, 105, "2", "Current providers for this encounter");
    lblCurrentProv->SetFocusControl(lbProviders);
    // The base form's buttons move into the bottom panel, because FormResize places them by that
    // panel's client size.
    btnOK->SetParent(pnlBottom);
    btnCancel->SetParent(pnlBottom);

    lstVTypeSection->OnClick = [this](rtl::TObject* Sender) { lstVTypeSectionClick(Sender); };
    lbxVisits->OnClickCheck = [this](rtl::TObject* Sender, int Index) { lbxVisitsClickCheck(Sender, Index); };
    lbxVisits->OnClick = [this](rtl::TObject* Sender) { lbxVisitsClick(Sender); };
    lbMods->OnClickCheck = [this](rtl::TObject* Sender, int Index) { lbModsClickCheck(Sender, Index); };
    // The record is read from uEncVOKData at each request, not captured here, so the list follows
    // the record that is current at that moment.
    cboPtProvider->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        ListEncounterProviders(cboPtProvider, uEncVOKData, StartFrom, Direction);
    };
    cboPtProvider->OnChange = [this](rtl::TObject*) { UpdateProviderButtons(); };
    cboPtProvider->OnDblClick = [this](rtl::TObject* Sender) { btnAddClick(Sender); };
    lbProviders->OnClick = [this](rtl::TObject*) { UpdateProviderButtons(); };
    lbProviders->OnDblClick = [this](rtl::TObject* Sender) { btnDeleteClick(Sender); };
    btnAdd->OnClick = [this](rtl::TObject* Sender) { btnAddClick(Sender); };
    btnDelete->OnClick = [this](rtl::TObject* Sender) { btnDeleteClick(Sender); };
    btnPrimary->OnClick = [this](rtl::TObject* Sender) { btnPrimaryClick(Sender); };
    OnResize = [this](rtl::TObject* Sender) { FormResize(Sender); };

    // the provider list starts at the location's default provider, else the pending user, else the user
    if (uProviders && uProviders->PendingIEN(true) != 0) {
        // The long list is first started at the person's name and then the person is selected by
        // IEN; the other two branches keep the same order.
        cboPtProvider->InitLongList(uProviders->PendingName(true));
        cboPtProvider->SelectByIEN(uProviders->PendingIEN(true));
    } else if (uProviders && uProviders->PendingIEN(false) != 0) {
        cboPtProvider->InitLongList(uProviders->PendingName(false));
        cboPtProvider->SelectByIEN(uProviders->PendingIEN(false));
    } else if (User) {
        cboPtProvider->InitLongList(User->Name());
        cboPtProvider->SelectByIEN(User->RUR());
    }
    RefreshProviders();
    // FormResize touches controls from all three bands, so this first layout has to come after
    // they have been created.
    FormResize(this);
}

TfrmVisitType::~TfrmVisitType() = default;

// ---- Providers

void TfrmVisitType::RefreshProviders() {
    // Rebuilds the list from uProviders, which holds the real data; a line looks like "25^NAME
    // (Primary)". Rebuilding loses the selected line, so callers that want to keep it select it
    // again by IEN and then call UpdateProviderButtons once more.
    lbProviders->Clear();
    if (uProviders)
        for (int i = 0; i < uProviders->Count(); ++i) {
            const TVOKProviderRec rec = uProviders->GetProviderData(i);
            lbProviders->Items()->Add(std::to_string(rec.IEN) + "^" + rec.Name + (rec.Primary ? " (Primary)" : ""));
        }
    UpdateProviderButtons();
}

// Remove and Primary act on a line of the current providers, while Add depends on the combo box,
// so a change on either side comes through here.
void TfrmVisitType::UpdateProviderButtons() {
    const bool lineSelected = lbProviders->ItemIndex() >= 0;
    btnDelete->SetEnabled(lineSelected);
    btnPrimary->SetEnabled(lineSelected);
    btnAdd->SetEnabled(cboPtProvider->ItemIEN() != 0);
}

void TfrmVisitType::btnAddClick(rtl::TObject*) {
    // A double click in the combo box calls this directly, whatever the state of the Add button,
    // hence the check.
    if (!uProviders || cboPtProvider->ItemIEN() == 0) return;
    const int64_t ien = cboPtProvider->ItemIEN();
    const int index = cboPtProvider->ItemIndex();
    // The name comes from the selected line where there is one, else from the text in the combo
    // box. The false in the next call adds the person as a non-primary provider.
    const std::string name = index >= 0 ? Piece(cboPtProvider->Items()->Strings(index), '^', 2) : cboPtProvider->Text();
    uProviders->AddProvider(std::to_string(ien), name, false);
    RefreshProviders();
    lbProviders->SelectByIEN(ien);
    UpdateProviderButtons();
}

void TfrmVisitType::btnDeleteClick(rtl::TObject*) {
    if (!uProviders || lbProviders->ItemIndex() < 0) return;
    // The position is looked up in uProviders by ID instead of using the list's line number, and
    // an ID that is not found deletes nothing.
    const int index = uProviders->IndexOfProvider(lbProviders->ItemID());
    if (index >= 0) uProviders->Delete(index);
    RefreshProviders();
}

void TfrmVisitType::btnPrimaryClick(rtl::TObject*) {
    if (!uProviders || lbProviders->ItemIndex() < 0) return;
    // The IEN is kept before RefreshProviders throws the lines away; it is needed afterwards to
    // select the same person again.
    const int64_t ien = lbProviders->ItemIEN();
    uProviders->SetPrimaryIdx(uProviders->IndexOfProvider(std::to_string(ien)));
    RefreshProviders();
    lbProviders->SelectByIEN(ien);
    UpdateProviderButtons();
    // RefreshProviders disables this button while no line is selected, which can cost it the
    // focus. It is enabled again by now, so the focus can be put back for keyboard users.
    if (btnPrimary->CanFocus()) btnPrimary->SetFocus();
}

// ---- Visit type

void TfrmVisitType::lstVTypeSectionClick(rtl::TObject*) {
    // Loads the chosen section's visit lines and marks the one that is the working visit type.
    // With no section selected the list stays empty, and ShowModifiers then empties the modifiers
    // too.
    lbxVisits->Clear();
    if (lstVTypeSection->ItemIndex() >= 0)
        ListVisitTypeCodes(lbxVisits->Items(), static_cast<int>(lstVTypeSection->ItemIEN()));
    if (uVisitType)
        for (int i = 0; i < lbxVisits->Items()->Count(); ++i) {
            const std::string line = lbxVisits->Items()->Strings(i);
            // Code and narrative must both match, so a line with the same code but another
            // narrative is not marked.
            if (Piece(line, '^', 1) == uVisitType->Code && Piece(line, '^', 2) == uVisitType->Narrative) {
                // FChecking tells lbxVisitsClickCheck that the program and not the user sets this
                // mark, so uVisitType is not rewritten from it.
                FChecking = true;
                lbxVisits->SetChecked(i, true);
                FChecking = false;
                lbxVisits->SetFocusIndex(i);
            }
        }
    ShowModifiers();
}

// Keeps at most one visit line checked and copies it into uVisitType. The other lines are
// unchecked first, under FChecking so that the handler does not act on its own changes.
void TfrmVisitType::lbxVisitsClickCheck(rtl::TObject*, int Index) {
    if (FChecking || FClosing || !uVisitType) return;
    if (Index < 0 || Index >= lbxVisits->Items()->Count()) return;
    lbxVisits->SetFocusIndex(Index);
    FChecking = true;
    for (int i = 0; i < lbxVisits->Items()->Count(); ++i) {
        if (i == Index) continue;
        // The modifiers were chosen for the line that now loses its check mark, so they are
        // dropped with it.
        if (lbxVisits->Checked(i)) uVisitType->Modifiers.clear();
        lbxVisits->SetChecked(i, false);
    }
    FChecking = false;
    if (lbxVisits->Checked(Index)) {
        const std::string line = lbxVisits->Items()->Strings(Index);
        const int section = lstVTypeSection->ItemIndex();
        const std::string sectionName = section >= 0 ? Piece(lstVTypeSection->Items()->Strings(section), '^', 2) : "";
        // With line "12345^OFFICE VISIT", section name "ESTABLISHED" and primary provider 25 the
        // string is "CPT^12345^ESTABLISHED^OFFICE VISIT^1^25". The section name goes in as the
        // category, by which MatchVType finds the section again. Without a provider list the last
        // piece is 0.
        uVisitType->SetFromString("CPT^" + Piece(line, '^', 1) + "^" + sectionName + "^" + Piece(line, '^', 2) + "^1^" +
                                  std::to_string(uProviders ? uProviders->PrimaryIEN() : 0));
    } else {
        // Unchecking the line leaves no visit type at all.
        uVisitType->Clear();
    }
}

void TfrmVisitType::lbxVisitsClick(rtl::TObject*) {
    // ShowModifiers goes by the focused line, not the selected one, so the two are brought
    // together first.
    if (lbxVisits->ItemIndex() >= 0 && lbxVisits->FocusIndex() != lbxVisits->ItemIndex())
        lbxVisits->SetFocusIndex(lbxVisits->ItemIndex());
    ShowModifiers();
}

// Shows an already filled uVisitType on the page. Its category is compared with the section names,
// and the first section that matches is opened. With no code, or with a category that no section
// carries, the lists are left untouched.
void TfrmVisitType::MatchVType() {
    if (!uVisitType || uVisitType->Code.empty()) return;
    bool found = false;
    for (int i = 0; i < lstVTypeSection->Items()->Count() && !found; ++i)
        if (Piece(lstVTypeSection->Items()->Strings(i), '^', 2) == uVisitType->Category) {
            lstVTypeSection->SetItemIndex(i);
            // The handler is called by hand to load the section's lines, which the loop further
            // down searches.
            lstVTypeSectionClick(lstVTypeSection);
            found = true;
        }
    if (!found) return;
    for (int i = 0; i < lbxVisits->Items()->Count(); ++i) {
        const std::string line = lbxVisits->Items()->Strings(i);
        if (Piece(line, '^', 1) == uVisitType->Code && Piece(line, '^', 2) == uVisitType->Narrative) {
            lbxVisits->SetFocusIndex(i);
            FChecking = true;
            lbxVisits->SetChecked(i, true);
            FChecking = false;
        }
    }
}

// ---- Modifiers

void TfrmVisitType::ShowModifiers() {
    // Rebuilds the modifier list for the focused visit line. Without a focused line codes stays
    // empty, the caption is plain "Modifiers" and no modifiers are loaded.
    const int focus = lbxVisits->FocusIndex();
    std::string codes, name;
    if (focus >= 0 && focus < lbxVisits->Items()->Count()) {
        const std::string line = lbxVisits->Items()->Strings(focus);
        codes = Piece(line, '^', 1) + "^";
        name = Piece(line, '^', 2);
    }
    const std::string text = "Modifiers" + (name.empty() ? std::string() : " for " + name);
    lblMod->SetCaption(text);
    lbMods->SetCaption(text);
    std::string hintName = name;
    if (hintName.find(CRLF) != std::string::npos) hintName = std::string(":") + CRLF + "    " + hintName;
    lblMod->SetHint(text + hintName);
    // The scroll position is read before the list is cleared and restored only if the codes are
    // the same as last time, so a refresh does not make the list jump, while another visit line
    // starts from a fresh list.
    const int top = lbMods->TopIndex();
    const bool sameCodes = codes == FLastCPTCodes;
    FLastCPTCodes = codes;
    lbMods->Clear();
    if (!codes.empty()) ListCPTModifiers(lbMods->Items(), codes, "");
    CheckModifiers();
    if (sameCodes && top < lbMods->Items()->Count()) lbMods->SetTopIndex(top);
}

void TfrmVisitType::CheckModifiers() {
    if (lbMods->Items()->Count() == 0 || !uVisitType) return;
    // While this is set lbModsClickCheck ignores changes, so marking the list does not edit the
    // modifiers it is marked from.
    FCheckingMods = true;
    // The visit type's own modifiers win; the focused line's defaults are looked up only when
    // there are none.
    std::string wanted = uVisitType->Modifiers;
    const int focus = lbxVisits->FocusIndex();
    if (wanted.empty() && focus >= 0 && focus < lbxVisits->Items()->Count()) {
        // the line's default modifiers are shown, not written into the visit type
        wanted = UpdateVisitTypeModifierList(lbxVisits->Items(), focus);
        if (!lbxVisits->Checked(focus)) lbxVisits->SetChecked(focus, true);
    }
    for (int i = 0; i < lbMods->Items()->Count(); ++i) {
        const std::string ien = Piece(lbMods->Items()->Strings(i), '^', 1);
        // Semicolons on both sides make the comparison hit whole entries. With wanted "12;5;" the
        // search text is ";12;5;": entry 5 is found as ";5;", while entry 2 is not, although 12
        // contains it.
        lbMods->SetChecked(i, (";" + wanted).find(";" + ien + ";") != std::string::npos);
    }
    FCheckingMods = false;
}

void TfrmVisitType::lbModsClickCheck(rtl::TObject*, int Index) {
    if (FCheckingMods || Index < 0 || !uVisitType) return;
    const std::string x = Piece(lbMods->Items()->Strings(Index), '^', 1) + ";";
    // The semicolon put in front shifts the text by one, and the pattern starts with one as well,
    // so the position found is also the position of x in Modifiers itself. With "12;5;" and x "5;"
    // it is 3, and erasing two characters there leaves "12;".
    const size_t at = (";" + uVisitType->Modifiers).find(";" + x);
    if (at == std::string::npos) {
        // Appended only if the entry is not there yet, so Modifiers holds no duplicates from this
        // list. Each entry keeps its closing semicolon, on which the search relies.
        if (lbMods->Checked(Index)) uVisitType->Modifiers += x;
    } else if (!lbMods->Checked(Index)) {
        uVisitType->Modifiers.erase(at, x.size());
    }
}

// ---- Layout

void TfrmVisitType::FormResize(rtl::TObject*) {
    // The flag works once: it is cleared here, so the next real resize of the form is laid out in
    // full.
    if (FSplitterMove) {
        FSplitterMove = false;
        return;
    }
    const int fontWidth = MainFontWidth();
    const int scroll = ScrollBarWidth();
    const int listWidth = lbxVisits->Width();
    FSectionTabs[1] = 6 * fontWidth + scroll - listWidth;
    FSectionTabs[0] = fontWidth + scroll - listWidth + 18;
    // The first stop must stay greater than the second. With font width 7, scroll bar 17 and list
    // width 260 the second is -201 and the first -218, so the first becomes -199.
    if (FSectionTabs[0] <= FSectionTabs[1]) FSectionTabs[0] = FSectionTabs[1] + 2;
    lbxVisits->SetTabPositions(SectionString());
    std::string modStops;
    // Twenty stops, 32 apart, running away from zero. A list 170 wide with font width 7 and scroll
    // bar 17 gives 107, 139, 171 and so on; a negative start such as -10 goes on with -42.
    int stop = lbMods->Width() - 4 * fontWidth - scroll - 18;
    for (int i = 0; i < 20; ++i) {
        if (!modStops.empty()) modStops += ',';
        modStops += std::to_string(stop);
        stop = stop < 0 ? stop - 32 : stop + 32;
    }
    lbMods->SetTabPositions(modStops);
    fraVisitRelated->SetWidth(std::max(200, pnlMiddle->ClientWidth() - fraVisitRelated->Left() - 4));
    // the provider panels share the width left beside the buttons
    const int width = pnlBottom->ClientWidth();
    // The room is one button plus two gaps of about a seventh of its width. For a panel 600 wide
    // and 75-pixel buttons it is 96, each half is 252 and the combo box gets 244. The buttons then
    // start at 258 and the provider list at 343, with a width of 253.
    const int buttonRoom = btnAdd->Width() + 2 * btnAdd->Width() / 7;
    const int half = (width - buttonRoom) / 2;
    cboPtProvider->SetWidth(std::max(50, half - 8));
    // Each position builds on the one before, from left to right: combo box, buttons, provider
    // list, label. Changing the order would use stale edges.
    btnAdd->SetLeft(cboPtProvider->Left() + cboPtProvider->Width() + btnAdd->Width() / 7);
    btnDelete->SetLeft(btnAdd->Left());
    btnPrimary->SetLeft(btnAdd->Left());
    lbProviders->SetLeft(btnAdd->Left() + btnAdd->Width() + btnAdd->Width() / 7);
    lbProviders->SetWidth(std::max(50, width - lbProviders->Left() - 4));
    lblCurrentProv->SetLeft(lbProviders->Left());
    // Cancel is placed first, in the bottom right corner, because OK takes its position from it.
    btnCancel->SetBounds(width - btnCancel->Width() - 4, pnlBottom->ClientHeight() - btnCancel->Height() - 4,
                         btnCancel->Width(), btnCancel->Height());
    btnOK->SetBounds(btnCancel->Left() - btnOK->Width() - 4, btnCancel->Top(), btnOK->Width(), btnOK->Height());
}

}  // namespace zelt
