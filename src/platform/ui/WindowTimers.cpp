// Window timers on Qt timers, or on a manual clock for tests.
#include "platform/ui/WindowTimers.h"

#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/ui/Controls.h"
#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

// One timer's schedule. Timer stays null until the Qt clock first needs it, and erasing the entry
// destroys it, which ends its timeouts.
struct TWindowTimer {
    UINT Interval = 0;
    std::int64_t Due = 0;  // on the manual clock
    std::unique_ptr<QTimer> Timer;
};

using TKey = std::pair<HWND, std::uintptr_t>;

struct TTimerTable {
    std::map<TKey, TWindowTimer> Timers;
    bool Manual = false;
    std::int64_t Now = 0;
};

TTimerTable& Table() {
    static TTimerTable table;
    return table;
}

// Sends WM_TIMER synchronously, so the handler runs before this returns. A timer whose window is
// gone is dropped here, at its next firing.
void Fire(TKey Key) {
    if (!IsWindow(Key.first)) {
        Table().Timers.erase(Key);
        return;
    }
    SendMessage(Key.first, WM_TIMER, Key.second, 0);
}

void StartQtTimer(TKey Key, TWindowTimer& Entry) {
    if (!Entry.Timer) {
        Entry.Timer = std::make_unique<QTimer>();
        QObject::connect(Entry.Timer.get(), &QTimer::timeout, Entry.Timer.get(),
                         [Key] { Fire(Key); });
    }
    // QTimer takes an int, so longer intervals are capped at its maximum.
    Entry.Timer->start(static_cast<int>(std::min<UINT>(Entry.Interval, 0x7FFFFFFF)));
}

}  // namespace

std::uintptr_t SetTimer(HWND Handle, std::uintptr_t IDEvent, UINT Elapse) {
    if (!IsWindow(Handle)) return 0;
    TTimerTable& table = Table();
    TKey key{Handle, IDEvent};
    TWindowTimer& entry = table.Timers[key];
    // An interval of 0 would leave Due unmoved in Advance, whose loop would then never end.
    entry.Interval = std::max<UINT>(Elapse, 1);
    entry.Due = table.Now + entry.Interval;
    if (table.Manual) {
        if (entry.Timer) entry.Timer->stop();
    } else {
        StartQtTimer(key, entry);
    }
    return IDEvent;
}

bool KillTimer(HWND Handle, std::uintptr_t IDEvent) {
    return Table().Timers.erase({Handle, IDEvent}) > 0;
}

bool TimerActive(HWND Handle, std::uintptr_t IDEvent) {
    return Table().Timers.count({Handle, IDEvent}) > 0;
}

bool TWindowTimerClock::Manual() {
    return Table().Manual;
}

void TWindowTimerClock::SetManual(bool Value) {
    TTimerTable& table = Table();
    if (table.Manual == Value) return;
    table.Manual = Value;
    for (auto& [key, entry] : table.Timers) {
        // Each timer begins a full interval again, whatever part of the old one had already
        // passed.
        entry.Due = table.Now + entry.Interval;
        if (Value) {
            if (entry.Timer) entry.Timer->stop();
        } else {
            StartQtTimer(key, entry);
        }
    }
}

std::int64_t TWindowTimerClock::Now() {
    return Table().Now;
}

void TWindowTimerClock::Advance(unsigned Milliseconds) {
    TTimerTable& table = Table();
    const std::int64_t end = table.Now + Milliseconds;
    while (true) {
        // the earliest due timer within the step; a handler may set or kill timers meanwhile
        auto next = table.Timers.end();
        // The scan starts afresh after each firing, since a handler may have changed the map. On
        // equal due times the strict comparison keeps the first in key order: lower handle, then
        // lower ID.
        for (auto it = table.Timers.begin(); it != table.Timers.end(); ++it)
            if (it->second.Due <= end &&
                (next == table.Timers.end() || it->second.Due < next->second.Due))
                next = it;
        if (next == table.Timers.end()) break;
        // Copied because the handler may erase the entry, after which next is invalid.
        TKey key = next->first;
        table.Now = std::max(table.Now, next->second.Due);
        // Moved on before the handler runs, so that a SetTimer made there has the last word on
        // Due. With an interval of 40 set at 0, Advance(100) fires at 40 and 80, leaves Due at 120
        // and ends with Now at 100.
        next->second.Due += next->second.Interval;
        Fire(key);
    }
    table.Now = end;
}

}  // namespace ui
