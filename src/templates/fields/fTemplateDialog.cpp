#include "templates/fields/fTemplateDialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/uInit.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "reports/fRptBox.h"
#include "session/rMisc.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/uTemplates.h"

namespace zelt {

TfrmTemplateDialog* frmTemplateDialog = nullptr;

namespace {

constexpr const char* DlgTerminator = "^@@^";
constexpr const char* DlgPropsBegin = "^@=";
constexpr const char* NoTextItem = "<@>";
constexpr const char* OneItemMarker = "^@=00100;0;-1;;0^@@^";
constexpr int IndentPixels = 18;
constexpr int HintShowMs = 1200000;  // 20 minutes
constexpr int FirstLineCut = 70;
// A tick asked for a rebuild: run it once the click is over.
constexpr ui::UINT UM_TEMPLATEREBUILD = ui::WM_USER + 0x2824;

int ToInt(const std::string& Text, int Default = 0) { return rtl::StrToIntDef(Text, Default); }

char Flag(const std::string& Props, size_t At) {
    const std::string flags = Piece(Props, ';', 1);
    return At < flags.size() ? flags[At] : '\0';
}

// The first line of a first-line-only item, cut near 70 characters at a blank.
std::string FirstLineOf(const std::string& Text) {
    std::string line = Text.substr(0, Text.find_first_of("\r\n"));
    const std::vector<std::string> chars = rtl::Utf8Chars(line);
    if (static_cast<int>(chars.size()) <= FirstLineCut) return line;
    int cut = -1;
    for (int k = FirstLineCut; k >= 0; --k)
        if (chars[static_cast<size_t>(k)] == " ") {
            cut = k;
            break;
        }
    if (cut < 0) cut = FirstLineCut;
    std::string result;
    for (int k = 0; k < cut; ++k) result += chars[static_cast<size_t>(k)];
    return result + " ...";
}

}  // namespace

TfrmTemplateDialog::TfrmTemplateDialog(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmTemplateDialog");
    SetCaption("Text Dialog");
    SetPosition(ui::poScreenCenter);
    SetBorderIcons(ui::biSystemMenu | ui::biMaximize);
    SetClientSize(632, 413);
    pnlBottom = rtl::Create<ui::TScrollBox>(this);
    pnlBottom->SetName("pnlBottom");
    pnlBottom->SetParent(this);
    pnlBottom->SetHeight(38);
    pnlBottom->SetAlign(ui::alBottom);
    auto button = [this](ui::TButton*& B, const char* Name, const char* Caption, int Left) {
        B = rtl::Create<ui::TButton>(this);
        B->SetName(Name);
        B->SetParent(pnlBottom);
        B->SetCaption(Caption);
        B->SetBounds(Left, 6, 75, 25);
        B->SetAnchors(ui::akTop | ui::akRight);
    };
    lblFootnote = rtl::Create<ui::TStaticText>(this);
    lblFootnote->SetName("lblFootnote");
    lblFootnote->SetParent(pnlBottom);
    lblFootnote->SetCaption("* Indicates a Required Field");
    lblFootnote->SetBounds(4, 11, 170, 16);
    button(btnAll, "btnAll", "All", 218);
    button(btnNone, "btnNone", "None", 296);
    button(btnPreview, "btnPreview", "Preview", 374);
    button(btnOK, "btnOK", "OK", 452);
    button(btnCancel, "btnCancel", "Cancel", 530);
    btnOK->SetModalResult(ui::mrOk);
    btnCancel->SetModalResult(ui::mrCancel);
    btnCancel->SetCancel(true);
    btnAll->OnClick = [this](rtl::TObject* S) { btnAllClick(S); };
    btnNone->OnClick = [this](rtl::TObject* S) { btnNoneClick(S); };
    btnPreview->OnClick = [this](rtl::TObject* S) { btnPreviewClick(S); };
    btnOK->OnClick = [this](rtl::TObject* S) { btnOKClick(S); };
    sbMain = rtl::Create<ui::TScrollBox>(this);
    sbMain->SetName("sbMain");
    sbMain->SetParent(this);
    sbMain->SetAlign(ui::alClient);
    sbMain->SetParentFont(false);
    sbMain->Font()->SetName("Courier New");
    sbMain->Font()->SetSize(8);
    OnShow = [this](rtl::TObject* S) { FormShow(S); };
    OnPaint = [this](rtl::TObject* S) { FormPaint(S); };
    OnCloseQuery = [this](rtl::TObject* S, bool& CanClose) { FormCloseQuery(S, CanClose); };
    OnClose = [this](rtl::TObject* S, ui::TCloseAction& A) { FormClose(S, A); };
    SetMessageHandler(UM_TEMPLATEREBUILD, [this](ui::TMessage&) { RunPendingBuild(); });
    SetMessageHandler(UM_SCREENREADERINIT, [this](ui::TMessage& M) {
        // a rebuild may have freed the posted control: only a control still shown is looked at
        ui::TWinControl* control = nullptr;
        for (const auto& [number, shown] : FItemControls)
            if (reinterpret_cast<ui::WPARAM>(shown) == M.WParam) control = dynamic_cast<ui::TWinControl*>(shown);
        // the reader announces the first item with its description as it is now
        if (control && dynamic_cast<TZELTDialogParentCheckBox*>(control) && amgrMain) {
            amgrMain->RefreshComponents();
            amgrMain->RemakeItem(control);
        }
    });
    sbMain->SetMessageHandler(ui::WM_MOUSEWHEEL, [this](ui::TMessage& M) {
        bool handled = false;
        FormMouseWheel(sbMain, static_cast<short>((M.WParam >> 16) & 0xFFFF), true, handled);
        if (handled) M.Result = 0;
    });

    // hints of first-line-only items stay long enough to be read
    FOldHintEvent = ui::Application->OnShowHint;
    FHintTaken = true;
    ui::Application->OnShowHint = [this](std::string& HintStr, bool& CanShow, ui::THintInfo& HintInfo) {
        HintInfo.HideTimeout = HintShowMs;
        if (FOldHintEvent) FOldHintEvent(HintStr, CanShow, HintInfo);
    };
    FMaxPnlWidth = 80 * QBCtrls::FontWidthPixel(sbMain->Font());
    SetFormPosition(this);
    ResizeAnchoredFormToFont(this);
    if (btnCancel->Left() + btnCancel->Width() + 12 > ClientWidth())
        SetClientWidth(btnCancel->Left() + btnCancel->Width() + 12);
}

TfrmTemplateDialog::~TfrmTemplateDialog() {
    RestoreHintHandler();
    NoTextID.Clear();
    // the box goes with the form: laying it out again for every control freed from it made
    // closing a long dialog grow with the square of its items
    if (sbMain) sbMain->DisableAlign();
    // the entries go through the registry; their panels go with them
    rtl::TStringList ids;
    for (auto& [id, entry] : Entries) {
        entry->OnDestroy = nullptr;
        ids.Add(id);
    }
    Entries.clear();
    EntryIDs.clear();
    FItemControls.clear();
    FreeEntries(&ids);
    BuildIdx.clear();
}

void TfrmTemplateDialog::RestoreHintHandler() {
    if (!FHintTaken) return;
    FHintTaken = false;
    if (ui::Application) ui::Application->OnShowHint = FOldHintEvent;
    FOldHintEvent = nullptr;
}

std::string TfrmTemplateDialog::UniqueIDs(const std::string& Props) {
    if (Props.empty()) return Props;
    std::string id = Piece(Props, ';', 3), parent = Piece(Props, ';', 4);
    if (!parent.empty()) {
        auto at = FIDCounts.find(parent);
        if (at != FIDCounts.end()) parent += "." + std::to_string(at->second);
    }
    if (!id.empty()) {
        auto at = FIDCounts.find(id);
        const int n = at == FIDCounts.end() ? 0 : at->second + 1;
        FIDCounts[id] = n;
        id += "." + std::to_string(n);
    }
    // the pieces from the fifth on stay as they are
    size_t rest = std::string::npos, from = 0;
    for (int n = 0; n < 4; ++n) {
        rest = Props.find(';', from);
        if (rest == std::string::npos) break;
        from = rest + 1;
    }
    const std::string tail = rest == std::string::npos ? "" : Props.substr(rest + 1);
    return Piece(Props, ';', 1) + ";" + Piece(Props, ';', 2) + ";" + id + ";" + parent + ";" + tail;
}

void TfrmTemplateDialog::ReadItems(rtl::TStrings* ASL) {
    SL = ASL;
    FIndex.clear();
    FItems.clear();
    FCount = 0;
    FirstIndent = 99999;
    FIDCounts.clear();
    FText = SL->Text();
    const std::string& txt = FText;
    size_t terminators = 0;
    for (size_t at = txt.find(DlgTerminator); at != std::string::npos; at = txt.find(DlgTerminator, at + 4))
        ++terminators;
    FOneOnly = terminators == 1;
    size_t pos = 0;
    for (size_t end = txt.find(DlgTerminator, pos); end != std::string::npos; end = txt.find(DlgTerminator, pos)) {
        if (end > pos) {
            const std::string item = txt.substr(pos, end - pos);
            const size_t props = item.find(DlgPropsBegin);
            const std::string properties = props == std::string::npos ? "" : UniqueIDs(item.substr(props + 3));
            const size_t length = props == std::string::npos ? item.size() : props;
            ++FCount;
            FIndex += std::to_string(pos) + "~" + std::to_string(length) + "~" + properties + "^";
            FItems.push_back({pos, length, properties});
            FirstIndent = std::min(FirstIndent, ToInt(Piece(properties, ';', 5)));
        }
        pos = end + 4;
    }
}

std::string TfrmTemplateDialog::ItemProperties(int Number) const {
    return Number >= 1 && Number <= FCount ? FItems[static_cast<size_t>(Number - 1)].Props : std::string();
}

std::string TfrmTemplateDialog::ItemText(int Number) const {
    if (Number < 1 || Number > FCount) return "";
    const TItem& item = FItems[static_cast<size_t>(Number - 1)];
    return item.Start < FText.size() ? FText.substr(item.Start, item.Length) : std::string();
}

ui::TControl* TfrmTemplateDialog::ItemControl(int Number) const {
    auto at = FItemControls.find(Number);
    return at == FItemControls.end() ? nullptr : at->second;
}

TTemplateDialogEntry* TfrmTemplateDialog::EntryOf(int Number) const {
    auto at = Entries.find("DLG" + std::to_string(Number));
    return at == Entries.end() ? nullptr : at->second;
}

void TfrmTemplateDialog::BuildAllControls() {
    if (FBuilding) return;
    FBuilding = true;
    const rtl::TScopeExit done([this] { FBuilding = false; });
    // one alignment of the item box at the end, not one per control placed
    sbMain->DisableAlign();
    const rtl::TScopeExit align([this] { sbMain->EnableAlign(); });
    FTabPos = 0;
    const bool firstBuild = sbMain->ControlCount() == 0;
    NoTextID.Clear();
    int y = 4 - sbMain->VertScrollBar()->Position();
    for (int i = 1; i <= FCount; ++i) BuildCB(i, y, firstBuild);
    if (ScreenReaderSystemActive()) {
        if (amgrMain) amgrMain->RefreshComponents();
        ui::Application->ProcessMessages();
    }
}

void TfrmTemplateDialog::BuildCB(int Number, int& Y, bool FirstBuild) {
    const std::string props = ItemProperties(Number);
    const std::string id = Piece(props, ';', 3), parent = Piece(props, ';', 4);
    ui::TControl* ctrl = FirstBuild ? nullptr : ItemControl(Number);
    ui::TControl* pctrl = nullptr;
    const bool parentTextless = !parent.empty() && NoTextID.IndexOf(parent) >= 0;
    if (!parent.empty() && !parentTextless) {
        auto at = BuildIdx.find(parent);
        if (at != BuildIdx.end()) pctrl = ItemControl(at->second);
    }
    bool show = true;
    if (!parent.empty() && !parentTextless) {
        if (!pctrl) {
            show = false;
        } else if (auto* box = dynamic_cast<TZELTDialogParentCheckBox*>(pctrl)) {
            if (!box->Checked() && Flag(props, 2) != '1') show = false;
        }
    }
    if (!show) {
        if (ctrl) {
            if (auto* box = dynamic_cast<TZELTDialogParentCheckBox*>(ctrl)) {
                // the panel and its entry wait for the next showing
                if (ui::TControl* panel = box->Associate()) {
                    panel->SetVisible(false);
                    panel->SetTag(0);
                }
                box->SetAssociate(nullptr);
                FItemControls.erase(Number);
                ui::FreeComponent(box);
            } else {
                FItemControls.erase(Number);
                ui::FreeComponent(ctrl);
            }
            BuildIdx.erase(id);
        }
        return;
    }
    std::string text = ItemText(Number);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.erase(text.size() - 2);
    const char gapFlag = Flag(props, 4);
    int gap = gapFlag >= '0' && gapFlag <= '9' ? gapFlag - '0' : 0;
    while (gap-- > 0 && text.compare(0, 2, "\r\n") == 0) text.erase(0, 2);
    if (text == NoTextItem) {
        NoTextID.Add(id);
        return;
    }
    TZELTDialogParentCheckBox* box = dynamic_cast<TZELTDialogParentCheckBox*>(ctrl);
    TDlgFieldPanel* panel = nullptr;
    if (!ctrl) {
        const bool displayOnly = Flag(props, 0) == '1';
        const bool firstLineOnly = Flag(props, 1) == '1' && text.find_first_of("\r\n") != std::string::npos;
        const std::string entryID = "DLG" + std::to_string(Number);
        TTemplateDialogEntry* entry = EntryOf(Number);
        if (!entry) {
            entry = GetDialogEntry(sbMain, entryID, firstLineOnly ? FirstLineOf(text) : text);
            entry->SetAutoDestroyOnPanelFree(true);
            entry->OnDestroy = [this](rtl::TObject* S) { EntryDestroyed(S); };
            Entries[entryID] = entry;
            EntryIDs[entry] = entryID;
        }
        if (!displayOnly && !FOneOnly) box = rtl::Create<TZELTDialogParentCheckBox>(this);
        panel = entry->GetPanel(FMaxPnlWidth, sbMain, box);
        panel->SetVisible(true);
        if (firstLineOnly && !panel->ShowHint()) {
            panel->SetShowHint(true);
            entry->SetObj(panel);
            entry->SetText(text);
            panel->SetHint(entry->GetText());
            entry->OnChange = [this](rtl::TObject* S) { FieldChanged(S); };
        }
        if (box) {
            box->SetParent(sbMain);
            box->SetFocusOnBox(true);
            box->SetAutoSize(false);
            box->SetWidth(17);
            box->SetHeight(box->Height() + 5);
            box->SetStringData(props);
            box->SetAssociate(panel);
            panel->SetTag(reinterpret_cast<long long>(box));
            ctrl = box;
        } else {
            ctrl = panel;
        }
        ctrl->SetTag(Number);
        FItemControls[Number] = ctrl;
        const int indent = ToInt(Piece(props, ';', 5)) - FirstIndent + (displayOnly ? 1 : 0);
        ctrl->SetLeft(indent * IndentPixels + 4);
        if (box) {
            panel->SetLeft(box->Left() + IndentPixels);
            const int group = ToInt(Piece(props, ';', 2));
            if (group != 0) {
                box->SetGroupIndex(group);
                box->SetRadioStyle(true);
            }
            box->OnClick = [this](rtl::TObject* S) { ItemChecked(S); };
        }
        BuildIdx.emplace(id, Number);
    } else if (box) {
        panel = dynamic_cast<TDlgFieldPanel*>(box->Associate());
    }
    ctrl->SetTop(Y);
    if (auto* win = dynamic_cast<ui::TWinControl*>(ctrl)) win->SetTabOrder(FTabPos++);
    if (box && panel) {
        panel->SetTop(Y);
        panel->SetTabOrder(FTabPos++);
        Y += panel->Height() + 1;
    } else {
        Y += ctrl->Height() + 1;
    }
}

void TfrmTemplateDialog::ItemChecked(rtl::TObject* Sender) {
    auto* box = dynamic_cast<TZELTDialogParentCheckBox*>(Sender);
    if (!box || Flag(box->StringData(), 3) != '1') return;
    RepaintBuild = true;
    Invalidate();
    if (HandleAllocated()) ui::PostMessage(Handle(), UM_TEMPLATEREBUILD, 0, 0);
}

void TfrmTemplateDialog::RunPendingBuild() {
    if (!RepaintBuild) return;
    RepaintBuild = false;
    BuildAllControls();
    ScreenReaderStart();
}

void TfrmTemplateDialog::FormPaint(rtl::TObject*) { RunPendingBuild(); }

void TfrmTemplateDialog::FormShow(rtl::TObject*) {
    if (!FShownOnce) {
        FShownOnce = true;
        ScreenReaderStart();
    }
}

void TfrmTemplateDialog::ScreenReaderStart() {
    if (!ScreenReaderSystemActive() || !HandleAllocated()) return;
    ui::TWinControl* first = nullptr;
    int best = 0;
    for (int i = 0; i < sbMain->ControlCount(); ++i) {
        auto* win = dynamic_cast<ui::TWinControl*>(sbMain->Controls(i));
        if (!win || !win->Visible()) continue;
        if (!first || win->TabOrder() < best) {
            first = win;
            best = win->TabOrder();
        }
    }
    if (first)
        ui::PostMessage(Handle(), UM_SCREENREADERINIT, reinterpret_cast<ui::WPARAM>(static_cast<ui::TControl*>(first)), 0);
}

void TfrmTemplateDialog::FieldChanged(rtl::TObject* Sender) {
    auto* entry = dynamic_cast<TTemplateDialogEntry*>(Sender);
    if (!entry) return;
    if (auto* panel = dynamic_cast<TDlgFieldPanel*>(entry->Obj())) panel->SetHint(entry->GetText());
}

void TfrmTemplateDialog::EntryDestroyed(rtl::TObject* Sender) {
    auto at = EntryIDs.find(Sender);
    if (at == EntryIDs.end()) return;
    Entries.erase(at->second);
    EntryIDs.erase(at);
}

void TfrmTemplateDialog::btnAllClick(rtl::TObject*) {
    for (int i = 0; i < sbMain->ControlCount(); ++i)
        if (auto* box = dynamic_cast<TZELTDialogParentCheckBox*>(sbMain->Controls(i))) box->SetChecked(true);
}

void TfrmTemplateDialog::btnNoneClick(rtl::TObject*) {
    for (int i = 0; i < sbMain->ControlCount(); ++i)
        if (auto* box = dynamic_cast<TZELTDialogParentCheckBox*>(sbMain->Controls(i))) box->SetChecked(false);
}

void TfrmTemplateDialog::btnOKClick(rtl::TObject*) { FCheck4Required = true; }

void TfrmTemplateDialog::FormCloseQuery(rtl::TObject*, bool& CanClose) {
    if (!FCheck4Required) return;
    // once per OK press
    FCheck4Required = false;
    for (int i = 0; i < sbMain->ControlCount(); ++i) {
        ui::TControl* c = sbMain->Controls(i);
        auto* box = dynamic_cast<TZELTDialogParentCheckBox*>(c);
        const bool chosen = box ? box->Checked() : FOneOnly && dynamic_cast<TDlgFieldPanel*>(c) && c->Tag() > 0;
        if (!chosen || c->Tag() <= 0 || c->Tag() > FCount) continue;
        if (AreTemplateFieldsRequired(ItemText(static_cast<int>(c->Tag())))) {
            ui::ShowMessage("One or more required fields must still be entered.");
            CanClose = false;
            return;
        }
    }
}

void TfrmTemplateDialog::FormClose(rtl::TObject*, ui::TCloseAction&) {
    RestoreHintHandler();
    SaveUserBounds(this);
}

void TfrmTemplateDialog::FormMouseWheel(rtl::TObject*, int WheelDelta, bool OverItems, bool& Handled) {
    if (!OverItems) return;
    ScrollControl(sbMain, WheelDelta > 0, 40);
    Handled = true;
}

void TfrmTemplateDialog::ChosenText(rtl::TStrings* ASL, bool IncludeEmbeddedFields) {
    if (!ASL) return;
    std::vector<ui::TControl*> controls;
    for (int i = 0; i < sbMain->ControlCount(); ++i) {
        ui::TControl* c = sbMain->Controls(i);
        if (c->Tag() > 0 && c->Tag() <= FCount &&
            (dynamic_cast<TZELTDialogParentCheckBox*>(c) || (FOneOnly && dynamic_cast<TDlgFieldPanel*>(c))))
            controls.push_back(c);
    }
    std::stable_sort(controls.begin(), controls.end(),
                     [](const ui::TControl* a, const ui::TControl* b) { return a->Tag() < b->Tag(); });
    std::string result;
    for (ui::TControl* c : controls) {
        auto* box = dynamic_cast<TZELTDialogParentCheckBox*>(c);
        if (box && !box->Checked()) continue;
        const int number = static_cast<int>(c->Tag());
        const bool hidden = Flag(ItemProperties(number), 1) == '1';
        result += ResolveTemplateFields(ItemText(number), false, hidden, IncludeEmbeddedFields) + "\r\n";
    }
    ASL->SetText(result);
}

void TfrmTemplateDialog::btnPreviewClick(rtl::TObject*) {
    // the items are cut from the text as read, which the caller's list still holds
    rtl::TStringList copy;
    ChosenText(&copy, false);
    StripScreenReaderCodes(&copy);
    ReportBox(&copy, "Dialog Preview", false);
}

void GetText(rtl::TStrings* SL, bool IncludeEmbeddedFields) {
    if (frmTemplateDialog) frmTemplateDialog->ChosenText(SL, IncludeEmbeddedFields);
}

bool DoTemplateDialog(rtl::TStrings* SL, const std::string& CaptionText, bool PreviewMode) {
    if (!SL) return false;
    SetTemplateDialogCanceled(false);
    bool cancelled = false;
    {
        auto* form = rtl::Create<TfrmTemplateDialog>(ui::Application);
        frmTemplateDialog = form;
        const rtl::TScopeExit release([form] {
            frmTemplateDialog = nullptr;
            ui::FreeComponent(form);
        });
        form->SetCaption(CaptionText);
        AssignFieldIDs(SL);
        form->ReadItems(SL);
        if (form->FCount == 0) {
            SL->Clear();
        } else {
            if (form->FOneOnly) {
                form->btnAll->SetVisible(false);
                form->btnNone->SetVisible(false);
            }
            form->BuildAllControls();
            for (;;) {
                if (form->ShowModal() == ui::mrOk) {
                    rtl::TStringList chosen;
                    form->ChosenText(&chosen, true);
                    SL->Assign(&chosen);
                    break;
                }
                if (PreviewMode || TimedOut() ||
                    InfoBox("If you cancel, your changes will not be saved.  Are you sure you want to cancel?",
                            "Cancel Dialog Processing", ui::MB_YESNO | ui::MB_DEFBUTTON2 | ui::MB_ICONQUESTION) ==
                        ui::IDYES) {
                    SL->Clear();
                    cancelled = true;
                    break;
                }
            }
        }
    }
    if (cancelled) {
        SetTemplateDialogCanceled(true);
    } else {
        SetTemplateDialogCanceled(false);
        CheckBoilerplate4Fields(SL, CaptionText, PreviewMode);
    }
    return cancelled;
}

void CheckBoilerplate4Fields(rtl::TStrings* SL, const std::string& CaptionText, bool PreviewMode) {
    if (!SL) return;
    while (HasTemplateField(SL->Text())) {
        if (BoilerplateTemplateFieldsOK(SL->Text())) {
            const int last = SL->Count() - 1;
            SL->SetStrings(last, (*SL)[last] + OneItemMarker);
            DoTemplateDialog(SL, CaptionText, PreviewMode);
        } else {
            SL->Clear();
        }
    }
    StripScreenReaderCodes(SL);
}

namespace {

void CheckTextFields(std::string& AText, const std::string& CaptionText, bool PreviewMode) {
    rtl::TStringList sl;
    sl.SetText(AText);
    CheckBoilerplate4Fields(&sl, CaptionText, PreviewMode);
    AText = sl.Text();
}

}  // namespace

void RegisterTemplateFieldsForm() { SetTemplateFieldsForm(&CheckTextFields); }

}  // namespace zelt
