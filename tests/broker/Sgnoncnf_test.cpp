// The sign-on window's appearance settings and "Sign-on Properties", over a registry of the
// test's own and a stand-in sign-on window.
#include "broker/Sgnoncnf.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "broker/ConnectFixture.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {
namespace {

using test::ConnectFixture;

// Checks how stored texts become the look and place of a sign-on window, and how the properties
// dialog and closing the window change what is stored. The first tests exercise value parsing and
// font sizing alone. The rest share a fixture that builds a window with a known design: a test
// stores values, applies them with SetUpWindow, may work the dialog through RunDialog, then
// compares the window, InitialValues and the registry. SetUpWindow has to come before RunDialog,
// because the dialog's presets and defaults are checked against what it applied. These four
// numbers are the design that later tests expect the window to return to.
constexpr int DesignedLeft = 100, DesignedTop = 80, DesignedWidth = 500, DesignedHeight = 400;

// The values under Ostrel\Signon; a missing value is absent from the map.
std::map<std::string, std::string> StoredSettings() {
    std::map<std::string, std::string> values;
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    // A key that cannot be opened gives an empty map, so callers see no difference between a
    // missing key and a key without values.
    if (!registry.OpenKeyReadOnly(std::string("\\") + SignonKey)) return values;
    for (const std::string& name : registry.GetValueNames()) values[name] = registry.ReadString(name);
    return values;
}

// Position texts hold a mode digit, then top, then left, while size texts hold the digit, then
// width, then height. The differing order is easy to swap by mistake: "1^120^240" means top 120
// and left 240.
TEST(SignonValues, TextsSetTheFieldsTheyCarry) {
    TSignonValues values;
    values.SetPos("1^120^240");
    EXPECT_EQ(values.Top(), 120);
    EXPECT_EQ(values.Left(), 240);
    values.SetPos("0");
    EXPECT_EQ(values.Top(), 120);  // "0" carries no place
    values.SetSize("2^640^480");
    EXPECT_EQ(values.Width(), 640);
    EXPECT_EQ(values.Height(), 480);
    values.SetIntroFont("Arial^14");
    EXPECT_EQ(values.Font().Name(), "Arial");
    EXPECT_EQ(values.Font().Size(), 14);
    values.SetTextColor(ui::clRed);
    EXPECT_EQ(values.Font().Color(), ui::clRed);

    TSignonValues copy;
    copy.Assign(values);
    // Pos is now "0", which carries no place, yet Left below is still 240. Assign therefore has to
    // bring over the parsed fields as well as the texts; parsing the copied text again would lose
    // the place.
    EXPECT_EQ(copy.Pos(), "0");
    EXPECT_EQ(copy.Size(), "2^640^480");
    EXPECT_EQ(copy.Left(), 240);
    EXPECT_EQ(copy.IntroFont(), "Arial^14");
    EXPECT_EQ(copy.Font().Name(), "Arial");
    EXPECT_EQ(copy.TextColor(), ui::clRed);
}

// One row: the letters handed to the setter, the style flags they must give, and the text
// StyleLetters must make from those flags.
struct StyleCase {
    const char* letters;
    ui::TFontStyles styles;
    const char* written;
};

// Letters may come in any order and unknown ones are skipped, but the written form is fixed as B,
// I, U, S. So "SB" sets bold and strikeout and is written back as "BS".
TEST(SignonValues, StyleLettersTurnStylesOnAndAreWrittenInOrder) {
    const StyleCase cases[] = {
        {"BIUS", ui::fsBold | ui::fsItalic | ui::fsUnderline | ui::fsStrikeOut, "BIUS"},
        {"SB", ui::fsBold | ui::fsStrikeOut, "BS"},
        {"xUx", ui::fsUnderline, "U"},
        {"", 0, ""},
        {"bius", 0, ""},  // capitals only
    };
    for (const auto& c : cases) {
        TSignonValues values;
        values.SetIntroFontStyles(c.letters);
        EXPECT_EQ(values.FontStyles(), c.styles) << c.letters;
        EXPECT_EQ(values.Font().Style(), c.styles) << c.letters;
        EXPECT_EQ(StyleLetters(c.styles), c.written) << c.letters;
    }
}

// A screen width in pixels and the font size expected for it.
struct WidthCase {
    int width;
    int size;
};

// The rows sit on both sides of each step, so a boundary moved by one pixel fails: 699 gives 9 and
// 700 gives 10, 899 gives 11 and 900 gives 15. From 1200 up the size stays 19.
TEST(LargeDisplay, TheIntroductionTextSizeFollowsTheScreenWidth) {
    const WidthCase cases[] = {{640, 9},   {699, 9},   {700, 10},  {749, 10},  {750, 11},
                               {899, 11},  {900, 15},  {1024, 15}, {1099, 15}, {1100, 16},
                               {1199, 16}, {1200, 19}, {1920, 19}};
    for (const auto& c : cases) EXPECT_EQ(LargeDisplayFontSize(c.width), c.size) << c.width;
}

// Gives each test a fresh form and introduction memo in place of the real sign-on window, plus
// helpers to store settings, apply them and work the dialog with scripted answers.
class SignonAppearanceTest : public ConnectFixture {
protected:
    void SetUp() override {
        ConnectFixture::SetUp();
        Signon = rtl::CreateUnique<ui::TForm>(nullptr);
        Signon->SetBounds(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight);
        // The memo is created with the form as its owner, which is why the fixture keeps just a
        // plain pointer to it.
        Intro = rtl::Create<ui::TMemo>(Signon.get());
        Intro->SetParent(Signon.get());
        // This colour and the font below are the designed look. Tests that reset or delete a
        // setting expect exactly these values back: Tahoma, size 10, window text on window
        // background.
        Intro->SetColor(ui::clWindow);
        Intro->Font()->SetName("Tahoma");
        Intro->Font()->SetSize(10);
        Intro->Font()->SetColor(ui::clWindowText);
    }
    void TearDown() override {
        // Cleared before the form is released, so the pointer does not outlast the memo it refers
        // to.
        Intro = nullptr;
        Signon.reset();
        ConnectFixture::TearDown();
    }

    void Store(std::initializer_list<std::pair<const char*, const char*>> Values) {
        WriteValues(rtl::HKEY_CURRENT_USER, SignonKey, Values);
    }
    // The default width of 1280 is wide enough for the window to stay unmaximised when no
    // large-font scheme is set. Tests of narrow screens pass their own width.
    void SetUpWindow(int ScreenWidth = 1280) { SetUpSignonAppearance(*Signon, *Intro, ScreenWidth); }

    // Runs "Sign-on Properties"; Act works the dialog, the questions are answered from Answers
    // in order.
    ui::TModalResult RunDialog(const std::function<void(TfrmSignonConfig&)>& Act,
                               std::vector<ui::TModalResult> Answers = {}) {
        // Both handler scopes are declared ahead of the configuration, so they are in force during
        // ShowModal and no real message box or modal loop has to wait for a user.
        ui::TMessageBoxHandlerScope boxes([&](const ui::TMessageBoxRequest& request) {
            Questions.push_back(request);
            if (Answers.empty()) {
                // A question beyond the scripted answers fails the test but still gets a reply, so
                // the dialog code can carry on to its end.
                ADD_FAILURE() << "unexpected question " << request.Text;
                return ui::mrCancel;
            }
            ui::TModalResult answer = Answers.front();
            Answers.erase(Answers.begin());
            return answer;
        });
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
            // The cast is to a reference, so a modal form of another type throws instead of
            // reaching Act.
            auto& dialog = dynamic_cast<TfrmSignonConfig&>(form);
            Act(dialog);
            // If Act returns without a button having set a result, the dialog ends as if
            // cancelled.
            return dialog.ModalResult() == ui::mrNone ? ui::mrCancel : dialog.ModalResult();
        });
        TSignonConfiguration configuration(*Signon, *Intro);
        return configuration.ShowModal();
    }

    std::unique_ptr<ui::TForm> Signon;
    ui::TMemo* Intro = nullptr;
    // Collected in the order asked. RunDialog does not empty it, so a test that runs the dialog
    // repeatedly has to clear it between runs.
    std::vector<ui::TMessageBoxRequest> Questions;
};

// Applying the settings also writes to the registry: the five values not stored beforehand appear
// as empty texts. Comparing the whole map also catches a value that should not be there.
TEST_F(SignonAppearanceTest, MissingValuesAreWrittenBackEmpty) {
    Store({{"SignonPos", "1^10^20"}});
    SetUpWindow();
    EXPECT_EQ(StoredSettings(), (std::map<std::string, std::string>{
                                    {"SignonPos", "1^10^20"}, {"SignonSiz", ""},
                                    {"IntroBackClr", ""}, {"IntroTextClr", ""},
                                    {"IntroTextFont", ""}, {"IntroTextStyle", ""}}));
}

// Empty settings must leave size, colour and font alone; the place is the exception, since the
// window is centred instead of keeping its designed corner.
TEST_F(SignonAppearanceTest, WithNothingStoredTheWindowIsAsDesignedAndCentred) {
    SetUpWindow();
    EXPECT_EQ(Signon->Width(), DesignedWidth);
    EXPECT_EQ(Signon->Height(), DesignedHeight);
    EXPECT_EQ(Signon->Position(), ui::poScreenCenter);
    EXPECT_EQ(Signon->FormStyle(), ui::fsStayOnTop);
    EXPECT_EQ(Signon->WindowState(), ui::wsNormal);
    EXPECT_EQ(Intro->Color(), ui::clWindow);
    EXPECT_EQ(Intro->Font()->Name(), "Tahoma");
    EXPECT_EQ(Intro->Font()->Size(), 10);
}

// The texts give top before left, while the expected numbers here are left first. When placed is
// false, left and top are not compared.
struct PlacementCase {
    const char* pos;
    const char* size;
    bool placed;
    int left, top, width, height;
};

// Place and size are judged separately. In the last row the place "1^x^y" is rejected and the
// window centred, yet "2^700^500" still sets the size to 700 by 500.
TEST_F(SignonAppearanceTest, StoredSizeAndPlaceApplyWhenTheyAreNumbers) {
    const PlacementCase cases[] = {
        {"1^120^240", "1^640^480", true, 240, 120, 640, 480},
        {"2^30^40", "0", true, 40, 30, DesignedWidth, DesignedHeight},
        {"0", "1^abc^300", false, 0, 0, DesignedWidth, DesignedHeight},  // width not a number
        {"1^x^y", "2^700^500", false, 0, 0, 700, 500},                   // place not numbers
    };
    for (const auto& c : cases) {
        // The same window serves every row, so it goes back to its design first; otherwise a size
        // from the row before could pass for the designed one.
        Signon->SetPosition(ui::poDesigned);
        Signon->SetBounds(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight);
        Store({{"SignonPos", c.pos}, {"SignonSiz", c.size}});
        SetUpWindow();
        EXPECT_EQ(Signon->Width(), c.width) << c.pos << " " << c.size;
        EXPECT_EQ(Signon->Height(), c.height) << c.pos << " " << c.size;
        EXPECT_EQ(Signon->Position(), c.placed ? ui::poDesigned : ui::poScreenCenter) << c.pos;
        if (c.placed) {
            EXPECT_EQ(Signon->Left(), c.left) << c.pos;
            EXPECT_EQ(Signon->Top(), c.top) << c.pos;
        }
    }
}

TEST_F(SignonAppearanceTest, StoredColoursAndFontReachTheIntroductionText) {
    // Colours are stored as decimal numbers with red in the lowest byte: 255 is pure red, and
    // 65535 is 255 + 255 * 256, red plus green, which is yellow.
    Store({{"IntroBackClr", "65535"}, {"IntroTextClr", "255"}, {"IntroTextFont", "Arial^14"},
           {"IntroTextStyle", "BI"}});
    SetUpWindow();
    EXPECT_EQ(Intro->Color(), ui::clYellow);
    EXPECT_EQ(Intro->Font()->Color(), ui::clRed);
    EXPECT_EQ(Intro->Font()->Name(), "Arial");
    EXPECT_EQ(Intro->Font()->Size(), 14);
    EXPECT_EQ(Intro->Font()->Style(), ui::fsBold | ui::fsItalic);
}

// Taken as a colour, zero would be black. As a background setting it stands for no choice, so the
// memo keeps the window colour.
TEST_F(SignonAppearanceTest, AStoredBackgroundOfZeroIsTheWindowColour) {
    Store({{"IntroBackClr", "0"}});
    SetUpWindow();
    EXPECT_EQ(Intro->Color(), ui::clWindow);
}

// One row: the appearance scheme's name, the screen width, and the expected window state and
// introduction font size.
struct LargeCase {
    const char* appearance;  // nullptr: no such value
    int screenWidth;
    bool maximised;
    int introSize;
};

// Either cause alone is enough: a scheme name containing "large" in either case, or a narrow
// screen such as 799. The font size then follows the width, so 799 gives 11 and 1280 gives 19;
// otherwise the size of 10 set before the call stays.
TEST_F(SignonAppearanceTest, LargeFontsOrANarrowScreenMaximiseTheWindow) {
    const LargeCase cases[] = {
        {"Windows Standard (large)", 1024, true, 15},
        {"Windows Standard", 1024, false, 10},
        {nullptr, 1024, false, 10},
        {nullptr, 799, true, 11},
        {"high contrast LARGE", 1280, true, 19},
    };
    for (const auto& c : cases) {
        {
            rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
            // Removes the scheme left by the row before, so that a row with nullptr really runs
            // without the value.
            registry.DeleteKey("\\Control Panel");
            if (c.appearance) {
                registry.OpenKey("\\Control Panel\\Appearance", true);
                registry.WriteString("Current", c.appearance);
            }
            registry.CloseKey();
        }
        // State and font size are put back for each row, since a maximised window or enlarged font
        // would carry over and hide a wrong result.
        Signon->SetWindowState(ui::wsNormal);
        Intro->Font()->SetSize(10);
        SetUpWindow(c.screenWidth);
        const char* label = c.appearance ? c.appearance : "(none)";
        EXPECT_EQ(Signon->WindowState() == ui::wsMaximized, c.maximised) << label << c.screenWidth;
        EXPECT_EQ(Intro->Font()->Size(), c.introSize) << label << c.screenWidth;
    }
}

// A leading 2 means Remember, so closing replaces the numbers with the window's present bounds.
// SetBounds takes left before top, hence 300, 200 is stored as "2^200^300".
TEST_F(SignonAppearanceTest, RememberStoresWhereTheWindowWasClosed) {
    Store({{"SignonPos", "2^30^40"}, {"SignonSiz", "2^600^450"}});
    SetUpWindow();
    Signon->SetBounds(300, 200, 620, 470);  // the user moved and sized it
    SaveSignonPlacement(*Signon, *Intro);
    auto stored = StoredSettings();
    EXPECT_EQ(stored["SignonPos"], "2^200^300");
    EXPECT_EQ(stored["SignonSiz"], "2^620^470");
}

// A leading 1 means a fixed choice, so moving the window before closing must not alter the stored
// place.
TEST_F(SignonAppearanceTest, OnlyRememberIsStoredAtClose) {
    Store({{"SignonPos", "1^30^40"}});
    SetUpWindow();
    Signon->SetBounds(300, 200, 620, 470);
    SaveSignonPlacement(*Signon, *Intro);
    auto stored = StoredSettings();
    EXPECT_EQ(stored["SignonPos"], "1^30^40");
    // Looking up a missing name in the map also gives an empty text, so this holds whether the
    // value is empty or absent. Tests that need the difference use count.
    EXPECT_EQ(stored["SignonSiz"], "");
}

// The leading digit of a stored text is also the index of the radio button: "2^30^40" presets
// Remember and "1^600^450" presets Current.
TEST_F(SignonAppearanceTest, TheDialogShowsItsTextsPresetFromTheSettings) {
    Store({{"SignonPos", "2^30^40"}, {"SignonSiz", "1^600^450"}});
    SetUpWindow();
    // Filled inside the callback and compared afterwards, because the configuration behind the
    // dialog exists only while RunDialog runs.
    std::vector<std::string> texts;
    std::vector<int> presets;
    RunDialog([&](TfrmSignonConfig& dialog) {
        auto items = [](ui::TRadioGroup* group) {
            std::string all = group->Caption() + ":";
            for (int i = 0; i < group->Items()->Count(); ++i) all += " " + group->Items()->Strings(i);
            return all;
        };
        texts = {dialog.Caption(), items(dialog.rgPosition), items(dialog.rgSize),
                 dialog.gbIntro->Caption(), dialog.btnFont->Caption(), items(dialog.rgBackground),
                 dialog.btnOK->Caption(), dialog.btnCancel->Caption(), dialog.btnDefaults->Caption(),
                 dialog.btnHelp->Caption()};
        presets = {dialog.rgPosition->ItemIndex(), dialog.rgSize->ItemIndex(),
                   dialog.rgBackground->ItemIndex()};
        dialog.btnCancel->Click();
    });
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Sign-on Properties", "Window Position: Center Current Remember",
                         "Window Size: Normal Current Remember", "Intro Text", "Change Font",
                         "Background Color: Current Select New", "OK", "Cancel", "&Defaults",
                         "&Help"}));
    EXPECT_EQ(presets, (std::vector<int>{2, 1, 0}));
}

// The bounds at the time of OK are what gets stored: left 250 and top 150 become "1^150^250", and
// 520 by 420 becomes "2^520^420". The window itself then goes back to its designed bounds, and
// InitialValues already holds the new text.
TEST_F(SignonAppearanceTest, OKStoresTheChosenPlaceAndSizeAndTheWindowReturnsToItsDesign) {
    SetUpWindow();
    Signon->SetBounds(250, 150, 520, 420);
    EXPECT_EQ(RunDialog([](TfrmSignonConfig& dialog) {
                  dialog.rgPosition->SetItemIndex(1);  // Current
                  dialog.rgSize->SetItemIndex(2);      // Remember
                  dialog.btnOK->Click();
              }),
              ui::mrOk);
    auto stored = StoredSettings();
    EXPECT_EQ(stored["SignonPos"], "1^150^250");
    EXPECT_EQ(stored["SignonSiz"], "2^520^420");
    EXPECT_EQ(InitialValues().Pos(), "1^150^250");
    EXPECT_EQ(Signon->BoundsRect(), ui::Bounds(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight));
}

// A choice equal to the default is not written as "0"; its value is removed from the registry.
// That is why count is used here, as a lookup could not tell removed from empty.
TEST_F(SignonAppearanceTest, CentreAndNormalEqualTheDefaultsAndAreDeleted) {
    Store({{"SignonPos", "1^30^40"}, {"SignonSiz", "1^600^450"}});
    SetUpWindow();
    RunDialog([](TfrmSignonConfig& dialog) {
        dialog.rgPosition->SetItemIndex(0);
        dialog.rgSize->SetItemIndex(0);
        dialog.btnOK->Click();
    });
    auto stored = StoredSettings();
    EXPECT_EQ(stored.count("SignonPos"), 0u);
    EXPECT_EQ(stored.count("SignonSiz"), 0u);
}

// Answering OK to the question takes the designed font. Face, size and style go together, so both
// stored values disappear and the memo changes at once.
TEST_F(SignonAppearanceTest, ChoosingTheDesignedFontAgainDeletesTheStoredFont) {
    Store({{"IntroTextFont", "Arial^14"}, {"IntroTextStyle", "B"}});
    SetUpWindow();
    RunDialog(
        [](TfrmSignonConfig& dialog) {
            dialog.btnFont->Click();
            dialog.btnOK->Click();
        },
        {ui::mrOk});
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0].Caption, "Configuration Selection Question");
    EXPECT_EQ(Questions[0].Text, "Do you want to use the Default Font face and size?");
    EXPECT_EQ(Questions[0].Buttons, (std::vector<ui::TModalResult>{ui::mrOk, ui::mrNo}));
    auto stored = StoredSettings();
    EXPECT_EQ(stored.count("IntroTextFont"), 0u);
    EXPECT_EQ(stored.count("IntroTextStyle"), 0u);
    EXPECT_EQ(Intro->Font()->Name(), "Tahoma");
    EXPECT_EQ(Intro->Font()->Style(), 0u);
}

TEST_F(SignonAppearanceTest, AFontFromTheDialogIsStoredWithItsStyleAndColour) {
    SetUpWindow();
    std::string offered;
    // Stands in for the user: it edits the dialog's font and returns true for OK. The scope has to
    // stay alive until RunDialog returns.
    ui::TFontDialogHandlerScope answer([&](ui::TFontDialog& dialog) {
        ui::TFont& font = *dialog.Font();
        // Read before the font is changed, so it shows what the dialog was opened with.
        offered = FontText(font);
        font.SetName("Courier New");
        font.SetSize(12);
        font.SetStyle(ui::fsItalic | ui::fsUnderline);
        font.SetColor(ui::clNavy);
        return true;
    });
    RunDialog(
        [](TfrmSignonConfig& dialog) {
            dialog.btnFont->Click();
            dialog.btnOK->Click();
        },
        {ui::mrNo});
    EXPECT_EQ(offered, "Tahoma^10");  // the dialog opens on the font in force
    auto stored = StoredSettings();
    EXPECT_EQ(stored["IntroTextFont"], "Courier New^12");
    EXPECT_EQ(stored["IntroTextStyle"], "IU");
    EXPECT_EQ(stored["IntroTextClr"], std::to_string(ui::clNavy));
    EXPECT_EQ(Intro->Font()->Name(), "Courier New");
    EXPECT_EQ(Intro->Font()->Color(), ui::clNavy);
}

// The default is judged for the colour by itself: picking the designed colour removes the stored
// 255 instead of writing the same colour as a number.
TEST_F(SignonAppearanceTest, ATextColourEqualToTheDefaultIsDeleted) {
    Store({{"IntroTextClr", "255"}});
    SetUpWindow();
    ui::TFontDialogHandlerScope answer([](ui::TFontDialog& dialog) {
        dialog.Font()->SetColor(ui::clWindowText);  // the designed colour
        return true;
    });
    RunDialog(
        [](TfrmSignonConfig& dialog) {
            dialog.btnFont->Click();
            dialog.btnOK->Click();
        },
        {ui::mrNo});
    EXPECT_EQ(StoredSettings().count("IntroTextClr"), 0u);
    EXPECT_EQ(Intro->Font()->Color(), ui::clWindowText);
}

struct BackgroundCase {
    const char* label;
    ui::TModalResult answer;                  // to "use the standard ... Color?"
    std::optional<ui::TColor> dialogChoice;   // the colour dialog's answer; none: cancelled
    std::optional<std::string> stored;        // IntroBackClr afterwards; none: deleted
};

// Covers the three ways out of Select New, starting from stored yellow: the standard colour
// deletes the value, a picked colour replaces it, and a cancelled colour dialog leaves yellow
// stored.
TEST_F(SignonAppearanceTest, SelectNewTakesTheStandardOrTheChosenColour) {
    const BackgroundCase cases[] = {
        {"standard colour", ui::mrOk, std::nullopt, std::nullopt},
        {"colour dialog", ui::mrNo, ui::clTeal, std::to_string(ui::clTeal)},
        {"dialog cancelled", ui::mrNo, std::nullopt, std::to_string(ui::clYellow)},
    };
    for (const auto& c : cases) {
        // The temporary string behind c_str lives until the end of this statement, which covers
        // the Store call.
        Store({{"IntroBackClr", std::to_string(ui::clYellow).c_str()}});
        SetUpWindow();
        ui::TColorDialogHandlerScope answer([&](ui::TColorDialog& dialog) {
            EXPECT_EQ(dialog.Color(), ui::clYellow) << c.label;  // opens on the colour in force
            if (!c.dialogChoice) return false;
            dialog.SetColor(*c.dialogChoice);
            return true;
        });
        // Earlier rows left their question in the list, and the check below expects exactly one.
        Questions.clear();
        RunDialog(
            [](TfrmSignonConfig& dialog) {
                dialog.rgBackground->SetItemIndex(1);
                dialog.btnOK->Click();
            },
            {c.answer});
        ASSERT_EQ(Questions.size(), 1u) << c.label;
        EXPECT_EQ(Questions[0].Text, "Do you want to use the standard Windows Window Background Color?");
        auto stored = StoredSettings();
        if (c.stored) EXPECT_EQ(stored[IntroBackClrValue], *c.stored) << c.label;
        else EXPECT_EQ(stored.count(IntroBackClrValue), 0u) << c.label;
    }
}

// Index 1 is Select New and index 0 is Current. Going back to Current must drop the standard
// colour just accepted, so OK leaves yellow both stored and shown.
TEST_F(SignonAppearanceTest, CurrentTakesBackTheColourInForce) {
    Store({{"IntroBackClr", std::to_string(ui::clYellow).c_str()}});
    SetUpWindow();
    RunDialog(
        [](TfrmSignonConfig& dialog) {
            dialog.rgBackground->SetItemIndex(1);  // standard colour chosen...
            dialog.rgBackground->SetItemIndex(0);  // ...and taken back
            dialog.btnOK->Click();
        },
        {ui::mrOk});
    EXPECT_EQ(StoredSettings()[IntroBackClrValue], std::to_string(ui::clYellow));
    EXPECT_EQ(Intro->Color(), ui::clYellow);
}

TEST_F(SignonAppearanceTest, CancelStoresNothing) {
    Store({{"SignonPos", "1^30^40"}});
    SetUpWindow();
    // Taken after SetUpWindow, which itself writes the missing values as empty texts; an earlier
    // snapshot would differ even if Cancel worked.
    const auto before = StoredSettings();
    RunDialog([](TfrmSignonConfig& dialog) {
        dialog.rgPosition->SetItemIndex(0);
        dialog.btnCancel->Click();
    });
    EXPECT_EQ(StoredSettings(), before);
}

// Defaults takes effect as soon as it is confirmed: the dialog is then closed with Cancel, and the
// settings are still gone. Every kind of setting is stored first, and the window is moved, so that
// each part of the reset has something to undo.
TEST_F(SignonAppearanceTest, DefaultsAsksAndResetsEverything) {
    Store({{"SignonPos", "1^30^40"}, {"SignonSiz", "1^600^450"}, {"IntroBackClr", "65535"},
           {"IntroTextClr", "255"}, {"IntroTextFont", "Arial^14"}, {"IntroTextStyle", "BI"}});
    SetUpWindow();
    Signon->SetBounds(10, 10, 640, 480);
    RunDialog(
        [](TfrmSignonConfig& dialog) {
            dialog.btnDefaults->Click();
            EXPECT_EQ(dialog.rgPosition->ItemIndex(), 0);
            EXPECT_EQ(dialog.rgSize->ItemIndex(), 0);
            dialog.btnCancel->Click();
        },
        {ui::mrYes});
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0].Text, "Are you sure you want to reset all settings to their defaults?");
    EXPECT_EQ(Questions[0].Type, ui::mtWarning);
    EXPECT_EQ(Questions[0].Buttons, (std::vector<ui::TModalResult>{ui::mrYes, ui::mrNo}));
    // Not even empty values may remain, unlike after SetUpWindow, which writes missing ones back
    // as empty texts.
    EXPECT_TRUE(StoredSettings().empty());
    EXPECT_EQ(InitialValues().Pos(), "0");
    EXPECT_EQ(InitialValues().Size(), "0");
    EXPECT_EQ(Intro->Color(), ui::clWindow);
    EXPECT_EQ(Intro->Font()->Name(), "Tahoma");
    EXPECT_EQ(Intro->Font()->Style(), 0u);
    EXPECT_EQ(Signon->BoundsRect(), ui::Bounds(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight));
}

// Refusing the question must leave both copies of the settings alone: the registry and the values
// held in InitialValues.
TEST_F(SignonAppearanceTest, DefaultsAnsweredNoChangesNothing) {
    Store({{"SignonPos", "1^30^40"}});
    SetUpWindow();
    const auto before = StoredSettings();
    RunDialog(
        [](TfrmSignonConfig& dialog) {
            dialog.btnDefaults->Click();
            dialog.btnCancel->Click();
        },
        {ui::mrNo});
    EXPECT_EQ(StoredSettings(), before);
    EXPECT_EQ(InitialValues().Pos(), "1^30^40");
}

}  // namespace
}  // namespace zelt
