// How the sign-on window looks: where it opens, its size, and the colours and font of its
// introduction text, kept in the user's registry; and the dialog "Sign-on Properties".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

namespace ui {
class TButton;
class TGroupBox;
class TRadioGroup;
}  // namespace ui

namespace zelt {

// The user's settings: HKEY_CURRENT_USER, every value a text.
inline constexpr const char* SignonKey = "Ostrel\\Signon";
inline constexpr const char* SignonPosValue = "SignonPos";
inline constexpr const char* SignonSizValue = "SignonSiz";
inline constexpr const char* IntroBackClrValue = "IntroBackClr";
inline constexpr const char* IntroTextClrValue = "IntroTextClr";
inline constexpr const char* IntroTextFontValue = "IntroTextFont";
inline constexpr const char* IntroTextStyleValue = "IntroTextStyle";

// One set of settings.
class TSignonValues : public rtl::TObject {
public:
    TSignonValues();

    ui::TColor BackColor() const { return FBackColor; }
    void SetBackColor(ui::TColor Value) { FBackColor = Value; }
    // Setting the text colour colours the font too.
    ui::TColor TextColor() const { return FTextColor; }
    void SetTextColor(ui::TColor Value);
    ui::TFont& Font() const { return *FFont; }
    ui::TFontStyles FontStyles() const { return FFontStyles; }
    void SetFontStyles(ui::TFontStyles Value);
    // "name^size"; setting it sets the font's name and size.
    const std::string& IntroFont() const { return FIntroFont; }
    void SetIntroFont(const std::string& Value);
    // The letters "B", "I", "U", "S"; a letter anywhere in the text turns its style on.
    const std::string& IntroFontStyles() const { return FIntroFontStyles; }
    void SetIntroFontStyles(const std::string& Value);
    // "0", or mode "^" top "^" left; setting another text sets top and left from it.
    const std::string& Pos() const { return FPos; }
    void SetPos(const std::string& Value);
    // "0", or mode "^" width "^" height; setting it sets width and height from it.
    const std::string& Size() const { return FSize; }
    void SetSize(const std::string& Value);
    int Top() const { return FTop; }
    void SetTop(int Value) { FTop = Value; }
    int Left() const { return FLeft; }
    void SetLeft(int Value) { FLeft = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }

    // Copies every field, the font included.
    void Assign(const TSignonValues& Source);

private:
    ui::TColor FBackColor = ui::clWindow;
    ui::TColor FTextColor = ui::clWindowText;
    std::unique_ptr<ui::TFont> FFont;
    ui::TFontStyles FFontStyles = 0;
    std::string FIntroFont;
    std::string FIntroFontStyles;
    std::string FPos = "0";
    std::string FSize = "0";
    int FTop = 0, FLeft = 0, FWidth = 0, FHeight = 0;
};

// The window as designed, and the settings in force.
TSignonValues& SignonDefaults();
TSignonValues& InitialValues();

// The style letters of a font style, in the order B, I, U, S.
std::string StyleLetters(ui::TFontStyles Styles);
// A font's text "name^size".
std::string FontText(const ui::TFont& Font);

// The program runs as the shared-broker session manager (its file name says so).
bool IsSessionManagerProgram();
// Large fonts chosen in the desktop's appearance, or a screen narrower than 800 pixels.
bool LargeDisplay(int ScreenWidth);
// The introduction text's size on a large display of that width.
int LargeDisplayFontSize(int ScreenWidth);

// Drives the settings of one sign-on window and its introduction text.
class TSignonConfiguration : public rtl::TObject {
public:
    TSignonConfiguration(ui::TCustomForm& Signon, ui::TControl& IntroText);

    // InitialValues := the defaults, then what the registry holds; a missing value is written
    // back as empty text.
    void ReadRegistrySettings();
    // The window's size and place, and the introduction text's colours and font, from the
    // settings in force.
    void ApplySizeAndPosition();
    void ApplyIntroAppearance();
    // Closing the sign-on window: stores its size and place where "Remember" was chosen.
    void SaveRememberedPlacement();

    // Makes Value the setting in force when it differs; then stores it, or deletes it from the
    // registry when it equals the default.
    void UpdateBackColor(ui::TColor Value);
    void UpdateTextColor(ui::TColor Value);
    void UpdateIntroFont(const std::string& Value);
    void UpdateIntroFontStyles(const std::string& Value);
    void UpdatePos(const std::string& Value);
    void UpdateSize(const std::string& Value);
    // Deletes the six values; the defaults become the settings in force.
    void ResetToDefaults();
    // The window takes the colours and font in force and its designed place and size.
    void RefreshSignon();

    // Shows "Sign-on Properties"; answers its modal result.
    ui::TModalResult ShowModal();

    ui::TCustomForm& Signon() const { return FSignon; }
    ui::TControl& IntroText() const { return FIntroText; }

private:
    void Store(const char* Name, const std::string& Value, const std::string& Default);

    ui::TCustomForm& FSignon;
    ui::TControl& FIntroText;
};

// "Sign-on Properties".
class TfrmSignonConfig : public ui::TForm {
public:
    TfrmSignonConfig(rtl::TComponent* AOwner, TSignonConfiguration& Configuration);

    ui::TRadioGroup* rgPosition;  // "Window Position"
    ui::TRadioGroup* rgSize;      // "Window Size"
    ui::TGroupBox* gbIntro;       // "Intro Text"
    ui::TButton* btnFont;         // "Change Font"
    ui::TRadioGroup* rgBackground;  // "Background Color"
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    ui::TButton* btnDefaults;
    ui::TButton* btnHelp;

    // The choices not yet confirmed.
    TSignonValues& Chosen() { return FChosen; }

    void ChangeFont();
    void ChangeBackground();
    // OK: the choices become the settings in force.
    void Confirm();
    // "&Defaults", after asking.
    void Defaults();

private:
    void PresetFromSettings();
    // While a colour or font dialog is open, the session manager's sign-on window is minimised.
    bool RunDialog(const std::function<bool()>& Dialog);

    TSignonConfiguration& FConfiguration;
    TSignonValues FChosen;
};

// The sign-on window's part: at its creation (stays on top, large display, defaults captured,
// settings read and applied), at its close (remembered place), and its "&Properties..." command
// (which minimises the session manager's sign-on window around the dialog itself).
void SetUpSignonAppearance(ui::TCustomForm& Signon, ui::TControl& IntroText);
void SetUpSignonAppearance(ui::TCustomForm& Signon, ui::TControl& IntroText, int ScreenWidth);
void SaveSignonPlacement(ui::TCustomForm& Signon, ui::TControl& IntroText);
void ShowSignonProperties(ui::TCustomForm& Signon, ui::TControl& IntroText);

}  // namespace zelt
