/*
 * Tests process names against a snapshot of the process table and derives from that whether the
 * screen reader runs. ScreenReaderActive looks up the configured name and scans afresh, while
 * ScreenReaderSupportEnabled scans once and keeps the answer in two globals. ProcessExists also
 * leaves the process numbers in the shared PIDList.
 */
#include "accessibility/QZProcesses.h"

#include "platform/registry/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/Shell.h"

namespace zelt {

void TDataArray::Clear() {
    // Going through 0 is what empties the list: SetCapacity(128) alone would keep a Count below
    // 128.
    SetCapacity(0);
    SetCapacity(128);
}

void TDataArray::SetCapacity(int Value) {
    if (Value < 0) Value = 0;
    FCapacity = Value;
    Data.resize(static_cast<size_t>(Value));
    // Keeps Count below a positive capacity: Count 200 cut to capacity 128 becomes 127, and
    // capacity 0 gives 0.
    if (Count >= Value) Count = Value > 0 ? Value - 1 : 0;
}

TDataArray PIDList;
TDataArray ModuleHandles;

namespace {

// The last part of a path written with either delimiter.
std::string BareName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool ProcessExists(const std::string& exeFileName) {
    if (exeFileName.empty()) return false;
    const auto processes = rtl::ProcessTable().Processes();
    PIDList.Clear();
    for (const auto& p : processes) {
        // Grows one slot early, so Count stays below FCapacity: at Count 127 of 128 the capacity
        // becomes 384.
        if (PIDList.Count + 1 >= PIDList.FCapacity)
            PIDList.SetCapacity(PIDList.FCapacity * 2 + 128);
        PIDList.Data[static_cast<size_t>(PIDList.Count++)] = static_cast<uint32_t>(p.Pid);
    }
    for (const auto& p : processes) {
        const std::string names[] = {p.Name, p.ExePath, BareName(p.ExePath), p.Arg0,
                                     BareName(p.Arg0)};
        for (const auto& name : names)
            if (!name.empty() && rtl::SameText(name, exeFileName)) return true;
    }
    return false;
}

std::string ScreenReaderProcessName() {
    rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
    std::string name;
    if (registry.OpenKeyReadOnly("Software\\Ostrel\\ZELT")) {
        name = rtl::Trim(registry.ReadString("ScreenReaderProcess"));
        registry.CloseKey();
    }
    return name.empty() ? "jfw.exe" : name;
}

bool ScreenReaderActive() {
    return ProcessExists(ScreenReaderProcessName());
}

bool CheckScreenReaderSupport = true;
bool uScreenReaderSupportEnabled = false;

bool ScreenReaderSupportEnabled() {
    // Setting CheckScreenReaderSupport back to true makes the next call scan again.
    if (CheckScreenReaderSupport) {
        uScreenReaderSupportEnabled = ScreenReaderActive();
        CheckScreenReaderSupport = false;
    }
    return uScreenReaderSupportEnabled;
}

}  // namespace zelt
