// The reading steps the notes and consults tabs share.
#include "documents/uDocReading.h"

#include "chart/uChartFrame.h"
#include "documents/copypaste/CopyMonitor.h"
#include "platform/ui/RichEdit.h"

namespace zelt {

// Points a read-only panel's monitor at the reader's text, then moves it from document to document
// by IEN; each step does nothing when the panel or its monitor is missing.
void AttachReadOnlyMonitor(TCopyPasteDetails* Monitor, ui::TRichEdit* Reader) {
    if (!Monitor || !Monitor->EditMonitor()) return;
    Monitor->EditMonitor()->SetObjectToMonitor(Reader);
    if (IChartFrame* frame = ChartFrame()) Monitor->EditMonitor()->SetCopyMonitor(frame->CopyMonitor());
}

void LoadReadOnlyPastes(TCopyPasteDetails* Monitor, int IEN) {
    if (!Monitor || !Monitor->EditMonitor()) return;
    // LoadPasteText is given no document of its own, so the IEN has to be set first.
    Monitor->EditMonitor()->SetItemIEN(IEN);
    Monitor->EditMonitor()->LoadPasteText();
}

void ForgetReadOnlyPastes(TCopyPasteDetails* Monitor) {
    if (Monitor && Monitor->EditMonitor()) Monitor->EditMonitor()->SetItemIEN(-1);
}

}  // namespace zelt
