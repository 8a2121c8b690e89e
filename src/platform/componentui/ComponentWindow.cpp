/*
 * Builds a modal Qt dialog part by part and lets callers use it through strings, callbacks and
 * plain numbers, so that no Qt type reaches them. The Add methods append to one vertical layout in
 * the order they are called, and the later getters and setters find a part again by its object
 * name. Run then blocks in the dialog's own event loop until the dialog is accepted or rejected.
 * The widgets live as long as the window object, so field texts and choices can still be read
 * after Run returns. One pointer shared by the whole file lets static calls reach the dialog on
 * screen.
 */
#include "platform/componentui/ComponentWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cui {

namespace {
QPointer<QDialog> Running;  // the component window shown now, if any

// The length is passed along, so the text does not end early at an embedded zero byte.
QString Q(const std::string& Text) { return QString::fromUtf8(Text.c_str(), static_cast<qsizetype>(Text.size())); }
}  // namespace

bool WindowsAvailable() { return qApp != nullptr; }

// Window comes first because the initializer of Layout uses it. The plain pointers own nothing:
// Qt's parent links delete the widgets and layouts together with Window.
struct TComponentWindow::TParts {
    QDialog Window{QApplication::activeWindow()};
    QVBoxLayout* Layout = new QVBoxLayout(&Window);
    // The form that takes the next field, or null when the next field has to start a new one.
    QFormLayout* Form = nullptr;
    QDialogButtonBox* Buttons = nullptr;
    std::vector<QButtonGroup*> Groups;

    // Type and name must both match, and the search covers nested children. The result is null
    // when nothing fits, which the callers turn into an empty text or no action.
    template <typename T>
    T* Find(const std::string& Name) const {
        return Window.findChild<T*>(Q(Name));
    }
};

TComponentWindow::TComponentWindow(const std::string& Name, const std::string& Title) : F(std::make_unique<TParts>()) {
    F->Window.setObjectName(Q(Name));
    F->Window.setWindowTitle(Q(Title));
}

TComponentWindow::~TComponentWindow() = default;

void TComponentWindow::AddLabel(const std::string& Name, const std::string& Text, bool WordWrap) {
    auto* label = new QLabel(Q(Text), &F->Window);
    label->setObjectName(Q(Name));
    label->setWordWrap(WordWrap);
    F->Layout->addWidget(label);
    // Ends the current form, so that a field added next goes below this label and not into the
    // form above it.
    F->Form = nullptr;
}

void TComponentWindow::SetLabel(const std::string& Name, const std::string& Text) {
    if (auto* label = F->Find<QLabel>(Name)) label->setText(Q(Text));
}

int TComponentWindow::AddChoices(const std::string& NamePrefix, const std::vector<std::string>& Choices,
                                 std::function<void()> OnChoose) {
    auto* group = new QButtonGroup(&F->Window);
    for (size_t k = 0; k < Choices.size(); ++k) {
        auto* choice = new QRadioButton(Q(Choices[k]), &F->Window);
        choice->setObjectName(Q(NamePrefix + std::to_string(k)));
        // The button's id is its index in Choices, which lets Chosen return checkedId() directly;
        // Qt gives -1 while nothing is checked.
        group->addButton(choice, static_cast<int>(k));
        F->Layout->addWidget(choice);
    }
    // idClicked follows a click by the user, not a check state set from code.
    if (OnChoose) QObject::connect(group, &QButtonGroup::idClicked, &F->Window, [OnChoose](int) { OnChoose(); });
    F->Groups.push_back(group);
    F->Form = nullptr;
    return static_cast<int>(F->Groups.size()) - 1;
}

int TComponentWindow::Chosen(int Group) const {
    if (Group < 0 || Group >= static_cast<int>(F->Groups.size())) return -1;
    return F->Groups[static_cast<size_t>(Group)]->checkedId();
}

void TComponentWindow::AddTable(const std::string& Name, const std::vector<std::string>& Columns,
                                const std::vector<std::vector<std::string>>& Rows, int SelectRow) {
    auto* grid = new QTableWidget(static_cast<int>(Rows.size()), static_cast<int>(Columns.size()), &F->Window);
    grid->setObjectName(Q(Name));
    QStringList headers;
    for (const std::string& column : Columns) headers << Q(column);
    grid->setHorizontalHeaderLabels(headers);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows may be ragged: cells beyond the last column are dropped, and a short row leaves its
    // remaining cells without an item.
    for (size_t row = 0; row < Rows.size(); ++row)
        for (size_t col = 0; col < Rows[row].size() && col < Columns.size(); ++col)
            grid->setItem(static_cast<int>(row), static_cast<int>(col), new QTableWidgetItem(Q(Rows[row][col])));
    grid->horizontalHeader()->setStretchLastSection(true);
    if (SelectRow >= 0) grid->selectRow(SelectRow);
    F->Layout->addWidget(grid);
    F->Form = nullptr;
}

void TComponentWindow::AddField(const std::string& Caption, const std::string& EditName, const std::string& UnitName,
                                const std::vector<std::string>& Units) {
    // Consecutive fields share one form, which keeps their captions aligned.
    if (!F->Form) {
        F->Form = new QFormLayout;
        F->Layout->addLayout(F->Form);
    }
    auto* line = new QHBoxLayout;
    auto* edit = new QLineEdit(&F->Window);
    edit->setObjectName(Q(EditName));
    line->addWidget(edit);
    if (!Units.empty()) {
        auto* unit = new QComboBox(&F->Window);
        unit->setObjectName(Q(UnitName));
        for (const std::string& u : Units) unit->addItem(Q(u));
        line->addWidget(unit);
    }
    F->Form->addRow(Q(Caption), line);
}

// An unknown name and an empty edit both give "", so a caller cannot tell them apart by the
// result.
std::string TComponentWindow::FieldText(const std::string& EditName) const {
    auto* edit = F->Find<QLineEdit>(EditName);
    return edit ? edit->text().toStdString() : std::string();
}

std::string TComponentWindow::UnitText(const std::string& UnitName) const {
    auto* unit = F->Find<QComboBox>(UnitName);
    return unit ? unit->currentText().toStdString() : std::string();
}

void TComponentWindow::FocusField(const std::string& EditName) {
    if (auto* edit = F->Find<QLineEdit>(EditName)) edit->setFocus();
}

void TComponentWindow::AddButton(const std::string& Name, const std::string& Caption, TButtonRole Role,
                                 std::function<void()> OnClick) {
    // The box takes its place in the layout with the first button; parts added after that appear
    // below it.
    if (!F->Buttons) {
        F->Buttons = new QDialogButtonBox(&F->Window);
        F->Layout->addWidget(F->Buttons);
    }
    QPushButton* button = nullptr;
    switch (Role) {
        case TButtonRole::Accept: button = F->Buttons->addButton(Q(Caption), QDialogButtonBox::AcceptRole); break;
        case TButtonRole::Reject: button = F->Buttons->addButton(Q(Caption), QDialogButtonBox::RejectRole); break;
        // This is Qt's standard Close button with its own text; Caption is not used for it.
        case TButtonRole::Close: button = F->Buttons->addButton(QDialogButtonBox::Close); break;
    }
    button->setObjectName(Q(Name));
    QDialog* window = &F->Window;
    // a button box's roles are connected per button, so that a given handler replaces the role's end
    QObject::connect(button, &QPushButton::clicked, window, [window, Role, OnClick] {
        if (OnClick) OnClick();
        else if (Role == TButtonRole::Accept) window->accept();
        else window->reject();
    });
}

void TComponentWindow::SetButtonEnabled(const std::string& Name, bool Enabled) {
    if (auto* button = F->Find<QPushButton>(Name)) button->setEnabled(Enabled);
}

bool TComponentWindow::Run() {
    Running = &F->Window;
    const int result = F->Window.exec();
    // Cleared once the loop ends, so AnyRunning and RejectRunning no longer see this window
    // although the object still exists.
    Running = nullptr;
    return result == QDialog::Accepted;
}

// Meant for OnClick handlers, which replace the button's own ending: a handler can check the input
// first, then call this to make Run return true.
void TComponentWindow::Accept() { F->Window.accept(); }
void TComponentWindow::Reject() { F->Window.reject(); }

void TComponentWindow::RejectRunning() {
    if (Running) Running->reject();
}

bool TComponentWindow::AnyRunning() { return !Running.isNull(); }

}  // namespace cui
