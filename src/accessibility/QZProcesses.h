// Running processes and the screen reader's: whether a process runs, and whether the screen
// reader does (asked each time, or once and kept). Below the accessibility framework, which asks
// them, and the helpers that pass them on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelt {

// A list of 32-bit values with a capacity of its own.
struct TDataArray {
    std::vector<uint32_t> Data;
    int Count = 0;
    int FCapacity = 0;
    // Capacity 0, then 128.
    void Clear();
    // Resizes the array; Count drops to Value - 1 when it is not below Value.
    void SetCapacity(int Value);
    // Bytes held: the capacity times 4.
    int Size() const { return FCapacity * 4; }
};

// The process numbers seen by the last ProcessExists, and the module handles of the process.
extern TDataArray PIDList;
extern TDataArray ModuleHandles;

// True when a running process's name, executable (as bare file name or full path) or first
// command-line word equals exeFileName, without regard to case.
bool ProcessExists(const std::string& exeFileName);

// The process name that marks a running screen reader: the setting ScreenReaderProcess under
// Software\Ostrel\ZELT of the machine's settings, default "jfw.exe".
std::string ScreenReaderProcessName();
// True while the screen reader's process runs.
bool ScreenReaderActive();
// ScreenReaderActive, tested once and then kept.
bool ScreenReaderSupportEnabled();
// Whether the kept answer still has to be found (true until the first test).
extern bool CheckScreenReaderSupport;
extern bool uScreenReaderSupportEnabled;

}  // namespace zelt
