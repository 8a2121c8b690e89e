/*
 * Builds message box requests and runs the file, colour and font dialogs, each answered by a
 * handler when one is set and otherwise shown with Qt widgets. MessageBox, ShowMessage and
 * MessageDlg fill a request and pass it to ShowMessageBox, where handler or screen is chosen; the
 * other dialogs make that choice in Run or Execute. The choice goes through Active, which looks at
 * the installed handler first and then at the unattended one. Both sets live in one process-wide
 * object without a lock, so installing handlers and showing dialogs belong on the same thread.
 */
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>
#include <map>

#include "platform/ui/QtBridge.h"
#include "platform/ui/WindowFocus.h"

namespace ui {

namespace {

// An empty slot means nobody has taken over that kind of dialog, and the matching member of
// Unattended is asked next.
struct THandlers {
    TModalHandler Modal;
    TMessageBoxHandler MessageBox;
    TPopupMenuHandler PopupMenu;
    TOpenDialogHandler OpenDialog;
    TColorDialogHandler ColorDialog;
    TFontDialogHandler FontDialog;
    TUnattendedHandlers Unattended;
};

// Created on first use, so the setters work even during static initialization, and never deleted,
// so the handlers stay reachable while other statics are destroyed at exit.
THandlers& Handlers() {
    static auto* handlers = new THandlers;
    return *handlers;
}

// The value indexes the table, so the names must stand in the numeric order of the mr constants.
// The twelve entries cover 0 to 11; 12 or a negative value comes back as its number.
std::string ModalResultName(TModalResult Result) {
    static const char* names[] = {"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore", "mrYes",
                                  "mrNo", "mrAll", "mrNoToAll", "mrYesToAll", "mrClose"};
    if (Result >= 0 && Result < static_cast<int>(std::size(names))) return names[Result];
    return std::to_string(Result);
}

QMessageBox::Icon IconOf(TMsgDlgType Type) {
    switch (Type) {
        case mtWarning: return QMessageBox::Warning;
        case mtError: return QMessageBox::Critical;
        case mtInformation: return QMessageBox::Information;
        case mtConfirmation: return QMessageBox::Question;
        default: return QMessageBox::NoIcon;
    }
}

// A dialog belongs to the active form, so that it stays above it, and gives the form its window's
// activation back when it closes: with no window manager nobody else does. Dialogs use Qt's own
// widgets: the desktop's native ones cannot run offscreen and cannot be driven like the others.
class TDialogOwner {
public:
    TDialogOwner() {
        // A dialog may be the first thing the program shows, so the application is made ready
        // before any widget is built. Callers therefore construct the owner ahead of their dialog.
        if (!Application->Initialized()) Application->Initialize();
        if (Screen && Screen->ActiveForm()) FView = Screen->ActiveForm()->View();
    }
    ~TDialogOwner() {
        // The owner is declared before the dialog and so destroyed after it: the form is activated
        // once the dialog is gone. A form that was hidden meanwhile is left alone.
        if (FView && FView->isVisible()) FView->activateWindow();
    }
    TDialogOwner(const TDialogOwner&) = delete;
    TDialogOwner& operator=(const TDialogOwner&) = delete;
    QWidget* View() const { return FView.data(); }

private:
    // Becomes null by itself when the form's widget is destroyed while the dialog runs, so the
    // destructor never touches a dead widget.
    QPointer<QWidget> FView;
};

}  // namespace

int MessageBoxTitleWidth(const std::string& Caption) {
    // the title bar's font is the window manager's: a bold one of the program's size stands for it,
    // and the bar's icon and its three buttons take about 120 pixels beside the title
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(ToQ(Caption)) + 120;
}

namespace {

// Returns the modal result mapped to the clicked button. Captions, default and Escape all come
// from the request, so a box on screen offers the same answers a handler would see.
TModalResult ShowOnScreen(const TMessageBoxRequest& Request) {
    TDialogOwner parent;
    QMessageBox box(IconOf(Request.Type), ToQ(Request.Caption), ToQ(Request.Text), QMessageBox::NoButton, parent.View());
    box.setWindowFlag(Qt::WindowStaysOnTopHint, Request.Topmost);
    std::map<QAbstractButton*, TModalResult> answers;
    for (TModalResult b : Request.Buttons) {
        // one role for all: Escape and the close box act only through the cancel button
        QPushButton* button = box.addButton(ToQ(Request.ButtonCaption(b)), QMessageBox::ActionRole);
        answers[button] = b;
        if (b == Request.DefaultButton) box.setDefaultButton(button);
        if (b == Request.CancelButton) box.setEscapeButton(button);
    }
    // a short text must not make the box narrower than its title: the title bar would cut it
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(MessageBoxTitleWidth(Request.Caption), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // the question takes the keyboard from the program's other windows even when the server
    // passed over the toolkit's request (with no window manager nobody else gives it)
    QTimer::singleShot(250, &box, [&box] {
        // The box is the timer's context object, so a box closed within the 250 ms cancels the
        // call and the captured reference cannot dangle. The modal check keeps this box from
        // taking the focus from another modal window opened above it.
        if (box.isVisible() && QApplication::activeModalWidget() == &box) ClaimWindowFocus(box.windowHandle());
    });
    // With buttons added by addButton the return value of exec is no modal result, so the answer
    // is looked up by the clicked button.
    box.exec();
    auto it = answers.find(box.clickedButton());
    if (it != answers.end()) return it->second;
    // Reached when the box closed without one of its buttons, for example when code closed it.
    return Request.CancelButton != mrNone ? Request.CancelButton : Request.DefaultButton;
}

}  // namespace

// The ampersand marks the letter that serves as the button's shortcut: No to All uses its o
// because No already has the N.
std::string TMessageBoxRequest::ButtonCaption(TModalResult Button) const {
    switch (Button) {
        case mrOk: return "OK";
        case mrCancel: return "Cancel";
        case mrAbort: return "&Abort";
        case mrRetry: return "&Retry";
        case mrIgnore: return "&Ignore";
        case mrYes: return "&Yes";
        case mrNo: return "&No";
        case mrAll: return "&All";
        case mrNoToAll: return "N&o to All";
        case mrYesToAll: return "Yes to &All";
        case mrClose: return "&Close";
        default: return "";
    }
}

namespace {

// Moves the old handler out before the new one goes in and hands it to the caller, which is what
// lets THandlerScope put it back later.
template <typename THandler>
THandler Replace(THandler& Slot, THandler Handler) {
    THandler previous = std::move(Slot);
    Slot = std::move(Handler);
    return previous;
}

// A copy, so that a handler may replace itself while it runs.
template <typename THandler>
THandler Active(THandler THandlers::*Slot, THandler TUnattendedHandlers::*Unattended) {
    // Both may be empty; the caller then gets an empty function and must test it before calling,
    // as ShowMessageBox does.
    const THandler& installed = Handlers().*Slot;
    return installed ? installed : Handlers().Unattended.*Unattended;
}

}  // namespace

TModalHandler SetModalHandler(TModalHandler Handler) { return Replace(Handlers().Modal, std::move(Handler)); }

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler Handler) {
    return Replace(Handlers().MessageBox, std::move(Handler));
}

TPopupMenuHandler SetPopupMenuHandler(TPopupMenuHandler Handler) {
    return Replace(Handlers().PopupMenu, std::move(Handler));
}

TOpenDialogHandler SetOpenDialogHandler(TOpenDialogHandler Handler) {
    return Replace(Handlers().OpenDialog, std::move(Handler));
}

TColorDialogHandler SetColorDialogHandler(TColorDialogHandler Handler) {
    return Replace(Handlers().ColorDialog, std::move(Handler));
}

TFontDialogHandler SetFontDialogHandler(TFontDialogHandler Handler) {
    return Replace(Handlers().FontDialog, std::move(Handler));
}

// Replaces the whole set at once: a kind left empty in the new set loses its last resort.
void SetUnattendedHandlers(TUnattendedHandlers Handlers_) { Handlers().Unattended = std::move(Handlers_); }

// The reference is to the live set, so a later SetUnattendedHandlers changes what it shows.
const TUnattendedHandlers& UnattendedHandlers() { return Handlers().Unattended; }

TModalHandler ActiveModalHandler() { return Active(&THandlers::Modal, &TUnattendedHandlers::Modal); }

TPopupMenuHandler ActivePopupMenuHandler() {
    return Active(&THandlers::PopupMenu, &TUnattendedHandlers::PopupMenu);
}

TModalResult ShowMessageBox(const TMessageBoxRequest& Request) {
    TMessageBoxHandler handler = Active(&THandlers::MessageBox, &TUnattendedHandlers::MessageBox);
    if (!handler) return ShowOnScreen(Request);
    TModalResult answer = handler(Request);
    // A handler may answer only with an offered button. For a Yes/No box mrOk throws, so a test
    // with a wrong answer fails here and not later in the caller's logic.
    if (std::find(Request.Buttons.begin(), Request.Buttons.end(), answer) == Request.Buttons.end())
        throw rtl::EInvalidOperation("The answer " + ModalResultName(answer) + " is not a button of the message box \"" +
                                     Request.Caption + "\": " + Request.Text);
    return answer;
}

// Each group of flags has its own hex digit: buttons in the lowest, icon in the second, default
// button in the third. MB_YESNO + MB_ICONQUESTION + MB_DEFBUTTON2 is 0x124, which gives Yes and
// No, mtConfirmation, and index 1, so No is the default.
TMessageBoxRequest MessageBoxRequest(const std::string& Text, const std::string& Caption, UINT Flags) {
    TMessageBoxRequest r;
    r.Text = Text;
    r.Caption = Caption;
    r.Flags = Flags;
    r.Topmost = Flags & MB_TOPMOST;
    switch (Flags & 0x0F) {
        case MB_OKCANCEL: r.Buttons = {mrOk, mrCancel}; break;
        case MB_ABORTRETRYIGNORE: r.Buttons = {mrAbort, mrRetry, mrIgnore}; break;
        case MB_YESNOCANCEL: r.Buttons = {mrYes, mrNo, mrCancel}; break;
        case MB_YESNO: r.Buttons = {mrYes, mrNo}; break;
        case MB_RETRYCANCEL: r.Buttons = {mrRetry, mrCancel}; break;
        default: r.Buttons = {mrOk}; break;
    }
    switch (Flags & 0xF0) {
        case MB_ICONERROR: r.Type = mtError; break;
        case MB_ICONQUESTION: r.Type = mtConfirmation; break;
        case MB_ICONWARNING: r.Type = mtWarning; break;
        case MB_ICONINFORMATION: r.Type = mtInformation; break;
        default: r.Type = mtCustom; break;
    }
    size_t defaultIndex = (Flags & 0xF00) >> 8;
    // An index past the last button falls back to the first: MB_DEFBUTTON3 on a Yes/No box gives
    // index 2 of 2 buttons, so Yes.
    r.DefaultButton = defaultIndex < r.Buttons.size() ? r.Buttons[defaultIndex] : r.Buttons.front();
    // Other sets, such as Yes/No or Abort/Retry/Ignore, keep mrNone, so Escape does not answer
    // them.
    if (std::find(r.Buttons.begin(), r.Buttons.end(), mrCancel) != r.Buttons.end()) r.CancelButton = mrCancel;
    else if (r.Buttons.size() == 1 && r.Buttons.front() == mrOk) r.CancelButton = mrOk;
    return r;
}

int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
    return ShowMessageBox(MessageBoxRequest(Text, Caption, Flags));
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
    TMessageBoxRequest r;
    r.Text = Msg;
    r.Type = DlgType;
    r.HelpContext = HelpCtx;
    switch (DlgType) {
        case mtWarning: r.Caption = "Warning"; break;
        case mtError: r.Caption = "Error"; break;
        case mtInformation: r.Caption = "Information"; break;
        case mtConfirmation: r.Caption = "Confirm"; break;
        default: r.Caption = Application ? Application->Title() : ""; break;
    }
    // This table, not the caller's mask, fixes the order of the buttons on screen. A flag without
    // a row, such as mbHelp, adds no button.
    static const std::pair<TMsgDlgBtn, TModalResult> order[] = {
        {mbYes, mrYes},     {mbNo, mrNo},           {mbOK, mrOk},         {mbCancel, mrCancel},
        {mbAbort, mrAbort}, {mbRetry, mrRetry},     {mbIgnore, mrIgnore}, {mbAll, mrAll},
        {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}, {mbClose, mrClose},
    };
    for (const auto& [button, result] : order)
        if (Buttons & button) r.Buttons.push_back(result);
    if (r.Buttons.empty()) r.Buttons.push_back(mrOk);  // a box always offers a way out
    auto has = [&](TModalResult b) { return std::find(r.Buttons.begin(), r.Buttons.end(), b) != r.Buttons.end(); };
    // The first match wins. Yes/No/Cancel gets Yes as default and Cancel for Escape;
    // Abort/Retry/Ignore gets Retry and no Escape answer. Unlike MessageBoxRequest, a Yes/No box
    // here answers No on Escape.
    r.DefaultButton = has(mrOk) ? mrOk : has(mrYes) ? mrYes : has(mrRetry) ? mrRetry : mrNone;
    r.CancelButton = has(mrCancel) ? mrCancel : has(mrNo) ? mrNo : has(mrOk) ? mrOk : mrNone;
    return ShowMessageBox(r);
}

namespace {
std::function<void()>& BeepHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void SystemBeep() {
    if (BeepHandler()) BeepHandler()();
    else QApplication::beep();
}

std::function<void()> SetBeepHandler(std::function<void()> Handler) {
    std::function<void()> previous = std::move(BeepHandler());
    BeepHandler() = std::move(Handler);
    return previous;
}

// MB_OK carries no icon flag, so the box is mtCustom, and its single OK button is both the default
// and the Escape answer.
void ShowMessage(const std::string& Msg) {
    MessageBox(Msg, Application ? Application->Title() : "", MB_OK);
}

// Splits at each bar and then takes the pieces two by two: "Images|*.png;*.jpg" becomes the
// description Images with the patterns *.png and *.jpg.
std::vector<std::pair<std::string, std::vector<std::string>>> TOpenDialog::FilterPairs() const {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = FFilter.find('|', start)) != std::string::npos; start = at + 1)
        parts.push_back(FFilter.substr(start, at - start));
    parts.push_back(FFilter.substr(start));
    std::vector<std::pair<std::string, std::vector<std::string>>> pairs;
    // The split yields one empty piece even for an empty filter, which would otherwise become a
    // pair.
    if (FFilter.empty()) return pairs;
    for (size_t i = 0; i < parts.size(); i += 2) {
        std::vector<std::string> patterns;
        // A last description without a pattern part is kept, with an empty pattern list.
        const std::string list = i + 1 < parts.size() ? parts[i + 1] : std::string();
        size_t from = 0;
        for (size_t at; (at = list.find(';', from)) != std::string::npos; from = at + 1)
            if (at > from) patterns.push_back(list.substr(from, at - from));
        if (from < list.size()) patterns.push_back(list.substr(from));
        pairs.emplace_back(parts[i], patterns);
    }
    return pairs;
}

bool TOpenDialog::Execute() { return Run(false); }

// Shared by the open and save dialogs; Save picks the default title, the accept mode and the file
// mode.
bool TOpenDialog::Run(bool Save) {
    TOpenDialogHandler handler = Active(&THandlers::OpenDialog, &TUnattendedHandlers::OpenDialog);
    if (handler) {
        const std::string before = FFileName;
        if (handler(*this)) return true;
        // A handler may set the name and still answer Cancel, so the earlier name is put back.
        FFileName = before;
        return false;
    }
    TDialogOwner owner;
    QFileDialog dialog(owner.View(), ToQ(FTitle.empty() ? std::string(Save ? "Save As" : "Open") : FTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (Save) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Saving must accept a name that does not exist yet, so ofFileMustExist counts only when
    // opening.
    dialog.setFileMode(!Save && (FOptions & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& [description, patterns] : FilterPairs()) {
        std::string joined;
        for (const std::string& p : patterns) joined += (joined.empty() ? "" : " ") + p;
        // Qt reads the patterns from the last parentheses of a filter's text
        std::string text = description;
        // "Exe file (*.exe)" already ends with its patterns and stays as it is; "Images" with two
        // patterns becomes "Images (*.png *.jpg)".
        if (text.find("(" + joined + ")") == std::string::npos) text += " (" + joined + ")";
        filters << ToQ(text);
    }
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    std::string dir = FInitialDir;
    // Without an initial folder the dialog starts where the current file lies; a relative name is
    // resolved against the working directory.
    if (dir.empty() && !FFileName.empty()) dir = FromQ(QFileInfo(ToQ(FFileName)).absolutePath());
    if (!dir.empty()) dialog.setDirectory(ToQ(dir));
    if (!FFileName.empty()) dialog.selectFile(ToQ(FFileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FFileName = FromQ(dialog.selectedFiles().front());
    return true;
}

bool TColorDialog::Execute() {
    if (TColorDialogHandler handler = Active(&THandlers::ColorDialog, &TUnattendedHandlers::ColorDialog)) {
        const TColor before = FColor;
        if (handler(*this)) return true;
        FColor = before;
        return false;
    }
    TDialogOwner owner;
    QColorDialog dialog(ToQColor(FColor), owner.View());
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    // Only red, green and blue are taken over; the alpha of the Qt colour is dropped.
    FColor = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
    if (TFontDialogHandler handler = Active(&THandlers::FontDialog, &TUnattendedHandlers::FontDialog)) {
        TFont before;
        // The handler changes the font object in place through Font(), so its contents are saved,
        // not the pointer. Restoring with Assign keeps pointers that callers got from Font()
        // valid.
        before.Assign(FFont.get());
        if (handler(*this)) return true;
        FFont->Assign(&before);
        return false;
    }
    TDialogOwner owner;
    QFontDialog dialog(ToQFont(*FFont), owner.View());
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QFont chosen = dialog.selectedFont();
    FFont->SetName(FromQ(chosen.family()));
    // Qt reports -1 as the point size of a font sized in pixels; the earlier size is then kept.
    if (chosen.pointSize() > 0) FFont->SetSize(chosen.pointSize());
    FFont->SetStyle((chosen.bold() ? fsBold : 0u) | (chosen.italic() ? fsItalic : 0u) |
                    (chosen.underline() ? fsUnderline : 0u) | (chosen.strikeOut() ? fsStrikeOut : 0u));
    return true;
}

// Walks the component tree with its own stack, a parent before its children. Pushing from last to
// first makes the first one pop first: with A owning A1, and B beside A, the order is A, A1, B.
std::string FormText(const TCustomForm& Form) {
    std::string text = Form.Caption();
    std::vector<const TComponent*> stack;
    for (int i = Form.ComponentCount() - 1; i >= 0; --i) stack.push_back(Form.Components(i));
    while (!stack.empty()) {
        const TComponent* c = stack.back();
        stack.pop_back();
        // Children are pushed before the checks below, so controls owned by a non-visual component
        // are still reached.
        for (int i = c->ComponentCount() - 1; i >= 0; --i) stack.push_back(c->Components(i));
        auto* control = dynamic_cast<const TControl*>(c);
        if (!control) continue;
        bool shown = true;
        // A control counts as shown only if each parent below the form is visible too. The form
        // itself is not tested, so its text can be read before it is shown.
        for (const TControl* p = control; p && p != &Form; p = p->Parent())
            if (!p->Visible()) shown = false;
        if (!shown) continue;
        std::string value;
        // Text is asked for only when the control has no Caption property; a control with an empty
        // caption adds nothing.
        if ((control->GetTextProperty("Caption", value) || control->GetTextProperty("Text", value)) && !value.empty()) {
            if (!text.empty()) text += "\n";
            text += value;
        }
    }
    return text;
}

}  // namespace ui
