// The copy/paste monitor: the session buffer of tracked copies, the matching of pastes against it
// on worker threads, and the edit monitor that captures cut, copy and paste on one edit control.
// The monitor makes no server calls: its events are answered by the main window and the tabs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Threads.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Messages.h"

#include "platform/ui/ExtCtrls.h"

namespace ui {
class TButton;
class TCustomEdit;
class TCustomRichEdit;
class TLabel;
class TListBox;
class TRichEdit;
}

namespace zelt {

class TCopyEditMonitor;

// ---- Text helpers

// Writes OrigList under the key BaseNode as numbered lines (BaseNode,k=...), cutting lines longer
// than BreakLimit at their last blank that fits; the count line BaseNode,-1= comes first. Every
// line is filtered for the wire. A BreakLimit below 1 is taken as 1.
void BreakUpLongLines(rtl::TStrings* SaveList, const std::string& BaseNode,
                      const std::vector<std::string>& OrigList, int BreakLimit);
// Lines split at CR LF, CR or LF.
std::vector<std::string> SplitLines(const std::string& Text);
// The lines joined with CR LF, with one after the last line.
std::string JoinLines(const std::vector<std::string>& Lines);
// The watched controls and the records separate lines differently; both are compared as CR LF.
std::string NormalizeLineBreaks(const std::string& Text);
// The private clipboard data of another program is used only when it is well formed: a number
// and three pieces without "^", ";" or control characters.
bool ValidPasteDetails(const std::string& Details);

// ---- The session buffer

// One pending paste of a buffer entry: the document it went into and when.
struct TPendingPaste {
    int32_t PasteToIEN = -1;
    std::string DateTimeOfPaste;
};

struct TZeltClipboard {
    int32_t CopiedFromIEN = -1;
    std::string CopiedFromPackage;
    std::vector<std::string> CopiedText;
    bool HasOriginalText = false;
    std::vector<std::string> OriginalText;
    double PercentMatch = 0;
    std::string PercentData;
    std::string ApplicationPackage;
    std::string ApplicationName;
    std::string DateTimeOfCopy;
    // Every paste of this entry still waiting for its document's save, each with its own target.
    std::vector<TPendingPaste> Pastes;
    bool SaveToTheBuffer = false;
    int32_t SaveItemID = -1;

    bool SaveForDocument() const { return !Pastes.empty(); }
    bool PendingFor(int32_t ItemIEN) const;
    // The latest pending paste's target and date, -1 and "" when none is pending.
    int32_t PasteToIEN() const { return Pastes.empty() ? -1 : Pastes.back().PasteToIEN; }
    std::string DateTimeOfPaste() const { return Pastes.empty() ? std::string() : Pastes.back().DateTimeOfPaste; }
};

enum TMatchStyle : unsigned { msBold = 1, msItalic = 2, msUnderline = 4 };

using TLoadEvent = std::function<void(rtl::TObject* Sender, rtl::TStrings* LoadList, bool ProcessLoad)>;
using TSaveEvent = std::function<void(rtl::TObject* Sender, const rtl::TStrings* SaveList, rtl::TStrings* ReturnList)>;
using TLoadProperties = std::function<void(rtl::TObject* Sender)>;
using TRecalculateEvent = std::function<void(rtl::TObject* Sender, const rtl::TStrings* SaveList)>;
using TAllowMonitorEvent = std::function<void(rtl::TObject* Sender, bool& AllowMonitor)>;
using TVisualMessage = std::function<void(rtl::TObject* Sender, unsigned CPmsg, bool Flag)>;

// The messages an edit monitor sends its details panel.
inline constexpr unsigned CP_SHOWPANEL = 4096;
inline constexpr unsigned CP_NEWPASTE = 4097;
inline constexpr unsigned CP_HIDEPANEL = 4098;

// The one application monitor of the run, a component of the main window. One lock guards the
// buffer and the thread lists of every edit monitor; the main-thread operations take it as well.
class TCopyApplicationMonitor : public rtl::TComponent {
public:
    explicit TCopyApplicationMonitor(rtl::TComponent* AOwner);
    ~TCopyApplicationMonitor() override;

    double PercentToVerify = 0;
    double NumberOfWordsToBegin = 0;
    std::string MonitoringApplication;
    std::string MonitoringPackage;
    int64_t UserRur = 0;
    TLoadEvent LoadBuffer;
    TSaveEvent SaveBuffer;
    ui::TColor HighlightColor = 0x00FFFF;  // yellow
    unsigned MatchStyle = 0;
    bool MatchHighlight = true;
    TLoadProperties LoadProperties;
    int BreakUpLimit = 80;
    int BackGroundLimit = 0;
    bool DisplayPaste = true;

    std::recursive_mutex& CriticalSection() { return FLock; }

    // Each loads at most once per run; both call the host, so they run on the main thread.
    void LoadTheProperties();
    void LoadTheBuffer();
    bool LoadedProperties() const { return FLoadedProperties; }
    bool LoadedBuffer() const { return FLoadedBuffer; }
    void SaveTheBuffer();
    // Ends every pending paste.
    void ClearCopyPasteClipboard();
    // Ends the pending pastes into one document.
    void ClearPastesInto(int32_t ItemIEN);
    void CopyToCopyPasteClipboard(const std::string& TextToCopy, const std::string& FromName, int32_t ItemID);
    // The match, under the lock; the settings and the buffer must be loaded already (the edit
    // monitor loads them before it starts a thread), as this never calls the host.
    void PasteToCopyPasteClipboard(const std::string& TextToPaste, const std::string& PasteDetails, int32_t ItemIEN);
    static int WordCount(const std::string& TextToCount);
    // The similarity in per cent of the two texts within a band of CutOff cells around the
    // diagonal (a negative CutOff: the whole table); -1 when the lengths differ by more.
    static double LevenshteinDistance(const std::string& String1, const std::string& String2, int CutOff);
    void RecalPercentage(const rtl::TStrings* ReturnedList, rtl::TStrings* SaveList);
    // The paste record lines of the pastes into the Sender's document.
    void SaveCopyPasteClipboard(rtl::TObject* Sender, rtl::TStrings* SaveList);

    unsigned CF_CopyPaste() const { return FCF_CopyPaste; }
    bool LogToFile() const { return FLogToFile; }
    void SetLogToFile(bool Value) { FLogToFile = Value; }
    void LogText(const std::string& Action, const std::string& Message);
    std::string GetLogFileName();
    // The log block LogText writes for the time given (without the file): for tests.
    static std::string LogBlock(const std::string& Time, const std::string& Action, const std::string& Message);

    // A copy of the buffer, read under the lock.
    std::vector<TZeltClipboard> Buffer();
    int BufferCount();

    // The edit monitors' matching threads end here; the waits of the edit monitors sleep on it.
    std::condition_variable_any& ThreadsChanged() { return FThreadsChanged; }
    // Matches started and not ended, under the lock; the monitor waits for them before it goes.
    void MatchStarted() { ++FRunning; }
    void MatchEnded() { --FRunning; }

private:
    void AddEntry(TZeltClipboard Entry);
    static std::string NowText();

    std::recursive_mutex FLock;
    std::condition_variable_any FThreadsChanged;
    std::vector<TZeltClipboard> FZELTClipBoard;
    bool FLoadedBuffer = false;
    bool FLoadedProperties = false;
    unsigned FCF_CopyPaste = 0;
    bool FLogToFile = false;
    std::string FOurLogFile;
    int FRunning = 0;
};

// One paste's match against the buffer, on a worker thread of its own. It never calls the host
// and touches no control; the edit monitor that started it owns it.
class TCopyPasteThread : public rtl::TThread {
public:
    TCopyPasteThread(const std::string& PasteText, const std::string& PasteDetails, int32_t ItemIEN,
                     TCopyEditMonitor* EditMonitor, TCopyApplicationMonitor* CopyMonitor);
    ~TCopyPasteThread() override;
    int32_t TheadOwner() const { return fItemIEN; }
    // Under the application monitor's lock.
    bool Done() const { return FDone; }

protected:
    void Execute() override;

private:
    int32_t fItemIEN;
    std::string fPasteText;
    TCopyEditMonitor* fEditMonitor;
    TCopyApplicationMonitor* fCopyMonitor;
    std::string fPasteDetails;
    bool FDone = false;
};

// One paste known for the document shown.
struct TPasteText {
    std::string DateTimeOfPaste;
    std::string DateTimeOfOriginalDoc;
    std::string UserWhoPasted;
    std::string CopiedFromLocation;
    std::string CopiedFromDocument;
    std::string CopiedFromAuthor;
    std::string CopiedFromPatient;
    std::string CopiedFromApplication;
    std::string PastedPercentage;
    std::vector<std::string> PastedText;
    bool New = false;
    int InfoPanelIndex = -1;
    bool Group = false;
    std::vector<std::vector<std::string>> GroupText;
};

// Watches one edit control for cut, copy and paste through its WindowProc.
class TCopyEditMonitor : public rtl::TComponent {
public:
    explicit TCopyEditMonitor(rtl::TComponent* AOwner);
    ~TCopyEditMonitor() override;

    TCopyApplicationMonitor* CopyMonitor() const { return FCopyMonitor; }
    void SetCopyMonitor(TCopyApplicationMonitor* Value);
    ui::TCustomEdit* MonitorObject() const { return FMonitorObject; }
    void SetObjectToMonitor(ui::TCustomEdit* ACopyObject);
    int64_t ItemIEN() const { return fItemIEN; }
    void SetItemIEN(int64_t NewItemIEN);
    std::string RelatedPackage;

    TAllowMonitorEvent OnCopyToMonitor;
    TAllowMonitorEvent OnPasteToMonitor;
    TSaveEvent OnSaveTheMonitor;
    TLoadEvent OnLoadPastedText;
    TRecalculateEvent RecalculatePercentage;
    TVisualMessage VisualMessage;
    // The form a paste takes in the edit and in its record (an editor that keeps to the host's
    // code page sets it); none: the clipboard's text as it is.
    std::function<std::string(const std::string&)> PasteTextFilter;

    std::vector<TPasteText> PasteText;

    void LoadPasteText();
    void SaveTheMonitor(int64_t ItemID);
    void ClearTheMonitor();
    void ClearPasteArray() { PasteText.clear(); }
    // The matches still running, and those for one document.
    int RunningMatches();
    int RunningMatchesFor(int32_t ItemIEN);
    // Waits until no match of this monitor for ItemIEN (every match when ItemIEN is null) runs.
    void WaitForMatches(const int32_t* ItemIEN);

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    friend class TCopyPasteThread;
    void HookEditWnd();
    void UnhookEditWnd();
    void WndProc(ui::TMessage& Msg);
    void CopyToMonitor(ui::TMessage& Msg);
    void PasteToMonitor();
    void Send(unsigned CPmsg, bool Flag);
    void ReapThreads();

    TCopyApplicationMonitor* FCopyMonitor = nullptr;
    ui::TCustomEdit* FMonitorObject = nullptr;
    ui::TMessageHandler FOldWndProc;
    int64_t fItemIEN = 0;
    // Under the application monitor's lock.
    std::vector<std::unique_ptr<TCopyPasteThread>> FCopyPasteThread;
};

// The panel under a monitored rich edit: the pastes known for its document by date, the details
// of the chosen one, and where its text stands in the document, marked without changing it.
class TCopyPasteDetails : public ui::TPanel {
public:
    explicit TCopyPasteDetails(rtl::TComponent* AOwner);

    TCopyEditMonitor* EditMonitor() const { return fEditMonitor; }
    ui::TRichEdit* InfoMessage() const { return FInfoMessage; }
    ui::TListBox* InfoSelector() const { return FInfoSelector; }
    ui::TButton* CollapseBtn() const { return FCollapseBtn; }
    rtl::TNotifyEvent OnShow;
    rtl::TNotifyEvent OnHide;
    void SetInfoPanelVisible(bool Value) { ShowInfoPanel(Value); }
    bool Collapsed() const { return FInfoboxCollapsed; }
    int LastInfoboxHeight() const { return FLastInfoboxHeight; }
    int MinimumHeight() const;

    void VisualMesageCenter(rtl::TObject* Sender, unsigned CPmsg, bool Flag);
    void ShowInfoPanel(bool Toggle);
    void ReloadInfoPanel();
    void lbSelectorClick(rtl::TObject* Sender);
    void CloseInfoPanel(rtl::TObject* Sender);
    void InfoPanelResize(rtl::TObject* Sender);
    void HighLightInfoPanel(ui::TColor Color, unsigned Style, bool ClearPrevHighLight, const std::string& PasteText,
                            bool ShowHighlight);
    void pnlMessageExit(rtl::TObject* Sender);

protected:
    void DoExit() override;
    void Resize() override;

private:
    ui::TCustomRichEdit* Watched() const;
    void Heading(const std::string& Text);
    void Item(const std::string& Label, const std::string& Value);
    void Plain(const std::string& Text);
    void CentreLine(ui::TCustomRichEdit* Edit, int Position);

    TCopyEditMonitor* fEditMonitor = nullptr;
    ui::TPanel* FTopPanel = nullptr;
    ui::TLabel* FInfoLabel = nullptr;
    ui::TRichEdit* FInfoMessage = nullptr;
    ui::TListBox* FInfoSelector = nullptr;
    ui::TButton* FCollapseBtn = nullptr;
    bool FInfoboxCollapsed = false;
    int FLastInfoboxHeight = 0;
    int FPasteCurPos = 0;
    bool FSuspendResize = false;
};

}  // namespace zelt
