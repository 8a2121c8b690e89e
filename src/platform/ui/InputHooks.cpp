// Pointer position and the application-wide key and mouse hooks.
#include "platform/ui/InputHooks.h"

#include <QCursor>

#include <algorithm>
#include <vector>

#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

// The one pointer object of the program. The exported Mouse points here, and CallMouseHooks clears
// its override directly.
TMouse TheMouse;

// One list per kind of hook. Entries stay in the order they were added, which is also the order
// CallAll runs them.
template <typename Proc>
struct THookList {
    struct TEntry {
        THookHandle Handle;
        Proc Call;
    };
    std::vector<TEntry> Entries;
};

// The lists are function statics, built on first use, so a hook can be added even while other
// files' globals are still being constructed.
THookList<TKeyboardHookProc>& KeyHooks() {
    static THookList<TKeyboardHookProc> hooks;
    return hooks;
}

THookList<TMouseHookProc>& MouseHooks() {
    static THookList<TMouseHookProc> hooks;
    return hooks;
}

THookList<TMouseTargetHookProc>& MouseTargetHooks() {
    static THookList<TMouseTargetHookProc> hooks;
    return hooks;
}

THookList<TActivationHookProc>& ActivationHooks() {
    static THookList<TActivationHookProc> hooks;
    return hooks;
}

// One counter serves the four kinds of hook, so a handle names one hook across all lists and
// RemoveHook needs no kind. The first handle is 1.
THookHandle NextHandle() {
    static THookHandle last = 0;
    return ++last;
}

template <typename Proc>
bool Contains(const THookList<Proc>& List, THookHandle Handle) {
    return std::any_of(List.Entries.begin(), List.Entries.end(),
                       [&](const auto& e) { return e.Handle == Handle; });
}

// Calls each hook present when the message came, skipping those removed meanwhile.
template <typename Proc, typename... Args>
void CallAll(THookList<Proc>& List, Args... args) {
    // Handles are copied, not iterators, because a hook may add or remove entries and the vector
    // may then move. A hook added during the call waits for the next message.
    std::vector<THookHandle> handles;
    for (const auto& e : List.Entries) handles.push_back(e.Handle);
    for (THookHandle h : handles) {
        auto it = std::find_if(List.Entries.begin(), List.Entries.end(),
                               [&](const auto& e) { return e.Handle == h; });
        if (it == List.Entries.end()) continue;
        Proc call = it->Call;  // the hook may remove itself while it runs
        Guarded(nullptr, [&] { call(args...); });
    }
}

}  // namespace

TMouse* Mouse = &TheMouse;

TPoint TMouse::CursorPos() const {
    if (FHasOverride) return FOverride;
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

// Reads the position back to learn whether the move took effect. Asked for (500, 400) with the
// pointer still at (10, 10), it keeps (500, 400) as the override; a move that worked drops an
// older override.
void TMouse::SetCursorPos(const TPoint& Value) {
    QCursor::setPos(Value.X, Value.Y);
    const QPoint now = QCursor::pos();
    FHasOverride = now.x() != Value.X || now.y() != Value.Y;
    FOverride = Value;
}

THookHandle AddKeyboardHook(TKeyboardHookProc Proc) {
    THookHandle h = NextHandle();
    KeyHooks().Entries.push_back({h, std::move(Proc)});
    return h;
}

THookHandle AddMouseHook(TMouseHookProc Proc) {
    THookHandle h = NextHandle();
    MouseHooks().Entries.push_back({h, std::move(Proc)});
    return h;
}

THookHandle AddMouseTargetHook(TMouseTargetHookProc Proc) {
    THookHandle h = NextHandle();
    MouseTargetHooks().Entries.push_back({h, std::move(Proc)});
    return h;
}

THookHandle AddActivationHook(TActivationHookProc Proc) {
    THookHandle h = NextHandle();
    ActivationHooks().Entries.push_back({h, std::move(Proc)});
    return h;
}

// The lists are tried in turn and the search stops at the first that held the handle. An unknown
// handle, 0 included, gives false.
bool RemoveHook(THookHandle Handle) {
    auto drop = [&](auto& list) {
        if (!Contains(list, Handle)) return false;
        std::erase_if(list.Entries, [&](const auto& e) { return e.Handle == Handle; });
        return true;
    };
    return drop(KeyHooks()) || drop(MouseHooks()) || drop(MouseTargetHooks()) ||
           drop(ActivationHooks());
}

void CallKeyboardHooks(Word Key, bool KeyDown, bool AltDown) {
    CallAll(KeyHooks(), Key, KeyDown, AltDown);
}

// The override goes before the hooks run, so a hook that asks CursorPos gets the platform's
// position.
void CallMouseHooks(UINT Message, const TPoint& ScreenPos) {
    // a real mouse event says where the pointer is again
    TheMouse.FHasOverride = false;
    CallAll(MouseHooks(), Message, ScreenPos);
}

void CallMouseTargetHooks(UINT Message, TControl* Target) { CallAll(MouseTargetHooks(), Message, Target); }

void CallActivationHooks(bool Active) { CallAll(ActivationHooks(), Active); }

}  // namespace ui
