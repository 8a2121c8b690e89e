#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <utility>

namespace rtl {

namespace {

// A key that holds no values still exists; INI files keep only values, so each key carries this
// marker, which the value listings hide.
const QString kKeyMarker = QStringLiteral("__key__");

std::mutex gFolderLock;
std::string gFolder;  // empty: the default places

std::mutex gNoticeLock;
std::function<void(const std::string&)> gNotice;  // none: standard error
std::set<std::string> gTold;                      // what was told this run, so it is told once

// Tells of a settings file once per run; never under a lock of this layer, since a message box
// may run the event loop, which may read settings again.
void Tell(const std::string& key, const std::string& text) {
    std::function<void(const std::string&)> notice;
    {
        std::lock_guard<std::mutex> lock(gNoticeLock);
        if (!gTold.insert(key).second) return;
        notice = gNotice;
    }
    if (notice) notice(text);
    else std::fprintf(stderr, "%s\n", text.c_str());
}

bool Readable(const QString& file) {
    QFile in(file);
    return !in.exists() || in.open(QIODevice::ReadOnly);
}

// One store at a time looks at a file it could not read, so that it is set aside only once.
std::mutex gSetAsideLock;
std::set<std::string> gUnread;  // files that could be neither read nor set aside

// The damaged file's new name beside it: "<file>.damaged", or with a number when an earlier one
// is still there; empty when it could not be renamed.
std::string SetAside(const QString& file) {
    for (int n = 1; n <= 100; ++n) {
        const QString kept = file + ".damaged" + (n == 1 ? QString() : "-" + QString::number(n));
        if (QFileInfo::exists(kept)) continue;
        return QFile::rename(file, kept) ? kept.toStdString() : std::string();
    }
    return std::string();
}

std::string EnvFolder() {
    const char* dir = std::getenv("ZELT_REGISTRY_DIR");
    return dir ? std::string(dir) : std::string();
}

bool SameAscii(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Value names may hold any character; "/" and "\" separate groups in QSettings.
QString EncodeName(const std::string& name) {
    QString out;
    for (QChar c : QString::fromStdString(name)) {
        if (c == '%') out += "%25";
        else if (c == '/') out += "%2F";
        else if (c == '\\') out += "%5C";
        else out += c;
    }
    return out;
}

std::string DecodeName(const QString& name) {
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 2 < name.size()) {
            QString code = name.mid(i + 1, 2).toUpper();
            if (code == "25") { out += '%'; i += 2; continue; }
            if (code == "2F") { out += '/'; i += 2; continue; }
            if (code == "5C") { out += '\\'; i += 2; continue; }
        }
        out += name[i];
    }
    return out.toStdString();
}

QStringList SplitPath(const std::string& path) {
    QStringList parts;
    for (const QString& part : QString::fromStdString(path).split('\\', Qt::SkipEmptyParts))
        parts << EncodeName(part.toStdString());
    return parts;
}

}  // namespace

struct TRegistry::Store {
    explicit Store(const std::string& file) {
        std::string key, told;
        {
            // A process parses a file once and shares the result: only the first store opened on
            // it sees that it could not be read, so what was decided about it is remembered.
            std::lock_guard<std::mutex> lock(gSetAsideLock);
            if (!gUnread.count(file)) {
                const QString name = QString::fromStdString(file);
                Settings = std::make_unique<QSettings>(name, QSettings::IniFormat);
                const QSettings::Status status = Settings->status();
                // an access error may also be a write of another store's changes that failed
                // again, which its Flush told of
                if (status == QSettings::NoError || (status == QSettings::AccessError && Readable(name))) return;
                const std::string kept = status == QSettings::FormatError ? SetAside(name) : std::string();
                if (!kept.empty()) {
                    Settings = std::make_unique<QSettings>(name, QSettings::IniFormat);
                    key = "damaged " + kept;
                    told = "The settings file " + file + " is damaged and could not be read. It has been kept as " +
                           kept + ", and the default settings are used in its place.";
                } else {
                    gUnread.insert(file);
                    key = "unread " + file;
                    told = "The settings file " + file +
                           (status == QSettings::FormatError ? " is damaged and could not be read, nor set aside."
                                                             : " could not be read.") +
                           " The default settings are used, and no settings are saved until the file is mended or "
                           "removed.";
                }
            }
            if (gUnread.count(file)) {
                // no file name: nothing is read, and nothing is ever written over the file
                Settings = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
                Detached = true;
            }
        }
        if (!key.empty()) Tell(key, told);
    }

    // The group path as stored, found without regard to case; false when a part is missing and
    // Create is false (then the missing parts keep the spelling asked for).
    bool ActualGroup(const QStringList& parts, bool Create, QString& actual) {
        QStringList found;
        for (const QString& part : parts) {
            Settings->beginGroup(found.join('/'));
            QString match;
            for (const QString& child : Settings->childGroups())
                if (SameAscii(child, part)) match = child;
            Settings->endGroup();
            if (match.isEmpty()) {
                if (!Create) return false;
                match = part;
            }
            found << match;
        }
        actual = found.join('/');
        return true;
    }

    QString ActualValue(const QString& group, const QString& name) {
        Settings->beginGroup(group);
        QString match;
        for (const QString& key : Settings->childKeys())
            if (SameAscii(key, name)) match = key;
        Settings->endGroup();
        return match;
    }

    std::unique_ptr<QSettings> Settings;
    bool Detached = false;  // the file could not be read: the settings live only in this store
};

void SetRegistryNotice(std::function<void(const std::string&)> notice) {
    std::lock_guard<std::mutex> lock(gNoticeLock);
    gNotice = std::move(notice);
}

void SetRegistryFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(gFolderLock);
    gFolder = folder;
}

std::string RegistryFile(HKEY root) {
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(gFolderLock);
        folder = gFolder;
    }
    if (folder.empty()) folder = EnvFolder();
    if (!folder.empty())
        return folder + (root == HKEY_CURRENT_USER ? "/user.ini" : "/machine.ini");
    if (root == HKEY_LOCAL_MACHINE) return "/etc/xdg/Ostrel/registry.ini";
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + "/.config";
    return (config + "/Ostrel/registry.ini").toStdString();
}

TRegistry::TRegistry() : TRegistry(HKEY_CURRENT_USER) {}

TRegistry::TRegistry(HKEY root) : FRootKey(root), FStore(std::make_unique<Store>(RegistryFile(root))) {}

TRegistry::~TRegistry() {
    try {
        Flush();
    } catch (const ERegistryException&) {
        // a destructor cannot report it; CloseKey is where callers learn of a failed write
    }
}

void TRegistry::SetRootKey(HKEY root) {
    if (root == FRootKey) return;
    CloseKey();
    FRootKey = root;
    FStore = std::make_unique<Store>(RegistryFile(root));
}

std::string TRegistry::Resolve(const std::string& Key) const {
    if (!Key.empty() && Key[0] == '\\') return Key.substr(1);
    if (FCurrentPath.empty()) return Key;
    return Key.empty() ? FCurrentPath : FCurrentPath + "\\" + Key;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
    std::string path = Resolve(Key);
    QString actual;
    if (!FStore->ActualGroup(SplitPath(path), CanCreate, actual)) return false;
    if (CanCreate && !actual.isEmpty()) {
        FStore->Settings->beginGroup(actual);
        bool marked = FStore->Settings->contains(kKeyMarker);
        FStore->Settings->endGroup();
        // Every part of a new path gets its marker, so each exists as a key of its own.
        QStringList parts = actual.split('/');
        for (int i = 1; i <= parts.size() && !marked; ++i) {
            QString prefix = QStringList(parts.mid(0, i)).join('/');
            FStore->Settings->setValue(prefix + "/" + kKeyMarker, QString());
        }
        if (!marked) FDirty = true;
    }
    // the stored spelling of the path
    QStringList decoded;
    for (const QString& part : actual.split('/', Qt::SkipEmptyParts))
        decoded << QString::fromStdString(DecodeName(part));
    FCurrentPath = decoded.join('\\').toStdString();
    FOpen = true;
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
    if (!OpenKey(Key, false)) return false;
    FReadOnly = true;
    return true;
}

void TRegistry::Flush() {
    if (!FDirty) return;
    FDirty = false;
    if (FStore->Detached) return;  // the user was told that nothing is saved
    FStore->Settings->sync();
    if (FStore->Settings->status() == QSettings::NoError) return;
    const std::string file = FStore->Settings->fileName().toStdString();
    Tell("unsaved " + file, "The settings could not be saved in " + file +
                                " (the file or its folder cannot be written). The program goes on, but "
                                "changed settings are not kept.");
    throw ERegistryException("Failed to write the settings file " + file);
}

void TRegistry::CloseKey() {
    FOpen = false;
    FReadOnly = false;
    FCurrentPath.clear();
    Flush();
}

bool TRegistry::KeyExists(const std::string& Key) const {
    QString actual;
    return FStore->ActualGroup(SplitPath(Resolve(Key)), false, actual) && !actual.isEmpty();
}

bool TRegistry::DeleteKey(const std::string& Key) {
    QString actual;
    if (!FStore->ActualGroup(SplitPath(Resolve(Key)), false, actual) || actual.isEmpty()) return false;
    FStore->Settings->remove(actual);
    FDirty = true;
    return true;
}

namespace {

[[noreturn]] void NotOpen() { throw ERegistryException("No key is open"); }

}  // namespace

bool TRegistry::ValueExists(const std::string& Name) const {
    if (!FOpen) return false;
    QString group;
    if (!FStore->ActualGroup(SplitPath(FCurrentPath), false, group)) return false;
    return !FStore->ActualValue(group, EncodeName(Name)).isEmpty();
}

std::string TRegistry::ReadString(const std::string& Name) const {
    if (!FOpen) NotOpen();
    QString group;
    if (!FStore->ActualGroup(SplitPath(FCurrentPath), false, group)) return std::string();
    QString key = FStore->ActualValue(group, EncodeName(Name));
    if (key.isEmpty()) return std::string();
    QString full = group.isEmpty() ? key : group + "/" + key;
    return FStore->Settings->value(full).toString().toStdString();
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
    if (!FOpen) NotOpen();
    if (FReadOnly) throw ERegistryException("Failed to set data for '" + Name + "'");
    QString group;
    FStore->ActualGroup(SplitPath(FCurrentPath), true, group);
    QString key = FStore->ActualValue(group, EncodeName(Name));
    if (key.isEmpty()) key = EncodeName(Name);
    QString full = group.isEmpty() ? key : group + "/" + key;
    FStore->Settings->setValue(full, QString::fromStdString(Value));
    FDirty = true;
}

int TRegistry::ReadInteger(const std::string& Name) const {
    if (!ValueExists(Name)) throw ERegistryException("Invalid data type for '" + Name + "'");
    bool ok = false;
    int value = QString::fromStdString(ReadString(Name)).trimmed().toInt(&ok);
    if (!ok) throw ERegistryException("Invalid data type for '" + Name + "'");
    return value;
}

void TRegistry::WriteInteger(const std::string& Name, int Value) {
    WriteString(Name, std::to_string(Value));
}

bool TRegistry::ReadBool(const std::string& Name) const { return ReadInteger(Name) != 0; }

void TRegistry::WriteBool(const std::string& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

bool TRegistry::DeleteValue(const std::string& Name) {
    if (!FOpen) NotOpen();
    if (FReadOnly) return false;
    QString group;
    if (!FStore->ActualGroup(SplitPath(FCurrentPath), false, group)) return false;
    QString key = FStore->ActualValue(group, EncodeName(Name));
    if (key.isEmpty()) return false;
    FStore->Settings->remove(group.isEmpty() ? key : group + "/" + key);
    FDirty = true;
    return true;
}

std::vector<std::string> TRegistry::GetValueNames() const {
    std::vector<std::string> names;
    if (!FOpen) return names;
    QString group;
    if (!FStore->ActualGroup(SplitPath(FCurrentPath), false, group)) return names;
    FStore->Settings->beginGroup(group);
    for (const QString& key : FStore->Settings->childKeys())
        if (key != kKeyMarker) names.push_back(DecodeName(key));
    FStore->Settings->endGroup();
    return names;
}

std::vector<std::string> TRegistry::GetKeyNames() const {
    std::vector<std::string> names;
    QString group;
    if (!FStore->ActualGroup(SplitPath(FCurrentPath), false, group)) return names;
    FStore->Settings->beginGroup(group);
    for (const QString& child : FStore->Settings->childGroups()) names.push_back(DecodeName(child));
    FStore->Settings->endGroup();
    return names;
}

}  // namespace rtl
