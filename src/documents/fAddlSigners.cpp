/*
 * Runs the modal dialog that adds and removes a document's additional signers and picks its
 * expected cosigner. SelectAdditionalSigners builds the form, sorts the caller's "id^name^role"
 * lines into the controls, shows it and copies the outcome out. FExclusions is the working copy of
 * those lines: it holds who may not be added and tells signers present at opening from new ones.
 * FSigners gathers only differences, with removals recorded as they happen and additions at OK.
 * The click handlers share both lists, so each change to DstList must keep them in step.
 */
#include "documents/fAddlSigners.h"

#include "controls/QBCtrls.h"
#include "documents/rDNX.h"
#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

namespace {

constexpr const char* TC_ADD_ERROR = "Error adding signers";

void Warn(const std::string& Text, const std::string& Caption) {
    InfoBox(Text, Caption, ui::MB_OK | ui::MB_ICONWARNING);
}

// Turns a signer's line into a removal order by keeping the first two pieces and replacing the
// rest: "12^A^x" becomes "12^A^REMOVE".
std::string RemoveLine(const std::string& Line) { return Piece(Line, '^', 1) + "^" + Piece(Line, '^', 2) + "^REMOVE"; }

}  // namespace

// Lays out the controls and wires their handlers, but loads no data. The long lists are filled
// through OnNeedData, which reads fields that SelectAdditionalSigners sets after construction.
TfrmAddlSigners::TfrmAddlSigners(rtl::TComponent* AOwner)
    : TfrmBase508Form(AOwner),
      FSigners(std::make_unique<rtl::TStringList>()),
      FExclusions(std::make_unique<rtl::TStringList>()) {
    SetName("frmAddlSigners");
    SetCaption("Identify Additional Signers");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(440, 400);
    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 440, 100);
    pnlTop->SetBevelOuter(ui::bvNone);
    pnlTop->SetCaption("");
    lblAuthor = ui::Place<ui::TLabel>(this, pnlTop, "lblAuthor", 8, 8, 200, 15);
    lblAuthor->SetCaption("Author (not editable)");
    txtAuthor = ui::Place<ui::TEdit>(this, pnlTop, "txtAuthor", 8, 24, 424, 21);
    txtAuthor->SetReadOnly(true);
    txtAuthor->SetColor(ui::clCream);
    lblAuthor->SetFocusControl(txtAuthor);
    lblCosigner = ui::Place<ui::TLabel>(this, pnlTop, "lblCosigner", 8, 52, 260, 15);
    lblCosigner->SetCaption("Expected Cosigner (not editable)");
    cboCosigner = ui::Place<TQBComboBox>(this, pnlTop, "cboCosigner", 8, 68, 424, 21);
    cboCosigner->SetPieces("2,3");
    cboCosigner->SetLookupPiece(2);
    cboCosigner->SetLongList(true);
    cboCosigner->SetListItemsOnly(true);
    cboCosigner->SetColor(ui::clCream);
    // The cosigner stays locked unless SelectAdditionalSigners enables it for SG_COSIGNER or
    // SG_BOTH. CosignerOK reads this enabled state to decide whether a cosigner has to be checked
    // at all.
    cboCosigner->SetEnabled(false);
    cboCosigner->SetCaption(lblCosigner->Caption());
    lblCosigner->SetFocusControl(cboCosigner);

    pnlAdditional = ui::Place<ui::TPanel>(this, this, "pnlAdditional", 0, 100, 440, 260);
    pnlAdditional->SetBevelOuter(ui::bvNone);
    pnlAdditional->SetCaption("");
    SrcLabel = ui::Place<ui::TLabel>(this, pnlAdditional, "SrcLabel", 8, 4, 190, 15);
    SrcLabel->SetCaption("Select or enter additional signers");
    cboSrcList = ui::Place<TQBComboBox>(this, pnlAdditional, "cboSrcList", 8, 20, 180, 232);
    cboSrcList->SetStyle(qbcsSimple);
    cboSrcList->SetPieces("2,3");
    cboSrcList->SetLookupPiece(2);
    cboSrcList->SetLongList(true);
    cboSrcList->SetListItemsOnly(true);
    cboSrcList->SetCaption(SrcLabel->Caption());
    SrcLabel->SetFocusControl(cboSrcList);
    btnAddSigners = ui::Place<ui::TButton>(this, pnlAdditional, "btnAddSigners", 196, 60, 75, 25);
    btnAddSigners->SetCaption("&Add");
    btnRemoveSigners = ui::Place<ui::TButton>(this, pnlAdditional, "btnRemoveSigners", 196, 92, 75, 25);
    btnRemoveSigners->SetCaption("&Remove");
    btnRemoveAllSigners = ui::Place<ui::TButton>(this, pnlAdditional, "btnRemoveAllSigners", 196, 124, 75, 25);
    btnRemoveAllSigners->SetCaption("R&emove All");
    for (ui::TButton* b : {btnAddSigners, btnRemoveSigners, btnRemoveAllSigners}) b->SetEnabled(false);
    DstLabel = ui::Place<ui::TLabel>(this, pnlAdditional, "DstLabel", 280, 4, 150, 15);
    DstLabel->SetCaption("Current additional signers");
    DstList = ui::Place<TQBListBox>(this, pnlAdditional, "DstList", 280, 20, 152, 232);
    // Sorting means a line's position says nothing about when it was added, so the handlers find
    // signers by ID or by the whole line.
    DstList->SetSorted(true);
    DstList->SetMultiSelect(true);
    DstList->SetPieces("2");
    DstList->SetCaption(DstLabel->Caption());
    DstLabel->SetFocusControl(DstList);

    pnlButtons = ui::Place<ui::TPanel>(this, this, "pnlButtons", 0, 360, 440, 40);
    pnlButtons->SetBevelOuter(ui::bvNone);
    pnlButtons->SetCaption("");
    // Unlike cmdCancel, this button gets no modal result here. cmdOKClick sets it after its checks
    // pass, which keeps the dialog open when one fails.
    cmdOK = ui::Place<ui::TButton>(this, pnlButtons, "cmdOK", 276, 8, 75, 25);
    cmdOK->SetCaption("&OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, pnlButtons, "cmdCancel", 357, 8, 75, 25);
    cmdCancel->SetCaption("&Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetModalResult(ui::mrCancel);

    btnAddSigners->OnClick = [this](rtl::TObject*) { btnAddSignersClick(); };
    btnRemoveSigners->OnClick = [this](rtl::TObject*) { btnRemoveSignersClick(); };
    btnRemoveAllSigners->OnClick = [this](rtl::TObject*) { btnRemoveAllSignersClick(); };
    // A click on a name adds it at once, through the same checks as the Add button.
    cboSrcList->OnMouseClick = [this](rtl::TObject*) { btnAddSignersClick(); };
    cboSrcList->OnChange = [this](rtl::TObject*) { cboSrcListChange(); };
    cboSrcList->EditBox()->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN && cboSrcList->ItemIndex() >= 0) {
            btnAddSignersClick();
            // Clearing the key marks Enter as used, so that choosing a signer is not also taken as
            // a press of the default OK button.
            Key = 0;
        }
    };
    DstList->OnClick = [this](rtl::TObject*) { DstListChange(); };
    DstList->OnDblClick = [this](rtl::TObject*) { btnRemoveSignersClick(); };
    cboCosigner->OnChange = [this](rtl::TObject*) { cboCosignerChange(); };
    cboCosigner->OnExit = [this](rtl::TObject*) {
        // Emptying the text drops the selection too. Otherwise CosignerOK and cmdOKClick, which go
        // by ItemIndex, would still see the former cosigner.
        if (cboCosigner->Text().empty()) cboCosigner->SetItemIndex(-1);
    };
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    // the keyboard starts where a signer is chosen, not in the author's read-only box
    OnShow = [this](rtl::TObject*) {
        // pnlAdditional is hidden under SG_COSIGNER, which sends the focus to the cosigner combo
        // instead.
        if (pnlAdditional->Visible() && cboSrcList->CanFocus())
            SetActiveControl(cboSrcList);
        else if (cboCosigner->CanFocus())
            SetActiveControl(cboCosigner);
    };

    cboSrcList->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboSrcList->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    cboCosigner->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        // The source of cosigners depends on the tab the dialog was opened for; a tab not named
        // here gets no names supplied.
        switch (FTabID) {
            case CT_NOTES:
            case CT_CONSULTS:
                cboCosigner->ForDataUse(SubSetOfUsersWithClass(StartFrom, Direction, FToday));
                break;
            case CT_DCSUMM:
                // the document type sent is the summary selected in the tab, the one the dialog is for
                cboCosigner->ForDataUse(SubSetOfCosigners(StartFrom, Direction, WQToday(), 0, FNoteIEN));
                break;
            default:
                break;
        }
    };
}

TfrmAddlSigners::~TfrmAddlSigners() = default;

// Returns true at once for an active person. For an inactive one the user decides: OK accepts the
// person, Cancel makes the calling handler stop before it changes any list.
bool TfrmAddlSigners::ActiveOrAccepted(int64_t Person) {
    if (!UserInactive(std::to_string(Person))) return true;
    return InfoBox("This entry can be selected, however their system account has been"
                   " temporarily inactivated and that person should be contacted to resolve the issue.",
                   "Inactive User Alert", ui::MB_OKCANCEL | ui::MB_ICONWARNING) == ui::IDOK;
}

void TfrmAddlSigners::UpdateButtons() {
    btnRemoveSigners->SetEnabled(DstList->SelCount() > 0);
    btnRemoveAllSigners->SetEnabled(DstList->Items()->Count() > 0);
}

// Adds the selected person to DstList only. Nothing goes to FSigners yet, because cmdOKClick works
// out the additions from the final list.
void TfrmAddlSigners::btnAddSignersClick() {
    if (cboSrcList->ItemIndex() < 0) return;
    const int64_t person = cboSrcList->ItemIEN();
    if (person <= 0) return;
    if (!ActiveOrAccepted(person)) return;
    const std::string id = std::to_string(person);
    if (DstList->SelectByID(id) >= 0) {
        Warn("You have already selected that additional signer", TC_ADD_ERROR);
        return;
    }
    // The ID alone is compared, so a person is refused whatever the role piece says. Signers
    // present at opening are in FExclusions too, but btnRemoveSignersClick takes their line out,
    // which lets them be added again.
    for (int i = 0; i < FExclusions->Count(); ++i)
        if (Piece((*FExclusions)[i], '^', 1) == id) {
            Warn("Cannot select author, user, expected signer, or expected cosigner", TC_ADD_ERROR);
            return;
        }
    DstList->Items()->Add(cboSrcList->Items()->Strings(cboSrcList->ItemIndex()));
    btnAddSigners->SetEnabled(false);
    UpdateButtons();
}

void TfrmAddlSigners::btnRemoveSignersClick() {
    if (DstList->ItemIndex() < 0 && DstList->SelCount() == 0) return;
    // Runs from the end because deleting line i shifts those after it; going upwards would skip
    // lines.
    for (int i = DstList->Items()->Count() - 1; i >= 0; --i) {
        if (!DstList->Selected(i)) continue;
        const std::string line = DstList->Items()->Strings(i);
        FSigners->Add(RemoveLine(line));
        // The whole line is looked up, which works because SelectAdditionalSigners copied it
        // unchanged from FExclusions into DstList. If it stayed there, adding the person again
        // would be refused, and cmdOKClick would take the line for one already known.
        const int excluded = FExclusions->IndexOf(line);
        if (excluded >= 0) FExclusions->Delete(excluded);
        DstList->Items()->Delete(i);
    }
    UpdateButtons();
    // The person just removed may be the one selected in cboSrcList, in which case Add has to
    // become available again.
    cboSrcListChange();
}

// Selects every line and then uses the ordinary removal, so each signer still gets a REMOVE line
// in FSigners.
void TfrmAddlSigners::btnRemoveAllSignersClick() {
    for (int i = 0; i < DstList->Items()->Count(); ++i) DstList->SetSelected(i, true);
    btnRemoveSignersClick();
}

// Add is offered only for a real person not yet in DstList. Exclusions are not tested here;
// btnAddSignersClick explains those with a warning.
void TfrmAddlSigners::cboSrcListChange() {
    bool enable = cboSrcList->ItemIndex() >= 0 && cboSrcList->ItemIEN() > 0;
    const std::string id = std::to_string(cboSrcList->ItemIEN());
    for (int i = 0; enable && i < DstList->Items()->Count(); ++i)
        if (Piece(DstList->Items()->Strings(i), '^', 1) == id) enable = false;
    btnAddSigners->SetEnabled(enable);
}

void TfrmAddlSigners::DstListChange() {
    if (DstList->SelCount() == 1 && DstList->Items()->Count() > 0 && Piece(DstList->Items()->Strings(0), '^', 1).empty()) {
        btnRemoveSigners->SetEnabled(false);
        btnRemoveAllSigners->SetEnabled(false);
        return;
    }
    UpdateButtons();
}

// Shows its own warning when it returns false, so callers just stop. A locked combo passes
// unchecked, an enabled one needs a selected person, and on a tab without a rule below any
// selected person passes.
bool TfrmAddlSigners::CosignerOK() {
    if (!cboCosigner->Enabled()) return true;
    const int64_t cosigner = cboCosigner->ItemIndex() >= 0 ? cboCosigner->ItemIEN() : 0;
    if (cosigner <= 0) {
        Warn("A cosigner is required", "No cosigner selected");
        return false;
    }
    bool allowed = true;
    if (FTabID == CT_NOTES || FTabID == CT_CONSULTS)
        allowed = CanCosign(TitleForNote(FNoteIEN), 0, cosigner, FRefDate);
    else if (FTabID == CT_DCSUMM)
        allowed = IsUserAProvider(cosigner, WQNow());
    if (!allowed) Warn(cboCosigner->Text() + " is not authorized to cosign this document.", "Invalid Cosigner");
    return allowed;
}

// Applies a new cosigner to both lists once the person is accepted and authorized. cmdOKClick
// repeats the authorization check, since returning early here leaves the combo's selection as it
// is.
void TfrmAddlSigners::cboCosignerChange() {
    if (cboCosigner->ItemIndex() < 0) return;
    const int64_t cosigner = cboCosigner->ItemIEN();
    if (cosigner <= 0) return;
    if (!ActiveOrAccepted(cosigner) || !CosignerOK()) return;
    const std::string id = std::to_string(cosigner);
    const std::string line = cboCosigner->Items()->Strings(cboCosigner->ItemIndex());
    // One person cannot be both cosigner and additional signer, so the new cosigner leaves DstList
    // and a removal is recorded.
    for (int i = DstList->Items()->Count() - 1; i >= 0; --i)
        if (Piece(DstList->Items()->Strings(i), '^', 1) == id) {
            DstList->Items()->Delete(i);
            FSigners->Add(RemoveLine(line));
        }
    for (int i = 0; i < FExclusions->Count(); ++i)
        if (Piece((*FExclusions)[i], '^', 3) == "Expected Cosigner")
            FExclusions->SetStrings(i, id + "^" + Piece(line, '^', 2) + "^Expected Cosigner");
    UpdateButtons();
}

void TfrmAddlSigners::cmdOKClick() {
    FChanged = false;
    // An empty list is still a valid answer when FSigners holds removals, as after removing every
    // existing signer.
    if (FSigAction == SG_ADDITIONAL && DstList->Items()->Count() == 0 && FSigners->Count() == 0) {
        Warn("Select signers or press Cancel.", TC_ADD_ERROR);
        return;
    }
    // Must come before the loop below: a refused OK leaves the dialog open, and additions already
    // written to FSigners would be written again at the next try.
    if (!CosignerOK()) return;
    FChanged = true;
    FCosigner = cboCosigner->ItemIndex() >= 0 ? cboCosigner->ItemIEN() : 0;
    for (int i = 0; i < DstList->Items()->Count(); ++i) {
        const std::string line = DstList->Items()->Strings(i);
        // Lines still in FExclusions were there at opening and are no change. Opened with "12^A"
        // and "34^B", then 12 removed and "56^C" added, FSigners ends as "12^A^REMOVE" and "56^C";
        // 34 is not mentioned.
        if (FExclusions->IndexOf(line) < 0) FSigners->Add(line);
    }
    SetModalResult(ui::mrOk);
}

void SelectAdditionalSigners(int FontSize, int NoteIEN, int SigAction, const rtl::TStrings& Exclusions,
                             TSignerList& SignerList, int TabID, double ARefDate) {
    auto form = rtl::CreateUnique<TfrmAddlSigners>(nullptr);
    TfrmAddlSigners& f = *form;
    f.FTabID = TabID;
    f.FSigAction = SigAction;
    f.FNoteIEN = NoteIEN;
    f.FRefDate = ARefDate;
    // A copy, because the handlers delete and rewrite entries while the caller's list is const.
    f.FExclusions->Assign(&Exclusions);
    f.FToday = rtl::FloatToStr(WQToday());
    if (SigAction == SG_COSIGNER) {
        // Closes the gap left by the hidden panel while the constructor's sizes still hold, before
        // the font resize: the buttons move up to 100 and the client height drops from 400 to 140.
        f.pnlAdditional->SetVisible(false);
        f.pnlButtons->SetTop(f.pnlTop->Height());
        f.SetClientHeight(f.ClientHeight() - f.pnlAdditional->Height());
    }
    (void)FontSize;  // the form takes the chart's font size
    ResizeFormToFont(form.get());
    for (int i = 0; i < f.FExclusions->Count(); ++i) {
        const std::string line = (*f.FExclusions)[i];
        const std::string role = Piece(line, '^', 3);
        if (role == "Author") {
            f.txtAuthor->SetText(Piece(line, '^', 2));
        } else if (role == "Expected Cosigner") {
            f.cboCosigner->Items()->Insert(0, line);
            f.cboCosigner->SetItemIndex(0);
        } else {
            // Any role other than the two above, an empty one included, counts as an existing
            // additional signer.
            f.DstList->Items()->Add(line);
        }
    }
    f.btnRemoveAllSigners->SetEnabled(f.DstList->Items()->Count() > 0);
    if (SigAction == SG_COSIGNER || SigAction == SG_BOTH) {
        f.lblCosigner->SetCaption("Expected cosigner");
        f.cboCosigner->SetCaption("Expected cosigner");
        f.cboCosigner->SetColor(ui::clWindow);
        f.cboCosigner->SetEnabled(true);
        // Taken before InitLongList reloads the combo; the saved line then gives the name to start
        // from and the ID to select again.
        const std::string current = f.cboCosigner->Items()->Count() > 0 ? f.cboCosigner->Items()->Strings(0) : "";
        f.cboCosigner->InitLongList(Piece(current, '^', 2));
        if (!current.empty()) f.cboCosigner->SelectByIEN(rtl::StrToInt64Def(Piece(current, '^', 1), 0));
    }
    if (SigAction == SG_ADDITIONAL || SigAction == SG_BOTH) f.cboSrcList->InitLongList("");
    f.FChanged = false;
    f.ShowModal();
    // The results are copied after Cancel as well, and Signers may then hold removals made before
    // it. Changed is true only after an accepted OK, so callers must test it before using the
    // rest.
    SignerList.Signers = std::make_unique<rtl::TStringList>();
    SignerList.Signers->Assign(f.FSigners.get());
    SignerList.Cosigner = f.FCosigner;
    SignerList.Changed = f.FChanged;
}

}  // namespace zelt
