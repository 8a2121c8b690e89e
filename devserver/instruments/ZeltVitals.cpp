// The development vitals library: a view of the patient's measurements between two dates, an
// entry window that checks each value with the host's rate check and stores them, the latest
// measurement of each type as a table, and a close call for the session's time-out. Its server
// calls go through the call table the chart hands it.
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/extension/ComponentLibrary.h"

#define ZELT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::vector<std::u16string> KeptLines;        // the latest list last handed out
std::vector<const ZcChar*> KeptPointers;
QPointer<QDialog> OpenWindow;                  // the view or entry window shown now, if any

QString Q(const ZcChar* Text) { return Text ? QString::fromUtf16(reinterpret_cast<const char16_t*>(Text)) : QString(); }

struct Caller {
    const ZcCallTable* Table;
    ZcHost* Host;

    bool Usable() const { return Table && Host && Table->Version >= 1 && Table->Size >= sizeof(ZcCallTable); }
    // Works in Context unless it is the current one already; true when it is.
    bool EnterContext(const QString& Context) const {
        if (Context.isEmpty() || Q(Table->CurrentContext(Host)) == Context) return true;
        const std::u16string name = Context.toStdU16String();
        return Table->CreateContext(Host, reinterpret_cast<const ZcChar*>(name.c_str())) == 1;
    }
    bool Call(const char16_t* Procedure, const std::vector<ZcParam>& Params, QStringList& Reply) const {
        if (Table->Call(Host, reinterpret_cast<const ZcChar*>(Procedure), Params.data(),
                        static_cast<int32_t>(Params.size())) != 1)
            return false;
        Reply.clear();
        for (int32_t i = 0; i < Table->ReplyCount(Host); ++i) Reply << Q(Table->ReplyLine(Host, i));
        return true;
    }
    bool Call(const char16_t* Procedure, const QStringList& Literals, QStringList& Reply) const {
        std::vector<std::u16string> texts;
        for (const QString& literal : Literals) texts.push_back(literal.toStdU16String());
        std::vector<ZcParam> params;
        for (const std::u16string& text : texts)
            params.push_back({ZC_LITERAL, reinterpret_cast<const ZcChar*>(text.c_str()), 0, nullptr, nullptr});
        return Call(Procedure, params, Reply);
    }
};

// "3261231.1430": years since 1700, month, day, then hours, minutes and seconds.
QDateTime FromWQ(const QString& Text) {
    const QStringList parts = Text.split('.');
    bool ok = false;
    const int date = parts.value(0).toInt(&ok);
    if (!ok || date <= 0) return {};
    const QDate day(1700 + date / 10000, date / 100 % 100, date % 100);
    const QString clock = (parts.value(1) + "000000").left(6);
    const QTime time(clock.left(2).toInt(), clock.mid(2, 2).toInt(), clock.mid(4, 2).toInt());
    if (!day.isValid() || !time.isValid()) return {};
    return QDateTime(day, time);
}

QString ToWQ(const QDateTime& At) {
    const QDate d = At.date();
    const QTime t = At.time();
    QString clock = QString::asprintf("%02d%02d%02d", t.hour(), t.minute(), t.second());
    while (clock.endsWith('0')) clock.chop(1);
    const QString date = QString::asprintf("%03d%02d%02d", d.year() - 1700, d.month(), d.day());
    return clock.isEmpty() ? date : date + "." + clock;
}

// "mm/dd/yy" as the chart writes it; two-digit years from 1950.
QDate FromShortDate(const QString& Text) {
    QDate day = QDate::fromString(Text, "MM/dd/yy");
    if (day.isValid() && day.year() < 1950) day = day.addYears(100);
    return day;
}

// The class library's date-time: days since 30 December 1899, the time as the fraction.
QDateTime FromDateTimeNumber(double Value) {
    if (!(Value > 0)) return {};
    const double days = std::floor(Value);
    const qint64 seconds = std::llround((Value - days) * 86400.0);
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)), QTime(0, 0)).addSecs(seconds);
}

struct VitalKind {
    const char* Reply;  // the code in the host's replies
    const char* Store;  // the code in store lines and the rate check
    const char* Name;
};

constexpr VitalKind Kinds[] = {{"BP", "BP", "Blood Pressure"}, {"T", "TMP", "Temperature"},
                               {"R", "RS", "Respiration"},     {"P", "PU", "Pulse"},
                               {"HT", "HT", "Height"},         {"WT", "WT", "Weight"},
                               {"PN", "PN", "Pain Score"},     {"PO2", "PO2", "Pulse Oximetry"},
                               {"CVP", "CVP", "Central Venous Pressure"}, {"CG", "CG", "Circumference/Girth"}};

QString KindName(const QString& ReplyCode) {
    for (const VitalKind& kind : Kinds)
        if (ReplyCode == kind.Reply) return kind.Name;
    return ReplyCode;
}

int KindOrder(const QString& ReplyCode) {
    for (size_t i = 0; i < std::size(Kinds); ++i)
        if (ReplyCode == Kinds[i].Reply) return static_cast<int>(i);
    return static_cast<int>(std::size(Kinds));
}

QString Shown(const QDateTime& At) { return At.toString("MM/dd/yyyy HH:mm"); }

// A measurement as the host answers it: ien ^ code ^ value ^ WQ time ^ unit.
struct Measurement {
    QString Ien, Code, Value, Unit;
    QDateTime At;
};

Measurement ReadMeasurement(const QString& Line) {
    const QStringList pieces = Line.split('^');
    return {pieces.value(0), pieces.value(1), pieces.value(2), pieces.value(4), FromWQ(pieces.value(3))};
}

// Every measurement taken between the two days, latest first: the host answers the latest of
// each type up to a time, so the view asks again just before the latest it was given.
bool MeasurementsBetween(const Caller& caller, const QString& DFN, const QDate& From, const QDate& To,
                         std::vector<Measurement>& Found) {
    const QDateTime first(From, QTime(0, 0));
    QDateTime upTo(To, QTime(23, 59, 59));
    std::set<QString> seen;
    for (int asked = 0; asked < 10000 && upTo >= first; ++asked) {
        QStringList reply;
        if (!caller.Call(u"QBQQVI VITALS", QStringList{DFN, ToWQ(upTo)}, reply)) return false;
        QDateTime latest;
        for (const QString& line : reply) {
            const Measurement m = ReadMeasurement(line);
            if (!m.At.isValid() || m.At < first || m.At > upTo) continue;
            if (!latest.isValid() || m.At > latest) latest = m.At;
            if (seen.insert(m.Ien + "|" + m.Code).second) Found.push_back(m);
        }
        if (!latest.isValid()) break;
        upTo = latest.addSecs(-1);
    }
    std::stable_sort(Found.begin(), Found.end(), [](const Measurement& a, const Measurement& b) {
        return a.At != b.At ? a.At > b.At : KindOrder(a.Code) < KindOrder(b.Code);
    });
    return true;
}

QLabel* Label(QDialog& Window, const char* Name, const QString& Text) {
    auto* label = new QLabel(Text, &Window);
    label->setObjectName(Name);
    return label;
}

}  // namespace

ZELT_EXPORT void KJX_VitalsViewDLG(const ZcCallTable* Table, ZcHost* Host, const ZcChar* PatientDFN,
                                   const ZcChar*, const ZcChar* StartDate, const ZcChar* EndDate, const ZcChar*,
                                   const ZcChar* Context, const ZcChar*, const ZcChar* PatientName,
                                   const ZcChar* SSNAndAge, const ZcChar* LocationNameAndType) {
    const Caller caller{Table, Host};
    if (!caller.Usable() || !qApp || OpenWindow || !caller.EnterContext(Q(Context))) return;
    const QDate from = FromShortDate(Q(StartDate)), to = FromShortDate(Q(EndDate));
    std::vector<Measurement> found;
    if (!from.isValid() || !to.isValid() || !MeasurementsBetween(caller, Q(PatientDFN), from, to, found)) return;
    const QStringList place = Q(LocationNameAndType).split('^');

    QDialog window(QApplication::activeWindow());
    window.setObjectName("VitalsViewWindow");
    window.setWindowTitle("Vitals: " + Q(PatientName));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(Label(window, "lblPatient", Q(PatientName) + "  " + Q(SSNAndAge)));
    layout->addWidget(Label(window, "lblRange", from.toString("MM/dd/yyyy") + " to " + to.toString("MM/dd/yyyy") +
                                                    (place.value(0).isEmpty() ? QString() : "  at " + place.value(0))));
    auto* grid = new QTableWidget(static_cast<int>(found.size()), 3, &window);
    grid->setObjectName("grdVitals");
    grid->setHorizontalHeaderLabels({"Date/Time", "Vital", "Value"});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QString wanted = place.value(1).trimmed();
    int firstWanted = -1;
    for (int row = 0; row < static_cast<int>(found.size()); ++row) {
        const Measurement& m = found[static_cast<size_t>(row)];
        const QString name = KindName(m.Code);
        grid->setItem(row, 0, new QTableWidgetItem(Shown(m.At)));
        grid->setItem(row, 1, new QTableWidgetItem(name));
        grid->setItem(row, 2, new QTableWidgetItem(m.Unit.isEmpty() ? m.Value : m.Value + " " + m.Unit));
        if (firstWanted < 0 && !wanted.isEmpty() &&
            (name.compare(wanted, Qt::CaseInsensitive) == 0 || m.Code.compare(wanted, Qt::CaseInsensitive) == 0))
            firstWanted = row;
    }
    grid->horizontalHeader()->setStretchLastSection(true);
    if (firstWanted >= 0) grid->selectRow(firstWanted);   // the entry the user opened
    layout->addWidget(grid);
    auto* buttons = new QDialogButtonBox(&window);
    buttons->addButton(QDialogButtonBox::Close)->setObjectName("btnClose");
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);
    OpenWindow = &window;
    window.exec();
    OpenWindow = nullptr;
}

namespace {

struct EntryRow {
    const char* Store;
    const char* Field;
    const char* Caption;
    QStringList Units;  // the first is the one the host keeps
    QLineEdit* Value = nullptr;
    QComboBox* Unit = nullptr;
};

// To the unit the host keeps, as the chart converts (weight by 2.2).
void ToStoredUnit(const QString& Code, QString& Value, QString& Unit) {
    bool ok = false;
    const double x = Value.toDouble(&ok);
    if (!ok || !(x > 0)) return;   // the rate check has refused such a value already
    auto written = [](double v, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return QString::number(std::nearbyint(v * scale) / scale, 'f', decimals).remove(QRegularExpression("\\.?0+$"));
    };
    if (Code == "TMP" && Unit == "C") Value = written(x * 9 / 5 + 32, 2), Unit = "F";
    else if (Code == "HT" && Unit == "CM") Value = written(x / 2.54, 3), Unit = "IN";
    else if (Code == "WT" && Unit == "KG") Value = written(x * 2.2, 3), Unit = "LB";
}

}  // namespace

ZELT_EXPORT void KJX_VitalsEnterDLG(const ZcCallTable* Table, ZcHost* Host, const ZcChar* PatientDFN,
                                    const ZcChar* LocationIEN, const ZcChar*, const ZcChar*, double VisitDateTime,
                                    const ZcChar* PatientName, const ZcChar* SSNAndAge) {
    const Caller caller{Table, Host};
    if (!caller.Usable() || !qApp || OpenWindow) return;
    QStringList reply;
    if (!caller.Call(u"YKS GET USER INFO", QStringList{}, reply) || reply.isEmpty()) return;
    const QString user = reply.front();
    QDateTime taken = FromDateTimeNumber(VisitDateTime);
    if (!taken.isValid()) taken = QDateTime::currentDateTime();
    taken.setTime(QTime(taken.time().hour(), taken.time().minute(), taken.time().second()));

    QDialog window(QApplication::activeWindow());
    window.setObjectName("VitalsEntryWindow");
    window.setWindowTitle("Enter Vitals: " + Q(PatientName));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(Label(window, "lblPatient", Q(PatientName) + "  " + Q(SSNAndAge)));
    layout->addWidget(Label(window, "lblTaken", "Taken " + Shown(taken)));
    auto* form = new QFormLayout;
    std::vector<EntryRow> rows = {{"BP", "edtBP", "Blood Pressure", {}},
                                  {"TMP", "edtTemp", "Temperature", {"F", "C"}},
                                  {"RS", "edtResp", "Respiration", {}},
                                  {"PU", "edtPulse", "Pulse", {}},
                                  {"HT", "edtHeight", "Height", {"IN", "CM"}},
                                  {"WT", "edtWeight", "Weight", {"LB", "KG"}},
                                  {"PN", "edtPain", "Pain (0-10, 99 unable to respond)", {}}};
    for (EntryRow& row : rows) {
        auto* line = new QHBoxLayout;
        row.Value = new QLineEdit(&window);
        row.Value->setObjectName(row.Field);
        line->addWidget(row.Value);
        if (!row.Units.isEmpty()) {
            row.Unit = new QComboBox(&window);
            row.Unit->setObjectName(QString(row.Field).replace("edt", "cbo") + "Unit");
            row.Unit->addItems(row.Units);
            line->addWidget(row.Unit);
        }
        form->addRow(row.Caption, line);
    }
    layout->addLayout(form);
    QLabel* error = Label(window, "lblError", QString());
    error->setWordWrap(true);
    layout->addWidget(error);
    auto* buttons = new QDialogButtonBox(&window);
    buttons->addButton("Save", QDialogButtonBox::AcceptRole)->setObjectName("btnSave");
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, [&] {
        const QString when = ToWQ(taken);
        QStringList lines{"VST^DT^" + when, "VST^PT^" + Q(PatientDFN), "VST^HL^" + Q(LocationIEN)};
        for (const EntryRow& row : rows) {
            QString value = row.Value->text().trimmed(), unit = row.Unit ? row.Unit->currentText() : QString();
            if (value.isEmpty()) continue;
            QStringList checked;
            if (!caller.Call(u"QBQQVI2 VITALS RATE CHECK", QStringList{row.Store, value, unit}, checked)) return;
            if (checked.value(0) != "1") {
                error->setText(QString("Invalid %1: %2 %3").arg(row.Caption, value, unit).trimmed());
                row.Value->setFocus();
                return;
            }
            ToStoredUnit(row.Store, value, unit);
            const bool pain = QString(row.Store) == "PN";
            lines << QString("VIT^%1^^^%2^%3^%4^%5").arg(row.Store, value, user, pain ? "^" : unit, when);
        }
        if (lines.size() == 3) {
            window.accept();   // nothing entered
            return;
        }
        std::vector<std::u16string> subscripts, values;
        for (int i = 0; i < lines.size(); ++i) {
            subscripts.push_back(QString::number(i + 1).toStdU16String());
            values.push_back(lines[i].toStdU16String());
        }
        std::vector<const ZcChar*> subscriptPointers, valuePointers;
        for (size_t i = 0; i < values.size(); ++i) {
            subscriptPointers.push_back(reinterpret_cast<const ZcChar*>(subscripts[i].c_str()));
            valuePointers.push_back(reinterpret_cast<const ZcChar*>(values[i].c_str()));
        }
        const std::vector<ZcParam> params{{ZC_LIST, nullptr, static_cast<int32_t>(values.size()),
                                           subscriptPointers.data(), valuePointers.data()}};
        QStringList stored;
        if (!caller.Call(u"QBQQVI2 VITALS VAL & STORE", params, stored)) return;
        bool whole = false;
        const int count = stored.value(0).trimmed().toInt(&whole);
        if (whole && count >= 0 && !stored.value(0).trimmed().startsWith('-')) {
            window.accept();
            return;
        }
        const QStringList why = stored.value(1).split('^');
        error->setText(stored.size() > 1 ? why.value(1) + ": " + why.value(2) + " Value: " + why.value(3)
                                         : "Vitals could not be stored.");
    });
    OpenWindow = &window;
    window.exec();
    OpenWindow = nullptr;
}

ZELT_EXPORT const ZcChar* const* KJX_LatestVitalsList(const ZcCallTable* Table, ZcHost* Host, const ZcChar* PatientDFN,
                                                      const ZcChar* Delimiter, int32_t) {
    KeptLines.clear();
    KeptPointers.clear();
    const Caller caller{Table, Host};
    if (!caller.Usable()) return nullptr;
    const QString d = Q(Delimiter).isEmpty() ? QString("^") : Q(Delimiter);
    QStringList reply;
    if (!caller.Call(u"QBQQVI VITALS", QStringList{Q(PatientDFN)}, reply)) return nullptr;
    std::vector<Measurement> found;
    for (const QString& line : reply) found.push_back(ReadMeasurement(line));
    std::stable_sort(found.begin(), found.end(),
                     [](const Measurement& a, const Measurement& b) { return KindOrder(a.Code) < KindOrder(b.Code); });
    QStringList lines{QStringList{"Vital", "Value", "Date Taken"}.join(d)};
    for (const Measurement& m : found)
        lines << QStringList{KindName(m.Code), m.Unit.isEmpty() ? m.Value : m.Value + " " + m.Unit,
                             m.At.isValid() ? Shown(m.At) : QString()}
                     .join(d);
    for (const QString& line : lines) KeptLines.push_back(line.toStdU16String());
    for (const std::u16string& line : KeptLines) KeptPointers.push_back(reinterpret_cast<const ZcChar*>(line.c_str()));
    KeptPointers.push_back(nullptr);
    return KeptPointers.data();
}

ZELT_EXPORT void KJX_VitalsExit() {
    if (OpenWindow) OpenWindow->reject();
}
