// Change notifiers: a listener list, a reference-counted notifier with updates and a veto, a
// registry that hands listeners to the first notifier of a class, and a string list that tells
// its notifier of every change.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "accessibility/QZClasses.h"
#include "platform/rtl/Strings.h"

namespace zelt {

using TNotifyProc = void (*)(rtl::TObject* Sender);
using TNotifyMethod = TMethod<void(rtl::TObject*)>;
// Asked before the listeners are told; setting CanNotify to false tells none of them.
using TCanNotifyEvent = std::function<void(rtl::TObject* Sender, bool& CanNotify)>;

// Listeners: methods (object and member) and plain procedures, each listed once.
class TQBNotifyList : public rtl::TObject {
public:
    // A method without code, or without an object, is never added.
    void Add(const TNotifyMethod& Method);
    void Add(TNotifyProc Proc);
    void Remove(const TNotifyMethod& Method);
    void Remove(TNotifyProc Proc);
    int IndexOf(const TNotifyMethod& Method) const;
    int IndexOf(TNotifyProc Proc) const;
    // Tells every listener in list order. A listener removed during the round is not told after
    // its removal; one added during the round is told from the next round on.
    void Notify(rtl::TObject* Sender);
    void Clear();
    int Count() const { return static_cast<int>(FEntries.size()); }
    void Delete(int Index);
    TNotifyMethod Items(int Index) const;
    void SetItems(int Index, const TNotifyMethod& Method);
    TNotifyProc Procs(int Index) const;
    void SetProcs(int Index, TNotifyProc Proc);
    // True when the entry is a plain procedure.
    bool IsProc(int Index) const;

private:
    struct TEntry {
        TNotifyMethod Method;
        TNotifyProc Proc = nullptr;
        bool operator==(const TEntry&) const = default;
    };
    void CheckIndex(int Index) const;
    bool Listed(const TEntry& Entry) const;

    std::vector<TEntry> FEntries;
};

class IQBNotifier {
public:
    virtual ~IQBNotifier() = default;
    virtual TCanNotifyEvent GetOnNotify() const = 0;
    virtual void SetOnNotify(TCanNotifyEvent Value) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate(bool DoNotify = true) = 0;
    virtual void NotifyWhenChanged(const TNotifyMethod& Event) = 0;
    virtual void NotifyWhenChanged(TNotifyProc Event) = 0;
    virtual void RemoveNotify(const TNotifyMethod& Event) = 0;
    virtual void RemoveNotify(TNotifyProc Event) = 0;
    virtual void Notify() = 0;
    virtual void Notify(rtl::TObject* Sender) = 0;
    // A method calling Notify(Sender) of this notifier, to be another object's change event.
    virtual TNotifyMethod NotifyMethod() = 0;
};

using IQBNotifierRef = std::shared_ptr<IQBNotifier>;

class TQBNotifier : public IQBNotifier, public std::enable_shared_from_this<TQBNotifier> {
public:
    // With an Owner and SingleInstance, the listeners waiting in the registry for Owner's class
    // become this notifier's.
    TQBNotifier(rtl::TObject* Owner, bool SingleInstance);
    static std::shared_ptr<TQBNotifier> Create(rtl::TObject* Owner, bool SingleInstance);

    TCanNotifyEvent GetOnNotify() const override { return FOnNotify; }
    void SetOnNotify(TCanNotifyEvent Value) override { FOnNotify = std::move(Value); }
    void BeginUpdate() override { ++FUpdateCount; }
    void EndUpdate(bool DoNotify = true) override;
    void NotifyWhenChanged(const TNotifyMethod& Event) override;
    void NotifyWhenChanged(TNotifyProc Event) override;
    void RemoveNotify(const TNotifyMethod& Event) override;
    void RemoveNotify(TNotifyProc Event) override;
    void Notify() override { Notify(FOwner); }
    void Notify(rtl::TObject* Sender) override;
    TNotifyMethod NotifyMethod() override {
        return TNotifyMethod(this, &TQBNotifier::NotifySender);
    }

    int UpdateCount() const { return FUpdateCount; }
    // The listeners; nullptr until the first registration.
    const TQBNotifyList* NotifyList() const { return FNotifyList.get(); }

private:
    void NotifySender(rtl::TObject* Sender) { Notify(Sender); }
    void EnsureList();

    rtl::TObject* FOwner;
    std::unique_ptr<TQBNotifyList> FNotifyList;
    int FUpdateCount = 0;
    TCanNotifyEvent FOnNotify;
};

// Registers ProcToAdd for the first single-instance notifier made for an object of the class
// named CreatedClassName (compared without regard to case).
void AddToNotifyWhenCreated(TNotifyProc ProcToAdd, const std::string& CreatedClassName);
// The same for the class T.
template <typename T>
void AddToNotifyWhenCreated(TNotifyProc ProcToAdd);
// The class name the registry uses for T (as TObject::ClassName gives it for an object of T).
std::string ClassNameOfType(const std::type_info& Type);
// Class names that have registrations waiting (for tests and diagnostics).
int NotifyListsCount();

template <typename T>
void AddToNotifyWhenCreated(TNotifyProc ProcToAdd) {
    AddToNotifyWhenCreated(ProcToAdd, ClassNameOfType(typeid(T)));
}

// A string list that tells its notifier's listeners of every change, and finds, compares and
// sorts its lines by pieces.
class TQBStringList : public rtl::TStringList {
public:
    TQBStringList() = default;
    explicit TQBStringList(bool OwnsObjects) : rtl::TStringList(OwnsObjects) {}
    ~TQBStringList() override;

    // The notifier, made on the first call with this list as owner.
    IQBNotifierRef GetNotifier();

    // The first line after StartIdx whose piece PieceNum equals Value exactly; -1 when none.
    int IndexOfPiece(const std::string& Value, char Delim = '^', int PieceNum = 1,
                     int StartIdx = -1) const;
    // The same, ignoring the case of ASCII letters.
    int CaseInsensitiveIndexOfPiece(const std::string& Value, char Delim = '^', int PieceNum = 1,
                                    int StartIdx = -1) const;
    // True when piece Pieces[i] (or i + 1 where Pieces has no entry i) of line Index equals
    // Values[i] for every i.
    bool PiecesEqual(int Index, const std::vector<std::string>& Values,
                     const std::vector<int>& Pieces, char Delim) const;
    bool PiecesEqual(int Index, const std::vector<std::string>& Values) const;
    bool PiecesEqual(int Index, const std::vector<std::string>& Values,
                     const std::vector<int>& Pieces) const;
    // The first line after StartIdx for which PiecesEqual holds; -1 when none.
    int IndexOfPieces(const std::vector<std::string>& Values, char Delim,
                      const std::vector<int>& Pieces, int StartIdx) const;
    int IndexOfPieces(const std::vector<std::string>& Values) const;
    int IndexOfPieces(const std::vector<std::string>& Values, int StartIdx) const;

    // Frees every per-line object and empties its slot.
    void KillObjects();
    void SortByPiece(int PieceNum, char Delim = '^');
    // Sorts by the listed pieces in order, ignoring case; nothing for a list that keeps itself
    // sorted or has fewer than two lines.
    void SortByPieces(const std::vector<int>& Pieces, char Delim = '^');
    // Deletes every line equal to the line before it (meant for a sorted list).
    void RemoveDuplicates(bool CaseSensitive);
    void SetStrPiece(int Index, int PieceNum, char Delim, const std::string& NewValue);
    void SetStrPiece(int Index, int PieceNum, const std::string& NewValue);

protected:
    void Changed() override;

private:
    std::shared_ptr<TQBNotifier> FNotifier;
};

}  // namespace zelt
