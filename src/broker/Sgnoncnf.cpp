#include "broker/Sgnoncnf.h"

#include "broker/MFunStr.h"
#include "foundation/uHelpManager.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

const char* const SettingNames[] = {SignonPosValue,    SignonSizValue,     IntroBackClrValue,
                                    IntroTextClrValue, IntroTextFontValue, IntroTextStyleValue};

const char* const QuestionCaption = "Configuration Selection Question";

std::string PieceOf(const std::string& Text, int Number) { return MFunStr::Piece(Text, "^", Number); }

bool TryNumber(const std::string& Text, int& Value) { return rtl::TryStrToInt(Text, Value); }

// The question window: OK or NO.
bool AnswersOK(const std::string& Question) {
    ui::TMessageBoxRequest request;
    request.Caption = QuestionCaption;
    request.Text = Question;
    request.Type = ui::mtConfirmation;
    request.Buttons = {ui::mrOk, ui::mrNo};
    request.DefaultButton = ui::mrOk;
    request.CancelButton = ui::mrNo;
    return ui::ShowMessageBox(request) == ui::mrOk;
}

int ClampedChoice(const std::string& Mode) {
    int index = rtl::StrToIntDef(Mode, 0);
    return index >= 0 && index <= 2 ? index : 0;
}

}  // namespace

// ---- TSignonValues

TSignonValues::TSignonValues() : FFont(std::make_unique<ui::TFont>()) {}

void TSignonValues::SetTextColor(ui::TColor Value) {
    FTextColor = Value;
    FFont->SetColor(Value);
}

void TSignonValues::SetFontStyles(ui::TFontStyles Value) {
    FFontStyles = Value;
    FFont->SetStyle(Value);
    FIntroFontStyles = StyleLetters(Value);
}

void TSignonValues::SetIntroFont(const std::string& Value) {
    FIntroFont = Value;
    if (!PieceOf(Value, 1).empty()) FFont->SetName(PieceOf(Value, 1));
    int size = 0;
    if (TryNumber(PieceOf(Value, 2), size) && size > 0) FFont->SetSize(size);
}

void TSignonValues::SetIntroFontStyles(const std::string& Value) {
    FIntroFontStyles = Value;
    ui::TFontStyles styles = 0;
    if (Value.find('B') != std::string::npos) styles |= ui::fsBold;
    if (Value.find('I') != std::string::npos) styles |= ui::fsItalic;
    if (Value.find('U') != std::string::npos) styles |= ui::fsUnderline;
    if (Value.find('S') != std::string::npos) styles |= ui::fsStrikeOut;
    FFontStyles = styles;
    FFont->SetStyle(styles);
}

void TSignonValues::SetPos(const std::string& Value) {
    FPos = Value;
    if (Value == "0") return;
    TryNumber(PieceOf(Value, 2), FTop);
    TryNumber(PieceOf(Value, 3), FLeft);
}

void TSignonValues::SetSize(const std::string& Value) {
    FSize = Value;
    TryNumber(PieceOf(Value, 2), FWidth);
    TryNumber(PieceOf(Value, 3), FHeight);
}

void TSignonValues::Assign(const TSignonValues& Source) {
    FBackColor = Source.FBackColor;
    FTextColor = Source.FTextColor;
    FFont->Assign(Source.FFont.get());
    FFontStyles = Source.FFontStyles;
    FIntroFont = Source.FIntroFont;
    FIntroFontStyles = Source.FIntroFontStyles;
    FPos = Source.FPos;
    FSize = Source.FSize;
    FTop = Source.FTop;
    FLeft = Source.FLeft;
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
}

TSignonValues& SignonDefaults() {
    static TSignonValues values;
    return values;
}

TSignonValues& InitialValues() {
    static TSignonValues values;
    return values;
}

std::string StyleLetters(ui::TFontStyles Styles) {
    std::string letters;
    if (Styles & ui::fsBold) letters += 'B';
    if (Styles & ui::fsItalic) letters += 'I';
    if (Styles & ui::fsUnderline) letters += 'U';
    if (Styles & ui::fsStrikeOut) letters += 'S';
    return letters;
}

std::string FontText(const ui::TFont& Font) { return Font.Name() + "^" + rtl::IntToStr(Font.Size()); }

bool IsSessionManagerProgram() {
    return rtl::ExtractFileName(rtl::ProgramFileName()).find("TorvinSessionMgr") != std::string::npos;
}

bool LargeDisplay(int ScreenWidth) {
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    bool largeFonts = false;
    if (registry.OpenKeyReadOnly("\\Control Panel\\Appearance")) {
        largeFonts = rtl::UpperCase(registry.ReadString("Current")).find("LARGE") != std::string::npos;
        registry.CloseKey();
    }
    return largeFonts || ScreenWidth < 800;
}

int LargeDisplayFontSize(int ScreenWidth) {
    if (ScreenWidth < 700) return 9;
    if (ScreenWidth < 750) return 10;
    if (ScreenWidth < 900) return 11;
    if (ScreenWidth < 1100) return 15;
    if (ScreenWidth < 1200) return 16;
    return 19;
}

// ---- TSignonConfiguration

TSignonConfiguration::TSignonConfiguration(ui::TCustomForm& Signon, ui::TControl& IntroText)
    : FSignon(Signon), FIntroText(IntroText) {}

void TSignonConfiguration::ReadRegistrySettings() {
    TSignonValues& values = InitialValues();
    values.Assign(SignonDefaults());
    values.SetPos("0");
    values.SetSize("0");
    values.SetBackColor(ui::clWindow);
    values.SetTextColor(ui::clWindowText);
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    if (!registry.OpenKey(std::string("\\") + SignonKey, true)) return;
    for (const char* name : SettingNames) {
        if (!registry.ValueExists(name)) registry.WriteString(name, "");
        const std::string text = registry.ReadString(name);
        if (text.empty()) continue;
        const std::string which = name;
        int number = 0;
        if (which == SignonPosValue) values.SetPos(text);
        else if (which == SignonSizValue) values.SetSize(text);
        else if (which == IntroBackClrValue && TryNumber(text, number)) values.SetBackColor(number);
        else if (which == IntroTextClrValue && TryNumber(text, number)) values.SetTextColor(number);
        else if (which == IntroTextFontValue) values.SetIntroFont(text);
        else if (which == IntroTextStyleValue) values.SetIntroFontStyles(text);
    }
    try {
        registry.CloseKey();
    } catch (const rtl::ERegistryException&) {
        // the empty values written back are a convenience; the settings were read
    }
}

void TSignonConfiguration::ApplySizeAndPosition() {
    const TSignonValues& values = InitialValues();
    const TSignonValues& designed = SignonDefaults();
    int width = designed.Width(), height = designed.Height();
    if (values.Size() != "0") {
        int w = 0, h = 0;
        if (TryNumber(PieceOf(values.Size(), 2), w) && TryNumber(PieceOf(values.Size(), 3), h)) {
            width = w;
            height = h;
        }
    }
    int top = 0, left = 0;
    bool placed = values.Pos() != "0" && TryNumber(PieceOf(values.Pos(), 2), top) &&
                  TryNumber(PieceOf(values.Pos(), 3), left);
    if (placed) {
        FSignon.SetPosition(ui::poDesigned);
        FSignon.SetBounds(left, top, width, height);
    } else {
        FSignon.SetPosition(ui::poScreenCenter);
        FSignon.SetBounds(FSignon.Left(), FSignon.Top(), width, height);
    }
}

void TSignonConfiguration::ApplyIntroAppearance() {
    const TSignonValues& values = InitialValues();
    FIntroText.SetColor(values.BackColor() == 0 ? ui::clWindow : values.BackColor());
    FIntroText.SetFont(&values.Font());
}

void TSignonConfiguration::SaveRememberedPlacement() {
    const TSignonValues& values = InitialValues();
    const bool size = PieceOf(values.Size(), 1) == "2";
    const bool position = PieceOf(values.Pos(), 1) == "2";
    if (!size && !position) return;
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    registry.OpenKey(std::string("\\") + SignonKey, true);
    if (size)
        registry.WriteString(SignonSizValue, "2^" + rtl::IntToStr(FSignon.Width()) + "^" +
                                                 rtl::IntToStr(FSignon.Height()));
    if (position)
        registry.WriteString(SignonPosValue, "2^" + rtl::IntToStr(FSignon.Top()) + "^" +
                                                 rtl::IntToStr(FSignon.Left()));
    registry.CloseKey();
}

void TSignonConfiguration::Store(const char* Name, const std::string& Value,
                                 const std::string& Default) {
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    registry.OpenKey(std::string("\\") + SignonKey, true);
    if (Value == Default) registry.DeleteValue(Name);
    else registry.WriteString(Name, Value);
    registry.CloseKey();
}

void TSignonConfiguration::UpdateBackColor(ui::TColor Value) {
    if (Value == InitialValues().BackColor()) return;
    InitialValues().SetBackColor(Value);
    Store(IntroBackClrValue, rtl::IntToStr(Value), rtl::IntToStr(SignonDefaults().BackColor()));
}

void TSignonConfiguration::UpdateTextColor(ui::TColor Value) {
    if (Value == InitialValues().TextColor()) return;
    InitialValues().SetTextColor(Value);
    Store(IntroTextClrValue, rtl::IntToStr(Value), rtl::IntToStr(SignonDefaults().TextColor()));
}

void TSignonConfiguration::UpdateIntroFont(const std::string& Value) {
    if (Value == InitialValues().IntroFont()) return;
    InitialValues().SetIntroFont(Value);
    Store(IntroTextFontValue, Value, SignonDefaults().IntroFont());
}

void TSignonConfiguration::UpdateIntroFontStyles(const std::string& Value) {
    if (Value == InitialValues().IntroFontStyles()) return;
    InitialValues().SetIntroFontStyles(Value);
    Store(IntroTextStyleValue, Value, SignonDefaults().IntroFontStyles());
}

void TSignonConfiguration::UpdatePos(const std::string& Value) {
    if (Value == InitialValues().Pos()) return;
    InitialValues().SetPos(Value);
    Store(SignonPosValue, Value, "0");
}

void TSignonConfiguration::UpdateSize(const std::string& Value) {
    if (Value == InitialValues().Size()) return;
    InitialValues().SetSize(Value);
    Store(SignonSizValue, Value, "0");
}

void TSignonConfiguration::ResetToDefaults() {
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    if (registry.OpenKey(std::string("\\") + SignonKey, false)) {
        for (const char* name : SettingNames) registry.DeleteValue(name);
        registry.CloseKey();
    }
    InitialValues().Assign(SignonDefaults());
    InitialValues().SetPos("0");
    InitialValues().SetSize("0");
    RefreshSignon();
}

void TSignonConfiguration::RefreshSignon() {
    ApplyIntroAppearance();
    const TSignonValues& designed = SignonDefaults();
    FSignon.SetBounds(designed.Left(), designed.Top(), designed.Width(), designed.Height());
}

ui::TModalResult TSignonConfiguration::ShowModal() {
    const std::string helpFile = ui::Application ? ui::Application->HelpFile() : std::string();
    struct TRestoreHelp {
        std::string File;
        ~TRestoreHelp() {
            if (ui::Application) ui::Application->SetHelpFile(File);
        }
    } restore{helpFile};
    std::unique_ptr<TfrmSignonConfig> dialog = rtl::CreateUnique<TfrmSignonConfig>(nullptr, *this);
    return dialog->ShowModal();
}

// ---- "Sign-on Properties"

TfrmSignonConfig::TfrmSignonConfig(rtl::TComponent* AOwner, TSignonConfiguration& Configuration)
    : ui::TForm(AOwner), FConfiguration(Configuration) {
    SetName("frmSignonConfig");
    SetCaption("Sign-on Properties");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetFormStyle(ui::fsStayOnTop);
    SetHelpContext(CONTEXT_VALUES[hcSignon]);
    SetClientSize(352, 262);

    auto group = [this](const char* name, const char* caption, ui::TWinControl* parent, int left,
                        int top, int width, int height,
                        std::initializer_list<const char*> items) {
        auto* g = rtl::Create<ui::TRadioGroup>(this);
        g->SetName(name);
        g->SetParent(parent);
        g->SetCaption(caption);
        g->SetBounds(left, top, width, height);
        for (const char* item : items) g->Items()->Add(item);
        return g;
    };
    rgPosition = group("rgPosition", "Window Position", this, 8, 8, 160, 96,
                       {"Center", "Current", "Remember"});
    rgSize = group("rgSize", "Window Size", this, 184, 8, 160, 96, {"Normal", "Current", "Remember"});
    gbIntro = rtl::Create<ui::TGroupBox>(this);
    gbIntro->SetName("gbIntro");
    gbIntro->SetParent(this);
    gbIntro->SetCaption("Intro Text");
    gbIntro->SetBounds(8, 112, 336, 100);
    btnFont = rtl::Create<ui::TButton>(this);
    btnFont->SetName("btnFont");
    btnFont->SetParent(gbIntro);
    btnFont->SetCaption("Change Font");
    btnFont->SetBounds(12, 40, 120, 25);
    rgBackground = group("rgBackground", "Background Color", gbIntro, 148, 18, 176, 72,
                         {"Current", "Select New"});

    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = rtl::Create<ui::TButton>(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetCaption(caption);
        b->SetBounds(left, 226, 78, 25);
        return b;
    };
    btnOK = button("btnOK", "OK", 8);
    btnOK->SetDefault(true);
    btnCancel = button("btnCancel", "Cancel", 94);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
    btnDefaults = button("btnDefaults", "&Defaults", 180);
    btnHelp = button("btnHelp", "&Help", 266);

    FChosen.Assign(InitialValues());
    PresetFromSettings();
    // wired once the presets are made: the radio group fires OnClick for changes made by code
    rgBackground->OnClick = [this](rtl::TObject*) { ChangeBackground(); };
    btnFont->OnClick = [this](rtl::TObject*) { ChangeFont(); };
    btnOK->OnClick = [this](rtl::TObject*) { Confirm(); };
    btnDefaults->OnClick = [this](rtl::TObject*) { Defaults(); };
    btnHelp->OnClick = [this](rtl::TObject*) {
        bool callHelp = true;
        THelpManager::GetInstance()->ExecHelp(HELP_CONTEXT, HelpContext(), callHelp);
    };
}

void TfrmSignonConfig::PresetFromSettings() {
    rgPosition->SetItemIndex(ClampedChoice(PieceOf(InitialValues().Pos(), 1)));
    rgSize->SetItemIndex(ClampedChoice(PieceOf(InitialValues().Size(), 1)));
    rgBackground->SetItemIndex(0);
}

bool TfrmSignonConfig::RunDialog(const std::function<bool()>& Dialog) {
    ui::TCustomForm& signon = FConfiguration.Signon();
    const bool minimise = IsSessionManagerProgram();
    const ui::TWindowState state = signon.WindowState();
    if (minimise) signon.SetWindowState(ui::wsMinimized);
    rtl::TScopeExit restoreState([&] {
        if (minimise) signon.SetWindowState(state);
    });
    return Dialog();
}

void TfrmSignonConfig::ChangeBackground() {
    if (rgBackground->ItemIndex() != 1) {
        FChosen.SetBackColor(InitialValues().BackColor());
        return;
    }
    if (AnswersOK("Do you want to use the standard Windows Window Background Color?")) {
        FChosen.SetBackColor(ui::clWindow);
        return;
    }
    ui::TColorDialog dialog;
    dialog.SetColor(FChosen.BackColor());
    if (RunDialog([&] { return dialog.Execute(); })) FChosen.SetBackColor(dialog.Color());
}

void TfrmSignonConfig::ChangeFont() {
    ui::TFontDialog dialog;
    ui::TFont& font = *dialog.Font();
    if (AnswersOK("Do you want to use the Default Font face and size?")) {
        font.Assign(&SignonDefaults().Font());
    } else {
        font.Assign(&FChosen.Font());
        if (!RunDialog([&] { return dialog.Execute(); })) return;
    }
    FChosen.SetIntroFont(FontText(font));
    FChosen.SetIntroFontStyles(StyleLetters(font.Style()));
    FChosen.SetTextColor(font.Color());
}

void TfrmSignonConfig::Confirm() {
    const ui::TCustomForm& signon = FConfiguration.Signon();
    auto modeText = [](int index, int first, int second) {
        if (index <= 0) return std::string("0");
        return rtl::IntToStr(index) + "^" + rtl::IntToStr(first) + "^" + rtl::IntToStr(second);
    };
    const std::string position = modeText(rgPosition->ItemIndex(), signon.Top(), signon.Left());
    const std::string size = modeText(rgSize->ItemIndex(), signon.Width(), signon.Height());
    FConfiguration.UpdateBackColor(FChosen.BackColor());
    FConfiguration.UpdateTextColor(FChosen.TextColor());
    FConfiguration.UpdateIntroFont(FChosen.IntroFont());
    FConfiguration.UpdateIntroFontStyles(FChosen.IntroFontStyles());
    FConfiguration.UpdatePos(position);
    FConfiguration.UpdateSize(size);
    FConfiguration.RefreshSignon();
    SetModalResult(ui::mrOk);
}

void TfrmSignonConfig::Defaults() {
    if (ui::MessageDlg("Are you sure you want to reset all settings to their defaults?",
                       ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    FConfiguration.ResetToDefaults();
    FChosen.Assign(InitialValues());
    ui::TNotifyEvent background = std::move(rgBackground->OnClick);
    rgBackground->OnClick = nullptr;
    PresetFromSettings();
    rgBackground->OnClick = std::move(background);
}

// ---- The sign-on window's part

void SetUpSignonAppearance(ui::TCustomForm& Signon, ui::TControl& IntroText) {
    SetUpSignonAppearance(Signon, IntroText, ui::Screen ? ui::Screen->Width() : 1024);
}

void SetUpSignonAppearance(ui::TCustomForm& Signon, ui::TControl& IntroText, int ScreenWidth) {
    if (LargeDisplay(ScreenWidth)) {
        Signon.SetWindowState(ui::wsMaximized);
        IntroText.Font()->SetSize(LargeDisplayFontSize(ScreenWidth));
    }
    Signon.SetFormStyle(ui::fsStayOnTop);

    TSignonValues& designed = SignonDefaults();
    designed.SetBackColor(IntroText.Color());
    designed.Font().Assign(IntroText.Font());
    designed.SetTextColor(IntroText.Font()->Color());
    designed.SetIntroFont(FontText(*IntroText.Font()));
    designed.SetIntroFontStyles(StyleLetters(IntroText.Font()->Style()));
    designed.SetWidth(Signon.Width());
    designed.SetHeight(Signon.Height());
    designed.SetLeft(Signon.Left());
    designed.SetTop(Signon.Top());
    designed.SetPos("0");
    designed.SetSize("0");

    TSignonConfiguration configuration(Signon, IntroText);
    configuration.ReadRegistrySettings();
    configuration.ApplySizeAndPosition();
    configuration.ApplyIntroAppearance();
}

void SaveSignonPlacement(ui::TCustomForm& Signon, ui::TControl& IntroText) {
    TSignonConfiguration(Signon, IntroText).SaveRememberedPlacement();
}

void ShowSignonProperties(ui::TCustomForm& Signon, ui::TControl& IntroText) {
    // The sign-on window's command minimises the session manager's window around this itself.
    TSignonConfiguration(Signon, IntroText).ShowModal();
}

}  // namespace zelt
