/*
 * Gathers what is written between Open and Close in a pending set and hands it to Qt's clipboard
 * as one QMimeData, so the formats arrive together. A setter called outside Open wraps itself in
 * its own Open and Close, and so replaces the whole clipboard content. Reads bypass the pending
 * set: they look at the paste source if one is set, otherwise at the system clipboard. Private
 * formats are numbers within the program, but travel under a MIME type built from their registered
 * name.
 */
#include "platform/ui/Clipboard.h"

#include "platform/ui/QtBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <map>
#include <memory>
#include <mutex>

namespace ui {

namespace {

// Guards FormatIds. It is not recursive, so ClipboardFormatName and MimeOf, which lock it, must
// not be called while it is held.
std::mutex FormatLock;
std::map<std::string, unsigned>& FormatIds() {
    static std::map<std::string, unsigned> ids;
    return ids;
}

// A private format travels as a MIME type of its own, so that another running copy of the program
// finds it under the same name.
QString MimeOf(unsigned Format) {
    const std::string name = ClipboardFormatName(Format);
    return QString::fromStdString("application/x-zelt-" + name);
}

// Not owned: whoever sets it must keep the data alive until it is set back to nullptr, which
// returns reads to the system clipboard.
const QMimeData* CurrentPasteSource = nullptr;

const QMimeData* ReadData() {
    return CurrentPasteSource ? CurrentPasteSource : QGuiApplication::clipboard()->mimeData();
}

}  // namespace

void SetPasteSource(const QMimeData* Source) { CurrentPasteSource = Source; }
const QMimeData* PasteSource() { return CurrentPasteSource; }

unsigned RegisterClipboardFormat(const std::string& Name) {
    std::lock_guard guard(FormatLock);
    auto& ids = FormatIds();
    auto it = ids.find(Name);
    if (it != ids.end()) return it->second;
    // Entries are never removed, so the count yields an unused number: 0xC000, then 0xC001. The
    // number depends on the order of registration, which is why the name is what travels.
    const unsigned id = 0xC000 + static_cast<unsigned>(ids.size());
    ids.emplace(Name, id);
    return id;
}

std::string ClipboardFormatName(unsigned Format) {
    std::lock_guard guard(FormatLock);
    for (const auto& [name, id] : FormatIds())
        if (id == Format) return name;
    return {};
}

struct TClipboard::TPending {
    std::map<QString, QByteArray> Data;
    // Kept apart from Text so that setting an empty string still counts as content.
    bool HasText = false;
    QString Text;
};

void TClipboard::Open() {
    if (FOpen) throw EClipboardException("Cannot open clipboard");
    FOpen = true;
    FCleared = false;
    FPending = new TPending;
}

void TClipboard::Close() {
    if (!FOpen) return;
    FOpen = false;
    // Takes over the set allocated by Open, so it is freed on every way out.
    std::unique_ptr<TPending> pending(FPending);
    FPending = nullptr;
    // An Open and Close with nothing between leaves the system clipboard untouched; after Clear,
    // an empty QMimeData goes over and empties it.
    if (!FCleared && pending->Data.empty() && !pending->HasText) return;
    auto* data = new QMimeData;
    if (pending->HasText) data->setText(pending->Text);
    for (const auto& [mime, bytes] : pending->Data) data->setData(mime, bytes);
    // Qt takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void TClipboard::Clear() {
    if (FOpen) {
        FCleared = true;
        FPending->Data.clear();
        FPending->HasText = false;
        return;
    }
    QGuiApplication::clipboard()->clear();
}

bool TClipboard::HasFormat(unsigned Format) const {
    const QMimeData* data = ReadData();
    if (!data) return false;
    // The two text formats are not in the registry, so they must be answered before the name
    // lookup below rejects them.
    if (Format == CF_TEXT || Format == CF_UNICODETEXT) return data->hasText();
    if (ClipboardFormatName(Format).empty()) return false;
    return data->hasFormat(MimeOf(Format));
}

std::string TClipboard::AsText() const {
    const QMimeData* data = ReadData();
    if (!data || !data->hasText()) return {};
    return data->text().toStdString();
}

void TClipboard::SetAsText(const std::string& Value) {
    if (FOpen) {
        FPending->HasText = true;
        FPending->Text = QString::fromStdString(Value);
        return;
    }
    Open();
    // Now open, the repeated call takes the pending branch above; the other setters work the same
    // way.
    SetAsText(Value);
    Close();
}

std::string TClipboard::AsHtml() const {
    const QMimeData* data = ReadData();
    return data && data->hasHtml() ? data->html().toStdString() : std::string();
}

void TClipboard::SetAsHtml(const std::string& Value) {
    if (FOpen) {
        FPending->Data[QStringLiteral("text/html")] = QByteArray::fromStdString(Value);
        return;
    }
    Open();
    SetAsHtml(Value);
    Close();
}

bool TClipboard::HasImage() const {
    const QMimeData* data = ReadData();
    return data && data->hasFormat(QStringLiteral("image/png"));
}

std::string TClipboard::ImagePng() const {
    const QMimeData* data = ReadData();
    // QMimeData gives an empty array for a missing format, so no separate check is needed.
    return data ? data->data(QStringLiteral("image/png")).toStdString() : std::string();
}

void TClipboard::SetImagePng(const std::string& Bytes) {
    if (FOpen) {
        FPending->Data[QStringLiteral("image/png")] = QByteArray::fromStdString(Bytes);
        return;
    }
    Open();
    SetImagePng(Bytes);
    Close();
}

std::string TClipboard::GetFormatData(unsigned Format) const {
    const QMimeData* data = ReadData();
    if (!data || ClipboardFormatName(Format).empty()) return {};
    return data->data(MimeOf(Format)).toStdString();
}

void TClipboard::SetFormatData(unsigned Format, const std::string& Data) {
    // Checked before anything is opened, so a failure leaves no clipboard open. CF_TEXT is refused
    // too, as it has no registered name; text goes through SetAsText.
    if (ClipboardFormatName(Format).empty()) throw EClipboardException("Unknown clipboard format");
    if (FOpen) {
        FPending->Data[MimeOf(Format)] = QByteArray::fromStdString(Data);
        return;
    }
    Open();
    SetFormatData(Format, Data);
    Close();
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

}  // namespace ui
