// The development instrument library: asks the host for an instrument's questions, shows them in
// a questionnaire window, keeps the answers on the host until the chart files or drops them, and
// answers status ^ ^ ^ score ^ "~"-led question texts. It works in an application context of
// its own; the chart puts its own back afterwards.
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "platform/extension/ComponentLibrary.h"

#define ZELT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char16_t* Context = u"QBQQ ZELT INSTRUMENTS";

std::u16string Kept;              // the text last handed out, kept until the next call
QPointer<QDialog> OpenWindow;     // the questionnaire shown now, if any

QString Q(const ZcChar* Text) { return Text ? QString::fromUtf16(reinterpret_cast<const char16_t*>(Text)) : QString(); }

const ZcChar* Hand(const QString& Text) {
    Kept = Text.toStdU16String();
    return reinterpret_cast<const ZcChar*>(Kept.c_str());
}

struct Caller {
    const ZcCallTable* Table;
    ZcHost* Host;

    bool Usable() const { return Table && Host && Table->Version >= 1 && Table->Size >= sizeof(ZcCallTable); }
    bool EnterContext() const {
        return Table->CreateContext(Host, reinterpret_cast<const ZcChar*>(Context)) == 1;
    }
    // Literal parameters only; the reply lines, or nothing on failure.
    bool Call(const char16_t* Procedure, const std::vector<QString>& Literals, QStringList& Reply) const {
        std::vector<std::u16string> texts;
        for (const QString& literal : Literals) texts.push_back(literal.toStdU16String());
        std::vector<ZcParam> params;
        for (const std::u16string& text : texts)
            params.push_back({ZC_LITERAL, reinterpret_cast<const ZcChar*>(text.c_str()), 0, nullptr, nullptr});
        if (Table->Call(Host, reinterpret_cast<const ZcChar*>(Procedure), params.data(),
                        static_cast<int32_t>(params.size())) != 1)
            return false;
        Reply.clear();
        for (int32_t i = 0; i < Table->ReplyCount(Host); ++i) Reply << Q(Table->ReplyLine(Host, i));
        return true;
    }
};

struct Question {
    QString Text;
    QStringList Choices;
    QButtonGroup* Group = nullptr;
};

}  // namespace

ZELT_EXPORT void ShowInstrument(const ZcCallTable* Table, ZcHost* Host, const ZcChar* InstrumentName,
                                const ZcChar* PatientDFN, const ZcChar*, const ZcChar*, const ZcChar* UserName,
                                const ZcChar*, const ZcChar* LocationName, const ZcChar*, int32_t Required,
                                const ZcChar** ProgressNote) {
    if (!ProgressNote) return;
    *ProgressNote = Hand("NOT STARTED^^^^");
    const Caller caller{Table, Host};
    if (!caller.Usable() || !qApp || OpenWindow || !caller.EnterContext()) return;
    const QString name = Q(InstrumentName), dfn = Q(PatientDFN);
    QStringList reply;
    if (!caller.Call(u"ZMHI QUESTIONS", {name}, reply) || reply.size() < 2) return;

    QDialog window(QApplication::activeWindow());
    window.setObjectName("InstrumentWindow");
    window.setWindowTitle(reply.front());
    auto* layout = new QVBoxLayout(&window);
    auto* heading = new QLabel(QString("%1 at %2").arg(Q(UserName), Q(LocationName)), &window);
    heading->setObjectName("lblGivenBy");
    layout->addWidget(heading);
    std::vector<Question> questions;
    for (int i = 1; i < reply.size(); ++i) {
        const QStringList pieces = reply[i].split('^');
        if (pieces.size() < 3) continue;
        Question question{pieces[1], pieces[2].split('|'), new QButtonGroup(&window)};
        auto* label = new QLabel(QString("%1. %2").arg(pieces[0], pieces[1]), &window);
        label->setWordWrap(true);
        layout->addWidget(label);
        for (int k = 0; k < question.Choices.size(); ++k) {
            auto* choice = new QRadioButton(question.Choices[k], &window);
            choice->setObjectName(QString("q%1a%2").arg(questions.size() + 1).arg(k));
            question.Group->addButton(choice, k);
            layout->addWidget(choice);
        }
        questions.push_back(question);
    }
    auto* buttons = new QDialogButtonBox(&window);
    QPushButton* finish = buttons->addButton("Finish", QDialogButtonBox::AcceptRole);
    finish->setObjectName("btnFinish");
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    auto answered = [&questions] {
        int count = 0;
        for (const Question& question : questions) count += question.Group->checkedId() >= 0 ? 1 : 0;
        return count;
    };
    // a required instrument is finished only when every question is answered
    auto update = [&] { finish->setEnabled(!Required || answered() == static_cast<int>(questions.size())); };
    for (const Question& question : questions)
        QObject::connect(question.Group, &QButtonGroup::idClicked, &window, [&](int) { update(); });
    update();

    OpenWindow = &window;
    const int result = window.exec();
    OpenWindow = nullptr;
    if (result != QDialog::Accepted) {
        *ProgressNote = Hand("CANCELLED^^^^");
        return;
    }
    const int count = answered();
    if (count == 0) {
        *ProgressNote = Hand("NOT STARTED^^^^");
        return;
    }
    QStringList answers, texts;
    int score = 0;
    for (const Question& question : questions) {
        const int id = question.Group->checkedId();
        answers << (id >= 0 ? QString::number(id) : QString());
        if (id >= 0) score += id;
        texts << question.Text + ": " + (id >= 0 ? question.Choices[id] : QString("not answered"));
    }
    if (!caller.Call(u"ZMHI KEEP ANSWERS", {dfn, name, answers.join(',')}, reply)) {
        *ProgressNote = Hand("CANCELLED^^^^");
        return;
    }
    const bool complete = count == static_cast<int>(questions.size());
    *ProgressNote = Hand(QString("%1^^^%2^~%3")
                             .arg(complete ? "COMPLETE" : "INCOMPLETE")
                             .arg(complete ? QString::number(score) : QString())
                             .arg(texts.join('~')));
}

ZELT_EXPORT void SaveInstrument(const ZcCallTable* Table, ZcHost* Host, const ZcChar* InstrumentName,
                                const ZcChar* PatientDFN, const ZcChar* UserRUR, const ZcChar* OrderingRUR,
                                const ZcChar* AdministeredDate, const ZcChar* LocationV, const ZcChar** OutText) {
    if (OutText) *OutText = Hand("0^The instrument was not filed.");
    const Caller caller{Table, Host};
    if (!caller.Usable() || !caller.EnterContext()) return;
    QStringList reply;
    if (!caller.Call(u"ZMHI FILE ANSWERS",
                     {Q(PatientDFN), Q(InstrumentName), Q(UserRUR), Q(OrderingRUR), Q(AdministeredDate), Q(LocationV)},
                     reply))
        return;
    if (OutText) *OutText = Hand(reply.value(0));
}

ZELT_EXPORT void RemoveTempOstrelFile(const ZcCallTable* Table, ZcHost* Host, const ZcChar* InstrumentName,
                                      const ZcChar* PatientDFN) {
    const Caller caller{Table, Host};
    if (!caller.Usable() || !caller.EnterContext()) return;
    QStringList reply;
    caller.Call(u"ZMHI DROP ANSWERS", {Q(PatientDFN), Q(InstrumentName)}, reply);
}

ZELT_EXPORT void CloseDLL() {
    if (OpenWindow) OpenWindow->reject();
}
